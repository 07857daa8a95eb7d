// The species step of an area load on the demo data set: every species of the file with the
// rival, models, animations, speeds and calls; time per load and the heap it holds.
#include "GameDemoArea.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/SpeciesTable.h"
#include "platform/audio/Output.h"
#include "sound/SoundSystem.h"
#include "support/RecordingDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <malloc.h>

namespace
{
void BM_AreaSpecies(benchmark::State& state)
{
    char pattern[] = "/tmp/species_bench_XXXXXX";
    if (!mkdtemp(pattern))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path root = pattern;
    std::string error;
    if (!RunDemoDataGenerator(root, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    // Remembered so that it can be restored at the end; until then, relative file names resolve
    // inside the generated data.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    // Set before the sound system is created, so the benchmark opens no audio device.
    audio::SetOutputPolicy(audio::OutputPolicy::SilentOnly);
    {
        // The inner scope destroys the sound system and the device before the output policy is
        // changed back and the folder is deleted.
        RecordingDevice device;
        SoundSystem system;
        system.Create(1, 4, 22050, ".\\Miles");
        system.Init3D();
        system.Open3DProvider(0);
        qList<SpeciesInfo> species;
        ReadSpeciesFile(species, kSpeciesFile, &device);
        CareerRecord career;
        career.rivalLevel = 3;
        AreaSpeciesContext context;
        context.device = &device;
        context.soundSystem = &system;
        context.career = &career;
        context.protectedSpecies = true;
        // Lists the id of every species read from the file, so the context names them all.
        for (auto* node = species.head; node; node = node->next)
            context.waypointIds.push_back(node->item->id);
        size_t held = 0;
        for (auto _ : state)
        {
            // uordblks is the number of bytes malloc has handed out. The difference is taken
            // before the unload, so it shows what a loaded set holds; the last iteration's value
            // is reported.
            const size_t before = mallinfo2().uordblks;
            LoadAreaSpecies(species, context);
            held = mallinfo2().uordblks - before;
            // Each iteration starts again from an unloaded list. The unload is part of the
            // measured time.
            UnloadAreaSpecies(species);
        }
        state.counters["heap_bytes"] = static_cast<double>(held);
        // Frees the list while the device and the sound system still exist.
        DeleteSpecies(species);
    }
    audio::SetOutputPolicy(audio::OutputPolicy::DeviceOrSilent);
    // Leaves the folder before it is removed.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_AreaSpecies)->Unit(benchmark::kMillisecond);
} // namespace
