#include "PackFixture.h"

namespace
{
struct PathCase
{
    std::string path;
    std::string expected; // "<null>" when nothing opens
};
} // namespace

TEST_F(PackTest, PathsResolveToPlainFilesFirstThenToArchiveMembers)
{
    WriteText("Data/Plain.txt", "plain");
    ZipWriter zip;
    zip.Add("Plain.txt", "archived");
    zip.Add("Sub/Deep.txt", "deep", ZipWriter::kStored);
    zip.Add("trees/oak.tga", "oak");
    WriteZip("Data.za", zip);
    WriteText("Loose.txt", "loose");

    const std::vector<PathCase> cases = {
        {"Data/Plain.txt", "plain"}, // a plain file wins over the archive
        {"Data\\Plain.txt", "plain"},
        {"data/PLAIN.TXT", "plain"}, // case-blind match of each component on disk
        {"Data/Sub/Deep.txt", "deep"},
        {"DATA\\sub\\deep.TXT", "deep"}, // archive found case-blind, member matched case-blind
        {"Data/Trees/Oak.TGA", "oak"},
        {"./Data/Sub/Deep.txt", "deep"},
        {folder + "/Data/Sub/Deep.txt", "deep"},
        {"Data//Sub/Deep.txt", "deep"},
        {"Data/Sub/Missing.txt", "<null>"},
        {"Data/Sub/", "<null>"},
        {"Loose.txt", "loose"},
        {"Deep.txt", "<null>"}, // a file of the current folder is never looked for in an archive
        {"Data", "<null>"},     // a folder is not a file
        {"", "<null>"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(OpenAndRead(c.path.c_str()), c.expected) << c.path;
}

TEST_F(PackTest, TheCallersPathIsLeftAsItWas)
{
    WriteText("Dir/File.txt", "x");
    static const char path[] = "Dir\\File.txt"; // read-only storage: writing into it would crash
    PackFile* file = PackOpen(path, "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(path, "Dir\\File.txt");
    EXPECT_EQ(PackClose(file), 0);
}

TEST_F(PackTest, TheShortestArchiveOnDiskIsUsedUnlessALongerOneIsCached)
{
    ZipWriter inner;
    inner.Add("c.txt", "inner");
    inner.Add("d.txt", "only inner");
    WriteZip("A/B.za", inner);

    // Nothing cached yet and A.za absent: A/B.za is read and stays cached.
    EXPECT_EQ(OpenAndRead("A/B/c.txt"), "inner");

    ZipWriter outer;
    outer.Add("B/c.txt", "outer");
    WriteZip("A.za", outer);
    // The cached archive wins over the shorter one on disk.
    EXPECT_EQ(OpenAndRead("A/B/c.txt"), "inner");

    PackFreeArchives();
    // Neither cached: the shortest candidate that opens is the only one searched.
    EXPECT_EQ(OpenAndRead("A/B/c.txt"), "outer");
    EXPECT_EQ(OpenAndRead("A/B/d.txt"), "<null>");
}

TEST_F(PackTest, AnArchiveReadOnceStaysOpenForLaterOpens)
{
    ZipWriter zip;
    zip.Add("one.txt", "1");
    zip.Add("two.txt", "2", ZipWriter::kStored);
    WriteZip("Arc.za", zip);

    EXPECT_EQ(OpenAndRead("Arc/missing.txt"), "<null>"); // still cached though the member was absent
    EXPECT_NE(PackFindArchive("Arc.za"), nullptr);
    std::filesystem::remove("Arc.za");
    EXPECT_EQ(OpenAndRead("Arc/one.txt"), "1");
    EXPECT_EQ(OpenAndRead("arc/TWO.txt"), "2");
}

TEST_F(PackTest, TheExtensionSetIsTheOneArchivesAreFoundBy)
{
    std::strcpy(PackExtension, ".zip");
    ZipWriter zip;
    zip.Add("m.txt", "short");
    WriteZip("S.z", zip);
    WriteZip("L.zip", zip);

    EXPECT_EQ(OpenAndRead("L/m.txt"), "short");
    EXPECT_EQ(PackSetExtension(".za"), 1);
    EXPECT_EQ(PackSetExtension(".zip"), 0); // never longer than the current one
    EXPECT_STREQ(PackExtension, ".za");
    EXPECT_EQ(PackSetExtension(".z"), 1);
    EXPECT_STREQ(PackExtension, ".z");
    EXPECT_EQ(OpenAndRead("S/m.txt"), "short");
    EXPECT_EQ(PackSetExtension(nullptr), 0);
}
