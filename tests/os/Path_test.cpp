/*
 * Runs tables of paths through SplitPath and a few through NativePath, comparing the exact text
 * that comes back.
 */
#include "platform/os/Path.h"

#include <gtest/gtest.h>

TEST(SplitPath, CutsFolderNameAndExtension)
{
    struct Case
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"EdData\\area.mpb", "EdData\\", "area", ".mpb"},
        {"Maps/North/area.v2.mpb", "Maps/North/", "area.v2", ".mpb"},
        {"area", "", "area", ""},
        {"dir.d/file", "dir.d/", "file", ""},
        {"/abs/.hidden", "/abs/", ".hidden", ""},
        {"trailing/", "trailing/", "", ""},
    };
    // The folder keeps its last separator and the extension its dot, so the three parts joined
    // give the path again. Dots in folder names, or at the start of the file name, begin no
    // extension.
    for (const Case& c : cases)
    {
        PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST(NativePath, TurnsEveryBackslashIntoASlash)
{
    EXPECT_EQ(NativePath("EdData\\area.mpb"), "EdData/area.mpb");
    EXPECT_EQ(NativePath(".\\Miles\\"), "./Miles/");
    EXPECT_EQ(NativePath("already/unix"), "already/unix");
}
