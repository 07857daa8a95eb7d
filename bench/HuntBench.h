#pragma once

// The hunt of the benchmarks: the demo data set written into a temporary folder, its area
// loaded headless on the recording device, the game started on it with the species of the
// area's waypoints, and creatures spawned at the waypoints.

#include "GameDemoArea.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "game_shell/TestHost.h"

#include <filesystem>
#include <memory>
#include <string>

//! The demo data set in a new folder made from the mkdtemp pattern; false with why in error.
bool WriteDemoData(std::string pattern, std::filesystem::path& root, std::string& error);
//! Deletes every creature of the hunt.
void ClearCreatures(HuntSession& hunt);
//! count creatures of the waypoints' species, one at each waypoint in turn, travelling.
void SpawnAtWaypoints(HuntSession& hunt, int count);
//! Loads the resources of every species with a waypoint in the area.
void LoadWaypointSpecies(HuntSession& hunt, qDevice* device);

//! The test host on the demo area's own recording device.
class AreaHost : public TestHost
{
public:
    explicit AreaHost(RecordingDevice& areaDevice) : areaDevice(areaDevice) {}
    void BindDriver(qDevice** out) override { *out = &areaDevice; }
    void UnbindDriver(qDevice** out) override { *out = nullptr; }

private:
    RecordingDevice& areaDevice;
};

//! The data set written once for the program, its area loaded, and the game started on it
//! with the area's species loaded.
struct HuntWorld
{
    std::filesystem::path root;
    std::unique_ptr<GameDemoArea> area;
    std::unique_ptr<AreaHost> host;
    std::unique_ptr<GameApp> app;
    HuntSession* hunt = nullptr;
    qTerrain* ownTerrain = nullptr;
    std::string error;

    //! pattern: the data folder's mkdtemp pattern.
    explicit HuntWorld(const char* pattern);
    ~HuntWorld();
    HuntWorld(const HuntWorld&) = delete;
    HuntWorld& operator=(const HuntWorld&) = delete;
    void Spawn(int count) { SpawnAtWaypoints(*hunt, count); }
    void Clear() { ClearCreatures(*hunt); }
};
