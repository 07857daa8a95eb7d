// Loading an area into the terrain, and unloading it.
#include "AreaFixture.h"

#include "model/qVisual.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrainPatch.h"
#include "terrain/qTerrainSky.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Kept at file level because RecordProgress is a plain function with no context argument. The
// tests share it, so each one that records clears it first.
std::vector<std::pair<int, std::string>> progress;

void RecordProgress(int percent, const char* text)
{
    progress.emplace_back(percent, text);
}

// Looks through the slots up to the patch's capacity, comparing addresses only, so it may also be
// asked about an object that has already been removed. A null patch holds nothing.
bool Holds(const qTerrainPatch* patch, const qTerrainObject* object)
{
    for (int32_t slot = 0; patch != nullptr && slot < patch->objectCapacity; ++slot)
        if (patch->objects[slot] == object)
            return true;
    return false;
}
} // namespace

// The fixture's height sample is (column + 3 × row) modulo 256, so each tested point has a height
// that can be worked out: (17, 9) gives 17 + 27 = 44, times the height scale.
TEST_F(AreaFixture, HeightsFollowTheHeightMapAndItsScale)
{
    Load();
    EXPECT_EQ(terrain->width, kSize);
    EXPECT_EQ(terrain->height, kSize);
    EXPECT_EQ(terrain->cellSize, kCellSize);
    for (auto [column, row] : {std::pair{0, 0}, {5, 2}, {31, 0}, {0, 31}, {31, 31}, {17, 9}})
    {
        Vector3 point;
        terrain->GridToWorld(column, row, &point);
        EXPECT_EQ(point.y, ((column + 3 * row) % 256) * kHeightScale) << column << ", " << row;
        // The map is centred on the origin: column 0 lies half the map's width to the negative
        // side. Rows run the other way, and z falls as the row rises.
        EXPECT_EQ(point.x, column * kCellSize - kSize * kCellSize * 0.5f);
        EXPECT_EQ(point.z, kSize * kCellSize * 0.5f - row * kCellSize);
    }
    EXPECT_EQ(terrain->patchesX, 2);
    EXPECT_EQ(terrain->patchesZ, 2);
    EXPECT_EQ(terrain->tileCount, 2);
    EXPECT_EQ(terrain->PatchAt(1, 1)->originX, 16);
    // Patches are numbered row by row, so (1, 1) in a grid two wide is 1 × 2 + 1 = 3.
    EXPECT_EQ(terrain->PatchAt(1, 1)->index, 3);
}

// A map 48 by 16 gives 3 by 1 patches of 16. Its last sample, 47 + 3 × 15 = 92, would come from
// elsewhere if width and height were swapped.
TEST_F(AreaFixture, NonSquareMapKeepsItsOwnHeight)
{
    MakeMaps(48, 16);
    Load();
    EXPECT_EQ(terrain->width, 48);
    EXPECT_EQ(terrain->height, 16);
    EXPECT_EQ(terrain->patchesX, 3);
    EXPECT_EQ(terrain->patchesZ, 1);
    Vector3 point;
    terrain->GridToWorld(47, 15, &point);
    EXPECT_EQ(point.y, ((47 + 45) % 256) * kHeightScale);
}

// Places instances on and around the map's edges and checks which become objects, and in which
// patch.
TEST_F(AreaFixture, EveryInstanceInsideTheMapBecomesAnObjectInItsPatch)
{
    WriteModel("box.tesk", BoxFile());
    AddEntry("box.tesk");
    const float half = kSize * kCellSize * 0.5f;
    // The edges at -half belong to the map and those at +half do not, so the first point sits
    // exactly on a corner while the last ones stay just inside.
    const std::vector<std::pair<float, float>> inside = {{-half, -half}, {0, 0}, {half - 0.5f, 10}, {-20, half - 1}};
    for (auto [x, z] : inside)
        area.AddInstance(0, x, 0, z, 0, 0, 0, 1, 1);
    // Outside: on the far edges and beyond, and not a number.
    for (auto [x, z] : {std::pair{half, 0.0f}, {0.0f, half}, {-half - 1, 0.0f}, {std::nanf(""), 0.0f}})
        area.AddInstance(0, x, 0, z, 0, 0, 0, 1, 1);
    area.AddInstance(7, 0, 0, 0, 0, 0, 0, 1, 1); // names no library entry
    Load();

    std::vector<qTerrainObject*> placed;
    // The terrain puts new objects at the head of its list. Inserting each at the front turns the
    // order round, so that placed[k] matches inside[k].
    for (qTerrainObject* object = terrain->objects; object != nullptr; object = object->next)
        placed.insert(placed.begin(), object);
    ASSERT_EQ(placed.size(), inside.size());
    for (size_t k = 0; k < placed.size(); ++k)
    {
        const AreaInstance* instance = placed[k]->instance;
        EXPECT_EQ(instance->x, inside[k].first);
        EXPECT_EQ(instance->z, inside[k].second);
        int32_t column, row;
        terrain->WorldToGrid(instance->x, instance->z, &column, &row);
        // A patch covers 16 by 16 samples, so dividing the grid position by 16 gives the patch
        // that must hold the object.
        EXPECT_TRUE(Holds(terrain->PatchAt(column / 16, row / 16), placed[k])) << k;
        EXPECT_EQ(placed[k]->GetEntry(), terrain->library[0]);
    }
}

// Places two objects of enormous size and one small one in a corner. The range of patches each one
// touches must be cut to the grid before anything walks it.
TEST_F(AreaFixture, ObjectsOfAnySizeWalkOnlyThePatchesOfTheGrid)
{
    MakeMaps(64, 48); // 4 by 3 patches
    WriteModel("box.tesk", BoxFile());
    AddEntry("box.tesk");
    const float halfX = 64 * kCellSize * 0.5f, halfZ = 48 * kCellSize * 0.5f;
    // A scale of 1e30 or infinity gives a reach that no patch number can express; both objects
    // must still be placed.
    area.AddInstance(0, 0, 0, 0, 0, 0, 0, 1, 1e30f);
    area.AddInstance(0, 10, 0, 10, 0, 0, 0, 1, std::numeric_limits<float>::infinity());
    area.AddInstance(0, -halfX + 1, 0, halfZ - 1, 0, 0, 0, 1, 1); // in the corner patch (0, 0)
    Load();

    std::vector<qTerrainObject*> placed;
    for (qTerrainObject* object = terrain->objects; object != nullptr; object = object->next)
        placed.insert(placed.begin(), object);
    ASSERT_EQ(placed.size(), 3u);
    // A local copy of the four limits with a defaulted comparison, so that EXPECT_EQ can compare a
    // whole span at once.
    struct Span
    {
        int32_t firstColumn, lastColumn, firstRow, lastRow;
        bool operator==(const Span&) const = default;
    };
    auto spanOf = [&](const qTerrainObject* object)
    {
        const qTerrain::PatchSpan span = terrain->PatchesAround(object, nullptr);
        return Span{span.firstColumn, span.lastColumn, span.firstRow, span.lastRow};
    };
    // However far an object reaches, its walk is the grid's 12 patches at most; a small
    // one in a corner reaches 2 patches on (its radius in patches plus 2).
    EXPECT_EQ(spanOf(placed[0]), (Span{0, 3, 0, 2}));
    EXPECT_EQ(spanOf(placed[1]), (Span{0, 3, 0, 2}));
    // The small object's radius is less than a patch, so it reaches from -2 to 2 around patch 0
    // and the negative part is cut off.
    EXPECT_EQ(spanOf(placed[2]), (Span{0, 2, 0, 2}));
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 4; ++c)
        {
            // The large objects must be entered in all 12 patches, including those at the far
            // corner.
            EXPECT_TRUE(Holds(terrain->PatchAt(c, r), placed[0])) << c << "," << r;
            EXPECT_TRUE(Holds(terrain->PatchAt(c, r), placed[1])) << c << "," << r;
        }

    // Removal has to walk the same patches as placement; one missed slot would keep a pointer to
    // an object that is gone.
    terrain->RemoveObject(placed[0]);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_FALSE(Holds(terrain->PatchAt(c, r), placed[0])) << c << "," << r;
}

// Checks the settings that a load takes from the area and the device, then loads again with a
// deeper stencil buffer.
TEST_F(AreaFixture, LoadSetsSunStencilSwitchWindAndLights)
{
    area.sun[kSectionDay][0] = 1.0f;
    area.sun[kSectionDay][1] = 0.5f;
    area.sun[kSectionDay][2] = 0.25f;
    device.stencilBits = 4;
    device.maxLights = 6;
    Load();

    ASSERT_NE(terrain->sunLight, nullptr);
    const qLight& sun = *terrain->sunLight;
    EXPECT_EQ(sun.type, kLightDirectional);
    // The components 0.5 and 0.25 become 127.5 and 63.75, cut to 7F and 3F.
    EXPECT_EQ(sun.color, 0xFFFF7F3Fu);
    EXPECT_NEAR(sun.direction[0], -0.7071f, 1e-4f);
    EXPECT_NEAR(sun.direction[1], -0.5951f, 1e-4f);
    EXPECT_NEAR(sun.direction[2], -0.3820f, 1e-4f);
    EXPECT_EQ(terrain->stencilShadows, 0);
    // One fewer than the 6 lights the device offers.
    EXPECT_EQ(terrain->maxNearestLights, 5);
    EXPECT_EQ(terrain->nearestLights.size(), size_t(qTerrain::kNearestLightReserve));
    EXPECT_NE(device.Effect("wind"), nullptr);
    EXPECT_EQ(terrain->waveAmplitude, 1.2f);
    EXPECT_EQ(terrain->waveFrequency, 2.0f);
#if defined(TESK_BUILD_EDITOR)
    EXPECT_EQ(device.log.Texts("SetEffectParam"),
              std::vector<std::string>{"SetEffectParam(bumpmap, 0, -0.71 -0.71 0.04)"});
#endif

    // The stencil depth is read during the load, so the terrain must be unloaded and loaded again
    // for the new value to count.
    terrain->Unload();
    device.stencilBits = 8;
    Load();
    EXPECT_EQ(terrain->stencilShadows, 1);
}

// Uses 300 tiles, far more than there are percent points for them, to see that the tile step still
// ends by 14 and that the value never falls.
TEST_F(AreaFixture, ProgressRisesInOrderAndTilesStayBelow15)
{
    WriteTiles(300);
    WriteModel("box.tesk", BoxFile());
    AddEntry("box.tesk");
    AddEntry("BOX.tesk");
    for (int k = 0; k < 3; ++k)
        area.AddInstance(0, k * 5.0f, 0, 0, 0, 0, 0, 1, 1);
    progress.clear();
    terrain->progressCallback = RecordProgress;
    Load();

    std::vector<std::string> texts;
    int last = 0;
    for (auto [percent, text] : progress)
    {
        EXPECT_GE(percent, last) << text;
        last = percent;
        // Repeated reports of one step are folded into a single text, so the list below checks the
        // order of the steps and not how often each reports.
        if (texts.empty() || texts.back() != text)
            texts.push_back(text);
        if (text == "Loading Terrain Tiles")
            EXPECT_LE(percent, 14);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Loading Height Map", "Loading Color Map", "Loading Water Map",
                                               "Loading Terrain Tiles", "Creating patches", "Loading Objects",
                                               "Placing Objects", "Initializing Sky"}));
    EXPECT_EQ(terrain->tileCount, 300);
}

// The name "None", in any case, stands for no height map; it is stored as "none" and the terrain
// is not drawn.
TEST_F(AreaFixture, AreaWithoutHeightMapIsFlatAndNotDrawn)
{
    SetFixedText(area.heightName, "None");
    MakeMaps(512, 512);
    Load();
    EXPECT_EQ(terrain->heightMapPath, "none");
    EXPECT_EQ(terrain->drawTerrain, 0);
    EXPECT_EQ(terrain->width, 512);
    for (auto [column, row] : {std::pair{0, 0}, {511, 511}, {200, 37}})
    {
        Vector3 point;
        terrain->GridToWorld(column, row, &point);
        // Every sample is 128, so the ground is level but not at height 0.
        EXPECT_EQ(point.y, 128 * kHeightScale);
    }
}

// The size comes from the pictures: 64 by 48 samples make 4 by 3 patches, and the water picture
// has a quarter of that on each side, 16 by 12.
TEST_F(AreaFixture, MapsReadFromPicturesTakeThePictureSize)
{
    UsePictureMaps({64, 48, kFormatRGB24, 64, 48, kFormatRGB565, 16, 12, kFormatRGB565});
    Load();
    EXPECT_EQ(terrain->width, 64);
    EXPECT_EQ(terrain->height, 48);
    EXPECT_EQ(terrain->patchesX, 4);
    EXPECT_EQ(terrain->patchesZ, 3);
    EXPECT_EQ(terrain->heightMapPath, areaFolder + "height.tga");
    // The far corner maps to water sample (63 / 4, 47 / 4) = (15, 11), the last one in the
    // picture.
    EXPECT_EQ(terrain->GetWaterLevel(63, 47), 0);
}

// Loads and unloads twice. The first round shows that nothing is left, the second that a used
// terrain starts again like a new one.
TEST_F(AreaFixture, UnloadFreesEverythingAndTheAreaLoadsAgain)
{
    WriteModel("box.tesk", BoxFile());
    AddEntry("box.tesk");
    for (int k = 0; k < 10; ++k)
        area.AddInstance(0, k * 3.0f - 15, 0, 5, 0, 0, 0, 1, 1);
    // Gives the load a detail table, so that finding it empty afterwards says something about
    // Unload.
    WriteAreaFile("tiles/DetailObj.def", "40\n0\n1\n2\nProps\n");
    for (int round = 0; round < 2; ++round)
    {
        Load();
        EXPECT_NE(terrain->objects, nullptr);
        terrain->Unload();

        EXPECT_EQ(terrain->objects, nullptr);
        EXPECT_EQ(terrain->sky, nullptr);
        EXPECT_EQ(terrain->sunLight, nullptr);
        EXPECT_EQ(terrain->patches, nullptr);
        EXPECT_EQ(terrain->library, nullptr);
        EXPECT_EQ(terrain->libraryCount, 0);
        EXPECT_EQ(terrain->tileCount, 0);
        EXPECT_EQ(terrain->heightMap, nullptr);
        EXPECT_TRUE(terrain->detailTable.empty());
        EXPECT_EQ(terrain->waterMaterials[0], nullptr);
        EXPECT_EQ(terrain->updateList.count, 0);
        // The device keeps a record of each bitmap it made, so in the second round this covers the
        // bitmaps of both loads.
        for (const auto& bitmap : device.bitmaps)
            EXPECT_TRUE(bitmap->Freed()) << bitmap->Label();
        for (const auto& light : device.lights)
            EXPECT_TRUE(light->released);
#if defined(TESK_DRIVER_1_31)
        for (const auto& primitive : device.primitives)
            EXPECT_TRUE(primitive->released);
#endif
    }
}

TEST(TerrainRandomTable, FollowsItsGeneratorFromTwoToThe20)
{
    // Constructing a terrain is enough to fill the static table; no area is needed.
    qTerrain terrain;
    // 2^20 × 16807 keeps 443547648 in 32 bits, which leaves 27648 modulo 64000.
    EXPECT_EQ(qTerrain::randomTable[0], 27648.0f * (1.0f / 64000.0f));
    for (float entry : qTerrain::randomTable)
    {
        EXPECT_GE(entry, 0.0f);
        // A remainder modulo 64000 is at most 63999, so the fraction stays below 1.
        EXPECT_LT(entry, 1.0f);
    }
}

#if defined(TESK_BUILD_EDITOR)
TEST_F(AreaFixture, EditorModeLogsEachModelAndTheEndOfTheLibrary)
{
    WriteModel("box.tesk", BoxFile());
    AddEntry("box.tesk");
    AddEntry("Box.tesk");
    // A static switch shared by all terrains. It is put back to 0 after the load so that later
    // tests do not log.
    qTerrain::EditorMode = 1;
    Load();
    qTerrain::EditorMode = 0;
    // The second entry shares the first one's model: nothing more is loaded for it.
    EXPECT_EQ(device.debugLines, (std::vector<std::string>{"Loading box.tesk...", "Done loading objects"}));
}
#else
// Records the progress of a tile reload and then of an unload, which in this build report through
// the same callback as a load.
TEST_F(AreaFixture, GameReportsEveryUnloadStepAndTheTileReload)
{
    WriteModel("box.tesk", BoxFile());
    AddEntry("box.tesk");
    for (int k = 0; k < 4; ++k)
        area.AddInstance(0, k * 5.0f, 0, 0, 0, 0, 0, 1, 1);
    // Loaded before the callback is set, so the steps of the load are not in the record.
    Load();
    progress.clear();
    terrain->SetProgressCallback(RecordProgress);
    terrain->ReloadTiles();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), std::make_pair(76, std::string("Reloading Terrain Tiles")));
    for (auto [percent, text] : progress)
    {
        EXPECT_EQ(text, "Reloading Terrain Tiles");
        EXPECT_LE(percent, 98);
    }
    EXPECT_EQ(progress.back().first, 98); // 11 a tile (22 over the 2 tiles before), at most 98

    progress.clear();
    terrain->Unload();
    std::vector<std::string> texts;
    int last = 0;
    for (auto [percent, text] : progress)
    {
        EXPECT_GE(percent, last) << text;
        last = percent;
        if (texts.empty() || texts.back() != text)
            texts.push_back(text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Ter: Start Destroying terrain", "Ter: delete the water frames", "Ter: delete sky",
                         "Ter: delete sun", "Ter: delete all qTerrainObjects", "Ter: delete linked list memory",
                         "Ter: delete all the objects in the DB", "Ter: delete all the terrain textures",
                         "Ter: unload the shadowmaps", "Ter: destroy all the patches", "Ter: Done"}));
    // The values never fall, so ending at 60 also means that no step of the unload reports more
    // than that.
    EXPECT_EQ(progress.back().first, 60);
}
#endif
