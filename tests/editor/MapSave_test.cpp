/*
 * Checks the rules for saving a map with numbered backups. SaveMapWithBackup writes the document
 * to its path and the same bytes to the name from NextBackupPath, the first free one from -Bak001
 * to -Bak100 beside the map. The tests that save work in a scratch folder and compare the files
 * found there. They reset their filled document before AreaFile::FreeInstancePool, since the pool
 * is static and not owned by one document.
 */
#include "editor/EmptyWorld.h"
#include "editor/MapSave.h"

#include "config/ScratchFolder.h"
#include "terrain/AreaFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{
bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

TEST(MapSaveTest, ProtectedPathsAndExtensions)
{
    // EdData counts wherever it stands in the path, even inside MyEdData, but only in this letter
    // case.
    EXPECT_TRUE(IsProtectedMapPath("EdData\\area.mpb"));
    EXPECT_TRUE(IsProtectedMapPath("/home/me/MyEdData/x.mpb"));
    EXPECT_FALSE(IsProtectedMapPath("eddata/area.mpb"));
    EXPECT_EQ(WithMapExtension("maps/new"), "maps/new.mpb");
    EXPECT_EQ(WithMapExtension("maps/new.map"), "maps/new.map");
    // The dot belongs to the folder, so the file name still has no extension.
    EXPECT_EQ(WithMapExtension("my.maps/new"), "my.maps/new.mpb");
}

TEST(MapSaveTest, BackupsTakeTheFirstFreeNumber)
{
    ScratchFolder folder;
    std::string map = folder / "area.mpb";
    for (int n : {1, 2, 3})
        folder.Write("area-Bak00" + std::to_string(n) + ".mpb", "old");
    EXPECT_EQ(NextBackupPath(map), folder / "area-Bak004.mpb");
    // A gap is filled before the count goes on, so a lower number need not be the older backup.
    std::filesystem::remove(folder / "area-Bak002.mpb");
    EXPECT_EQ(NextBackupPath(map), folder / "area-Bak002.mpb");
    // Backslash paths keep their own separators in the name formed.
    EXPECT_EQ(NextBackupPath("nowhere\\maps\\area.mpb"), "nowhere\\maps\\area-Bak001.mpb");
}

TEST(MapSaveTest, AllHundredBackupsTakenGivesNone)
{
    ScratchFolder folder;
    char name[32];
    for (int n = 1; n <= 100; ++n)
    {
        std::snprintf(name, sizeof name, "m-Bak%03d", n);
        folder.Write(name, "");
    }
    // The names end at 100; with those taken the result is empty, not a 101st name.
    EXPECT_FALSE(NextBackupPath(folder / "m").has_value());
}

TEST(MapSaveTest, SaveWritesTheHundredthBackupAndThenNone)
{
    ScratchFolder folder;
    char name[32];
    for (int n = 1; n <= 99; ++n)
    {
        std::snprintf(name, sizeof name, "area-Bak%03d.mpb", n);
        folder.Write(name, "old");
    }
    AreaFile document;
    MakeEmptyWorld(document, 16);
    const std::string map = folder / "area.mpb";
    std::string error;
    ASSERT_TRUE(SaveMapWithBackup(document, map, error)) << error;
    const std::string saved = folder.Read("area.mpb");
    ASSERT_FALSE(saved.empty());
    // There was no map before this save, so the backup holds what was just written, not an earlier
    // state.
    EXPECT_EQ(folder.Read("area-Bak100.mpb"), saved);
    EXPECT_EQ(folder.Read("area-Bak099.mpb"), "old");

    // All hundred taken: the map is still saved, and no backup is written or overwritten.
    MakeEmptyWorld(document, 32);
    ASSERT_TRUE(SaveMapWithBackup(document, map, error)) << error;
    EXPECT_NE(folder.Read("area.mpb"), saved);
    EXPECT_EQ(folder.Read("area-Bak100.mpb"), saved);
    EXPECT_EQ(folder.Read("area-Bak001.mpb"), "old");
    EXPECT_FALSE(Exists(folder / "area-Bak101.mpb"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path))
        ++files;
    // The hundred backups and the map itself.
    EXPECT_EQ(files, 101u);
    document.Reset(true);
    AreaFile::FreeInstancePool();
}

TEST(MapSaveTest, LongPathsFormWholeBackupNames)
{
    ScratchFolder folder;
    std::string deep = folder.path;
    while (deep.size() < 300)
        deep += "/folder-with-a-long-name";
    std::filesystem::create_directories(deep);
    std::string map = deep + "/area.mpb";
    EXPECT_EQ(NextBackupPath(map), deep + "/area-Bak001.mpb");
}

TEST(MapSaveTest, SaveWritesTheMapAndItsNextBackup)
{
    ScratchFolder folder;
    AreaFile document;
    MakeEmptyWorld(document, 16);
    std::string map = folder / "area.mpb";
    std::string error;
    ASSERT_TRUE(SaveMapWithBackup(document, map, error)) << error;
    ASSERT_TRUE(SaveMapWithBackup(document, map, error)) << error;
    EXPECT_EQ(folder.Read("area-Bak001.mpb"), folder.Read("area.mpb"));
    EXPECT_EQ(folder.Read("area-Bak002.mpb"), folder.Read("area.mpb"));
    EXPECT_FALSE(Exists(folder / "area-Bak003.mpb"));

    AreaFile reread;
    EXPECT_TRUE(reread.Load(map.c_str()));
    EXPECT_EQ(reread.width, 16);
    document.Reset(true);
    reread.Reset(true);
    AreaFile::FreeInstancePool();
}

TEST(MapSaveTest, FailedSaveIsReportedAndKeepsThePreviousFile)
{
    ScratchFolder folder;
    AreaFile document;
    MakeEmptyWorld(document, 16);
    std::string map = folder / "area.mpb";
    std::string error;
    ASSERT_TRUE(SaveMapWithBackup(document, map, error)) << error;
    std::string before = folder.Read("area.mpb");

    // A document without its maps is refused by the writer.
    AreaFile empty;
    empty.Reset(true);
    // The refused save leaves the folder alone: the map keeps its bytes, and number 002 stays
    // free, 001 having gone to the first save.
    EXPECT_FALSE(SaveMapWithBackup(empty, map, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folder.Read("area.mpb"), before);
    EXPECT_FALSE(Exists(folder / "area-Bak002.mpb"));

    // A folder that cannot be written.
    if (geteuid() != 0)
    {
        // Mode 0500 lets the folder be read but no file be created in it. Root is not held by such
        // modes, hence the check of the user.
        chmod(folder.path.c_str(), 0500);
        // Cleared, so the text found afterwards must come from this call.
        error.clear();
        EXPECT_FALSE(SaveMapWithBackup(document, map, error));
        EXPECT_FALSE(error.empty());
        chmod(folder.path.c_str(), 0700);
        EXPECT_EQ(folder.Read("area.mpb"), before);
    }
    document.Reset(true);
    AreaFile::FreeInstancePool();
}
} // namespace
