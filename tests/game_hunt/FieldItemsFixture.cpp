/*
 * Builds the hunt scene the item tests run in, on top of CreatureTest: models in the terrain's
 * library, icons, silent sounds, a fixed random seed, a fixed clock and no wind. Tests take
 * species, creatures and spoor objects from the factory methods and then check a creature's pull.
 * The lists in counting hold plain pointers while the fixture's vectors own the objects, so
 * teardown empties each list before it frees the owners.
 */
#include "FieldItemsFixture.h"

#include "core/Random.h"
#include "game/equipment/ItemTable.h"
#include "props/MarkerProps.h"
#include "props/qTerrainObject.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
struct KindLines
{
    const char* first;
    const char* second;
};
// KindOf finds a kind by its first line and returns the entry of kinds at the same position, so
// the models must be added in this order.
constexpr KindLines kKinds[] = {{"SPOOR", "NOCOLLISION"},
                                {"DECOY", "COLLISION SPHERE 10"},
                                {"DECOYTURKEY", "COLLISION SPHERE 10"},
                                {"DECOYPRONGHORN", "COLLISION SPHERE 10"},
                                {"FEEDER", "COLLISION SPHERE 6"},
                                {"FEEDERALL", "COLLISION SPHERE 6"}};
constexpr const char* kItemFolders[] = {"CScent",  "DeerCall",     "RattBag",   "WTLure",        "MDLure",
                                        "LureElk", "LureBear",     "Decoy",     "DecoyTurkey",   "DecoyPronghorn",
                                        "Feeder",  "FeederAll",    "Track",     "CallPronghorn", "CallMoose",
                                        "CallElk", "CallPredator", "CallTurkey"};
constexpr const char* kSounds[] = {"CScent",   "DeerCall",      "RattBag",   "WTLure",  "MDLure",       "ElkLure",
                                   "BearLure", "CallPronghorn", "CallMoose", "CallElk", "CallPredator", "CallTurkey"};
} // namespace

void FieldItemsTest::SetUp()
{
    CreatureTest::SetUp();
    // A fatal failure in the base only returns from the base's own function, so it is tested here
    // before terrain and loadedHunt are used.
    if (HasFatalFailure())
        return;
    ProvideItemFiles();
    for (const char* folder : kItemFolders)
        host.device.files[std::string("GameData/Items/") + folder + "/icon.tga"] =
            PictureFile{64, 64, kFormatARGB32, true};
    for (const char* sound : kSounds)
        WriteSilentWav(std::string("Sound/") + sound + ".wav");
    for (const KindLines& lines : kKinds)
        kinds.push_back(terrain->AddModel(1.0f, 0.5f, {lines.first, lines.second}));
    // The camera's flight leaves the hunter for the loaded session's world.
    counting.world = loadedHunt->world;
    SeedRand(7);
    At(kStartTime);
    counting.windDirection = 0.0f;
}

void FieldItemsTest::TearDown()
{
    DestroyAllTools();
    counting.world = nullptr;
    // Taking the head until none is left avoids walking a list that changes underneath. It must
    // happen before bare.clear() destroys the creatures the list points to.
    while (counting.creatures.head)
        counting.creatures.Unlink(counting.creatures.head);
    bare.clear();
    while (counting.species.head)
        counting.species.Unlink(counting.species.head);
    speciesRecords.clear();
    CreatureTest::TearDown();
}

// The fixture owns the record but does not link it into counting.species. The returned pointer
// stays valid while the vector grows, because the vector moves only the unique_ptrs.
SpeciesInfo* FieldItemsTest::Species(int32_t index, int32_t status, int32_t value, uint8_t rattles)
{
    auto record = std::make_unique<SpeciesInfo>();
    record->id = record->index = index;
    std::snprintf(record->name, sizeof record->name, "Species %d", index);
    record->status = status;
    record->value = value;
    record->rattles = rattles;
    speciesRecords.push_back(std::move(record));
    return speciesRecords.back().get();
}

Creature* FieldItemsTest::Bare(SpeciesInfo* species, const Vector3& at, int32_t state)
{
    auto creature = std::make_unique<Creature>();
    creature->species = species;
    creature->position = at;
    // All three states agree, so the creature starts with no change of state under way.
    creature->state = creature->requestedState = creature->previousState = state;
    creature->health = 100;
    counting.creatures.AddHead(creature.get());
    bare.push_back(std::move(creature));
    return bare.back().get();
}

int16_t FieldItemsTest::KindOf(const char* property) const
{
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (std::strcmp(kKinds[i].first, property) == 0)
            return kinds[i];
    return -1;
}

qTerrainObject* FieldItemsTest::PlaceSpoor(float x, float y, float z, SpoorProp** prop)
{
    qTerrainObject* object = terrain->Place(terrain->AddInstance(KindOf("SPOOR"), x, y, z));
    // When nothing was placed the prop comes back null as well, not left unset.
    if (prop)
        *prop = object ? static_cast<SpoorProp*>(object->FindPropByCreator(&SpoorProp::Create)) : nullptr;
    return object;
}

bool FieldItemsTest::PulledToHunter(const Creature& creature)
{
    // The factor and decay are compared exactly, and the point must be the origin.
    return creature.approachFactor == 1.0f && creature.approachDecay == 0.0014005603f &&
           creature.attractPoint.x == 0.0f && creature.attractPoint.y == 0.0f && creature.attractPoint.z == 0.0f;
}
