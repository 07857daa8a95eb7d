/*
 * Checks the rules that turn slider positions, colours and typed text into the editor's values and
 * back. The functions are called directly, without a window or session, mostly over small tables
 * of input and expected result. Much of the weight is on the edges: truncation, values out of
 * range, NaN and infinity.
 */
#include "editor/GlobalRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(GlobalRulesTest, SlidersSnapDownAndGiveTheirValues)
{
    // Clip: multiples of 50, the value the position itself.
    for (auto [position, snapped] : {std::pair{1234, 1200}, {1200, 1200}, {149, 100}, {5000, 5000}})
        EXPECT_EQ(SnapClipPosition(position), snapped) << position;
    // Height scale: multiples of 10, hundredths.
    for (auto [position, snapped] : {std::pair{255, 250}, {250, 250}, {1000, 1000}, {109, 100}})
        EXPECT_EQ(SnapScalePosition(position), snapped) << position;
    EXPECT_FLOAT_EQ(HeightScaleOfPosition(250), 2.5f);
    // Two positions make one unit, so 15 gives 7.5.
    EXPECT_FLOAT_EQ(DetailTileOfPosition(15), 7.5f);
    EXPECT_FLOAT_EQ(DetailTileOfPosition(1), 0.5f);
    EXPECT_FLOAT_EQ(FractionOfPosition(500), 0.5f);
    EXPECT_FLOAT_EQ(FractionOfPosition(1000), 1.0f);
}

TEST(GlobalRulesTest, SliderPositionsTruncateAndSurviveValuesThatAreNoNumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        float scale;
        int position;
    };
    // The product is cut towards zero and not rounded: 0.4999 x 1000 = 499.9 gives 499, and -2.5
    // gives -2. NaN gives 0, and the infinities give the largest int and its negative.
    for (const Case& c :
         {Case{333.9f, 1.0f, 333}, Case{0.55f, 100.0f, 55}, Case{7.5f, 2.0f, 15}, Case{0.4999f, 1000.0f, 499},
          Case{-2.5f, 1.0f, -2}, Case{nan, 1000.0f, 0}, Case{inf, 1.0f, std::numeric_limits<int>::max()},
          Case{-inf, 100.0f, -std::numeric_limits<int>::max()}})
        EXPECT_EQ(SliderPosition(c.value, c.scale), c.position) << c.value << " x " << c.scale;
}

TEST(GlobalRulesTest, ColourWordsPackRedLowAndBlueHigh)
{
    const float red[3] = {1.0f, 0.0f, 0.0f};
    EXPECT_EQ(ColourWord(red), 0x0000FFu);
    const float mixed[3] = {0.5f, 0.25f, 1.0f};
    // Channels are scaled by 255 and cut: 127.5 becomes 127 and 63.75 becomes 63.
    EXPECT_EQ(ColourWord(mixed), 127u | 63u << 8 | 255u << 16);
    // Values from a file beyond 0..1 stay in their own byte.
    const float wild[3] = {1.5f, -0.5f, std::numeric_limits<float>::quiet_NaN()};
    // 1.5 is held at 255, while -0.5 and NaN become 0.
    EXPECT_EQ(ColourWord(wild), 0x0000FFu);

    // Filled with a value no channel can have, so one left unwritten would show.
    float channels[3] = {9.0f, 9.0f, 9.0f};
    ColourChannels(0x0000FF, channels);
    EXPECT_EQ(channels[0], 1.0f);
    EXPECT_EQ(channels[1], 0.0f);
    EXPECT_EQ(channels[2], 0.0f);
    ColourChannels(0x80FF00, channels);
    EXPECT_EQ(channels[0], 0.0f);
    EXPECT_EQ(channels[1], 1.0f);
    EXPECT_FLOAT_EQ(channels[2], 128.0f / 255.0f);
}

TEST(GlobalRulesTest, SoundPausesReadTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        int32_t value;
    };
    // Reading stops at the first character that is not part of the number, text without a leading
    // number gives 0, and numbers too large for 32 bits stop at the nearest limit.
    for (const Case& c : {Case{"250", 250}, Case{"-1", -1}, Case{"12 s", 12}, Case{"", 0}, Case{"abc", 0},
                          Case{"99999999999", std::numeric_limits<int32_t>::max()},
                          Case{"-99999999999", std::numeric_limits<int32_t>::min()}})
        EXPECT_EQ(ReadSoundPause(c.text), c.value) << c.text;
}
} // namespace
