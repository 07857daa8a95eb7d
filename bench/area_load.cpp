// The hunt session's area load of each hunting area of the demo data set, then its unload:
// the time of a load (the unload is timed apart) on the recording device, sound off.
#include "GameDemoArea.h"
#include "core/TeskError.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "model/TeskFile.h"
#include "pack/PackFile.h"
#include "props/qTerrainObject.h"
#include "tests/game_shell/TestHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
const char* const kStems[] = {"area1-app", "area2-dsw", "area3-gt", "area4-bc",
                              "area5-pnw", "area6-co",  "area7-ak", "area8-nwt"};

//! Goes back to the first folder and removes the data set, after the application is gone.
struct DataFolder
{
    ~DataFolder()
    {
        if (!previous.empty())
            std::filesystem::current_path(previous);
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
    std::filesystem::path root, previous;
};

//! The data set and the application started in it, once for every benchmark.
struct Stage
{
    Stage()
    {
        std::filesystem::path& root = folder.root;
        char pattern[] = "/tmp/area_load_bench_XXXXXX";
        if (!mkdtemp(pattern))
        {
            error = "no temporary folder";
            return;
        }
        root = pattern;
        if (!RunDemoDataGenerator(root, error))
            return;
        folder.previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
        AddGamePictures(host.device);
        host.device.findPicture = &DemoPictureOnDisk;
        PackSetExtension(".za");
        qTerrainObject::InstallTerrainHooks();
        gGameApp = &app;
        try
        {
            app.Init(true, true);
        }
        catch (const TeskError& failure)
        {
            error = failure.what();
        }
        app.settings.screenWidth = 640;
        app.settings.screenHeight = 480;
        app.settings.colorDepth = 16;
    }
    DataFolder folder;
    std::string error;
    TestHost host;
    GameApp app{host};
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

void BM_AreaLoad(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.error.empty())
    {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    const int area = static_cast<int>(state.range(0));
    const std::string path = std::string("Maps/") + kStems[area] + ".mpb";
    HuntSession& hunt = *gHuntSession;
    hunt.career.area = area;
    for (auto _ : state)
    {
        try
        {
            hunt.LoadArea(path.c_str(), true);
        }
        catch (const TeskError& failure)
        {
            state.SkipWithError(failure.what());
            return;
        }
        state.PauseTiming();
        hunt.UnloadArea(false);
        state.ResumeTiming();
    }
    state.SetLabel(kStems[area]);
}
BENCHMARK(BM_AreaLoad)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
} // namespace
