/*
 * Checks the arithmetic and folder rules behind making a new map, and the texts that describe a
 * map's size. The size and folder checks return an error text that is empty when the input is
 * accepted, so the tests need no window. One test fills a new AreaFile while another holds an
 * object, because the pool of instances is static and shared.
 */
#include "editor/EmptyWorld.h"
#include "editor/NewMapRules.h"
#include "editor/WorldInfoText.h"

#include "config/ScratchFolder.h"
#include "terrain/AreaFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
TEST(NewMapRulesTest, SizesOtherThanWholeStepsOf16AreRefused)
{
    const std::string refused = "Map size must be multiple of 16";
    struct Case
    {
        int size;
        bool accepted;
    };
    // 0, -16 and 2064 are multiples of 16 too, but lie outside 16 to 2048 and get the same
    // message.
    for (const Case& c : {Case{256, true}, Case{16, true}, Case{2048, true}, Case{250, false}, Case{0, false},
                          Case{-16, false}, Case{2064, false}})
        EXPECT_EQ(NewMapSizeError(c.size), c.accepted ? std::string() : refused) << c.size;
}

TEST(NewMapRulesTest, MilesShowTheSideTwiceToOneDecimal)
{
    // 256 samples × 16 feet / 5280 = 0.776 miles, shown as 0.8.
    EXPECT_EQ(NewMapMilesText(256, 16), "0.8x0.8 miles");
    EXPECT_EQ(NewMapMilesText(1024, 30), "5.8x5.8 miles");
    EXPECT_EQ(NewMapMilesText(0, 16), "0.0x0.0 miles");
}

TEST(NewMapRulesTest, FoldersAreCheckedFromTheMapsFolder)
{
    ScratchFolder start;
    std::filesystem::create_directories(start / "maps");
    std::filesystem::create_directories(start / "Tiles1");
    std::filesystem::create_directories(start / "Tex1");
    // The start folder as the main window keeps it, with a backslash appended.
    const std::string startDirectory = start.path + "\\";
    struct Case
    {
        const char* tiles;
        const char* textures;
        const char* error;
        const char* tilesAfter;
    };
    // The slash is added to the tile folder even if the folder is then refused, but an empty text
    // and a lone dot stay as they are.
    const Case cases[] = {
        {"../Tiles1/", "../Tex1/", "", "../Tiles1/"},
        {"../Tiles1", "../Tex1", "", "../Tiles1/"},
        {".", ".", "", "."},
        {"../Tiles2", "../Tex1/", "Tile directory doesn't exit", "../Tiles2/"},
        {"", "../Tex1/", "Tile directory doesn't exit", ""},
        {"../Tiles1/", "../Tex2/", "Object texture directory doesn't exist", "../Tiles1/"},
        {"../Tiles1/", "", "Object texture directory doesn't exist", "../Tiles1/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tiles) + " " + c.textures);
        // A copy, since the call changes its third argument.
        std::string tiles = c.tiles;
        EXPECT_EQ(NewMapFolderError(startDirectory, "maps/", tiles, c.textures), c.error);
        EXPECT_EQ(tiles, c.tilesAfter);
    }
}

TEST(NewMapRulesTest, AWorldMadeApartLeavesTheOpenMapsObjects)
{
    AreaFile open;
    AreaInstance* placed = open.AddInstance(0, 1.0f, 2.0f, 3.0f, 0, 0, 0, 1, 1);
    // Counted after the first object is placed, so that a change made by filling the other world
    // would show.
    const size_t blocks = AreaFile::InstancePoolBlockCount();

    AreaFile fresh;
    FillEmptyWorld(fresh, 64);
    EXPECT_EQ(fresh.width, 64);
    EXPECT_EQ(fresh.heightMap.size(), 64u * 64u * 3u);
    EXPECT_EQ(fresh.colorMap.size(), 64u * 64u);
    // One water value for 16 × 16 cells: 4 × 4 = 16.
    EXPECT_EQ(fresh.waterMap.size(), 16u);
    EXPECT_EQ(fresh.clip, 300.0f);
    EXPECT_STREQ(fresh.tilesDir, "../EdData/");
    EXPECT_TRUE(fresh.MapsMatchSize());
    EXPECT_EQ(AreaFile::InstancePoolBlockCount(), blocks);
    EXPECT_EQ(open.instances, placed);
    EXPECT_EQ(placed->y, 2.0f);
}
} // namespace

namespace
{
TEST(WorldInfoTextTest, SizeInSamplesFeetAndMiles)
{
    struct Case
    {
        int32_t width, height;
        float fpp;
        const char *pixels, *feet, *miles;
    };
    // 512 × 15 / 5280 = 1.45 gives 1.5, and 128 × 2.5 / 5280 = 0.06 gives 0.1. Feet are whole, so
    // 2.5 is shown as 2.
    const Case cases[] = {
        {512, 512, 15.0f, "512x512", "15", "1.5x1.5 miles"},
        {256, 256, 15.0f, "256x256", "15", "0.7x0.7 miles"},
        {1024, 256, 30.0f, "1024x256", "30", "5.8x1.5 miles"},
        {128, 128, 2.5f, "128x128", "2", "0.1x0.1 miles"},
    };
    for (const Case& c : cases)
    {
        const WorldSizeText text = DescribeWorldSize(c.width, c.height, c.fpp);
        EXPECT_EQ(text.pixels, c.pixels);
        EXPECT_EQ(text.feetPerPixel, c.feet);
        EXPECT_EQ(text.realWorld, c.miles);
    }
}
} // namespace
