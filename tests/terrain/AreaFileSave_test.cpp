// Writing area files (the editor's build): layout, round trips, refusals and safe
// replacement, and the seed files that the other tests and the fuzz target read.
#include "AreaTestSupport.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// save it still returns what is at path, which is an empty vector if there is no file.
std::vector<uint8_t> SavedBytes(AreaFile& area, const std::filesystem::path& path)
{
    EXPECT_TRUE(area.Save(path.c_str())) << area.LastError().what();
    return ReadBytes(path);
}

//! A reader positioned at offset of bytes.
BinaryReader At(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The reader points into bytes, so the vector must outlive it, and offset must not exceed the
    // size or the subtraction wraps round.
    return BinaryReader(bytes.data() + offset, bytes.size() - offset, "saved file");
}

// Reads one fixed-width field and returns the characters before its first zero, so bytes behind
// the terminator are not compared.
std::string TextAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    char field[kAreaTextSize];
    At(bytes, offset).Text(field, sizeof(field), "text");
    return field;
}

// Lists names without descending into subfolders. Directory iteration has no defined order, hence
// the sort before callers compare the list.
std::vector<std::string> DirectoryListing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

// The offsets are written out as numbers on purpose: computing them from the program's constants
// would let a changed constant move the writer and the test together. Each block ends where the
// next begins, so a wrong field size shows up at the fields behind it as well.
TEST(AreaFileSave, FieldsLieAtTheirOffsets)
{
    auto area = std::make_unique<AreaFile>();
    MakeSampleSettings(*area, 16, 16);
    std::vector<uint8_t> bytes = SavedBytes(*area, TestFolder() / "area.mpb");
    // N = 256 samples, 2 bytes of water: 10692 + 5N + 2, then three empty counts.
    ASSERT_EQ(bytes.size(), 11982u);

    EXPECT_EQ(At(bytes, 0).F32("version"), 1.17f);
    EXPECT_EQ(TextAt(bytes, 4), "Sample Area");
    // The area name ends at 4 + 255 = 259, and the reserved block fills the 769 bytes up to the
    // width at 1028.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 259, area->headerReserved, kAreaHeaderReserved));
    EXPECT_EQ(At(bytes, 1028).I32("width"), 16);
    EXPECT_EQ(At(bytes, 1032).I32("height"), 16);
    EXPECT_EQ(TextAt(bytes, 1036), "sample-height.tga");
    // Heights take three bytes a sample: 256 * 3 = 768, so the colour map's name follows at 1291 +
    // 768 = 2059.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 1291, area->heightMap.data(), 768));
    EXPECT_EQ(TextAt(bytes, 2059), "sample-color.tga");
    EXPECT_EQ(At(bytes, 2314).U16("first tile"), area->colorMap[0]);
    // Tiles take two bytes each, so the last of the 256 lies at 2824 and the water name follows at
    // 2826.
    EXPECT_EQ(At(bytes, 2314 + 2 * 255).U16("last tile"), area->colorMap[255]);
    EXPECT_EQ(TextAt(bytes, 2826), "../Water/lake");
    // A map of 16 by 16 has a single water value, which fills the two bytes before the next text
    // at 3083.
    EXPECT_EQ(At(bytes, 3081).U16("water"), area->waterMap[0]);
    EXPECT_EQ(TextAt(bytes, 3083), "Tiles/");
    EXPECT_EQ(TextAt(bytes, 3338), "ObjTex");
    EXPECT_EQ(TextAt(bytes, 3593), "../Sky/clouds2.tga");

    // One reader walks through thirteen consecutive four-byte values, so the order of these reads
    // is the order in the file. They end at 3848 + 52 = 3900, where the sky names start.
    BinaryReader words = At(bytes, 3848);
    EXPECT_EQ(words.F32("detail"), 6.5f);
    EXPECT_EQ(words.F32("scale"), 0.75f);
    for (float value : area->start)
        EXPECT_EQ(words.F32("start"), value);
    EXPECT_EQ(words.F32("clip"), 1500.0f);
    EXPECT_EQ(words.F32("fpp"), 12.5f);
    EXPECT_EQ(words.I32("reserved"), 2);
    EXPECT_EQ(words.I32("reserved"), 40);
    EXPECT_EQ(words.I32("reserved"), 77);

    for (int s = 0; s < kAreaSectionCount; ++s)
        EXPECT_EQ(TextAt(bytes, 3900 + 255 * s), area->skyName[s]);
    // Eleven rows of five sections: row r, section s at r * 5 + s.
    const size_t values = 5175;
    // In the file the colours are grouped by component, while in memory the section comes first.
    // Row 0 is the fog start, rows 1 to 3 the fog colour, 4 to 6 ambient, 7 to 9 sun and row 10
    // the cloud alpha. So fogColor[1][1] is row 1 + 1 = 2, section 1, at 5175 + 4 * 11 = 5219.
    auto value = [&](int row, int s) { return At(bytes, values + 4 * (row * 5 + s)).F32("value"); };
    EXPECT_EQ(value(0, 3), area->fogStart[3]);
    EXPECT_EQ(value(2, 1), area->fogColor[1][1]);
    EXPECT_EQ(value(4, 4), area->ambient[4][0]);
    EXPECT_EQ(value(9, 2), area->sun[2][2]);
    EXPECT_EQ(value(10, 0), area->cloudAlpha[0]);
    EXPECT_EQ(value(10, 4), area->cloudAlpha[4]);
    // Sounds sound after sound, each with its five sections.
    const size_t sounds = 5395, mins = 11770, maxes = 11870;
    // Sound 2 of section 4 has a name in the sample, while sound 3 of section 0 is given none, so
    // a filled and an unfilled field are both checked.
    EXPECT_EQ(TextAt(bytes, sounds + 255 * (2 * 5 + 4)), area->soundName[2][4]);
    EXPECT_EQ(TextAt(bytes, sounds + 255 * (3 * 5 + 0)), area->soundName[3][0]);
    EXPECT_EQ(At(bytes, mins + 4 * (1 * 5 + 3)).I32("min"), area->soundMin[1][3]);
    // The last maximum lies at 11870 + 4 * 24 = 11966, directly before the library count at 11970.
    EXPECT_EQ(At(bytes, maxes + 4 * (4 * 5 + 4)).I32("max"), area->soundMax[4][4]);
    BinaryReader counts = At(bytes, 11970);
    EXPECT_EQ(counts.I32("libraries"), 0);
    EXPECT_EQ(counts.I32("entries"), 0);
    EXPECT_EQ(counts.I32("instances"), 0);
}

TEST(AreaFileSave, EntryAndInstanceRecordsHaveTheirLayout)
{
    auto area = std::make_unique<AreaFile>();
    MakeSampleSettings(*area, 16, 16);
    char library[kAreaTextSize] = "Rocks";
    char other[kAreaTextSize] = "Trees";
    // Adding another entry first gives the rock library index 1 and entry index 1, which can be
    // told from a field left at zero.
    area->AddEntry("tree.tesk", "Tree", other);
    AreaEntry* entry = area->AddEntry("rock.oct", "Rock", library);
    entry->visual = 7;
    SetFixedText(entry->props[4], "COLLIDE");
    area->AddInstance(1, 1.5f, 2.5f, 3.5f, 0.1f, 0.2f, 0.3f, 0.9f, 1.25f);
    std::vector<uint8_t> bytes = SavedBytes(*area, TestFolder() / "area.mpb");
    // Two names, two entries and one object: 11982 + 510 + 3600 + 40 = 16132 bytes.
    ASSERT_EQ(bytes.size(), 11982u + 2 * 255 + 2 * 1800 + 40);

    EXPECT_EQ(At(bytes, 11970).I32("libraries"), 2);
    EXPECT_EQ(TextAt(bytes, 11974), "Trees");
    EXPECT_EQ(TextAt(bytes, 11974 + 255), "Rocks");
    EXPECT_EQ(At(bytes, 12484).I32("entries"), 2);
    const size_t record = 12488 + 1800; // the second entry
    EXPECT_EQ(TextAt(bytes, record), "rock.oct");
    EXPECT_EQ(TextAt(bytes, record + 255), "Rock");
    EXPECT_EQ(TextAt(bytes, record + 510 + 4 * 255), "COLLIDE");
    EXPECT_EQ(At(bytes, record + 1788).I32("library"), 1);
    EXPECT_EQ(At(bytes, record + 1792).I32("visual"), 7);
    // The five property lines end at 510 + 5 * 255 = 1785, and the library index starts at 1788;
    // four more bytes follow the visual. They must be written as zeros, because the seed
    // comparison needs the same document to give the same bytes each time.
    for (size_t unused : {1785u, 1786u, 1787u, 1796u, 1797u, 1798u, 1799u})
        EXPECT_EQ(bytes[record + unused], 0) << "entry byte " << unused;

    EXPECT_EQ(At(bytes, 16088).I32("instances"), 1);
    // Eight floats take 32 bytes and the entry index two, which leaves six unused bytes up to the
    // record size of 40.
    BinaryReader instance = At(bytes, 16092);
    for (float expected : {1.5f, 2.5f, 3.5f, 0.1f, 0.2f, 0.3f, 0.9f, 1.25f})
        EXPECT_EQ(instance.F32("instance"), expected);
    EXPECT_EQ(instance.I16("entry"), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(instance.U8("unused"), 0) << "instance byte " << 34 + i;
}

TEST(AreaFileSave, SaveLoadSaveGivesTheSameBytesAndDocument)
{
    std::filesystem::path folder = TestFolder();
    auto area = std::make_unique<AreaFile>();
    MakeSampleArea(*area);
    std::vector<uint8_t> first = SavedBytes(*area, folder / "first.mpb");

    auto loaded = std::make_unique<AreaFile>();
    ASSERT_TRUE(loaded->Load((folder / "first.mpb").c_str())) << loaded->LastError().what();
    // Load records where a document came from, so the expected side needs the path of first.mpb,
    // with the closing slash that the loader keeps on the folder.
    SetFixedText(area->folder, folder.string() + "/");
    SetFixedText(area->fileName, (folder / "first.mpb").string());
    ExpectSameArea(*loaded, *area);
    // The second file has another name, so equal bytes also show that the path does not get into
    // the file.
    EXPECT_EQ(SavedBytes(*loaded, folder / "second.mpb"), first);
}

// Loading replaces the water name of a 1.16 file, and saving then writes that replacement under
// version 1.17, so the file's stored name is lost for good.
TEST(AreaFileSave, AnOlderFileIsSavedAsTheCurrentVersion)
{
    std::filesystem::path folder = TestFolder();
    auto area = std::make_unique<AreaFile>();
    ASSERT_TRUE(area->Load((AreaFileSeedFolder() / "sample-1.16.mpb").c_str()));
    std::vector<uint8_t> bytes = SavedBytes(*area, folder / "area.mpb");
    EXPECT_EQ(At(bytes, 0).F32("version"), 1.17f);
    EXPECT_EQ(TextAt(bytes, 2826), "../Water/water");
}

TEST(AreaFileSave, ADocumentWithoutFittingMapsOrWithDanglingIndicesIsNotSaved)
{
    struct Case
    {
        const char* what;
        std::function<void(AreaFile&)> change;
        const char* message;
    };
    // The map cases make the stated size and the vectors disagree, in one direction or the other.
    // The index cases use 3 where three items exist, the first value past the valid range of 0 to
    // 2.
    const Case cases[] = {
        {"width 0", [](AreaFile& a) { a.width = 0; }, "has no maps of its size (0 by 16)"},
        {"no water map", [](AreaFile& a) { a.waterMap.clear(); }, "has no maps of its size (16 by 16)"},
        {"no maps at all", [](AreaFile& a) { FillMaps(a, 0, 0), a.width = a.height = 16; }, "has no maps"},
        {"size changed without maps", [](AreaFile& a) { a.height = 32; }, "has no maps of its size (16 by 32)"},
        {"library index past the names", [](AreaFile& a) { a.entries->next->library = 3; },
         "entry 1 refers to library 3 of 3"},
        {"entry index past the entries", [](AreaFile& a) { a.lastInstance->entry = 3; },
         "placed object 3 refers to entry 3 of 3"},
    };
    std::filesystem::path folder = TestFolder();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto area = std::make_unique<AreaFile>();
        // Every case changes a newly built document, so the damage of one does not reach the next.
        MakeSampleArea(*area);
        c.change(*area);
        std::filesystem::path path = folder / "area.mpb";
        EXPECT_FALSE(area->Save(path.c_str()));
        EXPECT_NE(std::string(area->LastError().what()).find(c.message), std::string::npos) << area->LastError().what();
        // The folder is shared by the cases, so this also catches a temporary file that an earlier
        // one left behind.
        EXPECT_TRUE(DirectoryListing(folder).empty()) << "no file may be created";
    }
}

TEST(AreaFileSave, AFailedWriteKeepsThePreviousFile)
{
    std::filesystem::path folder = TestFolder();
    std::filesystem::path path = folder / "area.mpb";
    auto area = std::make_unique<AreaFile>();
    MakeSampleArea(*area);
    std::vector<uint8_t> previous = SavedBytes(*area, path);

    // A big area on a disk that fills up: the file size limit stands in for it.
    MakeSampleSettings(*area, 256, 256);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowers only the soft limit; the unchanged hard limit allows it to be raised again
    // afterwards.
    small.rlim_cur = 64 * 1024;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that Save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit holds for the whole process and
    // would also hit files the test framework writes.
    bool written = area->Save(path.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(std::string(area->LastError().what()).rfind("Can't write " + path.string() + ": ", 0), 0u)
        << area->LastError().what();
    EXPECT_EQ(ReadBytes(path), previous);
    EXPECT_EQ(DirectoryListing(folder), std::vector<std::string>{"area.mpb"}) << "the temporary file is removed";
}

TEST(AreaFileSave, APathThatCannotBeWrittenIsReported)
{
    std::filesystem::path folder = TestFolder();
    auto area = std::make_unique<AreaFile>();
    MakeSampleArea(*area);

    std::filesystem::path missing = folder / "no such folder" / "area.mpb";
    EXPECT_FALSE(area->Save(missing.c_str()));
    EXPECT_EQ(std::string(area->LastError().what()),
              "Can't create " + missing.string() + ": No such file or directory");

    // A folder in the file's place cannot be replaced; the folder and its content stay.
    std::filesystem::create_directories(folder / "taken" / "inside");
    std::filesystem::path taken = folder / "taken";
    // This error comes from the replace step and not from creating the file: the content goes to a
    // temporary file first. The listing below shows that this file is removed again.
    EXPECT_FALSE(area->Save(taken.c_str()));
    EXPECT_EQ(std::string(area->LastError().what()).rfind("Can't replace " + taken.string(), 0), 0u)
        << area->LastError().what();
    EXPECT_EQ(DirectoryListing(folder), std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
}

// Without the conversion the file would be created next to the test folder, with a backslash in
// its name, and the listing would be empty.
TEST(AreaFileSave, BackslashPathsAreWrittenWithSlashes)
{
    std::filesystem::path folder = TestFolder();
    auto area = std::make_unique<AreaFile>();
    MakeSampleArea(*area);
    std::string path = folder.string() + "\\saved.mpb";
    ASSERT_TRUE(area->Save(path.c_str())) << area->LastError().what();
    EXPECT_EQ(DirectoryListing(folder), std::vector<std::string>{"saved.mpb"});
}

// The seed files are the writer's output for the sample documents. The loader's tests
// in both builds and the fuzz targets read them, so they must stay what the writer
// writes today. TESK_UPDATE_SEEDS=1 rewrites them after a deliberate format change.
TEST(AreaFileSeeds, MatchWhatTheWriterWritesNow)
{
    std::filesystem::path folder = TestFolder();
    auto area = std::make_unique<AreaFile>();
    struct Seed
    {
        std::filesystem::path file;
        std::vector<uint8_t> bytes;
    };
    std::vector<Seed> seeds;

    MakeSampleArea(*area);
    std::vector<uint8_t> sample = SavedBytes(*area, folder / "sample.mpb");
    seeds.push_back({AreaFileSeedFolder() / "sample.mpb", sample});
    // The older seed is the current one with its first four bytes replaced. It keeps the sample's
    // water name, which the loader's test for 1.16 relies on.
    std::vector<uint8_t> older = sample;
    BinaryWriter version;
    version.F32(1.16f);
    std::memcpy(older.data(), version.Data().data(), 4);
    seeds.push_back({AreaFileSeedFolder() / "sample-1.16.mpb", older});
    // Resets the document, so this seed has maps and settings but no libraries, entries or
    // objects.
    MakeSampleSettings(*area, 16, 16);
    seeds.push_back({AreaFileSeedFolder() / "empty16.mpb", SavedBytes(*area, folder / "empty16.mpb")});

    MakeSampleArea(*area);
    ASSERT_TRUE(area->WriteMapText((folder / "sample.map").c_str()));
    seeds.push_back({TextMapSeedFolder() / "sample.map", ReadBytes(folder / "sample.map")});

    // Only the variable's presence counts; setting it to 0 rewrites the seeds too.
    bool update = std::getenv("TESK_UPDATE_SEEDS") != nullptr;
    for (const Seed& seed : seeds)
    {
        if (update)
            WriteBytes(seed.file, seed.bytes);
        // Also runs after an update, which confirms that the seeds really were written. A seed
        // that cannot be read gives no bytes and fails here.
        EXPECT_EQ(ReadBytes(seed.file), seed.bytes) << seed.file << " differs from the writer's output";
    }
}
