/*
 * Tests the in-memory area document: its start values, its maps, the linked lists of entries and
 * instances, the library names, and the pool that supplies instance records. The tests fill an
 * area, change it through its own methods, then walk the lists from the head and compare order,
 * counts and tail pointers, because appending depends on a correct tail. The instance pool is
 * shared by all areas, so its test empties it first and must let its area go before emptying it
 * again.
 */
#include "AreaTestSupport.h"

#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Collects the record addresses in list order, so a comparison checks identity and order as well
// as length.
std::vector<AreaInstance*> InstanceList(const AreaFile& area)
{
    std::vector<AreaInstance*> list;
    for (AreaInstance* at = area.instances; at; at = at->next)
        list.push_back(at);
    return list;
}

std::vector<std::string> EntryNames(const AreaFile& area)
{
    std::vector<std::string> names;
    for (AreaEntry* at = area.entries; at; at = at->next)
        names.push_back(at->name);
    return names;
}
} // namespace

// Starts from a filled area, so that a field Reset forgets would keep its sample value and show up
// here.
TEST(AreaDocument, ResetGivesEveryFieldItsStartValue)
{
    auto area = std::make_unique<AreaFile>();
    MakeSampleArea(*area);
    SetFixedText(area->folder, "Maps/Old/");
    // Set to something other than the start value, so the later check for 1.17 proves that Reset
    // wrote it.
    area->version = 1.16f;
    area->Reset(true);

    EXPECT_STREQ(area->name, "Unnamed");
    EXPECT_STREQ(area->tilesDir, "./");
    EXPECT_STREQ(area->objTexDir, ".");
    EXPECT_STREQ(area->cloudsName, "../Sky/clouds.tga");
    EXPECT_STREQ(area->fileName, "area.mpb");
    EXPECT_STREQ(area->waterName, "../Water/water");
    EXPECT_STREQ(area->heightName, "height.tga");
    EXPECT_STREQ(area->colorName, "color.tga");
    EXPECT_EQ(area->detailTile, 4.0f);
    EXPECT_EQ(area->heightScale, 1.0f);
    for (float value : area->start)
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(area->clip, 1000.0f);
    EXPECT_EQ(area->fpp, 15.0f);
    EXPECT_EQ(area->weather[0], 1);
    EXPECT_EQ(area->weather[1], 70);
    EXPECT_EQ(area->weather[2], 100);
    EXPECT_EQ(area->version, 1.17f);
    EXPECT_EQ(area->width, 0);
    EXPECT_EQ(area->height, 0);
    EXPECT_TRUE(area->heightMap.empty() && area->colorMap.empty() && area->waterMap.empty());
    EXPECT_EQ(area->entries, nullptr);
    EXPECT_EQ(area->instances, nullptr);
    EXPECT_EQ(area->lastInstance, nullptr);
    EXPECT_EQ(area->libraryCount, 0);
    EXPECT_EQ(area->instanceCount, 0);

    struct SectionStart
    {
        float fog[3], ambient[3], sun[3], cloudAlpha;
    };
    // One row per section. The first has its own colours and full cloud alpha; the other four
    // share their colours and differ only in cloud alpha.
    const SectionStart expected[kAreaSectionCount] = {
        {{0.2f, 0.7f, 1.0f}, {0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.0f}, 1.0f},
        {{0.8f, 0.8f, 1.0f}, {0.4f, 0.4f, 0.6f}, {0.8f, 0.8f, 1.0f}, 0.1f},
        {{0.8f, 0.8f, 1.0f}, {0.4f, 0.4f, 0.6f}, {0.8f, 0.8f, 1.0f}, 0.3f},
        {{0.8f, 0.8f, 1.0f}, {0.4f, 0.4f, 0.6f}, {0.8f, 0.8f, 1.0f}, 0.7f},
        {{0.8f, 0.8f, 1.0f}, {0.4f, 0.4f, 0.6f}, {0.8f, 0.8f, 1.0f}, 0.65f},
    };
    for (int s = 0; s < kAreaSectionCount; ++s)
    {
        // Adds the section number to any failure message below, which would otherwise not tell the
        // five passes apart.
        SCOPED_TRACE(s);
        EXPECT_STREQ(area->skyName[s], "../Sky/sky1.tga");
        EXPECT_EQ(area->fogStart[s], 0.5f);
        EXPECT_EQ(area->cloudAlpha[s], expected[s].cloudAlpha);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(area->fogColor[s][c], expected[s].fog[c]);
            EXPECT_EQ(area->ambient[s][c], expected[s].ambient[c]);
            EXPECT_EQ(area->sun[s][c], expected[s].sun[c]);
        }
        for (int n = 0; n < kAreaSoundCount; ++n)
        {
            // Sounds are indexed by sound first and section second, the reverse of the colour
            // arrays above.
            EXPECT_STREQ(area->soundName[n][s], "-");
            EXPECT_EQ(area->soundMin[n][s], 0);
            EXPECT_EQ(area->soundMax[n][s], 0);
        }
    }
    // Reset leaves where the file came from and the reserved header bytes alone.
    EXPECT_STREQ(area->folder, "Maps/Old/");
    EXPECT_EQ(area->headerReserved[1], 12);
}

// The argument decides only whether the maps are emptied; size, lists and counts are cleared
// either way.
TEST(AreaDocument, ResetKeepsTheMapsOnlyWhenAsked)
{
    auto area = std::make_unique<AreaFile>();
    MakeSampleArea(*area);
    std::vector<uint8_t> heights = area->heightMap;
    area->Reset(false);
    // After Reset(false) the size is zero while the maps still hold data, so their length can't be
    // worked out from width and height at this point.
    EXPECT_EQ(area->width, 0);
    EXPECT_EQ(area->heightMap, heights);
    EXPECT_EQ(area->colorMap.size(), 256u);
    EXPECT_EQ(area->waterMap.size(), 1u);
    EXPECT_EQ(area->instanceCount, 0);
    area->Reset(true);
    EXPECT_TRUE(area->heightMap.empty() && area->colorMap.empty() && area->waterMap.empty());
}

TEST(AreaDocument, WaterMapHoldsOneValuePerPatchTruncatingInOrder)
{
    struct Case
    {
        int width, height;
        size_t values;
    };
    // (32 / 16) * 40 / 16 = 5 values: 10 bytes, not the 8 that 2 * 2 patches would give.
    const Case cases[] = {{32, 40, 5}, {16, 16, 1}, {15, 64, 0}, {64, 15, 3}, {512, 512, 1024}, {0, 0, 0}};
    // The order of the divisions matters: 64 by 15 gives (64 / 16) * 15 / 16 = 60 / 16 = 3, while
    // 15 by 64 gives 0 because 15 / 16 is already 0.
    for (const Case& c : cases)
        EXPECT_EQ(AreaFile::WaterValueCount(c.width, c.height), c.values) << c.width << " by " << c.height;
}

TEST(AreaDocument, AddEntryFindsOrAddsItsLibraryName)
{
    auto area = std::make_unique<AreaFile>();
    char forest[kAreaTextSize] = "Forest";
    char lowerForest[kAreaTextSize] = "forest";
    // Must be a writable buffer with room for the replacement name: "Imported" takes 9 bytes with
    // its terminator.
    char empty[16] = "";
    AreaEntry* first = area->AddEntry("a.tesk", "A", forest);
    AreaEntry* second = area->AddEntry("b.tesk", "B", lowerForest);
    AreaEntry* third = area->AddEntry("c.tesk", "C", forest);
    AreaEntry* imported = area->AddEntry("d.tesk", "D", empty);

    // Library numbers follow the order of first use: Forest is 0, forest is 1, the repeated Forest
    // finds 0 again, and Imported becomes 2.
    EXPECT_EQ(first->library, 0);
    EXPECT_EQ(second->library, 1) << "library names are compared with their case";
    EXPECT_EQ(third->library, 0);
    EXPECT_STREQ(empty, "Imported") << "an empty name is replaced in the caller's buffer";
    EXPECT_EQ(imported->library, 2);
    EXPECT_EQ(area->libraryCount, 3);
    EXPECT_STREQ(area->libraryNames[2], "Imported");

    EXPECT_STREQ(third->modelFile, "c.tesk");
    EXPECT_EQ(third->visual, 0);
    for (const auto& line : third->props)
        EXPECT_EQ(line[0], '\0');
    EXPECT_EQ(EntryNames(*area), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The tail must be the newest entry, since the next one is linked behind it.
    EXPECT_EQ(area->lastEntry, imported);
}

TEST(AreaDocument, AddEntryRefusesANameBeyondTheLibraryLimit)
{
    auto area = std::make_unique<AreaFile>();
    for (int i = 0; i < kAreaLibraryMax; ++i)
    {
        // Each name is new, so every pass uses up one library slot until the table is full.
        // AddEntry takes a writable buffer, hence data() on a local string.
        std::string library = "Group" + std::to_string(i);
        ASSERT_NE(area->AddEntry("m.tesk", "M", library.data()), nullptr);
    }
    char extra[kAreaTextSize] = "OneTooMany";
    // A refused entry must leave no trace: neither the library count nor the entry list may grow.
    EXPECT_EQ(area->AddEntry("x.tesk", "X", extra), nullptr);
    EXPECT_EQ(area->libraryCount, kAreaLibraryMax);
    EXPECT_EQ(EntryNames(*area).size(), static_cast<size_t>(kAreaLibraryMax));
    // A name already present still works.
    char existing[kAreaTextSize] = "Group5";
    // The lookup has to come before the limit check, or a full table would also refuse names it
    // already holds. Group5 was the sixth name added, so its index is 5.
    AreaEntry* entry = area->AddEntry("y.tesk", "Y", existing);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->library, 5);
}

TEST(AreaDocument, LongTextIsCutToTheFieldWidth)
{
    auto area = std::make_unique<AreaFile>();
    // Both texts are longer than their fields. The 254 characters that remain leave room for the
    // terminator, so the fields stay valid C strings.
    std::string longName(400, 'n');
    std::string longLibrary(300, 'L');
    AreaEntry* entry = area->AddEntry(longName.c_str(), longName.c_str(), longLibrary.data());
    EXPECT_EQ(std::strlen(entry->modelFile), 254u);
    EXPECT_EQ(std::strlen(entry->name), 254u);
    EXPECT_EQ(std::strlen(area->libraryNames[0]), 254u);
}

TEST(AreaDocument, RemovingTheLastInstanceMovesTheTailBack)
{
    auto area = std::make_unique<AreaFile>();
    AreaInstance* a = area->AddInstance(0, 1, 2, 3, 0, 0, 0, 1, 1);
    AreaInstance* b = area->AddInstance(1, 4, 5, 6, 0, 0, 0, 1, 1);
    // Removing the tail has to walk back to the record before it; if lastInstance still pointed at
    // b, the next record would be linked behind one that has left the list.
    area->RemoveInstance(b);
    EXPECT_EQ(area->lastInstance, a);
    EXPECT_EQ(area->instanceCount, 1);
    AreaInstance* c = area->AddInstance(2, 7, 8, 9, 0, 0, 0, 1, 2);
    // Shows that c was linked directly behind a, which the count alone would not prove.
    EXPECT_EQ(InstanceList(*area), (std::vector<AreaInstance*>{a, c}));

    // Removing the head is the other special case: the list must now start at c.
    area->RemoveInstance(a);
    EXPECT_EQ(area->instances, c);
    EXPECT_EQ(area->instanceCount, 1);

    // A record that is not in the list changes nothing.
    auto other = std::make_unique<AreaFile>();
    // Comes from another area, so neither list may change when it is passed to the wrong one. A
    // null record is likewise ignored.
    AreaInstance* foreign = other->AddInstance(0, 0, 0, 0, 0, 0, 0, 1, 1);
    area->RemoveInstance(foreign);
    area->RemoveInstance(nullptr);
    EXPECT_EQ(InstanceList(*area), (std::vector<AreaInstance*>{c}));
    EXPECT_EQ(area->instanceCount, 1);
    EXPECT_EQ(InstanceList(*other), (std::vector<AreaInstance*>{foreign}));
}

TEST(AreaDocument, InstancePoolGrowsByBlocksAndReusesFreedRecords)
{
    // The pool is static and may hold blocks from earlier tests, so it is emptied to make the
    // block counts below start at zero.
    AreaFile::FreeInstancePool();
    ASSERT_EQ(AreaFile::InstancePoolBlockCount(), 0u);
    {
        // The inner scope ends the area's life before the final FreeInstancePool, which can drop
        // the blocks only once no record is in use.
        auto area = std::make_unique<AreaFile>();
        std::vector<AreaInstance*> placed;
        // A hundred records exactly fill the first block: the count stays at 1 here, and the 101st
        // record in use brings it to 2.
        for (int i = 0; i < 100; ++i)
            placed.push_back(area->AddInstance(0, static_cast<float>(i), 0, 0, 0, 0, 0, 1, 1));
        EXPECT_EQ(AreaFile::InstancePoolBlockCount(), 1u);
        // A freed record is the next one handed out; no block is added for it.
        area->RemoveInstance(placed[40]);
        // The same address coming back proves reuse; the number in use returns to 100, so the
        // block is full again.
        EXPECT_EQ(area->AddInstance(0, 0, 0, 0, 0, 0, 0, 1, 1), placed[40]);
        EXPECT_EQ(AreaFile::InstancePoolBlockCount(), 1u);
        area->AddInstance(0, 0, 0, 0, 0, 0, 0, 1, 1);
        EXPECT_EQ(AreaFile::InstancePoolBlockCount(), 2u);

        // While records are in use the blocks stay, and the records stay readable.
        AreaFile::FreeInstancePool();
        EXPECT_EQ(AreaFile::InstancePoolBlockCount(), 2u);
        // The second record was placed with x = 1, so reading it back shows that the call left the
        // storage in place.
        EXPECT_EQ(area->instances->next->x, 1.0f);

        // Hands all 101 records back to the pool without freeing its blocks, so the next record
        // needs no third block.
        area->Reset(true);
        EXPECT_EQ(area->AddInstance(0, 0, 0, 0, 0, 0, 0, 1, 1) != nullptr, true);
        EXPECT_EQ(AreaFile::InstancePoolBlockCount(), 2u) << "records returned by Reset are reused";
    }
    AreaFile::FreeInstancePool();
    EXPECT_EQ(AreaFile::InstancePoolBlockCount(), 0u);
}

#if !defined(TESK_BUILD_GAME)
// Entries are searched by model file, not by display name. The returned index is the position
// before removal, and -1 means nothing matched and the list is unchanged.
TEST(AreaDocument, RemoveEntryUnlinksTheFirstMatchAndGivesItsIndex)
{
    auto area = std::make_unique<AreaFile>();
    char library[kAreaTextSize] = "L";
    area->AddEntry("a.tesk", "A", library);
    area->AddEntry("b.tesk", "B1", library);
    area->AddEntry("b.tesk", "B2", library);
    AreaEntry* c = area->AddEntry("c.tesk", "C", library);

    EXPECT_EQ(area->RemoveEntry("B.tesk"), -1) << "model files are compared exactly";
    EXPECT_EQ(area->RemoveEntry("zzz.tesk"), -1);
    EXPECT_EQ(EntryNames(*area), (std::vector<std::string>{"A", "B1", "B2", "C"}));

    // B1 and B2 share this model file; only B1, the first at index 1, goes, and B2 moves up into
    // its place.
    EXPECT_EQ(area->RemoveEntry("b.tesk"), 1);
    EXPECT_EQ(EntryNames(*area), (std::vector<std::string>{"A", "B2", "C"}));
    EXPECT_EQ(area->RemoveEntry("c.tesk"), 2);
    // Compares the address only; c is not read, as its entry has been removed.
    EXPECT_NE(area->lastEntry, c);
    // Adding after the tail was removed shows that lastEntry points to B2: D must follow it in the
    // walk from the head.
    area->AddEntry("d.tesk", "D", library);
    EXPECT_EQ(EntryNames(*area), (std::vector<std::string>{"A", "B2", "D"}));
    // Removing the head must move the start of the list to B2 and still report index 0.
    EXPECT_EQ(area->RemoveEntry("a.tesk"), 0);
    EXPECT_EQ(EntryNames(*area), (std::vector<std::string>{"B2", "D"}));
}
#endif
