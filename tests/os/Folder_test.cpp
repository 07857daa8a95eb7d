/*
 * Checks the folder helpers against real files: FolderWith empties and refills a named folder, and
 * the tests list, look up or delete files there. Asking about a folder that does not exist gives
 * an empty result, not an exception.
 */
#include "platform/os/Folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
//! A folder of the test's own in its working folder, holding the named empty files.
fs::path FolderWith(const std::string& name, const std::vector<std::string>& files)
{
    // Leftovers of an earlier run would show up in the listings; removing a folder that is absent
    // is no error.
    fs::remove_all(name);
    fs::create_directory(name);
    for (const std::string& file : files)
        std::ofstream(fs::path(name) / file) << "x";
    return name;
}
} // namespace

TEST(ListFilesByExtension, MatchesTheExtensionWithoutCaseSortedByName)
{
    const fs::path folder = FolderWith(
        "listing", {"zed.htr", "Bob.HTR", "a.b.htr", "bob.htr", "note.txt", "htr", ".htr", "c.htrx", "Ann.Htr"});
    fs::create_directory(folder / "dir.htr");
    // Names sort by byte value, capitals first. "htr" has no dot and dir.htr is a folder, so
    // neither is listed.
    EXPECT_EQ(ListFilesByExtension(folder.string(), ".htr"),
              (std::vector<std::string>{".htr", "Ann.Htr", "Bob.HTR", "a.b.htr", "bob.htr", "zed.htr"}));
    EXPECT_EQ(ListFilesByExtension(folder.string(), ".txt"), (std::vector<std::string>{"note.txt"}));
    EXPECT_TRUE(ListFilesByExtension("no-such-folder", ".htr").empty());
}

TEST(FindFileIgnoringCase, PrefersTheExactNameThenTheFirstSortedMatch)
{
    // Needs a file system that tells case apart, as bob.htr and BOB.htr must be two files.
    // "Bob.htr" equals neither, and 'B' (66) sorts before 'b' (98), so BOB.htr is found.
    const fs::path folder = FolderWith("finding", {"bob.htr", "BOB.htr", "Eve.HTR"});
    struct Case
    {
        const char* asked;
        const char* found;
    } cases[] = {{"bob.htr", "bob.htr"},
                 {"BOB.htr", "BOB.htr"},
                 {"Bob.htr", "BOB.htr"},
                 {"eve.htr", "Eve.HTR"},
                 {"ann.htr", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(FindFileIgnoringCase(folder.string(), c.asked), c.found) << c.asked;
    EXPECT_EQ(FindFileIgnoringCase("no-such-folder", "bob.htr"), "");
}

TEST(RemoveFile, DeletesTheFileAndSaysWhyWhenItCannot)
{
    const fs::path folder = FolderWith("removing", {"gone.htr"});
    std::string error;
    EXPECT_TRUE(RemoveFile((folder / "gone.htr").string(), error));
    EXPECT_FALSE(fs::exists(folder / "gone.htr"));
    EXPECT_FALSE(RemoveFile((folder / "gone.htr").string(), error));
    EXPECT_EQ(error, "Can't delete removing/gone.htr: No such file or directory");
}
