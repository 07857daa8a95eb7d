// The editor's bulk placement on the demo area (256 by 256 samples 10 apart) as the editor
// loads it: Global Place at density 100 (512 by 512 candidate points) and Object Paint of a
// layer painted all over at density 205 (four candidates a cell), each placing boulders
// through the terrain.
#include "DemoBenchStage.h"

#include "core/Random.h"
#include "editor/ObjectPainter.h"
#include "editor/ObjectPlacement.h"
#include "editor/TerrainPlacer.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

namespace
{
DemoBenchStage& Stage()
{
    static DemoBenchStage stage("bench_placement", 640, 480);
    return stage;
}

//! Placing options for the library entry named name: nothing random, nothing under water.
PlacementOptions OptionsFor(AreaFile& area, const char* name)
{
    PlacementOptions options;
    int32_t index = 0;
    for (const AreaEntry* entry = area.entries; entry; entry = entry->next, ++index)
        if (FixedText(entry->name) == name)
            options.selectedType = index;
    return options;
}

//! Times place on the demo area: the Boulder's options, the placer and a generator seeded
//! alike each run; the area is read again between runs, outside the timing (the document's
//! list unlinks one object at a time from its head).
void RunPlacement(benchmark::State& state,
                  const std::function<int32_t(qTerrain&, CandidatePlacer&, Random&, const PlacementOptions&)>& place)
{
    DemoBenchStage& stage = Stage();
    if (!stage.error.empty())
        return state.SkipWithError(stage.error.c_str());
    qTerrain& terrain = *stage.scene->Terrain();
    const PlacementOptions options = OptionsFor(stage.scene->Area(), "Boulder");
    if (options.selectedType < 0)
        return state.SkipWithError("the demo library has no Boulder");
    TerrainPlacer placer(terrain);
    int32_t placed = 0;
    for (auto _ : state)
    {
        Random random(1);
        placed = place(terrain, placer, random, options);
        state.PauseTiming();
        stage.scene->Reload();
        state.ResumeTiming();
    }
    state.counters["placed"] = placed;
}

void BM_GlobalPlaceDensity100(benchmark::State& state)
{
    RunPlacement(state,
                 [](qTerrain& terrain, CandidatePlacer& placer, Random& random, const PlacementOptions& options)
                 {
                     return GlobalPlace(placer, random, options, 100, terrain.width, terrain.height, terrain.cellSize,
                                        nullptr);
                 });
}
BENCHMARK(BM_GlobalPlaceDensity100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ObjectPaintFullLayer(benchmark::State& state)
{
    RunPlacement(state,
                 [](qTerrain& terrain, CandidatePlacer& placer, Random& random, const PlacementOptions& options)
                 {
                     QImage layer(terrain.width, terrain.height, QImage::Format_RGB32);
                     layer.fill(qRgb(205, 0, 0));
                     return PaintObjects(layer, placer, random, options, terrain.cellSize, nullptr);
                 });
}
BENCHMARK(BM_ObjectPaintFullLayer)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
