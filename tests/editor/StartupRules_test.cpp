/*
 * Tests the rules that turn saved or configured values into what the editor starts and runs with:
 * view switches, a sound provider, the idle delay, an empty world and the view size. Each rule is
 * called directly as a function, mostly over a table of inputs and expected results. The tests
 * pass nothing to each other, though the empty world test also reads a pool count kept for the
 * AreaFile class as a whole.
 */
#include "editor/EmptyWorld.h"
#include "editor/FrameThrottle.h"
#include "editor/SoundProviderChoice.h"
#include "editor/ViewSize.h"
#include "editor/ViewSwitches.h"

#include "terrain/AreaFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using enum ViewSwitch;

TEST(StartupRulesTest, SavedSwitchesComeBackInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int32_t>> saved; // integer, value
        std::vector<ViewSwitch> calls;
    };
    // Slot 6 holds a choice, not a flag: 0 gives Day, 1 Night, 2 DawnDusk and 4 NightWeather, so
    // an array of zeros still yields Day. The other slots up to 12 are on for any non-zero value.
    // Results follow slot order, not the order of saving: setting 3, 12 and 6 gives the switches
    // of 3, 6 and 12.
    const Case cases[] = {
        {"nothing saved: day", {}, {Day}},
        {"every switch, night",
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}},
         {TerrainWireframe, HideObjects, ShowInvisibleObjects, HideFog, HideTerrain, HideWater, Night, HideEntireSky,
          HideClouds, HideSkyImage, HideStars, HideTerrainLighting, ObjectWireframe}},
        {"any non-zero value counts", {{3, -1}, {12, 7}, {6, 4}}, {HideFog, NightWeather, ObjectWireframe}},
        {"time of day 5 selects none", {{6, 5}, {5, 1}}, {HideWater}},
        {"negative time of day selects none", {{6, -1}}, {}},
        {"integers past 12 mean nothing", {{13, 1}, {31, 1}, {6, 2}}, {DawnDusk}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Slots a case does not list stay zero, which for slot 6 still selects Day.
        int32_t saved[32] = {};
        for (auto [slot, value] : c.saved)
            saved[slot] = value;
        EXPECT_EQ(SavedViewSwitches(saved), c.calls);
    }
}

TEST(StartupRulesTest, MilesFastProviderIsPreferredOverTheRanking)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> names;
        int chosen;
        // Whether the ranking callback may run; a preferred name has to be chosen without calling
        // it.
        bool rankingAsked;
    };
    // The callback below answers 4, an index beyond each of these lists, so a result of 4 can only
    // have come from the ranking.
    const Case cases[] = {
        {"ranked better is passed over", {"OpenAL Soft HRTF", "Miles Fast 2D Positional Audio"}, 1, false},
        {"first of two wins", {"Miles Fast A", "x Miles Fast B"}, 0, false},
        {"letter case counts", {"miles fast 2D", "OpenAL Soft 3D"}, 4, true},
        {"none: the ranking decides", {"OpenAL Soft 3D"}, 4, true},
        {"no providers", {}, 4, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a call made in one case does not count for the next.
        bool asked = false;
        EXPECT_EQ(ChooseSoundProvider(c.names,
                                      [&asked]()
                                      {
                                          asked = true;
                                          return 4;
                                      }),
                  c.chosen);
        EXPECT_EQ(asked, c.rankingAsked);
    }
}

TEST(StartupRulesTest, IdleHandlerHoldsFramesToTenMilliseconds)
{
    // The sleep is what remains of 10 ms: a 3 ms frame leaves 7. It is held between 0 and 10, so a
    // 25 ms frame gives 0 and a negative time gives 10, not 14.
    const std::pair<int32_t, int32_t> cases[] = {{3, 7}, {0, 10}, {9, 1}, {10, 0}, {25, 0}, {-4, 10}};
    for (auto [frame, sleep] : cases)
        EXPECT_EQ(IdleSleepMilliseconds(frame), sleep) << "frame of " << frame << " ms";
}

TEST(StartupRulesTest, EmptyWorldIsFlatDryAndSavable)
{
    AreaFile document;
    // These objects give the reset something to remove; without them the checks on the instance
    // list at the end would prove little.
    document.AddInstance(0, 1, 2, 3, 0, 0, 0, 1, 1);
    document.AddInstance(0, 4, 5, 6, 0, 0, 0, 1, 1);
    document.fpp = 8.0f;
    MakeEmptyWorld(document, 128);

    EXPECT_EQ(document.width, 128);
    EXPECT_EQ(document.height, 128);
    // Sizes are asserted before contents because all_of is true for an empty range. Heights take
    // three bytes a cell, tiles one value a cell.
    ASSERT_EQ(document.heightMap.size(), 128u * 128u * 3u);
    EXPECT_TRUE(std::all_of(document.heightMap.begin(), document.heightMap.end(), [](uint8_t v) { return v == 128; }));
    ASSERT_EQ(document.colorMap.size(), 128u * 128u);
    EXPECT_TRUE(std::all_of(document.colorMap.begin(), document.colorMap.end(), [](uint16_t v) { return v == 0; }));
    // Water has one level for each patch of 16 x 16 cells, so a side of 128 gives 128 / 16 = 8
    // patches.
    ASSERT_EQ(document.waterMap.size(), 8u * 8u);
    EXPECT_TRUE(std::all_of(document.waterMap.begin(), document.waterMap.end(), [](uint16_t v) { return v == 0; }));
    EXPECT_STREQ(document.folder, "EdData/");
    EXPECT_STREQ(document.tilesDir, "../EdData/");
    EXPECT_EQ(document.clip, 300.0f);
    // The document was reset: its objects are gone, their pool freed.
    EXPECT_EQ(document.instanceCount, 0);
    EXPECT_EQ(document.instances, nullptr);
    EXPECT_EQ(AreaFile::InstancePoolBlockCount(), 0u);
    EXPECT_TRUE(document.MapsMatchSize());
}

TEST(StartupRulesTest, TheConfiguredViewSizeIsBoundedToWhatAWindowCanBe)
{
    struct Case
    {
        int configured;
        int side;
    };
    // The side is clamped to 1..8192. Both ends are tested with the last value kept and the first
    // one changed, as 8192 stays and 8193 becomes 8192.
    for (const Case& c : {Case{640, 640}, Case{1280, 1280}, Case{1, 1}, Case{0, 1}, Case{-480, 1}, Case{8192, 8192},
                          Case{8193, 8192}, Case{2147483647, 8192}})
        EXPECT_EQ(BoundedViewSide(c.configured), c.side) << c.configured;
}
} // namespace
