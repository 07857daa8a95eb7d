/*
 * Googletest cases that pin down the text format of the editor's settings: width, height, start
 * map and then the saved integers, one value per line. The tests work in scratch folders and take
 * the file's path from PathIn, so Load and Save act on real files. Loading is checked against a
 * table of complete, short and malformed files, saving against the exact text and a second load,
 * and a failed save against what already stood at the path.
 */
#include "editor/EditorConfig.h"

#include "config/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
//! The 32 saved integers with the given leading values, the rest 0.
std::vector<int32_t> Saved(std::vector<int32_t> leading)
{
    leading.resize(EditorConfig::kSavedCount, 0);
    return leading;
}

// Copies the raw array into a vector, because EXPECT_EQ on two bare arrays would compare their
// addresses and not their elements.
std::vector<int32_t> SavedOf(const EditorConfig& config)
{
    return std::vector<int32_t>(config.saved, config.saved + EditorConfig::kSavedCount);
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(EditorConfigTest, ReadsWhatTheFileHolds)
{
    struct Case
    {
        const char* name;
        std::string file; // empty: no file at all
        int32_t width, height;
        std::string startMap;
        std::vector<int32_t> saved;
    };
    const std::string longMap(300, 'm');
    // A value belongs to its line by position: after three blank lines the fourth, "5", still
    // lands in saved[0]. Numbers outside int32_t are clamped, and trailing letters are dropped, so
    // "12abc" gives 12 and "x" gives 0.
    const Case cases[] = {
        {"no file", "", 640, 480, "EdData\\area.mpb", Saved({})},
        {"complete",
         Lines({"800", "600", "Maps\\north.mpb", "1", "0", "1", "0", "0", "1", "3"}) +
             Lines(std::vector<std::string>(25, "7")),
         800, 600, "Maps\\north.mpb",
         []
         {
             // The file has 3 + 7 + 25 = 35 lines, so the sevens fill saved[7] to saved[31].
             auto s = Saved({1, 0, 1, 0, 0, 1, 3});
             for (int i = 7; i < 32; ++i)
                 s[i] = 7;
             return s;
         }()},
        {"only three lines", Lines({"1024", "768", "a.mpb"}), 1024, 768, "a.mpb", Saved({})},
        {"blank in the start map", Lines({"640", "480", "My Maps/area.mpb"}), 640, 480, "My", Saved({})},
        {"written on Windows", "512\r\n384\r\nMaps\\x.mpb\r\n1\r\n-2\r\n", 512, 384, "Maps\\x.mpb", Saved({1, -2})},
        {"empty first lines keep their defaults", Lines({"", "  ", "", "5"}), 640, 480, "EdData\\area.mpb", Saved({5})},
        {"start map longer than its field", Lines({"640", "480", longMap}), 640, 480, longMap.substr(0, 255),
         Saved({})},
        {"numbers beyond the field", Lines({"99999999999", "-99999999999", "a", "12abc", "x"}), INT32_MAX, INT32_MIN,
         "a", Saved({12, 0})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        if (!c.file.empty())
            folder.Write("Quelm.cfg", c.file);
        EditorConfig config;
        // Neither value is a default, so the "no file" case proves that Load resets old content to
        // 640 and 0.
        config.width = 1;
        config.saved[31] = 9;
        config.Load(EditorConfig::PathIn(folder.path + "\\"));
        EXPECT_EQ(config.width, c.width);
        EXPECT_EQ(config.height, c.height);
        EXPECT_EQ(std::string(config.startMap), c.startMap);
        EXPECT_EQ(SavedOf(config), c.saved);
    }
}

TEST(EditorConfigTest, WritesEveryValueOnALineAndReadsItBack)
{
    ScratchFolder folder;
    EditorConfig written;
    written.width = 1280;
    written.height = 1024;
    written.SetStartMap("Maps\\south.mpb");
    // Runs from -5 to 88 without repeats, so negative numbers are covered and swapped or lost
    // lines show up.
    for (int i = 0; i < EditorConfig::kSavedCount; ++i)
        written.saved[i] = i * 3 - 5;
    std::string path = EditorConfig::PathIn(folder.path + "\\");
    ASSERT_TRUE(written.Save(path));

    std::vector<std::string> expected = {"1280", "1024", "Maps\\south.mpb"};
    for (int i = 0; i < EditorConfig::kSavedCount; ++i)
        expected.push_back(std::to_string(i * 3 - 5));
    EXPECT_EQ(folder.Read("Quelm.cfg"), Lines(expected));

    EditorConfig read;
    read.Load(path);
    EXPECT_EQ(read.width, 1280);
    EXPECT_EQ(read.height, 1024);
    EXPECT_STREQ(read.startMap, "Maps\\south.mpb");
    EXPECT_EQ(SavedOf(read), SavedOf(written));
}

TEST(EditorConfigTest, AFileThatCannotBeWrittenIsLeftAlone)
{
    ScratchFolder folder;
    // A folder stands where the file should go.
    std::filesystem::create_directories(folder / "Quelm.cfg/x");
    EditorConfig config;
    EXPECT_FALSE(config.Save(EditorConfig::PathIn(folder.path + "\\")));
    // The inner folder must survive too, so Save may not clear the path before it fails.
    EXPECT_TRUE(std::filesystem::exists(folder / "Quelm.cfg/x"));
}
} // namespace
