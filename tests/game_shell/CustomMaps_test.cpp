// The custom maps gathered from "CMaps" at start-up.
#include "ShellFixture.h"
#include "game/shell/CustomMapScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// Builds a CMaps folder for each case, lets the custom map screen gather it again, and checks the
// entries kept and the warnings logged. Usable maps are copies of one sample area file, so they
// differ only in file name.
const fs::path kSample = fs::path(TESK_TEST_SOURCE_DIR) / "../../fuzz/corpus/area_file/sample.mpb";

class CustomMaps : public ShellTest
{
protected:
    //! Gathers the maps again with the folder as the case makes it.
    std::vector<CustomMapScreen::Entry> Gather()
    {
        // Drops the lines logged earlier, so the checks see only this gathering's warnings.
        host.device.debugLines.clear();
        gCustomMapScreen->GatherMaps(app.device);
        return gCustomMapScreen->entries;
    }
};
} // namespace

TEST_F(CustomMaps, MissingEmptyBrokenAndGoodFolders)
{
    ASSERT_TRUE(Start()) << "no CMaps folder at start-up";
    EXPECT_TRUE(gCustomMapScreen->entries.empty());
    fs::create_directories("CMaps");
    EXPECT_TRUE(Gather().empty());
    EXPECT_TRUE(host.device.debugLines.empty());

    std::ofstream("CMaps/broken.mpb") << "not an area";
    std::ofstream("CMaps/notes.txt") << "not listed";
    // The upper-case extension is accepted too, and the entry's path keeps it as written.
    fs::copy_file(kSample, "CMaps/good.MPB");
    const std::vector<CustomMapScreen::Entry> entries = Gather();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Sample Area");
    EXPECT_EQ(entries[0].path, "CMaps/good.MPB");
    // Only the broken area file is warned about; the text file is passed over in silence.
    ASSERT_EQ(host.device.debugLines.size(), 1u);
    EXPECT_TRUE(host.device.debugLines[0].starts_with("Warning: Custom map CMaps/broken.mpb left out: "))
        << host.device.debugLines[0];
}

TEST_F(CustomMaps, KeepsTheFirst64)
{
    ASSERT_TRUE(Start());
    fs::create_directories("CMaps");
    for (int i = 0; i < 65; ++i)
        fs::copy_file(kSample, "CMaps/m" + std::to_string(100 + i) + ".mpb");
    const std::vector<CustomMapScreen::Entry> entries = Gather();
    ASSERT_EQ(entries.size(), 64u);
    // Names run from m100 to m164, all with three digits, so name order is number order: the 64th
    // is m163 and m164 is dropped.
    EXPECT_EQ(entries.back().path, "CMaps/m163.mpb");
    EXPECT_EQ(host.device.debugLines,
              (std::vector<std::string>{"Warning: CMaps holds more than 64 area files; the rest are left out"}));
}
