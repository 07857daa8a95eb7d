// The tiles' game properties: the definition file, the tile a ground texture names, the flag
// under a point; and the animals' footstep pair for the weather.
#include "../game_shell/ShellFixture.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/TerrainInfo.h"
#include "patch/TerrainWorld.h"
#include "sound/Sound3D.h"

#include <filesystem>
#include <fstream>

namespace
{
// Checks how tile properties get from a definition text into per-tile flags and from there to a
// point on the ground. The first test loads a file written on the spot, the second turns texture
// paths into tile numbers, and the third joins both: a point picks a terrain tile, the tile's
// texture name gives a number, and that number indexes the flags. The last two tests switch the
// hunt's weather and look at which footstep slots are filled, or which error a missing sample
// raises.
void WriteText(const std::string& path, const std::string& text)
{
    // A bare file name has an empty parent path, so there is no directory to create for it.
    if (std::filesystem::path(path).has_parent_path())
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps the "\r\n" endings exactly as given on any platform. The temporary stream
    // closes at the end of the statement, so the text is on disk before Load opens it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(TerrainInfoTest, TheFileSetsEachNamedTilesPropertyAndWarnsOfTheRest)
{
    // Commas, blanks and tabs all separate numbers, and the property names are matched without
    // regard to case. On the DUSTY line just 5 counts: -1, 50 and 99 lie outside a table of 50
    // tiles and are dropped without a warning.
    WriteText("Tiles/TInfo.txt", "// roads and such\r\n"
                                 "\r\n"
                                 "Snow 3, 4\r\n"
                                 "road 12,\t13 40\r\n"
                                 "DUSTY -1 5 50 99\r\n"
                                 "lava 1 2\r\n"
                                 "/snow 7\r\n");
    RecordingDevice log;
    TerrainInfo info;
    info.Load("Tiles/TInfo.txt", 50, &log);
    // Comparing the whole list also proves that the comment, the blank line, the out-of-range
    // numbers and the "/snow" line log nothing.
    EXPECT_EQ(log.debugLines,
              std::vector<std::string>{"Warning: Unknown terrain info type (lava) in definition file Tiles/TInfo.txt"});
    // Besides the tiles that were set, the table probes the last valid tile 49, the outside
    // numbers 50 and -1, tiles 1 and 2 named by the unknown "lava", and tile 7 named on the line
    // that starts with a slash.
    const struct
    {
        int32_t tile;
        uint8_t road, dusty, snow;
    } tiles[] = {{3, 0, 0, 1},  {4, 0, 0, 1},  {12, 1, 0, 0}, {13, 1, 0, 0}, {40, 1, 0, 0}, {5, 0, 1, 0},
                 {49, 0, 0, 0}, {50, 0, 0, 0}, {-1, 0, 0, 0}, {1, 0, 0, 0},  {2, 0, 0, 0},  {7, 0, 0, 0}};
    for (const auto& t : tiles)
    {
        SCOPED_TRACE(t.tile);
        EXPECT_EQ(info.Flag(t.tile, TerrainInfo::kRoad), t.road);
        EXPECT_EQ(info.Flag(t.tile, TerrainInfo::kDusty), t.dusty);
        EXPECT_EQ(info.Flag(t.tile, TerrainInfo::kSnow), t.snow);
    }

    // A missing file leaves every flag cleared, the old table included.
    log.debugLines.clear();
    // The count passed in still sizes the table when the file cannot be opened, so lookups stay in
    // range and answer 0.
    info.Load("Tiles/None.txt", 50, &log);
    EXPECT_EQ(log.debugLines, std::vector<std::string>{"Warning: No Terrain Info definition file Tiles/None.txt"});
    EXPECT_EQ(info.Flag(3, TerrainInfo::kSnow), 0);
    EXPECT_EQ(info.TileCount(), 50);
}

TEST(TerrainInfoTest, ATextureNamesItsTileByTheNumberItsFileNameStartsWith)
{
    // The number is read from the start of the last path component, after either kind of slash,
    // and reading stops at the first character that does not fit: "9.9.tga" gives 9. A minus sign
    // is accepted, while digits further in, as in "tile8.tga", do not count.
    const struct
    {
        const char* path;
        int32_t tile;
    } names[] = {{"Tiles\\17.tga", 17}, {"a/b/5.bmp", 5}, {"17", 17},         {"12abc.tga", 12},
                 {"grass.tga", 0},      {"", 0},          {"x.7/3.tga", 3},    {"Tiles\\low\\-4.tga", -4},
                 {nullptr, 0},          {"9.9.tga", 9},   {"tile8.tga", 0}};
    // Streaming a null char pointer is undefined, so the null case is printed as a word.
    for (const auto& n : names)
        EXPECT_EQ(TileNumberOfTexture(n.path), n.tile) << (n.path ? n.path : "null");
}

TEST(TerrainInfoTest, APointReadsTheFlagOfTheTileItsGroundTextureNames)
{
    // 32 by 32 cells of 2 units: x and z from -32 to 32. Columns 0..9 tile 3 ("Tiles\3.tga"),
    // 10..19 tile 4 ("4.tga"), 20..25 tile 5 ("grass.tga": not a number), 26..31 tile 6
    // ("12.tga": past the tiles).
    TerrainWorld world(32, 32);
    const char* textures[] = {"Tiles\\3.tga", "4.tga", "grass.tga", "12.tga"};
    for (int32_t n = 0; n < 10; ++n)
        world.AddTile(n);
    // Materials 3 to 6 take textures[0] to textures[3]; the texture's name, not the material's
    // index, decides which flag is read.
    for (int32_t n = 3; n <= 6; ++n)
        world.terrain->tileMaterials[n]->texture = world.device.MakeTexture(textures[n - 3], 8, 8, kFormatRGB565);
    for (int32_t row = 0; row < 32; ++row)
        for (int32_t column = 0; column < 32; ++column)
            world.SetTile(column, row, static_cast<uint16_t>(column < 10 ? 3 : column < 20 ? 4 : column < 26 ? 5 : 6));
    world.Build();
    TerrainInfo info;
    info.Reset(world.terrain->tileCount);
    // Tile 0 is flagged on purpose, as a name without a number resolves to 0. The 12 is out of
    // range, yet the line still counts as understood.
    ASSERT_TRUE(info.ApplyLine({"snow", "0", "3", "4", "12"}));
    ASSERT_TRUE(info.ApplyLine({"road", "4"}));
    // With 2 units a cell, x = 12 falls in column (12 + 32) / 2 = 22, the "grass.tga" tile, and so
    // reads tile 0's snow. x = 24 falls in column 28, whose number 12 has no flags. The last two
    // points are off the terrain.
    const struct
    {
        float x, z;
        uint8_t snow, road;
    } points[] = {{-22, 0, 1, 0}, {-2, 5, 1, 1}, {12, -5, 1, 0}, {24, 0, 0, 0}, {100, 0, 0, 0}, {0, -100, 0, 0}};
    for (const auto& p : points)
    {
        SCOPED_TRACE(p.x);
        const Vector3 point{p.x, 50.0f, p.z};
        EXPECT_EQ(info.FlagAt(world.terrain.get(), point, TerrainInfo::kSnow), p.snow);
        EXPECT_EQ(info.FlagAt(world.terrain.get(), point, TerrainInfo::kRoad), p.road);
        EXPECT_EQ(info.FlagAt(world.terrain.get(), point, TerrainInfo::kDusty), 0);
    }
    // Ground without a texture answers 0.
    world.terrain->tileMaterials[3]->texture = nullptr;
    // Tile 0 carries snow here, so the 0 shows that a missing texture is not looked up as tile 0.
    EXPECT_EQ(info.FlagAt(world.terrain.get(), Vector3{-22, 50, 0}, TerrainInfo::kSnow), 0);
    EXPECT_EQ(info.FlagAt(nullptr, Vector3{-22, 50, 0}, TerrainInfo::kSnow), 0);
}

//! The session with its footstep pair reachable.
class FootstepHunt : public HuntSession
{
public:
    using HuntSession::CreateFootstepSounds;
};

class FootstepTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start(true, false));
        for (const char* name : {"Sound/walk01.wav", "Sound/walk02.wav", "Sound/snow_walk01.wav"})
            WriteSilentWav(name);
    }
};

TEST_F(FootstepTest, SnowWeatherGivesBothSizesTheSnowStepAndOtherWeatherThePlainPair)
{
    FootstepHunt hunt;
    // One session goes from snow to plain and back, so each call must also empty the slots the
    // previous weather filled.
    for (int32_t weather : {2, 0, 1, 2})
    {
        SCOPED_TRACE(weather);
        hunt.areaFile.weather[0] = weather;
        hunt.CreateFootstepSounds();
        const bool snow = weather == 2;
        EXPECT_EQ(hunt.snowFootstepsInUse, snow ? 1 : 0);
        EXPECT_EQ(hunt.plainFootstepsInUse, snow ? 0 : 1);
        // Slots 0 and 1 hold the plain pair, 2 and 3 the snow pair; the pair not in use must be
        // null.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(hunt.footstepSounds[i] != nullptr, snow == (i >= 2)) << i;
    }
}

TEST_F(FootstepTest, AMissingSampleEndsTheLoadWithItsName)
{
    const struct
    {
        int32_t weather;
        const char* missing;
        const char* error;
    } cases[] = {
        {0, "Sound/walk01.wav", "Can't load footstep sounds Sound/walk01.wav"},
        {1, "Sound/walk02.wav", "Can't load footstep sounds Sound/walk02.wav"},
        {2, "Sound/snow_walk01.wav", "Can't load snow footstep sounds Sound/snow_walk01.wav"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.missing);
        // All three samples are written again, since the case before removed one of them.
        for (const char* name : {"Sound/walk01.wav", "Sound/walk02.wav", "Sound/snow_walk01.wav"})
            WriteSilentWav(name);
        std::filesystem::remove(c.missing);
        FootstepHunt hunt;
        hunt.areaFile.weather[0] = c.weather;
        try
        {
            hunt.CreateFootstepSounds();
            // Reached just when nothing was thrown; without it a silent success would pass.
            ADD_FAILURE() << "no error";
        }
        catch (const TeskError& error)
        {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}
} // namespace
