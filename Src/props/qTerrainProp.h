#pragma once

#include <cstddef>
#include <cstdint>

class qTerrainObject;
class qTerrainProp;

//! A keyword's creator: makes a property of its class (from the property pool) with
//! itself as the type tag.
using PropCreator = qTerrainProp* (*)();

// What Init answers. The editor reads the answer as bits; the game acts on the exact
// value (1, 4, 8, 16, 32 or 64) and keeps the property for any other.
constexpr int kPropDiscard = 0x01;    //!< the property is destroyed; the other bits still apply
constexpr int kPropMarker = 0x02;     //!< no effect: the property is kept to be found
constexpr int kPropPostRender = 0x04; //!< the object's postRender byte is set
constexpr int kPropNearUpdate = 0x08; //!< the object's nearUpdate byte is set
constexpr int kPropUpdate = 0x10;     //!< the object joins the terrain's update list
constexpr int kPropReject = 0x20;     //!< the object is not created
constexpr int kPropPreRender = 0x40;  //!< the object's preRender byte is set

//! Largest piece the property pool hands out: a block of 10000 bytes less its link word.
constexpr size_t kPropPoolMaxRequest = 9996;

//! Memory for a property: the next piece of the current pool block, aligned for any
//! field; null for a request larger than kPropPoolMaxRequest or when memory runs out.
//! Never returned one by one: qTerrainProp::FreePool releases every block.
void* PropPoolAlloc(size_t bytes) noexcept;
//! Marks a piece as no longer in use; its memory stays in the pool.
void PropPoolRelease(void* piece) noexcept;
//! Blocks the property pool holds now.
size_t PropPoolBlockCount();

//! Base of every keyword property: made by its keyword's creator from one property line,
//! kept in one of its object's five slots, called by the object's dispatchers for the
//! hooks its Flags name, detached and destroyed with the object.
class qTerrainProp
{
public:
    //! The type tag: the creator that made the property.
    PropCreator creator = nullptr;

    qTerrainProp() = default;
    qTerrainProp(const qTerrainProp&) = delete;
    qTerrainProp& operator=(const qTerrainProp&) = delete;
    //! The memory belongs to the pool and stays there.
    virtual ~qTerrainProp() = default;
    //! Reads the property line (a writable copy; the keyword is its first word) and answers
    //! the result bits.
    virtual int Init(qTerrainObject* object, char* line) = 0;
#if defined(TESK_BUILD_GAME)
    //! The one hook, in the role that Flags names (16 update, 64 pre-render, 4 post-render,
    //! 8 near update).
    virtual void Hook(qTerrainObject* object, float frameTime) {}
#else
    virtual void Update(qTerrainObject* object, float frameTime) {}
    virtual void PreRender(qTerrainObject* object, float frameTime) {}
    virtual void PostRender(qTerrainObject* object, float frameTime) {}
    virtual void NearUpdate(qTerrainObject* object, float frameTime) {}
#endif
    //! Called just before the property is destroyed.
    virtual void Detach(qTerrainObject* object) {}
    //! Which hooks the dispatchers call; 1 calls none.
    virtual int Flags()
    {
        return 1;
    }

    //! Properties live in the pool; a failed allocation makes the creator answer null.
    static void* operator new(size_t bytes) noexcept
    {
        return PropPoolAlloc(bytes);
    }
    //! Pool memory is released only by FreePool.
    static void operator delete(void* piece) noexcept
    {
        PropPoolRelease(piece);
    }
    //! Releases every pool block. Properties still alive keep the pool until they are
    //! destroyed and FreePool is called again.
    static void FreePool();

protected:
    //! A new property of class T tagged with creator, or null when the pool cannot hold it.
    template <class T> static qTerrainProp* Make(PropCreator self)
    {
        static_assert(sizeof(T) <= kPropPoolMaxRequest, "a property must fit into one pool block");
        T* property = new T;
        if (property != nullptr)
            property->creator = self;
        return property;
    }
};

//! Base of the keyword classes whose own behaviour is still to come: the property is kept
//! (so it can be found by its creator) and does nothing.
class PendingProp : public qTerrainProp
{
public:
    int Init(qTerrainObject* object, char* line) override { return kPropMarker; }
};
