// Reading area files: the seeds that the editor build's writer produced, and broken
// variants of them.
#include "AreaTestSupport.h"

#include "core/BinaryWriter.h"
#include "platform/os/Path.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Where the sample seed's lists start: 16 by 16 maps, three library names, three
// entries of 1800 bytes, four placed objects of 40.
constexpr size_t kLibraryCountAt = 11970;
// The counts and lists follow one another without gaps, each list behind its four-byte count.
// Three names of 255 bytes put the entry count at 11970 + 4 + 765 = 12739 and the first entry at
// 12743; three entries of 1800 bytes put the object count at 18143 and the first object at 18147.
constexpr size_t kEntryCountAt = kLibraryCountAt + 4 + 3 * 255;
constexpr size_t kEntriesAt = kEntryCountAt + 4;
constexpr size_t kInstanceCountAt = kEntriesAt + 3 * 1800;
constexpr size_t kInstancesAt = kInstanceCountAt + 4;

// Normalising folds the "../.." inside the seed folder's path. The tests pass this one string to
// Load and put it into the expected document, so both sides hold the same spelling.
std::string SeedPath(const char* name)
{
    return (AreaFileSeedFolder() / name).lexically_normal().string();
}

// Overwrites in place and keeps the length. The memcpy has no bounds check, so at plus the value's
// size must lie inside bytes.
void Put(std::vector<uint8_t>& bytes, size_t at, const std::vector<uint8_t>& value)
{
    std::memcpy(bytes.data() + at, value.data(), value.size());
}

// Encodes through BinaryWriter, so a patched field gets the same byte order as the fields the
// writer produces.
std::vector<uint8_t> I32(int32_t value)
{
    BinaryWriter out;
    out.I32(value);
    return out.Data();
}

std::vector<uint8_t> F32(float value)
{
    BinaryWriter out;
    out.F32(value);
    return out.Data();
}

// A placed object's entry index is 16 bits wide; patching it with I32 would also overwrite two of
// the unused bytes behind it.
std::vector<uint8_t> I16(int16_t value)
{
    BinaryWriter out;
    out.I16(value);
    return out.Data();
}

//! The expected document after loading the sample seed from path.
void ExpectedSample(AreaFile& area, const std::string& path)
{
    MakeSampleArea(area);
    SetFixedText(area.folder, SplitPath(path).folder);
    SetFixedText(area.fileName, path);
}
} // namespace

TEST(AreaFileLoad, SeedsLoadAsTheDocumentsTheyWereWrittenFrom)
{
    auto expected = std::make_unique<AreaFile>();
    auto area = std::make_unique<AreaFile>();

    std::string sample = SeedPath("sample.mpb");
    ASSERT_TRUE(area->Load(sample.c_str())) << area->LastError().what();
    ExpectedSample(*expected, sample);
    ExpectSameArea(*area, *expected);
    // The sample's third entry was added with an empty library name, and this is the name it was
    // filed under.
    EXPECT_STREQ(area->libraryNames[2], "Imported");

    std::string empty = SeedPath("empty16.mpb");
    area->Reset(true);
    ASSERT_TRUE(area->Load(empty.c_str())) << area->LastError().what();
    // This resets the expected document, which drops the entries and objects that ExpectedSample
    // put into it.
    MakeSampleSettings(*expected, 16, 16);
    SetFixedText(expected->folder, SplitPath(empty).folder);
    SetFixedText(expected->fileName, empty);
    ExpectSameArea(*area, *expected);
}

// A 255-byte field without a closing zero loads as its first 254 characters, which leaves room for
// the terminator in memory. The fills stay inside their fields, so the offsets behind them still
// hold, and the five extra bytes come after the last object's 40.
TEST(AreaFileLoad, FullWidthTextsAreCutAndPaddingAfterTheLastObjectIsIgnored)
{
    std::vector<uint8_t> bytes = ReadBytes(SeedPath("sample.mpb"));
    std::fill_n(bytes.begin() + 4, 255, 'A');                          // the area name
    std::fill_n(bytes.begin() + kLibraryCountAt + 4, 255, 'L');        // the first library name
    std::fill_n(bytes.begin() + kEntriesAt + 510 + 2 * 255, 255, 'P'); // an entry's third property line
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0x7F});                     // a writer's padding
    std::filesystem::path path = TestFolder() / "area.mpb";
    WriteBytes(path, bytes);
    auto area = std::make_unique<AreaFile>();
    ASSERT_TRUE(area->Load(path.c_str())) << area->LastError().what();

    auto expected = std::make_unique<AreaFile>();
    ExpectedSample(*expected, path.string());
    SetFixedText(expected->name, std::string(254, 'A'));
    SetFixedText(expected->libraryNames[0], std::string(254, 'L'));
    SetFixedText(expected->entries->props[2], std::string(254, 'P'));
    ExpectSameArea(*area, *expected);
}

// The 1.16 seed has the sample's body, "../Water/lake" included, and differs only in its version
// number. The loader therefore has to replace a name that is present in the file.
TEST(AreaFileLoad, AnOlderFileGetsTheStandardWaterName)
{
    auto area = std::make_unique<AreaFile>();
    std::string path = SeedPath("sample-1.16.mpb");
    ASSERT_TRUE(area->Load(path.c_str())) << area->LastError().what();
    auto expected = std::make_unique<AreaFile>();
    ExpectedSample(*expected, path);
    // If the sample itself used the standard name, the comparison below would pass even when the
    // loader kept the stored one.
    ASSERT_STRNE(expected->waterName, "../Water/water");
    SetFixedText(expected->waterName, "../Water/water");
    ExpectSameArea(*area, *expected);
}

// On a POSIX system a backslash is an ordinary character in a file name, so the file is found only
// if Load turns it into a slash first. The document still keeps the path as the caller spelled it.
TEST(AreaFileLoad, PathsWithBackslashesOpenTheNativeFile)
{
    std::filesystem::path folder = TestFolder();
    std::filesystem::copy_file(SeedPath("sample.mpb"), folder / "area.mpb");
    std::string path = folder.string() + "\\area.mpb";
    auto area = std::make_unique<AreaFile>();
    ASSERT_TRUE(area->Load(path.c_str())) << area->LastError().what();
    EXPECT_EQ(std::string(area->folder), folder.string() + "\\");
    EXPECT_EQ(std::string(area->fileName), path);
    EXPECT_EQ(area->instanceCount, 4);
}

// Entries end up at the first library with their name, not simply at their stored index. With the
// names now Forest, Imported, Imported, the rock stays at 1 while the hut moves from 2 to 1; the
// duplicate name keeps its slot, so the count remains 3.
TEST(AreaFileLoad, AnEntryOfAnEmptyLibraryNameJoinsImported)
{
    std::vector<uint8_t> bytes = ReadBytes(SeedPath("sample.mpb"));
    // Empty the second library name ("Big Stones", the rock's).
    std::fill(bytes.begin() + kLibraryCountAt + 4 + 255, bytes.begin() + kLibraryCountAt + 4 + 510, 0);
    std::filesystem::path path = TestFolder() / "area.mpb";
    WriteBytes(path, bytes);
    auto area = std::make_unique<AreaFile>();
    ASSERT_TRUE(area->Load(path.c_str())) << area->LastError().what();
    // The emptied slot itself becomes "Imported", ahead of the later "Imported".
    EXPECT_STREQ(area->libraryNames[1], "Imported");
    EXPECT_EQ(area->libraryCount, 3);
    EXPECT_EQ(area->entries->next->library, 1);
    EXPECT_EQ(area->entries->next->next->library, 1) << "the first equal name is used";
}

TEST(AreaFileLoad, BrokenFilesAreRefusedAndLeaveTheDocumentAsItWas)
{
    using Change = std::function<void(std::vector<uint8_t>&)>;
    // The returned closures copy at and value, because these parameters are gone by the time the
    // loop calls change.
    auto put = [](size_t at, std::vector<uint8_t> value)
    { return [=](std::vector<uint8_t>& b) { Put(b, at, value); }; };
    auto cut = [](size_t size) { return [=](std::vector<uint8_t>& b) { b.resize(size); }; };
    struct Case
    {
        const char* what;
        const char* seed;
        Change change;
        const char* message;
    };
    // Each message is a fragment that must occur in the error. The count of 1 << 30 entries is
    // chosen for its product: times 1800 it is a multiple of 2^32, so a size check in 32 bits
    // would see 0 and accept it. The 17-wide map needs 80 more bytes for heights and colours, and
    // uses the seed with empty lists because the sample's lists would supply them.
    const Case cases[] = {
        {"empty file", "sample.mpb", cut(0), "ends inside the version"},
        {"cut in the header", "sample.mpb", cut(600), "ends inside the header block"},
        {"cut in the maps", "sample.mpb", cut(2000), "a map of 16 by 16 samples does not fit in the file's 2000"},
        {"cut in the entries", "sample.mpb", cut(kEntriesAt + 2000), "3 library entries do not fit"},
        {"cut in the last object", "sample.mpb", [](auto& b) { b.pop_back(); }, "4 placed objects do not fit"},
        {"version 1.18", "sample.mpb", put(0, F32(1.18f)), "version 1.18 is not"},
        {"version 1.0", "sample.mpb", put(0, F32(1.0f)), "version 1 is not"},
        {"negative width", "sample.mpb", put(1028, I32(-16)), "map size -16 by 16 is negative"},
        {"huge map", "sample.mpb", put(1028, I32(INT32_MAX)), "larger than the terrain holds"},
        {"map of 4096 by 4096", "sample.mpb",
         [](auto& b)
         {
             // Neither side is negative or extreme by itself; the product of 16777216 samples is
             // what exceeds the limit of 4194304.
             Put(b, 1028, I32(4096));
             Put(b, 1032, I32(4096));
         },
         "a map of 4096 by 4096 samples is larger than the terrain holds (4194304 samples, as 2048 by 2048)"},
        {"map wider than the file", "empty16.mpb", put(1028, I32(17)), "a map of 17 by 16 samples does not fit"},
        {"129 library names", "sample.mpb", put(kLibraryCountAt, I32(129)), "129 library names (at most 128)"},
        {"negative library count", "sample.mpb", put(kLibraryCountAt, I32(-1)), "-1 library names"},
        {"negative entry count", "sample.mpb", put(kEntryCountAt, I32(-1)), "-1 library entries do not fit"},
        {"huge entry count", "sample.mpb", put(kEntryCountAt, I32(1 << 30)), "library entries do not fit"},
        {"library index past the names", "sample.mpb", put(kEntriesAt + 1788, I32(3)),
         "entry 0 refers to library 3 of 3"},
        {"negative library index", "sample.mpb", put(kEntriesAt + 1800 + 1788, I32(-1)),
         "entry 1 refers to library -1 of 3"},
        {"negative instance count", "sample.mpb", put(kInstanceCountAt, I32(-1)), "-1 placed objects do not fit"},
        {"entry index past the entries", "sample.mpb", put(kInstancesAt + 40 + 32, I16(3)),
         "placed object 1 refers to entry 3 of 3"},
        {"negative entry index", "sample.mpb", put(kInstancesAt + 32, I16(-1)), "placed object 0 refers to entry -1"},
    };

    std::filesystem::path folder = TestFolder();
    std::string previous = SeedPath("empty16.mpb");
    auto reference = std::make_unique<AreaFile>();
    // Loaded from the same path as the document under test, so that folder and fileName agree as
    // well.
    ASSERT_TRUE(reference->Load(previous.c_str()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = ReadBytes(SeedPath(c.seed));
        c.change(bytes);
        std::string path = (folder / "broken.mpb").string();
        WriteBytes(path, bytes);

        auto area = std::make_unique<AreaFile>();
        ASSERT_TRUE(area->Load(previous.c_str()));
        EXPECT_FALSE(area->Load(path.c_str()));
        std::string message = area->LastError().what();
        // Finding the text at position 0 makes this a prefix check: the message must begin with
        // the path that was refused, not with the one loaded before.
        EXPECT_EQ(message.rfind("Can't load " + path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The comparison covers folder and fileName, so a refused load may not even record the new
        // path.
        ExpectSameArea(*area, *reference);
    }
}

TEST(AreaFileLoad, AMissingFileIsReported)
{
    auto area = std::make_unique<AreaFile>();
    std::string path = (TestFolder() / "none.mpb").string();
    EXPECT_FALSE(area->Load(path.c_str()));
    EXPECT_EQ(std::string(area->LastError().what()), "Can't open " + path + ": No such file or directory");
    // The name a new document starts with; a failed open must not replace it.
    EXPECT_STREQ(area->fileName, "area.mpb");
}

#if defined(TESK_BUILD_GAME)
// The names are set directly, not through AddEntry, because that would also add entries, and the
// header reader is expected to leave the entry and object lists empty.
TEST(AreaFileLoad, TheHeaderReaderStopsAfterTheLibraryNames)
{
    auto area = std::make_unique<AreaFile>();
    std::string path = SeedPath("sample.mpb");
    ASSERT_TRUE(area->LoadHeader(path.c_str())) << area->LastError().what();
    auto expected = std::make_unique<AreaFile>();
    MakeSampleSettings(*expected, 16, 16);
    SetFixedText(expected->folder, SplitPath(path).folder);
    SetFixedText(expected->fileName, path);
    expected->libraryCount = 3;
    SetFixedText(expected->libraryNames[0], "Forest");
    SetFixedText(expected->libraryNames[1], "Big Stones");
    SetFixedText(expected->libraryNames[2], "Imported");
    ExpectSameArea(*area, *expected);

    // What follows the library names is not read, so a broken tail does not matter.
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Keeps 12739 bytes, which end exactly behind the third library name. One byte less cuts into
    // that name, and the load must fail.
    bytes.resize(kEntryCountAt);
    std::filesystem::path shortFile = TestFolder() / "short.mpb";
    WriteBytes(shortFile, bytes);
    EXPECT_TRUE(area->LoadHeader(shortFile.c_str())) << area->LastError().what();
    bytes.pop_back();
    WriteBytes(shortFile, bytes);
    EXPECT_FALSE(area->LoadHeader(shortFile.c_str()));
}
#endif
