#pragma once

#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "props/qTerrainProp.h"
#include "terrain/AreaInstance.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <cstddef>
#include <cstdint>

// The terrain's own code reaches objects only through what this header defines inline, so
// the terrain library needs no symbol of the property library.

//! A placed object: one AreaInstance of the area document bound to the terrain, with up to
//! five keyword properties made from its library entry's property lines. Records come
//! from a class-wide pool of blocks of 100.
class qTerrainObject final
{
public:
    static constexpr int kPropSlots = 5;
    static constexpr int kLineBufferSize = 512;

    //! Already in this frame's visible list.
    uint8_t visible = 0;
    //! Drawn highlighted once (the editor's selection).
    uint8_t selected = 0;
    //! Filled from the first slot on; an empty slot ends the list.
    qTerrainProp* props[kPropSlots] = {};
    //! Links of the terrain's object list.
    qTerrainObject* next = nullptr;
    qTerrainObject* prev = nullptr;
    AreaInstance* instance = nullptr;
    //! Not drawn and skipped by object traces.
    uint8_t hidden = 0;
    // Which dispatchers the terrain calls for this object.
    uint8_t nearUpdate = 0;
    uint8_t postRender = 0;
    uint8_t preRender = 0;
    //! Something other than the ground lies right above the object.
    uint8_t indoor = 0;

    //! The terrain that last attached an object; the properties reach it through here.
    static qTerrain* terrain;

    //! Cleared bytes, slots and instance; clears the class-wide terrain pointer too.
    qTerrainObject();
    //! Destroys the properties; the record goes back to the pool.
    ~qTerrainObject();
    qTerrainObject(const qTerrainObject&) = delete;
    qTerrainObject& operator=(const qTerrainObject&) = delete;

    //! Records come from the object pool.
    static void* operator new(size_t bytes);
    static void operator delete(void* record) noexcept;
    //! Releases every pool block (kept while any record is in use).
    static void FreePool();
    //! Blocks the object pool holds now.
    static size_t PoolBlockCount();
    //! Hands the terrain what it needs to make, destroy and release objects
    //! (qTerrain::objectHooks); hosts call it once at start-up.
    static void InstallTerrainHooks();

    //! Binds the instance and creates the properties of its library entry's lines, up to
    //! the first empty one. False when a property rejects the object or the instance names
    //! no library entry. A property whose Init throws takes every property made so far
    //! with it before the exception goes on.
    bool Attach(AreaInstance* areaInstance, qTerrain* owner);
    //! Creates the property of one line: false only when it rejects the object. Lines that
    //! are empty or begin with no keyword create nothing. Reads at most 255 characters.
    bool CreateProp(const char* line);
    //! Detaches and destroys every property, leaves the update list, clears the instance
    //! and the flag bytes.
    void DestroyProps();

    // The four dispatchers: each property whose Flags name the hook, in slot order.
    void UpdateProps(float frameTime);
    void PreRenderProps(float frameTime);
    void PostRenderProps(float frameTime);
    void NearUpdateProps(float frameTime);

    //! The first property made by the creator, or null.
    qTerrainProp* FindPropByCreator(PropCreator creator) const;
#if !defined(TESK_BUILD_GAME)
    //! The property of the keyword's class, looked up through the first property line that
    //! contains the keyword; null when there is none.
    qTerrainProp* FindPropByKeyword(const char* keyword) const;
#endif
    //! The entry's property line whose first word equals key exactly, or null.
    const char* FindPropertyLine(const char* key) const;

    //! Moves the object; a change of x or z bins it again around the new position.
    void SetPosition(float x, float y, float z);
    void SetX(float x);
    void SetZ(float z);

    //! The object's matrix: rotation, then translation, scaled unless the scale is exactly 1.
    void UpdateTransform(Matrix4* out) const
    {
        const Quaternion q(instance->rotation[0], instance->rotation[1], instance->rotation[2], instance->rotation[3]);
        QuaternionToMatrix4(*out, q);
        out->m[12] = instance->x;
        out->m[13] = instance->y;
        out->m[14] = instance->z;
        out->m[15] = 1.0f;
        const float scale = instance->scale;
        if (scale != 1.0f)
            for (int k = 0; k < 12; ++k)
                out->m[k] *= scale;
    }
    void GetRotation(Matrix3* out) const;
    void GetQuaternion(Quaternion* out) const;
    //! Stores the rotation; the object is neither binned again nor its matrix rebuilt.
    void SetRotation(const Matrix3& rotation);
    //! indoor = an object surface, or no ground, lies right above the object.
    void UpdateIndoor();

    //! The terrain's library record of the instance's entry, or null.
    virtual qTerrainDB* GetEntry() const
    {
        if (terrain == nullptr || instance == nullptr || terrain->library == nullptr || instance->entry < 0 ||
            instance->entry >= terrain->libraryCount)
            return nullptr;
        return terrain->library[instance->entry];
    }

private:
    //! Removes the object from every patch around its current position.
    void Unbin();
};
