// What an area that does not load reports, and what it leaves behind.
#include "AreaFixture.h"

#include "terrain/FixedText.h"
#include "terrain/qTerrainPatch.h"

#include <filesystem>
#include <functional>
#include <new>
#include <string>

using LoadErrors = AreaFixture;

// Runs a table of areas that are each spoiled in one way. Every case starts from a fresh fixture,
// must fail with the expected text, must put the current folder back, and must leave a terrain
// that Unload can clear.
TEST_F(LoadErrors, EachFailureSaysWhatAndRestoresTheFolder)
{
    const std::string longName(250, 'h');
    // The folder is 222 characters with its slashes and the name 250, so the joined path has 472
    // and must appear in the message uncut.
    const std::string longFolder = "/" + std::string(220, 'f') + "/";
    // `what` names the case in a failure report, `prepare` spoils the fixture before the load, and
    // `expected` is matched as a part of the message, so it may leave out the rest of a longer
    // text.
    struct Case
    {
        const char* what;
        std::function<void(LoadErrors&)> prepare;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"colour map of another size", [](LoadErrors& t) { t.area.colorMap.resize(kSize * kSize / 2); },
         "Color map must be the size of the height map (32x32)"},
        {"colour picture of another size",
         [](LoadErrors& t) {
             // The values are width, height and format of the height, colour and water pictures in
             // turn. A valid set here is 32x32, 32x32 and 8x8.
             t.UsePictureMaps({32, 32, kFormatRGB24, 64, 64, kFormatRGB565, 8, 8, kFormatRGB565});
         },
         "Color map must be the size of the height map (32x32, not 64x64)"},
        {"height picture not a multiple of 4",
         [](LoadErrors& t) {
             // 30 leaves 2 when divided by 4. The colour picture no longer matches it either, so
             // the expected text also shows that the height picture is checked first.
             t.UsePictureMaps({30, 32, kFormatRGB24, 32, 32, kFormatRGB565, 8, 8, kFormatRGB565});
         },
         "Height map width and height must be multiple of 4"},
        {"height picture of 16 bits",
         [](LoadErrors& t) {
             t.UsePictureMaps({32, 32, kFormatRGB565, 32, 32, kFormatRGB565, 8, 8, kFormatRGB565});
         },
         "Height map must be a 24 bit file"},
        {"colour picture of 24 bits",
         [](LoadErrors& t) {
             t.UsePictureMaps({32, 32, kFormatRGB24, 32, 32, kFormatRGB24, 8, 8, kFormatRGB565});
         },
         "Color map must be a 16 bit file"},
        {"water picture of another size",
         [](LoadErrors& t) {
             // The water map has one sample for 4 by 4 height samples: 32 / 4 = 8 a side, not 16.
             t.UsePictureMaps({32, 32, kFormatRGB24, 32, 32, kFormatRGB565, 16, 16, kFormatRGB565});
         },
         "Water map must be 1/4 the size of the height map"},
        {"map path longer than any fixed buffer",
         [&](LoadErrors& t)
         {
             // These pictures are valid, so only the path set below can make the load fail. The
             // lambda captures by reference to reach the two long strings, which outlive the
             // table.
             t.UsePictureMaps({32, 32, kFormatRGB24, 32, 32, kFormatRGB565, 8, 8, kFormatRGB565});
             SetFixedText(t.area.folder, longFolder);
             SetFixedText(t.area.heightName, longName);
         },
         "Height map: Can't open " + longFolder + longName},
        {"map larger than the terrain holds",
         [](LoadErrors& t)
         {
             // 4096 × 4096 is 16777216 samples, four times the limit of 2048 × 2048 = 4194304.
             t.area.width = 4096;
             t.area.height = 4096;
         },
         "Map size 4096x4096 is too large: the terrain holds at most 4194304 samples (2048x2048)"},
        {"map picture larger than the terrain holds",
         [](LoadErrors& t) {
             // 4096 × 2048 is twice the limit. The colour and water pictures keep the right
             // proportions, 1024x512 being a quarter of each side, so no other size check can be
             // the one that fails.
             t.UsePictureMaps({4096, 2048, kFormatRGB24, 4096, 2048, kFormatRGB565, 1024, 512, kFormatRGB565});
         },
         "Map size 4096x2048 is too large"},
        {"out of memory",
         [](LoadErrors& t)
         {
             // Running out of memory while the patches are made; the game's unload reports
             // through the same callback and must not.
             t.terrain->progressCallback = [](int, const char* text)
             {
                 // By this step the maps and the tiles are already loaded, so the failure leaves
                 // something real for Unload to free. The std::bad_alloc must come out as a
                 // message naming the map.
                 if (std::string(text) == "Creating patches")
                     throw std::bad_alloc();
             };
         },
         "Not enough memory to load the map area.mpb"},
        {"no tile 0", [](LoadErrors& t) { SetFixedText(t.area.tilesDir, "missing/"); },
         "No terrain textures loaded, check tile directory in .map file"},
        {"tile picture the driver can't read", [](LoadErrors& t) { t.device.files.erase("tiles/1.tga"); },
         "Error loading tile tiles/1.tga: Can't open tiles/1.tga"},
        {"unknown model type", [](LoadErrors& t) { t.AddEntry("rock.obj"); }, "Unrecognized file type: rock.obj"},
        {"missing model", [](LoadErrors& t) { t.AddEntry("gone.tesk"); }, "gone.tesk"},
        {"visual the model lacks",
         [](LoadErrors& t)
         {
             // The model is there and readable, so only the visual number 3 can be refused.
             t.WriteModel("box.tesk", BoxFile());
             t.AddEntry("box.tesk", 3);
         },
         "Can't load box.tesk: it has no visual 3"},
        {"missing sky model", [](LoadErrors& t) { std::filesystem::remove(t.root / "sky" / "skydome.tesk"); },
         "../sky/skydome.tesk"},
        {"missing sky picture", [](LoadErrors& t) { t.device.files.erase("../Sky/sky3.tga"); },
         "Can't load ../Sky/sky3.tga: Can't open ../Sky/sky3.tga"},
        {"missing cloud picture", [](LoadErrors& t) { t.device.files.erase("../Sky/clouds.tga"); },
         "Can't load ../Sky/clouds.tga: Can't open ../Sky/clouds.tga"},
        {"missing sun picture", [](LoadErrors& t) { t.device.files.erase("../sky/Sun.tga"); },
         "Error loading ../sky/Sun.tga for sprite"},
        {"cell size of 0", [](LoadErrors& t) { t.area.fpp = 0.0f; }, "Map cell size must be above 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The framework sets a fixture up once for the whole test, so each case tears the last one
        // down and builds another by hand. Otherwise the damage of one case would carry into the
        // next.
        TearDown();
        SetUp();
        c.prepare(*this);
        // LoadError makes the load itself. The call after << runs only if the check fails, so a
        // passing case loads just once.
        EXPECT_NE(LoadError().find(c.expected), std::string::npos) << LoadError();
        EXPECT_EQ(std::filesystem::current_path(), root);
        // What the failed load built goes with Unload, and the terrain loads again.
        terrain->Unload();
        EXPECT_EQ(terrain->patches, nullptr);
        EXPECT_EQ(terrain->tileCount, 0);
    }
}

// A colour map may name tiles that were not loaded. The area still opens, with one warning for all
// such samples and not one for each.
TEST_F(LoadErrors, UnknownTileNumbersOpenWithOneWarning)
{
    area.colorMap[kSize + 8] = 2;
    // Row 20, column 30, which lies in patch (1, 1); the sample above it is row 1, column 8, in
    // patch (0, 0). The value 40000 does not fit a signed 16-bit number, yet must count as past
    // the tiles and not as a negative one.
    area.colorMap[kSize * 20 + 30] = 40000;
    Load();
    EXPECT_EQ(device.debugLines, std::vector<std::string>{"Warning: Color map: 2 samples name tiles past the 2 "
                                                          "terrain textures loaded (the first, tile 2 at column 8, "
                                                          "row 1); they are drawn without a texture"});
    // The patches keep those cells, which have no material to draw with, and the others.
    std::vector<int> tiles;
    for (const PatchTile& record : terrain->PatchAt(0, 0)->tileRecords)
        tiles.push_back(record.tile);
    // Tile 2 has a record in this patch although it was never loaded. 40000 is missing because its
    // sample belongs to another patch.
    EXPECT_EQ(tiles, (std::vector<int>{0, 1, 2}));
    // The slot past the last loaded tile can be read and holds null, which is how such cells are
    // known to have no texture.
    EXPECT_EQ(terrain->tileMaterials[2], nullptr);
    EXPECT_NE(terrain->tileMaterials[1], nullptr);
    // GetTile returns the signed 16-bit form, 40000 - 65536 = -25536, so the comparison goes
    // through the same cast.
    EXPECT_EQ(terrain->GetTile(30, 20), static_cast<int16_t>(40000));
}

// Unlike a missing tile or sky picture, a missing water picture does not stop the load.
TEST_F(LoadErrors, MissingWaterPicturesAreLoggedAndLeaveTheWaterBare)
{
    device.files.erase("../Water/water-01.tga");
    Load();
    const std::string expected = "Can't load ../Water/water-01.tga: Can't open ../Water/water-01.tga\nRemember that "
                                 "this path should be relative to .map file, NOT the executable.";
    EXPECT_EQ(device.debugLines, std::vector<std::string>{expected});
    // One missing picture leaves the materials without any texture, even though water-00 is still
    // there. The materials themselves must exist.
    for (const qMaterial* material : terrain->waterMaterials)
    {
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->texture, nullptr);
        EXPECT_EQ(material->texture2, nullptr);
    }
    EXPECT_EQ(std::filesystem::current_path(), root);
}

// The two water materials differ in blending and texture operation, and the second carries the
// environment map as its second texture.
TEST_F(LoadErrors, WaterMaterialsBlendAndAddWithTheEnvironmentMap)
{
    Load();
    const qMaterial* surface = terrain->waterMaterials[0];
    const qMaterial* reflection = terrain->waterMaterials[1];
    EXPECT_EQ(std::make_pair(surface->srcBlend, surface->dstBlend), std::make_pair(5, 6));
    EXPECT_EQ(surface->texOp, 4);
    EXPECT_EQ(std::make_pair(reflection->srcBlend, reflection->dstBlend), std::make_pair(2, 2));
    EXPECT_EQ(reflection->texOp, 7);
    // Compared as a whole and not masked, so any further flag on this material would fail the
    // test.
    EXPECT_EQ(reflection->flags, kMaterialTwoSided);
    EXPECT_STREQ(surface->texture->GetName(), "../Water/water-00.tga");
    ASSERT_NE(reflection->texture2, nullptr);
    EXPECT_STREQ(reflection->texture2->GetName(), "../Water/envmap.tga");
    EXPECT_EQ(reflection->texture2->GetFormat(), kFormatRGB565);
}

// Places one object more than a patch has slots for, all at the same spot, and counts what the
// terrain keeps.
TEST_F(LoadErrors, ObjectsBeyondAPatchsSlotsAreLeftOutWithTheWarning)
{
    WriteModel("box.tesk", BoxFile());
    // Hidden objects keep each new object's look for a roof above it short.
    SetFixedText(AddEntry("box.tesk")->props[0], "INVISIBLE");
    // The loop includes kMaxObjects itself, which makes kMaxObjects + 1 instances.
    for (int32_t k = 0; k <= qTerrainPatch::kMaxObjects; ++k)
        area.AddInstance(0, 30.0f, 0, -30.0f, 0, 0, 0, 1, 1);
    Load();
    int32_t placed = 0;
    for (qTerrainObject* object = terrain->objects; object != nullptr; object = object->next)
        ++placed;
    // The object that found no slot is not in the terrain's list either, and since only one was
    // too many, the warning appears once.
    EXPECT_EQ(placed, qTerrainPatch::kMaxObjects);
    EXPECT_EQ(device.debugLines, std::vector<std::string>{"qTerrainPatch AddObj Overflow"});
}
