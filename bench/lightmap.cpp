// The lightmap generator (Tools > Generate Shadows) on the demo area as the editor loads it:
// 256 by 256 samples, 16 by 16 patches, 5,307 placed objects. Resolutions 32 and 128 texels a
// patch (512² and 2048² texels), each with one worker and with one per core; the file goes
// to a temporary folder. Compare the figures as ratios within one run.
#include "DemoBenchStage.h"

#include "editor/LightmapGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
//! A progress nobody watches and nobody cancels.
class Unwatched : public LightmapProgress
{
public:
    void Show(const char*) override {}
    void SetLabel(const char*) override {}
    void SetBar(int32_t) override {}
    void Pump() override {}
    bool Cancelled() override { return false; }
    void Hide() override {}
};

void BM_GenerateLightmap(benchmark::State& state)
{
    static DemoBenchStage stage("bench_lightmap", 320, 240);
    if (!stage.error.empty())
        return state.SkipWithError(stage.error.c_str());
    LightmapOptions options;
    options.resolution = static_cast<int32_t>(state.range(0));
    options.workers = static_cast<int32_t>(state.range(1));
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_lightmap_" + std::to_string(getpid()) + ".lmp")).string();
    Unwatched progress;
    for (auto _ : state)
    {
        LightmapGenerator generator(*stage.scene->Terrain(), *stage.scene->Device(), progress);
        if (!generator.GenerateLightmap(path, options))
            return state.SkipWithError("cancelled");
    }
    std::filesystem::remove(path);
    const double side = 16.0 * options.resolution;
    state.counters["texels"] = side * side;
    state.counters["workers"] =
        options.workers > 0 ? options.workers : static_cast<double>(std::thread::hardware_concurrency());
}
// workers 0: one per core.
BENCHMARK(BM_GenerateLightmap)
    ->ArgNames({"res", "workers"})
    ->Args({32, 1})
    ->Args({32, 0})
    ->Args({128, 1})
    ->Args({128, 0})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
} // namespace
