// Loading and saving a large area: 512 by 512 samples and 20,000 placed objects.
#include "terrain/AreaFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// Times AreaFile writing and reading one synthetic map through a real file. A filler builds the
// same content for both benchmarks, which keep their files in one shared temporary folder. The
// save run builds its area once and overwrites one file each pass; the load run first writes its
// own file, so neither depends on the other having run.
constexpr int kSize = 512;
constexpr int kObjects = 20000;
constexpr int kEntries = 40;

void MakeLargeArea(AreaFile& area)
{
    area.Reset(true);
    area.width = area.height = kSize;
    size_t samples = static_cast<size_t>(kSize) * kSize;
    area.heightMap.resize(samples * 3);
    // The cast keeps the low byte, so the pattern wraps: i = 9 gives 279, stored as 23.
    for (size_t i = 0; i < area.heightMap.size(); ++i)
        area.heightMap[i] = static_cast<uint8_t>(i * 31);
    area.colorMap.resize(samples);
    for (size_t i = 0; i < samples; ++i)
        area.colorMap[i] = static_cast<uint16_t>(i % 97);
    area.waterMap.assign(AreaFile::WaterValueCount(kSize, kSize), 12);
    for (int e = 0; e < kEntries; ++e)
    {
        std::string model = "Objects/model" + std::to_string(e) + ".tesk";
        std::string library = "Group" + std::to_string(e % 8);
        // Adding 8 skips "Objects/", leaving "model0.tesk" as the second argument; e % 8 spreads
        // the 40 entries over eight groups of five.
        AreaEntry* entry = area.AddEntry(model.c_str(), model.c_str() + 8, library.data());
        std::snprintf(entry->props[0], sizeof(entry->props[0]), "LIGHT 1 1 1 %d", e);
    }
    // The modulo keeps the index within 0 to 39, giving each entry 500 instances.
    for (int i = 0; i < kObjects; ++i)
        area.AddInstance(static_cast<int16_t>(i % kEntries), i * 0.5f, 1.0f, i * 0.25f, 0, 0, 0, 1, 1);
}

//! A temporary folder for the run's files, removed at exit.
std::filesystem::path BenchFolder()
{
    struct Folder
    {
        std::filesystem::path path;
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "area-bench-XXXXXX").string();
            // mkdtemp replaces the X's in place, so pattern holds the real folder name only after
            // it succeeds.
            if (mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Folder()
        {
            std::error_code ignored;
            // The error_code overload reports a failed removal without throwing a filesystem error
            // out of the destructor.
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder folder;
    return folder.path;
}

void BM_AreaSave(benchmark::State& state)
{
    auto area = std::make_unique<AreaFile>();
    MakeLargeArea(*area);
    std::string path = (BenchFolder() / "save.mpb").string();
    for (auto _ : state)
        if (!area->Save(path.c_str()))
            state.SkipWithError(area->LastError().what());
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_AreaSave)->Unit(benchmark::kMillisecond);

void BM_AreaLoad(benchmark::State& state)
{
    std::string path = (BenchFolder() / "load.mpb").string();
    {
        auto area = std::make_unique<AreaFile>();
        MakeLargeArea(*area);
        if (!area->Save(path.c_str()))
            state.SkipWithError(area->LastError().what());
    }
    auto area = std::make_unique<AreaFile>();
    for (auto _ : state)
    {
        // Reset runs inside the timed loop, so its cost counts towards each load.
        area->Reset(true);
        if (!area->Load(path.c_str()))
            state.SkipWithError(area->LastError().what());
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_AreaLoad)->Unit(benchmark::kMillisecond);
} // namespace
