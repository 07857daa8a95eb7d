#pragma once

#include "GameDemoArea.h"
#include "game_shell/TestHost.h"

#include <filesystem>
#include <memory>
#include <string>

class GameApp;
class HuntSession;
class qTerrain;

//! The demo data set in a new folder made from the mkdtemp pattern; false with why in error.
bool WriteBenchDemoData(std::string pattern, std::filesystem::path& root, std::string& error);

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

//! The data set written once for a program, its area loaded, and the game started on it
//! headless on the area's recording device, its hunt session working on the area's terrain
//! (career area 0). Programs that use it link tests/game_shell/TestHost.cpp.
struct HuntBenchWorld
{
    //! pattern: the mkdtemp pattern of the data set's folder.
    explicit HuntBenchWorld(const char* pattern);
    virtual ~HuntBenchWorld();
    HuntBenchWorld(const HuntBenchWorld&) = delete;
    HuntBenchWorld& operator=(const HuntBenchWorld&) = delete;

    std::filesystem::path root;
    std::unique_ptr<GameDemoArea> area;
    std::unique_ptr<AreaHost> host;
    std::unique_ptr<GameApp> app;
    HuntSession* hunt = nullptr;
    qTerrain* ownTerrain = nullptr;
    //! Why the world is not there; empty once it is.
    std::string error;
};
