/*
 * Fills a hunt with creatures taken from the area's waypoints. The species have to be loaded
 * first, which the HuntWorld constructor does once its base is up, and spawning then looks each
 * one up by the waypoint's path. Each spawn clears the previous creatures, so runs do not add up.
 */
#include "HuntBench.h"

#include "core/TeskError.h"
#include "game/hunt/Creature.h"
#include "game/hunt/SpeciesTable.h"
#include "props/MarkerProps.h"
#include "props/SoundProps.h"
#include "qFrame/qFrame.h"

#include <cstdlib>
#include <vector>

void ClearCreatures(HuntSession& hunt)
{
    while (hunt.creatures.head)
    {
        Creature* creature = hunt.creatures.head->item;
        hunt.creatures.Unlink(hunt.creatures.head);
        delete creature;
    }
}

void SpawnAtWaypoints(HuntSession& hunt, int count)
{
    ClearCreatures(hunt);
    std::vector<WaypointProp*> waypoints;
    for (auto* node = WaypointProp::registry.head; node; node = node->next)
        waypoints.push_back(node->item);
    // Waypoints are reused in turn, and a creature whose species is missing or won't load is
    // skipped, so fewer than count may appear.
    for (int k = 0; k < count && !waypoints.empty(); ++k)
    {
        WaypointProp* waypoint = waypoints[static_cast<size_t>(k) % waypoints.size()];
        SpeciesInfo* species = hunt.FindSpecies(waypoint->path);
        auto* creature = new Creature;
        // The offsets spread creatures that share a waypoint: with 10 waypoints, numbers 3 and 13
        // stand at +3, +3 and +6, +3.
        creature->position = Vector3{waypoint->position[0] + static_cast<float>(k % 7), waypoint->position[1],
                                     waypoint->position[2] + static_cast<float>(k % 5)};
        if (!species || !creature->Load(species))
        {
            delete creature;
            continue;
        }
        creature->state = creature->requestedState = Creature::kTravelling;
        creature->waypoint = waypoint;
        creature->Turn(static_cast<float>(k) * 0.7f);
        creature->SetParent(hunt.world);
        hunt.creatures.AddHead(creature);
    }
}

void LoadWaypointSpecies(HuntSession& hunt, qDevice* device)
{
    AreaSpeciesContext context;
    context.device = device;
    context.career = &hunt.career;
    for (auto* node = WaypointProp::registry.head; node; node = node->next)
        context.waypointIds.push_back(node->item->path);
    LoadAreaSpecies(hunt.species, context);
}

HuntWorld::HuntWorld(const char* pattern) : HuntBenchWorld(pattern)
{
    if (!error.empty())
        return;
    LoadWaypointSpecies(*hunt, app->device);
    if (!WaypointProp::registry.head)
        error = "the area has no waypoints";
}

// Runs before the base destructor, so the creatures are gone before the game shuts down. The hunt
// is null when the base failed to start.
HuntWorld::~HuntWorld()
{
    if (hunt)
        Clear();
}
