/*
 * Checks that settings survive the trip to text and back: Text writes 25 values, one a line, and
 * Parse gives each line to a value by its position alone. The tests build a text with Join, feed
 * it to Parse, then look at single fields or at the text written again.
 */
#include "game/shell/GameSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Join(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

//! The 25 lines of a file with every value apart from the defaults.
std::vector<std::string> FullFile()
{
    return {"OpenGL",         "1", "800", "600", "16", "1", "0", "64", "0", "Ann", "1", "0", "0",
            "OpenAL Soft 3D", "0", "7",   "0",   "0",  "0", "9", "1",  "1", "0",   "0", "0"};
}

TEST(GameSettings, DefaultsAreThoseOfAFirstRun)
{
    const GameSettings settings;
    EXPECT_EQ(settings.Text(), Join({"Unknown", "-1", "-1", "480", "32", "2", "2",
                                     "100",     "1",  "",   "0",   "1",  "1", "Miles Fast 2D Positional Audio",
                                     "1",       "1",  "1",  "1",   "1",  "0", "0",
                                     "0",       "1",  "1",  "1"}));
}

TEST(GameSettings, WrittenSettingsReadBackTheSame)
{
    GameSettings written;
    written.Parse(Join(FullFile()));
    // Since no value here equals its default, a line that Parse skipped would show up as a
    // difference.
    EXPECT_EQ(written.Text(), Join(FullFile()));
    EXPECT_EQ(written.screenWidth, 800);
    EXPECT_EQ(written.spare20, 9);
    EXPECT_EQ(written.currentHunter, "Ann");
    // An empty hunter name is written as an empty line and read back empty.
    written.currentHunter.clear();
    GameSettings read;
    // A name is set beforehand so that the empty line has to replace it; on a fresh object an
    // ignored line would go unnoticed.
    read.currentHunter = "Old";
    read.Parse(written.Text());
    EXPECT_EQ(read, written);
    // Lines may end with CR LF.
    GameSettings crlf;
    crlf.Parse(Join(FullFile(), "\r\n"));
    EXPECT_EQ(crlf.Text(), Join(FullFile()));
}

TEST(GameSettings, LinesOfTheFileSetTheirValuesAsTheFileHoldsThem)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string deviceName;
        int32_t width, height, fog, autoFill;
    };
    std::vector<std::string> lines23 = FullFile();
    lines23.resize(23);
    std::vector<std::string> lines24 = FullFile();
    lines24.resize(24);
    lines24[23] = "0";
    const Case cases[] = {
        {"-1 names no device", "-1\n", "Unknown", -1, 480, 1, 1},
        {"the tool's 23 lines", Join(lines23), "OpenGL", 800, 600, 1, 1},
        {"24 lines", Join(lines24), "OpenGL", 800, 600, 1, 0},
        // A short file keeps the defaults of what it lacks, so detection still runs.
        {"one line", "OpenGL\n", "OpenGL", -1, 480, 1, 1},
        {"no line end", "OpenGL\n0\n1024", "OpenGL", 1024, 480, 1, 1},
        {"non-numbers", "Dev\nx\nabc\n 12px\n", "Dev", 0, 12, 1, 1},
        {"empty", "", "Unknown", -1, 480, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameSettings settings;
        settings.Parse(c.text);
        EXPECT_EQ(settings.deviceName, c.deviceName);
        EXPECT_EQ(settings.screenWidth, c.width);
        EXPECT_EQ(settings.screenHeight, c.height);
        EXPECT_EQ(settings.distanceFog, c.fog);
        EXPECT_EQ(settings.autoFillQuickSlots, c.autoFill);
    }
}

TEST(GameSettings, LongNamesAreCutToTheirFieldsWithoutMovingLaterLines)
{
    std::vector<std::string> lines = FullFile();
    lines[0] = std::string(300, 'd');
    lines[9] = std::string(25, 'h');
    lines[13] = std::string(256, 'p');
    // Does not fit in 32 bits, so the value is held at INT32_MAX.
    lines[1] = "99999999999";
    GameSettings settings;
    settings.Parse(Join(lines));
    EXPECT_EQ(settings.deviceName, std::string(255, 'd'));
    EXPECT_EQ(settings.currentHunter, std::string(19, 'h'));
    EXPECT_EQ(settings.soundProvider, std::string(255, 'p'));
    EXPECT_EQ(settings.deviceIndex, INT32_MAX);
    EXPECT_EQ(settings.screenWidth, 800);
    EXPECT_EQ(settings.advancedSky, 0);
    EXPECT_EQ(settings.spare16, 7);

    // A cut that ends on a CR leaves it off, so the name reads back as it was written.
    lines[9] = "abcdefghijklmnopqr\rxyz";
    // The hunter's name has 18 letters before its CR, so a cut to 19 characters ends on that CR.
    // Here both CRs before the line end go.
    lines[0] = "Dev\r\r";
    settings.Parse(Join(lines));
    EXPECT_EQ(settings.currentHunter, "abcdefghijklmnopqr");
    EXPECT_EQ(settings.deviceName, "Dev");
    GameSettings again;
    again.Parse(settings.Text());
    EXPECT_EQ(again, settings);
}
} // namespace
