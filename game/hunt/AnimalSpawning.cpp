// The two spawners of the hunt: the game population placed at the species' waypoints, and
// the scenery animals kept ahead of the hunter.
#include "game/hunt/AnimalSpawning.h"

#include "core/Random.h"
#include "driver/qDevice.h"
#include "game/hunt/AmbientAnimal.h"
#include "game/hunt/Creature.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSeed.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/RandomUnit.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/qMorph.h"
#include "game/shell/GameApp.h"
#include "props/MarkerProps.h"
#include "terrain/qTerrain.h"

#include <algorithm>

namespace
{
// By difficulty. The 0 of the hardest scales both bounds to 0, and DrawSpawnCount then lifts the
// count back to the species' minimum.
constexpr float kDifficultyFactors[] = {1.5f, 1.0f, 0.0f};
//! Radians per step of a drawn heading (2 pi / 32000).
constexpr float kHeadingStep = 0.00019635f;
constexpr float kSpacing = 5.0f;
constexpr float kBorder = 500.0f, kLowPlace = 550.0f, kHighPlace = 450.0f;

constexpr float kAmbientAhead = 200.0f, kAmbientSide = 20.0f;
//! Squared distance within which another scenery animal crowds a spawn (800 units).
constexpr float kAmbientCrowdSquared = 640000.0f;
constexpr int kAmbientChance = 70;
//! The kind that only stands and animates.
constexpr int kStillKind = 5;
constexpr float kTwoPi = 6.2831853f;

// A difficulty outside 0..2 takes the nearest factor instead of reading past the table.
float DifficultyFactor(int32_t difficulty)
{
    return kDifficultyFactors[std::clamp(difficulty, 0, 2)];
}

//! The r-th waypoint (from 1) of the species, counting only its own, in registry order.
WaypointProp* NthWaypoint(int32_t speciesId, int32_t r)
{
    // The path test comes first, so r counts down only on the species' own waypoints. An r below 1
    // or above their number gives null.
    for (qListNode<WaypointProp>* node = WaypointProp::registry.head; node; node = node->next)
        if (node->item->path == speciesId && --r == 0)
            return node->item;
    return nullptr;
}

// Must select waypoints by the same test as NthWaypoint: the spawner draws r from 1 to this count
// and uses the result without a null check.
int32_t CountWaypoints(int32_t speciesId)
{
    int32_t count = 0;
    for (qListNode<WaypointProp>* node = WaypointProp::registry.head; node; node = node->next)
        if (node->item->path == speciesId)
            ++count;
    return count;
}
} // namespace

SpawnCount DrawSpawnCount(int32_t min, int32_t max, int32_t difficulty)
{
    SpawnCount result;
    if (min == 0 && max == 0)
    {
        result.skipped = true;
        return result;
    }
    // A fixed number ignores the difficulty and takes no draw from the generator.
    if (max != 0 && max == min)
    {
        result.count = result.scaledMin = result.scaledMax = min;
        return result;
    }
    const float f = DifficultyFactor(difficulty);
    // Fractions are cut off: bounds 3 and 5 at factor 1.5 become 4 and 7, and the draw is Rand() %
    // 4 + 4, from 4 to 7.
    result.scaledMin = static_cast<int32_t>(static_cast<float>(min) * f);
    result.scaledMax = static_cast<int32_t>(static_cast<float>(max) * f);
    // An empty range (a maximum below the scaled minimum) has nothing to draw from.
    if (result.scaledMax <= result.scaledMin)
        result.count = result.scaledMin;
    else
        result.count = Rand() % (result.scaledMax - result.scaledMin + 1) + result.scaledMin;
    // Matters when the factor is 0: bounds 3 and 8 scale to 0 and 0, the count comes out 0 and is
    // raised to 3.
    result.count = std::max(result.count, min);
    return result;
}

// With a half extent of 4000 the limits are -3500 and 3500: -3600 becomes -3450, 3600 becomes
// 3550, and anything between the limits is kept.
float ClampSpawnCoordinate(float value, float halfExtent)
{
    if (value < -(halfExtent - kBorder))
        return -(halfExtent - kLowPlace);
    if (value > halfExtent - kBorder)
        return halfExtent - kHighPlace;
    return value;
}

void HuntSession::SpawnAnimals()
{
    qDevice* device = gGameApp->device;
    for (qListNode<Creature>* node = creatures.head; node;)
    {
        // Read before the node is unlinked, so the loop does not touch a removed node.
        qListNode<Creature>* next = node->next;
        Creature* creature = node->item;
        // Protected animals survive a new population; one without a species is removed with the
        // rest.
        if (!creature->species || creature->species->status != kSpeciesProtected)
        {
            creatures.Unlink(node);
            delete creature;
        }
        node = next;
    }
    // The carcasses just removed can no longer be claimed: the next frame fines them.
    if (claimableCount > 0)
        unclaimedCheckPending = 1;

    const uint32_t seed = HuntSeed(device);
    // The same seed repeats the same population only while the draws below keep their number and
    // order, so an added or moved Rand call changes every animal after it.
    SeedRand(seed);
    device->DebugLog("Animal Spawn Seed: %u", seed);

    const Vector3 half = AreaHalfExtent(terrain);
    int32_t total = 0;
    for (qListNode<SpeciesInfo>* node = species.head; node; node = node->next)
    {
        SpeciesInfo* kind = node->item;
        // A species without a model is passed over before its count is drawn, so it uses up no
        // random numbers.
        if (!kind->templateModel)
            continue;
        SpawnCount drawn = DrawSpawnCount(kind->spawnMin, kind->spawnMax, career.difficulty);
        if (drawn.skipped)
            continue;
        const int32_t waypoints = CountWaypoints(kind->id);
        if (waypoints == 0)
        {
            device->DebugLog("  No spawn points for %s", kind->name);
            // Keeps the loop below from running, where Rand() % waypoints would divide by zero.
            // The count was already drawn, so the random sequence does not depend on this case.
            drawn.count = 0;
        }
        total += drawn.count;
        device->DebugLog("  Number %s Spawned: %d (min %d, max %d) (Actual min %d, max %d)", kind->name, drawn.count,
                         kind->spawnMin, kind->spawnMax, drawn.scaledMin, drawn.scaledMax);
        for (int32_t count = drawn.count; count > 0; --count)
        {
            WaypointProp* waypoint = NthWaypoint(kind->id, Rand() % waypoints + 1);
            auto* creature = new Creature;
            // A failed load is dropped before the list or the world knows the creature; the other
            // animals of the species are still tried.
            if (!creature->Load(kind))
            {
                delete creature;
                continue;
            }
            // 32000 steps of 0.00019635 make one full turn. The turn must precede the next line,
            // which reads the forward axis from the turned orientation.
            creature->Turn(static_cast<float>(Rand() % 32000) * kHeadingStep);
            const Vector3 forward{creature->orientation[6], creature->orientation[7], creature->orientation[8]};
            const Vector3 at =
                Vector3{waypoint->position[0], waypoint->position[1], waypoint->position[2]} +
                forward * (static_cast<float>(count) * kSpacing);
            // The distance from the waypoint falls with count: of four animals the first goes 20
            // units ahead of it and the last 5, which spreads those sharing a waypoint. Only x and
            // z are clamped; the height stays the waypoint's.
            creature->position = Vector3{ClampSpawnCoordinate(at.x, half.x), at.y, ClampSpawnCoordinate(at.z, half.z)};
            if (world)
                creature->SetParent(world);
            creature->SetState(Creature::kTravelling, -1);
            creature->waypoint = waypoint;
            creature->borderHit = 1;
            creatures.AddHead(creature);
        }
    }
    device->DebugLog("Total Animals Spawned: %d", total);
}

void HuntSession::TrySpawnAmbient()
{
    Vector3 hunterAt;
    // The draw comes first, so 70 calls in 100 go on to the other tests.
    if (Rand() % 100 >= kAmbientChance || !HunterPosition(&hunterAt) || !hunter || !terrain)
        return;
    const float side = static_cast<float>(Rand() % 2 - 1);
    const Matrix4& axes = hunter->world;
    // Rows of the 4x4 matrix are four floats apart, so forward starts at 8, not at 6 as in a 3x3
    // orientation.
    const Vector3 right{axes[0], axes[1], axes[2]};
    const Vector3 forward{axes[8], axes[9], axes[10]};
    const Vector3 candidate = hunterAt + forward * kAmbientAhead + right * (kAmbientSide * side);
    for (qListNode<AmbientAnimal>* node = ambientAnimals.head; node; node = node->next)
    {
        const Vector3 offset = node->item->position - candidate;
        // One animal closer than 800 units to the candidate is enough to refuse it, which keeps
        // the scenery sparse.
        if (Dot(offset, offset) < kAmbientCrowdSquared)
            return;
    }
    // Ground level with the water is refused as well as ground below it.
    if (!(terrain->GetHeightAt(candidate) > terrain->GetWaterHeight(candidate)))
        return;
    AddAmbientAnimal(candidate);
}

AmbientAnimal* HuntSession::AddAmbientAnimal(const Vector3& at)
{
    // Kinds are drawn until an allowed one comes up; seven different refusals give up.
    int kind = -1;
    // Repeats of a refused kind are not counted. Counting plain attempts could give up while an
    // allowed kind had not come up yet.
    bool tried[kAmbientKinds] = {};
    for (int different = 0; different < kAmbientKinds;)
    {
        const int drawn = Rand() % kAmbientKinds;
        if (ambientAllowed[drawn])
        {
            kind = drawn;
            break;
        }
        if (!tried[drawn])
        {
            tried[drawn] = true;
            ++different;
        }
    }
    // An allowed kind whose model is absent ends the attempt; no other kind is drawn in its place.
    if (kind < 0 || !ambientModels[kind])
        return nullptr;
    auto* animal = new AmbientAnimal;
    animal->Load(ambientModels[kind]);
    if (kind == kStillKind)
        animal->reacts = 0;
    animal->position = at;
    EulerMatrix3(animal->orientation, 0.0f, RandomUnit() * kTwoPi, 0.0f);
    if (world)
        animal->SetParent(world);
    ambientAnimals.AddHead(animal);
    return animal;
}
