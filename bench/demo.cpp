// The engine on the demo data set, at 640 by 480 on the GL driver: how long the area takes
// to load, and how much memory it holds once loaded.
#include "DemoData.h"
#include "DemoScene.h"

#include "terrain/qTerrain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// What the benchmarks need around them: a display (the one the program was started with,
// or an Xvfb of its own), a silent sound output, and the data set in a folder of its own.
class Setting
{
public:
    Setting()
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (!std::getenv("DISPLAY"))
        {
            displayFile = "/tmp/bench_demo_" + std::to_string(getpid()) + ".display";
            if (std::system((std::string(TESK_XVFB_START) + " " + displayFile + " >/dev/null").c_str()) == 0)
            {
                std::string number;
                std::ifstream(displayFile) >> number;
                setenv("DISPLAY", (":" + number).c_str(), 1);
                ownDisplay = true;
            }
        }
        char pattern[] = "/tmp/bench_demo_XXXXXX";
        if (mkdtemp(pattern))
        {
            root = pattern;
            WriteDemoData(root.string(), error);
        }
        else
            error = "no temporary folder";
    }
    ~Setting()
    {
        if (!root.empty())
            std::filesystem::remove_all(root);
        if (ownDisplay)
            std::system((std::string(TESK_XVFB_STOP) + " " + displayFile).c_str());
    }

    std::filesystem::path root;
    std::string error;

private:
    std::string displayFile;
    bool ownDisplay = false;
};

Setting& Shared()
{
    static Setting setting;
    return setting;
}

//! Bytes the allocator hands out at the moment.
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

//! Resident memory of the process, from the kernel's account.
double ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;)
        if (word == "VmRSS:")
        {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024.0;
        }
    return 0;
}

void BM_AreaLoad(benchmark::State& state)
{
    Setting& setting = Shared();
    if (!setting.error.empty())
        return state.SkipWithError(setting.error.c_str());
    DemoScene scene(kWidth, kHeight);
    if (!scene.Load(setting.root))
        return state.SkipWithError(scene.Error().c_str());
    // Each pass unloads the area and reads it again: area file, maps, tiles, library,
    // placed objects with their properties, sky, lightmap and water.
    for (auto _ : state)
        scene.Reload();
    state.counters["objects"] = scene.Area().instanceCount;
}
BENCHMARK(BM_AreaLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MemoryAfterLoad(benchmark::State& state)
{
    Setting& setting = Shared();
    if (!setting.error.empty())
        return state.SkipWithError(setting.error.c_str());
    double started = 0, loaded = 0;
    for (auto _ : state)
    {
        DemoScene scene(kWidth, kHeight);
        if (!scene.Start(setting.root))
            return state.SkipWithError(scene.Error().c_str());
        started = HeapInUse();
        if (!scene.LoadDemoArea())
            return state.SkipWithError(scene.Error().c_str());
        loaded = HeapInUse();
        state.counters["resident_MB"] = ResidentBytes() / 1048576.0;
    }
    state.counters["heap_MB"] = loaded / 1048576.0;
    state.counters["area_heap_MB"] = (loaded - started) / 1048576.0;
}
BENCHMARK(BM_MemoryAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
