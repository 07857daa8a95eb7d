/*
 * Builds the sample documents, compares two documents field by field and handles the files that
 * the area tests use. MakeSampleArea builds on MakeSampleSettings, which resets the document and
 * calls FillMaps, so a caller's own changes have to come afterwards. The values follow fixed
 * formulas, since the stored seed files are compared byte for byte with what is saved from these
 * documents. Changing a value here therefore means rewriting the seeds.
 */
#include "AreaTestSupport.h"

#include "terrain/FixedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// The instance pool lives for the whole program; free it once every document is gone
// so that the leak checker sees a clean exit.
class InstancePoolEnvironment : public ::testing::Environment
{
public:
    // The framework calls this after the last test, when the documents that the tests own through
    // unique_ptr are already destroyed.
    void TearDown() override { AreaFile::FreeInstancePool(); }
};
// Registered during static initialisation, because an environment has to be added before the tests
// are run. The framework takes ownership and deletes the object, so it must not be freed here.
[[maybe_unused]] ::testing::Environment* const poolEnvironment =
    ::testing::AddGlobalTestEnvironment(new InstancePoolEnvironment);

// The length is capped at the field size, so a field without a terminator is not read past its
// end. Bytes behind the first zero do not count in comparisons.
std::string Text(const char* field)
{
    return std::string(field, strnlen(field, kAreaTextSize));
}
} // namespace

// Found relative to the source folder that the build passes in as a macro, so the tests can start
// from any working folder.
std::filesystem::path AreaFileSeedFolder()
{
    return std::filesystem::path(TESK_TEST_SOURCE_DIR) / "../../fuzz/corpus/area_file";
}

std::filesystem::path TextMapSeedFolder()
{
    return std::filesystem::path(TESK_TEST_SOURCE_DIR) / "../../fuzz/corpus/area_text_map";
}

// Sets the size and maps together, as Save requires them to agree. A size of 0 by 0 leaves the
// height and colour maps empty.
void FillMaps(AreaFile& area, int32_t width, int32_t height)
{
    area.width = width;
    area.height = height;
    // The cast comes first, so the product is computed as size_t and not in 32 bits.
    size_t samples = static_cast<size_t>(width) * height;
    area.heightMap.resize(samples * 3);
    // The values wrap to their type by the cast. As 13 is odd, 256 neighbouring bytes all differ,
    // so a shifted map is noticed.
    for (size_t i = 0; i < area.heightMap.size(); ++i)
        area.heightMap[i] = static_cast<uint8_t>(i * 13 + 1);
    area.colorMap.resize(samples);
    // Sample 1 gives 260, or 0x0104, whose two bytes differ, so swapped bytes would show. The last
    // sample of a 16 by 16 map, 255, wraps from 65538 to 2.
    for (size_t i = 0; i < samples; ++i)
        area.colorMap[i] = static_cast<uint16_t>(i * 257 + 3);
    area.waterMap.resize(AreaFile::WaterValueCount(width, height));
    // Starting at 0x8001 sets the top bit, which would reveal a value treated as signed on the
    // way.
    for (size_t i = 0; i < area.waterMap.size(); ++i)
        area.waterMap[i] = static_cast<uint16_t>(0x8001 + i * 11);
}

// The reset comes first because tests reuse one document; without it the entries and objects of an
// earlier sample would remain.
void MakeSampleSettings(AreaFile& area, int32_t width, int32_t height)
{
    area.Reset(true);
    SetFixedText(area.name, "Sample Area");
    for (int i = 0; i < kAreaHeaderReserved; ++i)
        area.headerReserved[i] = static_cast<uint8_t>(i * 7 + 5);
    FillMaps(area, width, height);
    SetFixedText(area.heightName, "sample-height.tga");
    SetFixedText(area.colorName, "sample-color.tga");
    SetFixedText(area.waterName, "../Water/lake");
    SetFixedText(area.tilesDir, "Tiles/");
    SetFixedText(area.objTexDir, "ObjTex");
    SetFixedText(area.cloudsName, "../Sky/clouds2.tga");
    area.detailTile = 6.5f;
    area.heightScale = 0.75f;
    const float start[6] = {100.25f, 20.5f, -300.75f, 0.5f, -1.25f, 9.0f};
    std::memcpy(area.start, start, sizeof(start));
    area.clip = 1500.0f;
    area.fpp = 12.5f;
    area.weather[0] = 2;
    area.weather[1] = 40;
    area.weather[2] = 77;
    for (int s = 0; s < kAreaSectionCount; ++s)
    {
        SetFixedText(area.skyName[s], "../Sky/sky" + std::to_string(s + 2) + " variant.tga");
        // The steps are powers of two, so these floats are exact and can be compared with ==.
        area.fogStart[s] = 0.25f + 0.125f * s;
        area.cloudAlpha[s] = 0.5f + 0.0625f * s;
        for (int c = 0; c < 3; ++c)
        {
            area.fogColor[s][c] = 0.125f * c + 0.03125f * s;
            area.ambient[s][c] = 0.25f + 0.125f * c + 0.0625f * s;
            area.sun[s][c] = 0.5f + 0.0625f * c + 0.03125f * s;
        }
        for (int n = 0; n < kAreaSoundCount; ++n)
        {
            // Names every other slot in a checkerboard: sound 0 of section 0 gets
            // "Sound/amb00.wav", sound 0 of section 1 none. Swapping sound and section would still
            // give another digit order, as in "amb24" and "amb42".
            if ((n + s) % 2 == 0)
                SetFixedText(area.soundName[n][s], "Sound/amb" + std::to_string(n) + std::to_string(s) + ".wav");
            // The digits tell the indices: sound 2 of section 3 has a minimum of 23 and a maximum
            // of 123.
            area.soundMin[n][s] = n * 10 + s;
            area.soundMax[n][s] = 100 + n * 10 + s;
        }
    }
}

// The order of the AddEntry calls fixes the indices that the objects use: pine 0, rock 1, hut 2.
// The loader tests patch records by these positions, so a new entry or object also moves their
// offsets.
void MakeSampleArea(AreaFile& area)
{
    MakeSampleSettings(area, 16, 16);
    char forest[kAreaTextSize] = "Forest";
    char stones[kAreaTextSize] = "Big Stones";
    // The empty name makes the hut's entry join the library "Imported", which becomes the third
    // name.
    char none[kAreaTextSize] = "";
    AreaEntry* pine = area.AddEntry("Objects/pine.tesk", "Pine", forest);
    pine->visual = 2;
    SetFixedText(pine->props[0], "LIGHT 1 0.5 0.25 40");
    SetFixedText(pine->props[1], "SOUNDLOOP Sound/wind.wav 10 100");
    AreaEntry* rock = area.AddEntry("Objects/rock.oct", "Grey Rock", stones);
    SetFixedText(rock->props[0], "COLLIDE");
    AreaEntry* hut = area.AddEntry("Objects/hut.tesk", "Hut", none);
    hut->visual = 1;
    for (int i = 0; i < kPropertyLineCount; ++i)
        SetFixedText(hut->props[i], "WAYPOINT " + std::to_string(i));
    // Values with two decimals, so that a text map keeps them exactly.
    area.AddInstance(0, 10.5f, 2.25f, -30.75f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    // The four rotation values have length one, here 0.36 + 0.64 = 1. The first and last objects
    // share entry 0, so the sample covers an entry placed twice.
    area.AddInstance(1, -4.0f, 0.5f, 8.25f, 0.0f, 0.6f, 0.0f, 0.8f, 1.5f);
    area.AddInstance(2, 100.0f, 12.0f, 50.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.75f);
    area.AddInstance(0, 0.25f, 0.0f, 0.5f, 0.0f, -0.8f, 0.0f, 0.6f, 2.0f);
}

// Texts are compared up to their terminator, the reserved header by all its bytes and floats
// exactly, since saving and loading must not change them. Most checks are EXPECT, so one run
// reports every field that differs.
void ExpectSameArea(const AreaFile& actual, const AreaFile& expected)
{
    EXPECT_EQ(Text(actual.folder), Text(expected.folder));
    EXPECT_EQ(Text(actual.fileName), Text(expected.fileName));
    EXPECT_EQ(Text(actual.name), Text(expected.name));
    EXPECT_EQ(0, std::memcmp(actual.headerReserved, expected.headerReserved, kAreaHeaderReserved));
    EXPECT_EQ(Text(actual.tilesDir), Text(expected.tilesDir));
    EXPECT_EQ(Text(actual.objTexDir), Text(expected.objTexDir));
    EXPECT_EQ(Text(actual.cloudsName), Text(expected.cloudsName));
    EXPECT_EQ(Text(actual.heightName), Text(expected.heightName));
    EXPECT_EQ(Text(actual.colorName), Text(expected.colorName));
    EXPECT_EQ(Text(actual.waterName), Text(expected.waterName));
    EXPECT_EQ(actual.detailTile, expected.detailTile);
    EXPECT_EQ(actual.heightScale, expected.heightScale);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(actual.start[i], expected.start[i]) << "start " << i;
    EXPECT_EQ(actual.clip, expected.clip);
    EXPECT_EQ(actual.fpp, expected.fpp);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(actual.weather[i], expected.weather[i]) << "reserved integer " << i;
    for (int s = 0; s < kAreaSectionCount; ++s)
    {
        EXPECT_EQ(Text(actual.skyName[s]), Text(expected.skyName[s]));
        EXPECT_EQ(actual.fogStart[s], expected.fogStart[s]);
        EXPECT_EQ(actual.cloudAlpha[s], expected.cloudAlpha[s]);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(actual.fogColor[s][c], expected.fogColor[s][c]) << "section " << s;
            EXPECT_EQ(actual.ambient[s][c], expected.ambient[s][c]) << "section " << s;
            EXPECT_EQ(actual.sun[s][c], expected.sun[s][c]) << "section " << s;
        }
        for (int n = 0; n < kAreaSoundCount; ++n)
        {
            EXPECT_EQ(Text(actual.soundName[n][s]), Text(expected.soundName[n][s]));
            EXPECT_EQ(actual.soundMin[n][s], expected.soundMin[n][s]);
            EXPECT_EQ(actual.soundMax[n][s], expected.soundMax[n][s]);
        }
    }
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.heightMap, expected.heightMap);
    EXPECT_EQ(actual.colorMap, expected.colorMap);
    EXPECT_EQ(actual.waterMap, expected.waterMap);

    // Has to be ASSERT, because the loop below indexes both name arrays by the expected count. It
    // leaves only this function; the calling test goes on.
    ASSERT_EQ(actual.libraryCount, expected.libraryCount);
    for (int i = 0; i < expected.libraryCount; ++i)
        EXPECT_EQ(Text(actual.libraryNames[i]), Text(expected.libraryNames[i]));
    const AreaEntry* a = actual.entries;
    const AreaEntry* e = expected.entries;
    // Stops at the end of the shorter list. The check behind the loop then requires both to have
    // ended, as one list may be just the beginning of the other.
    for (; a && e; a = a->next, e = e->next)
    {
        EXPECT_EQ(Text(a->modelFile), Text(e->modelFile));
        EXPECT_EQ(Text(a->name), Text(e->name));
        EXPECT_EQ(a->library, e->library);
        EXPECT_EQ(a->visual, e->visual);
        for (int i = 0; i < kPropertyLineCount; ++i)
            EXPECT_EQ(Text(a->props[i]), Text(e->props[i]));
    }
    EXPECT_TRUE(a == nullptr && e == nullptr) << "entry lists differ in length";

    ASSERT_EQ(actual.instanceCount, expected.instanceCount);
    const AreaInstance* ai = actual.instances;
    const AreaInstance* ei = expected.instances;
    for (; ai && ei; ai = ai->next, ei = ei->next)
    {
        EXPECT_EQ(ai->entry, ei->entry);
        EXPECT_EQ(ai->x, ei->x);
        EXPECT_EQ(ai->y, ei->y);
        EXPECT_EQ(ai->z, ei->z);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ai->rotation[i], ei->rotation[i]);
        EXPECT_EQ(ai->scale, ei->scale);
    }
    EXPECT_TRUE(ai == nullptr && ei == nullptr) << "instance lists differ in length";
}

// Gives the running test an empty folder such as files/AreaFileLoad.AMissingFileIsReported. Each
// call deletes what is there, so a test should call it once and keep the path. Outside a running
// test there is no test info to take the name from.
std::filesystem::path TestFolder()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Under the program's own working folder, so no other program shares it.
    std::filesystem::path folder =
        std::filesystem::current_path() / "files" / (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A file that cannot be opened gives an empty vector, the same as an empty file. The stream buffer
// iterators take every byte, whitespace included.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces any earlier content, and an empty vector leaves an empty file. The stream closes on
// return, so the caller can load the file at once.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Binary mode keeps the line endings exactly as they are in text.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
