/*
 * Builds small archives with ZipWriter, damages or shapes them, and checks through PackOpen and
 * PackFindArchive what is refused. A fault in the end record or the directory rejects the whole
 * archive and keeps it out of the cache, while a fault in a local header only stops that member
 * from opening. An archive that was read stays cached, so PackFreeArchives must run before its
 * file is rewritten.
 */
#include "PackFixture.h"

#include <functional>

namespace
{
// Offsets in an archive of one member named "a.txt": its local header is at 0.
size_t EndRecord(const Bytes& b)
{
    // The ZIP end record is 22 bytes when no comment follows it, so this holds only for archives
    // without one.
    return b.size() - 22;
}
size_t Directory(const Bytes& b)
{
    return Get32(b, EndRecord(b) + 16);
}

struct Damage
{
    const char* what;
    uint16_t method;
    bool archiveUsable; // whether the archive itself is read and stays cached
    std::function<void(Bytes&)> apply;
};
} // namespace

TEST_F(PackTest, DamagedArchivesOpenNothingAndBrokenDirectoriesAreNotCached)
{
    const std::string text = "hello, archive\n";
    // Offsets count from the start of the record being damaged: the end record, the directory
    // entry, or the local header at 0. For example, 26 is the local name length, set to 4 where
    // "a.txt" has 5 characters.
    const std::vector<Damage> damages = {
        {"end signature", 8, false, [](Bytes& b) { b[EndRecord(b)] ^= 0xFF; }},
        {"directory past the end record", 8, false, [](Bytes& b) { Put32(b, EndRecord(b) + 16, uint32_t(b.size())); }},
        {"directory size past the end", 8, false, [](Bytes& b) { Put32(b, EndRecord(b) + 12, 0xFFFFFF00u); }},
        {"more entries than the directory holds", 8, false, [](Bytes& b) { Put16(b, EndRecord(b) + 10, 2); }},
        {"directory signature", 8, false, [](Bytes& b) { b[Directory(b)] ^= 0xFF; }},
        {"name running past the directory", 8, false, [](Bytes& b) { Put16(b, Directory(b) + 28, 0xFFFF); }},
        {"local header past the file", 8, true, [](Bytes& b) { Put32(b, Directory(b) + 42, uint32_t(b.size()) - 10); }},
        {"local header signature", 8, true, [](Bytes& b) { b[0] ^= 0xFF; }},
        {"method 12", 8, true, [](Bytes& b) { Put16(b, 8, 12); }},
        {"encrypted", 8, true, [](Bytes& b) { Put16(b, 6, 1); }},
        {"local name length differs", 8, true, [](Bytes& b) { Put16(b, 26, 4); }},
        {"compressed size past the file", 8, true, [](Bytes& b) { Put32(b, 18, 0xFFFFFFF0u); }},
        {"stored sizes disagree", 0, true, [](Bytes& b) { Put32(b, 22, Get32(b, 22) + 1); }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        ZipWriter zip;
        zip.Add("a.txt", text, damage.method);
        Bytes bytes = zip.Bytes();
        WriteBytes("Z.za", bytes);
        ASSERT_EQ(OpenAndRead("Z/a.txt"), text); // the undamaged archive reads
        // Without this the next open would be answered from the cached, undamaged archive.
        PackFreeArchives();

        damage.apply(bytes);
        WriteBytes("Z.za", bytes);
        EXPECT_EQ(PackOpen("Z/a.txt", "rb"), nullptr);
        // Asked after the failed open, so it shows what that open left in the cache.
        EXPECT_EQ(PackFindArchive("Z.za") != nullptr, damage.archiveUsable);
        PackFreeArchives();
    }
}

TEST_F(PackTest, AnArchiveCutShortAnywhereOpensNothing)
{
    ZipWriter zip;
    zip.Add("a.txt", "first member");
    zip.Add("b.txt", "second member", ZipWriter::kStored);
    Bytes bytes = zip.Bytes();
    // Tries each proper prefix, from the empty file to one byte short of the whole.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        WriteBytes("Z.za", Bytes(bytes.begin(), bytes.begin() + length));
        EXPECT_EQ(PackOpen("Z/a.txt", "rb"), nullptr) << length;
        EXPECT_EQ(PackOpen("Z/b.txt", "rb"), nullptr) << length;
        PackFreeArchives();
    }
}

TEST_F(PackTest, AnArchiveWithACommentIsNeverUsedAndARepairedOneIsReadAfresh)
{
    ZipWriter zip;
    zip.Add("a.txt", "text");
    zip.SetComment("made by hand");
    WriteZip("Z.za", zip);
    EXPECT_EQ(OpenAndRead("Z/a.txt"), "<null>");
    EXPECT_EQ(OpenAndRead("Z/a.txt"), "<null>");

    // The cache is not emptied here, so the last open succeeds only if the two failures left
    // nothing cached.
    zip.SetComment("");
    WriteZip("Z.za", zip);
    EXPECT_EQ(OpenAndRead("Z/a.txt"), "text");
}

TEST_F(PackTest, NamesThatHashAlikeMakeTheArchiveUnusable)
{
    // The hash folds case, so the first two names collide. The third is refused with them, because
    // the archive as a whole is rejected.
    ZipWriter zip;
    zip.Add("Readme.txt", "upper");
    zip.Add("readme.txt", "lower");
    zip.Add("other.txt", "other");
    WriteZip("Z.za", zip);
    EXPECT_EQ(OpenAndRead("Z/Readme.txt"), "<null>");
    EXPECT_EQ(OpenAndRead("Z/other.txt"), "<null>");
    EXPECT_EQ(PackFindArchive("Z.za"), nullptr);
}

TEST_F(PackTest, AnAbsentNameIsNotAnsweredByAMemberWithTheSameHash)
{
    // "az" and "b[" hash alike and have the same length.
    ASSERT_EQ(PackNameHash("dir/az.txt"), PackNameHash("dir/b[.txt"));
    ZipWriter zip;
    zip.Add("dir/az.txt", "present");
    WriteZip("Z.za", zip);
    // 97 * 31 + 122 and 98 * 31 + 91 are both 3129, so the hash alone would find the member; the
    // names must be compared as well.
    EXPECT_EQ(OpenAndRead("Z/dir/b[.txt"), "<null>");
    EXPECT_EQ(OpenAndRead("Z/dir/AZ.txt"), "present");
}

TEST_F(PackTest, NamesLongerThanAPathBufferAreFoundWhole)
{
    // The names differ only after 300 characters, so cutting them short would make them the same.
    std::string longName = std::string(300, 'n') + ".txt";
    std::string sameStart = std::string(300, 'n') + ".dat";
    ZipWriter zip;
    zip.Add(longName, "long");
    zip.Add(sameStart, "other long");
    WriteZip("Z.za", zip);
    EXPECT_EQ(OpenAndRead(("Z/" + longName).c_str()), "long");
    EXPECT_EQ(OpenAndRead(("Z/" + sameStart).c_str()), "other long");
}
