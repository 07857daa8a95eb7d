#pragma once

// Marker and registry properties: points of interest for the game. Most keep a few values
// of their line and stand in a class-wide registry (newest first) from Init to Detach;
// the others are found on their object by their creator.

#include "core/qList.h"
#include "props/PropHook.h"
#include "props/ShadowDecal.h"
#include "props/qTerrainProp.h"

#include <cstdint>
#include <new>

//! A point of a numbered path.
class WaypointProp : public qTerrainProp
{
public:
    static qList<WaypointProp> registry;

    //! The object's position at Init.
    float position[3] = {0.0f, 0.0f, 0.0f};
    int32_t path = 0;
    int32_t index = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void Detach(qTerrainObject* object) override;
    int Flags() override { return kPropMarker; }
};

//! Where enemies appear.
class EnemySpawnProp : public qTerrainProp
{
public:
    static qList<EnemySpawnProp> registry;

    qTerrainObject* object = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }
};

//! A vehicle described by a text file; outside the editor it draws a shadow decal under itself.
class VehicleProp : public qTerrainProp
{
public:
    //! Every vehicle and enemy vehicle, newest first.
    static qList<VehicleProp> registry;
    //! The number the next vehicle gets; never reset.
    static int32_t nextNumber;

    uint8_t tank = 0;
    //! The file's first line without its line end.
    char description[32] = {};
    char file[256] = {};
    ShadowDecal decal;
    qTerrainObject* object = nullptr;
    int32_t number = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void PROP_HOOK(PreRender)(qTerrainObject* owner, float frameTime) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropPreRender; }

protected:
    //! Keeps the file name and reads the description from the file's first line; false
    //! when the file does not open.
    bool ReadVehicleFile(const char* name);
    //! Numbers the vehicle and lists it.
    void Register(qTerrainObject* owner);
};

//! A character or animal and what it looks and sounds like.
class EnemyProp : public qTerrainProp
{
public:
    static qList<EnemyProp> registry;

    qTerrainObject* object = nullptr;
    int32_t kinds[3] = {0, 0, 0};
    int32_t kindCount = 0;
    char model[256] = {};
    char sounds[256] = {};
    uint8_t animal = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }
};

//! Spoor that fades: its object removes itself from the terrain when its time is over.
//! Lives on the heap, not in the property pool, since spoor comes and goes while an area
//! is loaded.
class SpoorProp : public qTerrainProp
{
public:
    //! How far the lifetimes run down each update; 0 (nothing expires) until the host sets it.
    static int32_t TimeStep;

    int32_t remaining = 0;
    int32_t total = 0;
#if defined(TESK_BUILD_GAME)
    //! What the spoor is (0 blood, 1 dung, 2 tracks, 3 twigs), whose it is and where it
    //! points (radians); the host fills them in when it drops the spoor.
    int32_t kind = 0;
    int32_t species = 0;
    float heading = 0.0f;
#endif

    static qTerrainProp* Create();
    static void* operator new(size_t bytes) noexcept
    {
        return ::operator new(bytes, std::nothrow);
    }
    static void operator delete(void* memory) noexcept
    {
        ::operator delete(memory);
    }

    int Init(qTerrainObject* object, char* line) override;
    //! Counts down; when the time has run out the object (this property with it) is gone
    //! afterwards.
    void PROP_HOOK(Update)(qTerrainObject* object, float frameTime) override;
    int Flags() override
    {
        return kPropUpdate;
    }
};

//! A place where the truck can stop.
class TruckStopProp : public qTerrainProp
{
public:
    static qList<TruckStopProp> registry;

    float position[3] = {0.0f, 0.0f, 0.0f};
    qTerrainObject* object = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }
};

#if !defined(TESK_BUILD_GAME)
//! Where ducks appear.
class DuckSpawnProp : public qTerrainProp
{
public:
    static qList<DuckSpawnProp> registry;

    qTerrainObject* object = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }
};
#endif

//! A named neutral character with two switches.
class NeutralProp : public qTerrainProp
{
public:
    static qList<NeutralProp> registry;

    qTerrainObject* object = nullptr;
    char name[256] = {};
    uint8_t switch1 = 0;
    uint8_t switch2 = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }
};

//! A numbered trigger: type 0 fires once when the viewer comes within its radius; type 2
//! carries an item (count, name, icon and 3D icon files); type 3 a message.
class TriggerProp : public qTerrainProp
{
public:
    static qList<TriggerProp> registry;

    // Where the texts lie in text: a type 2 trigger's three names, or a type 3 message.
    static constexpr int kItemNameSize = 128;
    static constexpr int kIconSize = 256;
    static constexpr int kTextSize = kItemNameSize + 2 * kIconSize;

    //! What Flags answers: the near-update bit for type 0, a marker otherwise.
    int32_t flags = kPropMarker;
    int32_t type = 0;
    uint8_t fired = 0;
    float radius = 20.0f;
    int32_t count = 0;
    char text[kTextSize] = {};
    int32_t id = 0;
    //! Set to 1 when the trigger fires, when the host points it somewhere.
    uint8_t* notify = nullptr;
    qTerrainObject* object = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void PROP_HOOK(NearUpdate)(qTerrainObject* owner, float frameTime) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return flags; }

    const char* ItemName() const { return text; }
    const char* IconFile() const { return text + kItemNameSize; }
    const char* Icon3DFile() const { return text + kItemNameSize + kIconSize; }
    const char* Message() const { return text; }
};

//! A value the game reads; -1 when the line gives none.
class StationaryProp : public qTerrainProp
{
public:
    int32_t value = -1;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    int Flags() override { return kPropMarker; }
};

//! An object that can be destroyed, with three values the game keeps on it.
class DestroyedProp : public qTerrainProp
{
public:
    static qList<DestroyedProp> registry;

    qTerrainObject* object = nullptr;
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    uint8_t flag = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }

    virtual int32_t GetFirst() { return first; }
    virtual void SetFirst(int32_t value) { first = value; }
    virtual qTerrainObject* GetObject() { return object; }
    virtual int32_t GetSecond() { return second; }
    virtual void SetSecond(int32_t value) { second = value; }
    virtual void Refresh() {}
    virtual int32_t GetThird() { return third; }
    virtual void SetThird(int32_t value) { third = value; }
    //! Always 0.
    virtual uint8_t GetFlag() { return 0; }
};

//! INACTIVE or REINFORCE with its value (-1 when the line gives none).
class InactiveProp : public qTerrainProp
{
public:
    int32_t value = -1;
    //! 1 for INACTIVE, 0 for REINFORCE.
    uint8_t inactive = 1;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    int Flags() override { return kPropMarker; }
};

//! A mine field around the object.
class MineFieldProp : public qTerrainProp
{
public:
    static qList<MineFieldProp> registry;

    float position[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void Detach(qTerrainObject* object) override;
    int Flags() override { return kPropMarker; }
};

//! An item lying about, which the game shows in its own way: the terrain hides the object.
class LooseItemProp : public qTerrainProp
{
public:
    static qList<LooseItemProp> registry;

    int32_t item = 0;
    qTerrainObject* object = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }
};

//! Two skill values of a character.
class SkillsProp : public qTerrainProp
{
public:
    float first = 0.7f;
    float second = 0.5f;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    int Flags() override { return kPropMarker; }
};

#if !defined(TESK_BUILD_GAME)
//! A start point of a game with several players.
class MultiStartProp : public qTerrainProp
{
public:
    static qList<MultiStartProp> registry;

    qTerrainObject* object = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }
};

//! An alarm that can be pulled; it joins the update list but does nothing there.
class PullAlarmProp : public qTerrainProp
{
public:
    static qList<PullAlarmProp> registry;

    qTerrainObject* object = nullptr;
    //! Owned; freed at Detach.
    char* buffer = nullptr;
    int32_t value = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropUpdate; }
};
#endif

//! An enemy's vehicle: read like a vehicle, listed with them, without a decal.
class EnemyVehicleProp : public VehicleProp
{
public:
    uint8_t enemyTank = 0;
    uint8_t enemy = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    int Flags() override { return kPropMarker; }
};
