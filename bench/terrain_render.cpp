// The terrain's frame on the demo area (256 by 256 samples, over 5,000 placed objects) on
// the GL driver at 640 by 480, as a host draws it: the visible set from each of the demo's
// viewpoints (sky and patches drawn, objects collected), and whole frames (the frame tree's
// update, the visible set, the objects, detail objects, water and shadows).
#include "DemoArea.h"
#include "DemoBenchStage.h"
#include "DemoTerrain.h"

#include "qFrame/qCamera.h"
#include "qFrame/qFrame.h"
#include "terrain/qTerrain.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The demo area on its display, once for every benchmark, with the viewpoints.
class Stage : public DemoBenchStage
{
public:
    Stage() : DemoBenchStage("bench_terrain_render", kWidth, kHeight) { views = DemoViewpoints(DemoTerrain()); }

    //! Puts the camera at viewpoint k with the area's own view distance.
    void View(size_t k)
    {
        scene->SetView(views[k % views.size()]);
        scene->Camera()->SetFarClip(scene->Area().clip);
        scene->RootFrame()->UpdateTree(0.0f);
    }

    std::vector<DemoViewpoint> views;
};

Stage& Shared()
{
    static Stage stage;
    return stage;
}

void BM_BuildVisibleSet(benchmark::State& state)
{
    Stage& stage = Shared();
    if (!stage.error.empty())
        return state.SkipWithError(stage.error.c_str());
    stage.View(static_cast<size_t>(state.range(0)));
    qDevice* device = stage.scene->Device();
    qTerrain* terrain = stage.scene->Terrain();
    // What is made on first use (shaders, textures) is not measured.
    device->BeginScene(1);
    terrain->BuildVisibleSet();
    device->EndScene();
    // Only the build itself is timed: not the scene's start (clearing) or end (the queued
    // alpha triangles, presenting the frame).
    for (auto _ : state)
    {
        state.PauseTiming();
        device->BeginScene(1);
        state.ResumeTiming();
        terrain->BuildVisibleSet();
        state.PauseTiming();
        device->EndScene();
        state.ResumeTiming();
    }
    state.SetLabel(stage.views[static_cast<size_t>(state.range(0)) % stage.views.size()].name);
    state.counters["patches"] = terrain->visiblePatchCount;
    state.counters["objects"] = terrain->visibleObjectCount;
}
BENCHMARK(BM_BuildVisibleSet)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state)
{
    Stage& stage = Shared();
    if (!stage.error.empty())
        return state.SkipWithError(stage.error.c_str());
    stage.View(static_cast<size_t>(state.range(0)));
    qDevice* device = stage.scene->Device();
    qTerrain* terrain = stage.scene->Terrain();
    auto frame = [&]
    {
        device->BeginScene(1);
        stage.scene->RootFrame()->UpdateTree(1.0f / 60.0f);
        terrain->BuildVisibleSet();
        terrain->RenderObjects();
        terrain->RenderTerrain();
        device->EndScene();
    };
    // The first frames at a viewpoint draw every object (draw distances hide far ones only
    // from the next frame on) and make what is made on first use: not measured.
    for (int warm = 0; warm < 3; ++warm)
        frame();
    for (auto _ : state)
        frame();
    state.SetLabel(stage.views[static_cast<size_t>(state.range(0)) % stage.views.size()].name);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn_objects"] = terrain->drawnObjectCount;
}
BENCHMARK(BM_Frame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
