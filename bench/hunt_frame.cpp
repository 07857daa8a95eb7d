// The hunt's frame (HuntSession::Update) with 10, 100 and 400 creatures standing at the
// waypoints of the demo area and walking between them, headless on the recording device:
// time per frame and per creature per frame; and the session's Draw of the same on the GL
// driver of a display (an Xvfb of its own without one).
#include "BenchDisplay.h"
#include "GameDemoArea.h"
#include "HuntBench.h"
#include "core/TeskError.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/SpeciesTable.h"
#include "game/shell/GameApp.h"
#include "game_shell/TestHost.h"
#include "props/MarkerProps.h"
#include "props/SoundProps.h"
#include "qFrame/qFrame.h"
#include "renderer/DriverHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
//! Held until the drawn hunt starts: the two must not share loaded models, whose textures
//! belong to one device each.
std::unique_ptr<HuntWorld>& WorldHolder()
{
    static std::unique_ptr<HuntWorld> world;
    return world;
}

HuntWorld& World()
{
    if (!WorldHolder())
        WorldHolder() = std::make_unique<HuntWorld>("/tmp/hunt_frame_bench_XXXXXX");
    return *WorldHolder();
}

void BM_HuntUpdate(benchmark::State& state)
{
    HuntWorld& world = World();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    const int count = static_cast<int>(state.range(0));
    world.Spawn(count);
    RecordingDevice& device = world.area->Device();
    for (auto _ : state)
    {
        state.PauseTiming();
        device.NextFrame(16);
        world.app->frameSeconds = 0.016f;
        state.ResumeTiming();
        world.hunt->Update();
    }
    state.counters["creatures"] = world.hunt->creatures.count;
    // Seconds per creature and frame.
    state.counters["per_creature"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    world.Clear();
}
BENCHMARK(BM_HuntUpdate)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

//! The same hunt drawn on the GL driver at 640 by 480: the demo area on the driver's device
//! and a session (not started through the shell) that draws it with its creatures.
struct DrawnHunt
{
    std::filesystem::path root;
    DriverHarness harness{640, 480};
    TestHost host;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<GameDemoArea> area;
    HuntSession* hunt = nullptr;
    std::string error;

    DrawnHunt()
    {
        if (!WriteBenchDemoData("/tmp/hunt_draw_bench_XXXXXX", root, error))
            return;
        if (!harness.Start())
        {
            error = harness.Error();
            return;
        }
        app = std::make_unique<GameApp>(host);
        gGameApp = app.get();
        app->device = harness.Device();
        area = std::make_unique<GameDemoArea>();
        if (!area->Load(root, harness.Device()))
        {
            error = area->Error();
            return;
        }
        app->LoadFonts();
        hunt = new HuntSession;
        gHuntSession = hunt;
        hunt->world = new qFrame;
        hunt->terrain = &area->Terrain();
        hunt->career.area = 0;
        harness.Device()->SetCamera(&area->Camera());
        ReadSpeciesFile(hunt->species, kSpeciesFile, harness.Device());
        LoadWaypointSpecies(*hunt, harness.Device());
    }
    ~DrawnHunt()
    {
        if (hunt)
        {
            ClearCreatures(*hunt);
            hunt->terrain = nullptr;
            delete hunt;
            gHuntSession = nullptr;
        }
        if (app)
            app->FreeFonts();
        area.reset();
        if (app)
            app->device = nullptr;
        gGameApp = nullptr;
        app.reset();
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
};

void BM_HuntDraw(benchmark::State& state)
{
    static BenchDisplay display("bench_hunt_frame");
    WorldHolder().reset();
    static DrawnHunt drawn;
    if (!drawn.error.empty())
        return state.SkipWithError(drawn.error.c_str());
    const int count = static_cast<int>(state.range(0));
    SpawnAtWaypoints(*drawn.hunt, count);
    qDevice* device = drawn.harness.Device();
    auto frame = [&]
    {
        drawn.hunt->world->UpdateTree(0.016f);
        device->BeginScene(1);
        drawn.hunt->Draw();
        device->EndScene();
    };
    // What is made on first use (shaders, textures) is not measured.
    frame();
    for (auto _ : state)
        frame();
    int drawnCreatures = 0;
    for (auto* node = drawn.hunt->creatures.head; node; node = node->next)
        drawnCreatures += node->item->visible;
    state.counters["creatures"] = drawn.hunt->creatures.count;
    state.counters["drawn"] = drawnCreatures;
    state.counters["per_creature"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ClearCreatures(*drawn.hunt);
}
BENCHMARK(BM_HuntDraw)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
} // namespace
