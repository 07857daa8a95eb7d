// The editor's overview picture (DrawOverview): one pass over the map's samples and its
// objects. On a 1024 by 1024 map with 5,000 STRUCTURE objects, built in memory on the
// recording device, and on the demo area (256 by 256 samples, over 5,000 placed objects)
// as the editor loads it on the GL driver. The large map runs first: the terrain's objects
// reach their terrain through class-wide pointers, so the two never live at once.
#include "DemoBenchStage.h"

#include "editor/OverviewPicture.h"
#include "patch/TerrainWorld.h"
#include "props/PropKeywords.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
void BM_OverviewLargeMap(benchmark::State& state)
{
    constexpr int32_t kSide = 1024;
    constexpr int kStructures = 5000;
    UsePropKeywords(nullptr);
    TerrainWorld world(kSide, kSide);
    for (int32_t row = 0; row < kSide; ++row)
        for (int32_t column = 0; column < kSide; ++column)
            world.SetHeight(column, row, static_cast<uint8_t>((column * 7 + row * 3) & 0xFF));
    for (int32_t patch = 0; patch < (kSide / 16) * (kSide / 16); patch += 3)
        world.SetWater(patch % (kSide / 16), patch / (kSide / 16), 90);
    world.Build();
    const int16_t entry = world.AddModel(1.0f, 2.0f, {"COLLISION", "STRUCTURE 150 90 40"});
    // Spread over the map by a fixed stride, a few sharing cells.
    const float half = kSide * 2.0f / 2.0f;
    for (int k = 0; k < kStructures; ++k)
    {
        const float x = static_cast<float>((k * 7919) % 4093) / 4093.0f * 2.0f * half - half;
        const float z = static_cast<float>((k * 104729) % 4091) / 4091.0f * 2.0f * half - half;
        world.Place(world.AddInstance(entry, x, 0.0f, z));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawOverviewPixels(*world.terrain));
    state.counters["pixels"] = static_cast<double>(kSide) * kSide;
}
BENCHMARK(BM_OverviewLargeMap)->Unit(benchmark::kMillisecond);

void BM_OverviewDemoArea(benchmark::State& state)
{
    static DemoBenchStage stage("bench_overview", 640, 480);
    if (!stage.error.empty())
        return state.SkipWithError(stage.error.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawOverviewPixels(*stage.scene->Terrain()));
}
BENCHMARK(BM_OverviewDemoArea)->Unit(benchmark::kMillisecond);
} // namespace
