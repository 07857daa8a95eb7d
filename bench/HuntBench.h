#pragma once

// The hunt of the benchmarks: the demo data set written into a temporary folder, its area
// loaded headless on the recording device, the game started on it with the species of the
// area's waypoints, and creatures spawned at the waypoints.

#include "HuntBenchWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"

//! Deletes every creature of the hunt.
void ClearCreatures(HuntSession& hunt);
//! count creatures of the waypoints' species, one at each waypoint in turn, travelling.
void SpawnAtWaypoints(HuntSession& hunt, int count);
//! Loads the resources of every species with a waypoint in the area.
void LoadWaypointSpecies(HuntSession& hunt, qDevice* device);

//! The benchmarks' hunt world with the species of the area's waypoints loaded.
struct HuntWorld : HuntBenchWorld
{
    //! pattern: the data folder's mkdtemp pattern.
    explicit HuntWorld(const char* pattern);
    ~HuntWorld() override;
    void Spawn(int count) { SpawnAtWaypoints(*hunt, count); }
    void Clear() { ClearCreatures(*hunt); }
};
