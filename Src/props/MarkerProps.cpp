/*
 * Turns the property lines of terrain objects into small records that the game looks up later.
 * Create passes its own address to Make; Init then splits the line into words, fills the fields
 * and, in the listed classes, puts the property at the head of the class's registry until Detach
 * takes it off. Init's result says how the property is kept: discarded, as a plain marker, or with
 * a bit for the hook it needs. Lines are refused before the property is listed, so a refused one
 * never stands in a registry.
 */
#include "props/MarkerProps.h"

#include "core/Random.h"
#include "pack/PackFile.h"
#include "props/PropFields.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cstring>
#include <string>

qList<WaypointProp> WaypointProp::registry;
qList<EnemySpawnProp> EnemySpawnProp::registry;
qList<VehicleProp> VehicleProp::registry;
int32_t VehicleProp::nextNumber = 0;
qList<EnemyProp> EnemyProp::registry;
int32_t SpoorProp::TimeStep = 0;
qList<TruckStopProp> TruckStopProp::registry;
qList<NeutralProp> NeutralProp::registry;
qList<TriggerProp> TriggerProp::registry;
qList<DestroyedProp> DestroyedProp::registry;
qList<MineFieldProp> MineFieldProp::registry;
qList<LooseItemProp> LooseItemProp::registry;
#if !defined(TESK_BUILD_GAME)
qList<DuckSpawnProp> DuckSpawnProp::registry;
qList<MultiStartProp> MultiStartProp::registry;
qList<PullAlarmProp> PullAlarmProp::registry;
#endif

namespace
{
// Copies the coordinates by value, so a waypoint, truck stop or mine field keeps the place its
// object had at Init even when the object moves later.
void StorePosition(float* out, const qTerrainObject* object)
{
    out[0] = object->instance->x;
    out[1] = object->instance->y;
    out[2] = object->instance->z;
}

//! The object's library entry name (a field that need not end in a zero) and its length.
int EntryName(const qTerrainObject* object, const char** name)
{
    const qTerrainDB* record = object->GetEntry();
    *name = record != nullptr && record->entry != nullptr ? record->entry->name : "";
    // The length stops at the field's size when no zero is found, which is why callers print the
    // name with %.*s and this length.
    return static_cast<int>(strnlen(*name, kAreaTextSize));
}

} // namespace

// ---- WAYPOINT ----

qTerrainProp* WaypointProp::Create()
{
    return Make<WaypointProp>(&Create);
}

int WaypointProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (words.Count() <= 1)
        return kPropDiscard;
    StorePosition(position, object);
    path = words.Int(1, 0);
    index = words.Int(2, 0);
    registry.AddHead(this);
    return kPropMarker;
}

void WaypointProp::Detach(qTerrainObject* object)
{
    registry.Remove(this);
}

// ---- ENEMYSPAWN ----

qTerrainProp* EnemySpawnProp::Create()
{
    return Make<EnemySpawnProp>(&Create);
}

int EnemySpawnProp::Init(qTerrainObject* owner, char* line)
{
    object = owner;
    registry.AddHead(this);
    return Flags();
}

void EnemySpawnProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}

// ---- VEHICLE, TANK (the game's VEHICLES) ----

qTerrainProp* VehicleProp::Create()
{
    return Make<VehicleProp>(&Create);
}

// The name is stored before the file is opened, so file holds it even after a failure. A file that
// opens but yields no line still counts as a vehicle, with an empty description.
bool VehicleProp::ReadVehicleFile(const char* name)
{
    CopyPropText(file, sizeof file, name);
    PackFile* opened = PackOpen(name, "rt");
    if (opened == nullptr)
        return false;
    char first[sizeof description] = {};
    if (PackGets(first, sizeof first, opened) == nullptr)
        first[0] = '\0';
    PackClose(opened);
    // Only a line end goes: an empty file has none, and a first line longer than the
    // field has none within it.
    size_t length = std::strlen(first);
    // Takes off a line feed and a carriage return in turn: "Jeep\r\n" shrinks from 6 characters to
    // 4. The length is tested first, so an empty text never reads in front of the buffer.
    while (length > 0 && (first[length - 1] == '\n' || first[length - 1] == '\r'))
        first[--length] = '\0';
    CopyPropText(description, sizeof description, first);
    return true;
}

// Both vehicle classes come here only after their file has been read, so they share one list and
// one run of numbers from 0, and a failed file uses up no number.
void VehicleProp::Register(qTerrainObject* owner)
{
    object = owner;
    registry.AddHead(this);
    number = nextNumber++;
}

// A missing name or a file that does not open answers -1 instead of kPropDiscard, and leaves the
// vehicle unnumbered and unlisted.
int VehicleProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    tank = KeywordIs(words, "TANK") ? 1 : 0;
    if (words.Count() <= 1 || !ReadVehicleFile(words.Word(1)))
        return -1;
    if (!qTerrain::EditorMode && qTerrain::device != nullptr)
        decal.Build(qTerrain::device, owner, "../fx/shadow.tga", 1.0f, 1.0f);
    Register(owner);
    return Flags();
}

void VehicleProp::PROP_HOOK(PreRender)(qTerrainObject* owner, float frameTime)
{
    if (qTerrain::device != nullptr)
        decal.Draw(qTerrain::device, owner);
}

// Enemy vehicles inherit this, since they stand in the same list.
void VehicleProp::Detach(qTerrainObject* owner)
{
    decal.Release();
    registry.Remove(this);
}

// ---- ENEMYVEHICLE, ENEMYTANK ----

qTerrainProp* EnemyVehicleProp::Create()
{
    return Make<EnemyVehicleProp>(&Create);
}

// Shares file reading and numbering with VehicleProp. The keyword goes into enemyTank while the
// inherited tank stays 0, so code walking the common registry has to look at enemy and enemyTank
// for these.
int EnemyVehicleProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    enemyTank = KeywordIs(words, "ENEMYTANK") ? 1 : 0;
    if (words.Count() <= 1)
        return -1;
    if (!ReadVehicleFile(words.Word(1)))
    {
        if (qTerrain::device != nullptr)
            qTerrain::device->DebugLog("Can't load %s", words.Word(1));
        return -1;
    }
    enemy = 1;
    Register(owner);
    return Flags();
}

// ---- ENEMY, ANIMAL (the game's INFANTRY, ANIMAL) ----

qTerrainProp* EnemyProp::Create()
{
    return Make<EnemyProp>(&Create);
}

// kinds is filled from the front and kindCount tells how many entries count. The first is fixed, 4
// or 14 for an animal; a second can come from the line, so at most two of the three places are
// used here.
int EnemyProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    object = owner;
    animal = 0;
    kinds[0] = 4;
    kindCount = 1;
    if (KeywordIs(words, "ANIMAL"))
    {
        // An animal's line has no kind number, so its model is word 1 and its sounds word 2; for
        // the others both stand one word later.
        CopyPropText(model, sizeof model, words.Count() > 1 ? words.Word(1) : "Models/Shepard/Shepard_base.grn");
        CopyPropText(sounds, sizeof sounds, words.Count() > 2 ? words.Word(2) : "GameData/dog.sns");
        animal = 1;
        kinds[0] = 14;
    }
    else
    {
#if defined(TESK_BUILD_GAME)
        // The game's type codes for the editor's enemy kinds.
        if (words.Count() > 1)
        {
            int32_t code = words.Int(1, 0);
            // Translates 0 to 13, 6 and 7 to 16, 9 to 15 and 10 to 11; other codes pass unchanged.
            // A line with 7 thus ends with kinds 4 and 16 and kindCount 2.
            code = code == 0 ? 13 : code == 6 || code == 7 ? 16 : code == 9 ? 15 : code == 10 ? 11 : code;
            kinds[kindCount++] = code;
        }
        const char* defaultModel = "Models/Infantry_base.grn";
#else
        if (words.Count() > 1)
            kinds[kindCount++] = words.Int(1, 0);
        const char* defaultModel = "Models/enemy_base.grn";
#endif
        CopyPropText(model, sizeof model, words.Count() > 2 ? words.Word(2) : defaultModel);
        CopyPropText(sounds, sizeof sounds, words.Count() > 3 ? words.Word(3) : "GameData/infantry.sns");
    }
    registry.AddHead(this);
    return kPropMarker;
}

void EnemyProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}

// ---- SPOOR ----

qTerrainProp* SpoorProp::Create()
{
    return Make<SpoorProp>(&Create);
}

int SpoorProp::Init(qTerrainObject* object, char* line)
{
    // For a Rand result that is not negative, the lifetime runs from 340000 * 24 = 8160000 to
    // 459999 * 24 = 11039976, well within 32 bits.
    const int32_t lifetime = (Rand() % 120000 + 340000) * 24;
    remaining = total = lifetime;
    return kPropUpdate;
}

// Time is measured by the shared TimeStep, not by frameTime. Exactly 0 still counts as alive: 100
// left with a step of 50 gives 50, 0, then -50, and the third update removes the object.
void SpoorProp::PROP_HOOK(Update)(qTerrainObject* object, float frameTime)
{
    remaining -= TimeStep;
    // The removal destroys this property: nothing of it may be touched afterwards.
    if (remaining < 0 && qTerrainObject::terrain != nullptr)
        qTerrainObject::terrain->RemoveObject(object);
}

// ---- TRUCKSTOP ----

qTerrainProp* TruckStopProp::Create()
{
    return Make<TruckStopProp>(&Create);
}

int TruckStopProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    if (!KeywordIs(words, "TRUCKSTOP"))
        return kPropDiscard;
    StorePosition(position, owner);
    object = owner;
    registry.AddHead(this);
    return kPropMarker;
}

void TruckStopProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}

// ---- DUCKSPAWN ----

#if !defined(TESK_BUILD_GAME)
qTerrainProp* DuckSpawnProp::Create()
{
    return Make<DuckSpawnProp>(&Create);
}

int DuckSpawnProp::Init(qTerrainObject* owner, char* line)
{
    object = owner;
    registry.AddHead(this);
    return kPropMarker;
}

void DuckSpawnProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}
#endif

// ---- NEUTRAL ----

qTerrainProp* NeutralProp::Create()
{
    return Make<NeutralProp>(&Create);
}

int NeutralProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    object = owner;
    CopyPropText(name, sizeof name, words.Count() > 1 ? words.Word(1) : "");
    // Any number but 0 is stored as 1, so 5 and -1 both switch it on.
    switch1 = words.Int(2, 0) != 0 ? 1 : 0;
    switch2 = words.Int(3, 0) != 0 ? 1 : 0;
    registry.AddHead(this);
    return kPropMarker;
}

void NeutralProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}

// ---- TRIGGER ----

qTerrainProp* TriggerProp::Create()
{
    return Make<TriggerProp>(&Create);
}

// Needs an id and a type; the later words depend on the type. The trigger is reset first to
// unfired and without a notify target, so the host can set notify only after Init.
int TriggerProp::Init(qTerrainObject* owner, char* line)
{
    type = 0;
    radius = 20.0f;
    fired = 0;
    object = owner;
    notify = nullptr;
    qDevice* device = qTerrain::device;
    // RestOfLine is handed the line both after the split and as it was before, so this copy must
    // be taken ahead of words.
    const std::string original(line);
    const PropLineWords words(line);
    if (words.Count() <= 1)
    {
        if (device != nullptr)
            device->DebugLog("Trigger prop requires ID");
        return kPropDiscard;
    }
    id = words.Int(1, 0);
    if (words.Count() <= 2)
    {
        if (device != nullptr)
            device->DebugLog("Trigger prop requires type");
        return kPropDiscard;
    }
    type = words.Int(2, 0);

    const char* entryName;
    const int entryLength = EntryName(owner, &entryName);
    if (words.Count() > 3)
    {
        switch (type)
        {
        case 0:
            radius = words.Float(3, radius);
            break;
        case 2:
        {
            static const char* const kMissing[3] = {"Missing item name on Trigger prop for object %.*s",
                                                    "Missing icon filename on Trigger prop for object %.*s",
                                                    "Missing 3D icon filename on Trigger prop for object %.*s"};
            count = words.Int(3, 0);
            // Words 4 to 6 must all be there. With five words on the line, 0 to 4, the item name
            // passes, 5 <= 5 stops at the icon, and the second message is logged.
            for (int k = 0; k < 3; ++k)
                if (words.Count() <= 4 + k)
                {
                    if (device != nullptr)
                        device->DebugLog(kMissing[k], entryLength, entryName);
                    return kPropDiscard;
                }
            // Each name is cut at its own field, never running into the next one.
            CopyPropText(text, kItemNameSize, words.Word(4));
            // The names start at fixed offsets, 0, 128 and 384, and the last field ends at 640.
            // ItemName, IconFile and Icon3DFile read at the same offsets, so sizes and copies must
            // change together.
            CopyPropText(text + kItemNameSize, kIconSize, words.Word(5));
            CopyPropText(text + kItemNameSize + kIconSize, kIconSize, words.Word(6));
            break;
        }
        case 3:
            // The string RestOfLine returns lives until the end of this statement, long enough for
            // the copy.
            CopyPropText(text, sizeof text, RestOfLine(words, 3, line, original).c_str());
            break;
        default:
            break;
        }
    }
    // Only type 0 watches the viewer's distance, so only it asks for near updates.
    if (type == 0)
        flags = kPropNearUpdate;
    else
    {
        // A type this program does not know does nothing; it is kept to be found by its id.
        flags = kPropMarker;
        if ((type < 1 || type > 4) && device != nullptr)
            device->DebugLog("Warning: Trigger prop type %d unknown for object %.*s", type, entryLength, entryName);
    }
    registry.AddHead(this);
    return flags;
}

void TriggerProp::PROP_HOOK(NearUpdate)(qTerrainObject* owner, float frameTime)
{
    float d2;
    // d2 is read only after SquaredCameraDistance has succeeded. The comparison is squared and
    // strict: with radius 20 a d2 of 399 fires, 400 does not. The negated form also rejects a
    // distance that is not a number.
    if (type != 0 || fired || !SquaredCameraDistance(object, &d2) || !(d2 < radius * radius))
        return;
    // Nothing in this hook clears it again, so walking away and back does not fire a second time.
    fired = 1;
    if (notify != nullptr)
        *notify = 1;
}

void TriggerProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}

// ---- values without registry ----

qTerrainProp* StationaryProp::Create()
{
    return Make<StationaryProp>(&Create);
}

int StationaryProp::Init(qTerrainObject* object, char* line)
{
    value = PropLineWords(line).Int(1, -1);
    return kPropMarker;
}

qTerrainProp* InactiveProp::Create()
{
    return Make<InactiveProp>(&Create);
}

int InactiveProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    // Only REINFORCE clears the flag; a line with a different keyword counts as inactive.
    inactive = KeywordIs(words, "REINFORCE") ? 0 : 1;
    value = words.Int(1, -1);
    return kPropMarker;
}

qTerrainProp* SkillsProp::Create()
{
    return Make<SkillsProp>(&Create);
}

int SkillsProp::Init(qTerrainObject* object, char* line)
{
    // Each value falls back by itself: a line giving only 0.9 yields 0.9 and 0.5.
    const PropLineWords words(line);
    first = words.Float(1, 0.7f);
    second = words.Float(2, 0.5f);
    return kPropMarker;
}

// ---- DESTROYED ----

qTerrainProp* DestroyedProp::Create()
{
    return Make<DestroyedProp>(&Create);
}

int DestroyedProp::Init(qTerrainObject* owner, char* line)
{
    object = owner;
    first = second = third = 0;
    flag = 0;
    registry.AddHead(this);
    return kPropMarker;
}

void DestroyedProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}

// ---- MINEFIELD ----

qTerrainProp* MineFieldProp::Create()
{
    return Make<MineFieldProp>(&Create);
}

int MineFieldProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (words.Count() <= 1)
        return kPropDiscard;
    StorePosition(position, object);
    radius = words.Float(1, 0.0f);
    registry.AddHead(this);
    return kPropMarker;
}

void MineFieldProp::Detach(qTerrainObject* object)
{
    registry.Remove(this);
}

// ---- LOOSEITEM ----

qTerrainProp* LooseItemProp::Create()
{
    return Make<LooseItemProp>(&Create);
}

int LooseItemProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    if (words.Count() <= 1)
        return kPropDiscard;
    item = words.Int(1, 0);
    object = owner;
    // Set only after the line has been accepted, so a discarded one leaves the object as it was.
    owner->hidden = 1;
    registry.AddHead(this);
    return kPropMarker;
}

void LooseItemProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}

// ---- MULTISTART, PULLALARM ----

#if !defined(TESK_BUILD_GAME)
qTerrainProp* MultiStartProp::Create()
{
    return Make<MultiStartProp>(&Create);
}

int MultiStartProp::Init(qTerrainObject* owner, char* line)
{
    object = owner;
    registry.AddHead(this);
    return kPropMarker;
}

void MultiStartProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}

qTerrainProp* PullAlarmProp::Create()
{
    return Make<PullAlarmProp>(&Create);
}

// Starts without a buffer; one attached later must come from new[], because Detach frees it with
// delete[].
int PullAlarmProp::Init(qTerrainObject* owner, char* line)
{
    object = owner;
    buffer = nullptr;
    value = 0;
    registry.AddHead(this);
    return kPropUpdate;
}

void PullAlarmProp::Detach(qTerrainObject* owner)
{
    // delete[] on null does nothing, so an alarm that never had a buffer detaches the same way.
    delete[] buffer;
    buffer = nullptr;
    registry.Remove(this);
}
#endif
