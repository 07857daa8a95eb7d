// Loading a 256 by 256 area with 5,000 placed objects into the terrain, and unloading it,
// against the recording device.
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "support/RecordingDevice.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "tools/model/ModelShapes.h"
#include "tools/model/ModelWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr int kSize = 256;
constexpr int kObjects = 5000;
constexpr int kTiles = 8;

// Sets up everything a load needs: models on disk, picture entries in the device and an area
// filled in memory. The constructor makes a temporary folder the working directory, and the
// destructor undoes that.
struct BenchArea
{
    std::filesystem::path root;
    // Initialised before the constructor body runs, so it holds the directory from before the
    // change.
    std::filesystem::path previous = std::filesystem::current_path();
    RecordingDevice device;
    AreaFile area;

    BenchArea()
    {
        char pattern[] = "/tmp/terrain_bench_XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "area" / "tiles");
        std::filesystem::create_directories(root / "sky");
        std::filesystem::current_path(root);

        ModelFile dome, stars, trees, rocks;
        dome.visuals.push_back(BoxModel("Dome", Vector3(2, 1, 2), ModelMaterial{}));
        stars.visuals.push_back(BoxModel("Stars", Vector3(2, 2, 2), ModelMaterial{}));
        trees.visuals.push_back(TreeModel("Tree", 60.0f));
        rocks.visuals.push_back(RockModel("Rock", 8.0f, 3));
        dome.Save((root / "sky" / "skydome.tesk").string());
        stars.Save((root / "sky" / "starbox.tesk").string());
        trees.Save((root / "area" / "tree.tesk").string());
        rocks.Save((root / "area" / "rock.tesk").string());
        for (const char* texture :
             {ModelTextures::kBark, ModelTextures::kLeaves, ModelTextures::kShade, ModelTextures::kRock})
        {
            // The file on disk holds just a word; the picture's size and format are given to the
            // device through its files table.
            std::ofstream(root / "area" / texture) << "picture";
            device.files[texture] = PictureFile{32, 32, kFormatRGB24};
        }
        for (int n = 0; n < kTiles; ++n)
        {
            const std::string tile = "tiles/" + std::to_string(n) + ".tga";
            std::ofstream(root / "area" / tile) << "picture";
            device.files[tile] = PictureFile{64, 64, kFormatRGB24};
        }
        // These pictures get an entry in the device's table only, with no file on disk.
        for (const char* picture : {"../Sky/clouds.tga", "../Sky/sky1.tga", "../sky/Sun.tga", "../sky/Moon.tga",
                                    "../Water/water-00.tga", "../Water/water-01.tga", "../Water/envmap.tga"})
            device.files[picture] = PictureFile{64, 64, kFormatRGB24};

        SetFixedText(area.folder, (root / "area").string() + "/");
        SetFixedText(area.tilesDir, "tiles/");
        area.width = area.height = kSize;
        const size_t samples = static_cast<size_t>(kSize) * kSize;
        area.heightMap.resize(samples * 3);
        // Each sample has three values in a row, and k / 3 gives all three the same height, a
        // slope along the diagonal. Column 10, row 4 gives 14 / 4 = 3; the far corner gives 510 /
        // 4 = 127, which still fits a byte.
        for (size_t k = 0; k < samples * 3; ++k)
            area.heightMap[k] = static_cast<uint8_t>((k / 3 % kSize + k / 3 / kSize) / 4);
        area.colorMap.resize(samples);
        // Seven samples in a row share a tile, then the next follows, and after 56 samples the
        // cycle restarts. As 256 is not a multiple of 56, the pattern shifts from row to row. The
        // values stay below kTiles, so each has a picture.
        for (size_t k = 0; k < samples; ++k)
            area.colorMap[k] = static_cast<uint16_t>(k / 7 % kTiles);
        area.waterMap.assign(AreaFile::WaterValueCount(kSize, kSize), 0);
        char library[kAreaTextSize] = "Forest";
        // The order matters: the instances below refer to entries by index, 0 for the tree and 1
        // for the rock.
        area.AddEntry("tree.tesk", "Tree", library);
        area.AddEntry("rock.tesk", "Rock", library);
        // Half the map's side in world units, as the positions are centred on the origin.
        const float half = kSize * area.fpp * 0.5f;
        for (int i = 0; i < kObjects; ++i)
        {
            // fmod wraps the growing distance at the map's width, so x stays from -half up to
            // half. The different factor for z keeps the objects from lining up along a diagonal.
            const float x = -half + std::fmod(i * 37.7f, 2 * half);
            const float z = -half + std::fmod(i * 91.3f, 2 * half);
            area.AddInstance(static_cast<int16_t>(i % 2), x, 0, z, 0, 0, 0, 1, 1);
        }
        qTerrainObject::InstallTerrainHooks();
    }

    // The area is reset before the instance pool is freed, and the old working directory comes
    // back before the folder is deleted.
    ~BenchArea()
    {
        area.Reset(true);
        AreaFile::FreeInstancePool();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }
};

void LoadArea(benchmark::State& state)
{
    // Declared first and so destroyed last: the camera and the terrain are given pointers to its
    // device and area.
    BenchArea bench;
    qCamera camera(&bench.device);
    qTerrain terrain;
    int placed = 0;
    for (auto _ : state)
    {
        terrain.Load(&bench.area, &bench.device, &camera);
        // Only Load is timed. Counting and unloading happen in the pause, and the unload lets the
        // next iteration load into an empty terrain.
        state.PauseTiming();
        placed = 0;
        // Counts by walking the terrain's linked list, which has to happen before Unload.
        for (qTerrainObject* object = terrain.objects; object != nullptr; object = object->next)
            ++placed;
        terrain.Unload();
        // Without this the recorded calls of every load would pile up over the run.
        bench.device.log.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    // Shows how many objects the last load really put into the terrain, next to the item rate,
    // which assumes kObjects.
    state.counters["placed"] = placed;
}
} // namespace

BENCHMARK(LoadArea)->Unit(benchmark::kMillisecond);
