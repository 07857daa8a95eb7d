/*
 * Checks the in-memory lists of tile groups and transition groups, and the text files that store
 * them. A typical test builds a list, turns it into text and reads that text into a fresh list, so
 * writer and reader are held against each other as well as against literal strings. The readers
 * drop a bad group, report it through a callback and go on; Collect turns that callback into a
 * vector the tests can compare. The last test takes the same path through a real folder.
 */
#include "editor/TileGroupFiles.h"

#include "config/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Warnings = std::vector<std::string>;

// The callback keeps a reference to the vector, so the vector must outlive the reader call it is
// passed to. Lines arrive in the order of the reports.
TileFileWarning Collect(Warnings& into)
{
    return [&into](const std::string& line) { into.push_back(line); };
}

// A null group gives an empty list, so a missing group fails a comparison instead of crashing, and
// a case that expects no group can compare with {}.
std::vector<int32_t> Ids(const TileGroup* group)
{
    return group ? group->ids : std::vector<int32_t>{};
}

//! A group with only slot 0 = base, slot 1 = second and entry 19 of slot 13 = 7.
TransitionGroup::Slots SampleSlots(int32_t base, int32_t second)
{
    TransitionGroup::Slots tiles;
    // -1 marks an empty entry. The whole table is set first because the lines below fill three
    // entries and the comparisons look at the rest too.
    for (auto& slot : tiles)
        slot.fill(-1);
    tiles[0][0] = base;
    tiles[1][0] = second;
    // The last entry of the last slot: a reader or writer that stops one line or one column early
    // loses this 7.
    tiles[13][19] = 7;
    return tiles;
}

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

TEST(TileGroupListTest, AddsAtTheHeadFindsTheFirstHolderAndRemoves)
{
    TileGroupList groups;
    TileGroup* older = groups.Add(2, 1, {4, 5});
    TileGroup* newer = groups.Add(1, 2, {5, 6});
    EXPECT_EQ(groups.First(), newer);
    EXPECT_EQ(newer->next, older);
    // Both groups hold tile 5. The search starts at the head, where the newer group sits, so the
    // newer one wins until it is removed.
    EXPECT_EQ(groups.Find(5), newer);
    EXPECT_EQ(groups.Find(4), older);
    EXPECT_EQ(groups.Find(7), nullptr);
    groups.Remove(newer);
    EXPECT_EQ(groups.First(), older);
    EXPECT_EQ(groups.Find(5), older);
    groups.Remove(older);
    EXPECT_EQ(groups.First(), nullptr);
}

TEST(TransitionGroupListTest, AppendsAtTheTailFindsByAnySlotAndRemoves)
{
    TransitionGroupList groups;
    TransitionGroup* first = groups.Add(SampleSlots(1, 2), "1 to 2");
    // A name of 300 characters is cut to 255, as the size check below shows.
    TransitionGroup* second = groups.Add(SampleSlots(3, 1), std::string(300, 'n'));
    EXPECT_EQ(groups.First(), first);
    EXPECT_EQ(groups.At(1), second);
    EXPECT_EQ(groups.At(2), nullptr);
    EXPECT_EQ(groups.At(-1), nullptr);
    EXPECT_EQ(second->name.size(), 255u);
    // Tile 1 is slot 0 of the first group and slot 1 of the second; the group nearer the head is
    // returned.
    EXPECT_EQ(groups.Find(1), first);
    EXPECT_EQ(groups.Find(3), second);
    EXPECT_EQ(groups.Find(9), nullptr);
    groups.Remove(first);
    EXPECT_EQ(groups.First(), second);
    EXPECT_EQ(groups.Count(), 1);
}

TEST(TileGroupFilesTest, TileGroupTextIsSizeLinesThenIdsEachWithABlank)
{
    TileGroupList groups;
    TileGroup* group = groups.Add(4, 3, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
    const std::string text = TileGroupFileText(*group);
    // The id line ends with a blank and has no line end after it.
    EXPECT_EQ(text, "4\r\n3\r\n12 13 14 15 16 17 18 19 20 21 22 23 ");

    for (const std::string& form : {text, WithoutCarriageReturns(text)})
    {
        TileGroupList read;
        Warnings warnings;
        // With 24 tiles loaded the highest valid number is 23, which is also the last id of this
        // group.
        ASSERT_TRUE(ReadTileGroupText(form, 24, "20.tlg", read, Collect(warnings)));
        EXPECT_EQ(warnings, Warnings{});
        ASSERT_NE(read.First(), nullptr);
        EXPECT_EQ(read.First()->width, 4);
        EXPECT_EQ(read.First()->height, 3);
        EXPECT_EQ(Ids(read.First()), group->ids);
    }
}

TEST(TileGroupFilesTest, TileGroupsWithoutSizeIdsOrKnownTilesAreLeftOutWithAWarning)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::vector<int32_t> ids;
    };
    // An empty id list stands for a group that must be left out: the read returns false and gives
    // one warning. In the huge case 100000 x 100000 is 10,000,000,000 cells, more than 32 bits can
    // count, while the text holds a single id.
    const Case cases[] = {
        {"ids past the size are ignored", "2\n1\n3 4 5 ", {3, 4}},
        {"no line ends at all", "1 1 9", {9}},
        {"zero columns", "0\r\n3\r\n", {}},
        {"negative rows", "2\n-1\n1 2 ", {}},
        {"ids missing", "2\n2\n1 2 3 ", {}},
        {"a huge size with one id", "100000\n100000\n1 ", {}},
        {"a tile past the 10 loaded", "1\n2\n9 10 ", {}},
        {"a negative tile", "1\n1\n-1 ", {}},
        {"a word for a size", "two\n2\n1 2 3 4 ", {}},
        {"a word among the ids", "2\n1\n1 x ", {}},
        {"empty", "", {}},
    };
    for (const Case& test : cases)
    {
        TileGroupList groups;
        Warnings warnings;
        const bool read = ReadTileGroupText(test.text, 10, "t.tlg", groups, Collect(warnings));
        EXPECT_EQ(Ids(groups.First()), test.ids) << test.what;
        EXPECT_EQ(read, !test.ids.empty()) << test.what;
        if (test.ids.empty())
        {
            ASSERT_EQ(warnings.size(), 1u) << test.what;
            // rfind with position 0 looks for the prefix at the very start, so a result of 0 means
            // the warning begins with it.
            EXPECT_EQ(warnings[0].rfind("Warning: t.tlg: ", 0), 0u) << warnings[0];
        }
    }
}

TEST(TileGroupFilesTest, TransitionTextIsNameThenTwentyLinesOfFourteenEntries)
{
    TransitionGroupList groups;
    groups.Add(SampleSlots(5, 6), "5 to 6");
    // The text runs across the slots: a line holds one entry number and its fourteen columns are
    // slots 0 to 13. Entry 0 therefore reads 5 and 6, then twelve empty slots.
    std::string expected = "5 to 6\r\n5 6 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\r\n";
    for (int line = 1; line < 19; ++line)
        expected += "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\r\n";
    expected += "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 7\r\n";
    groups.Add(SampleSlots(7, 5), "7 to 5");
    const std::string text = TransitionFileText(groups);
    ASSERT_GT(text.size(), expected.size());
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.substr(expected.size(), 8), "7 to 5\r\n");

    // Three forms must read alike: as written, with bare line feeds, and with blank lines at the
    // end, which must not be taken for another group.
    for (const std::string& form : {text, WithoutCarriageReturns(text), text + "\r\n\r\n"})
    {
        TransitionGroupList read;
        Warnings warnings;
        ReadTransitionText(form, 8, "trans.trg", read, Collect(warnings));
        EXPECT_EQ(warnings, Warnings{});
        ASSERT_EQ(read.Count(), 2);
        EXPECT_EQ(read.At(0)->name, "5 to 6");
        EXPECT_EQ(read.At(0)->tiles, SampleSlots(5, 6));
        EXPECT_EQ(read.At(1)->name, "7 to 5");
        EXPECT_EQ(read.At(1)->tiles, SampleSlots(7, 5));
        EXPECT_EQ(TransitionFileText(read), text);
    }
}

TEST(TileGroupFilesTest, TransitionGroupsNamingUnknownTilesOrCutShortAreLeftOut)
{
    TransitionGroupList written;
    written.Add(SampleSlots(1, 2), "first");
    // With 9 tiles loaded, 9 is the first number too high. The next group's -5 is negative without
    // being the empty mark -1, so it is refused as well.
    written.Add(SampleSlots(9, 2), "names tile 9");
    written.Add(SampleSlots(3, -5), "names tile -5");
    written.Add(SampleSlots(3, 4), "last");
    const std::string text = TransitionFileText(written);

    TransitionGroupList read;
    Warnings warnings;
    ReadTransitionText(text, 9, "trans.trg", read, Collect(warnings));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.At(0)->name, "first");
    EXPECT_EQ(read.At(1)->name, "last");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Warning: trans.trg: transition group \"names tile 9\" names tiles past the 9 loaded; it is "
                           "left out");

    // Cut inside a line of the last group, and after its second line.
    const size_t lastStart = text.find("last\r\n");
    // The name line takes 6 characters and the first line of entries 41, so offset 40 falls inside
    // that line. The second line takes 43, and 6 + 41 + 43 = 90 is the point just after it.
    for (size_t cut : {lastStart + 40, lastStart + 90})
    {
        TransitionGroupList partial;
        Warnings cutWarnings;
        ReadTransitionText(text.substr(0, cut), 9, "trans.trg", partial, Collect(cutWarnings));
        EXPECT_EQ(partial.Count(), 1) << cut;
        // Two warnings come from the groups with unknown tiles, so the one for the cut group is
        // the third.
        ASSERT_EQ(cutWarnings.size(), 3u) << cut;
        EXPECT_EQ(cutWarnings[2].rfind("Warning: trans.trg: transition group \"last\"", 0), 0u) << cutWarnings[2];
    }
}

TEST(TileGroupFilesTest, FolderReadFindsTlgFilesWhateverTheirCase)
{
    ScratchFolder folder;
    TransitionGroupList transitions;
    transitions.Add(SampleSlots(1, 2), "1 to 2");
    TileGroupList written;
    TileGroup* block = written.Add(2, 2, {20, 21, 22, 23});
    TileGroup* pair = written.Add(2, 1, {7, 8});
    const std::string tiles = folder / "Tiles/";
    // Puts a file into the folder before WriteTileFile is used, which fails when the folder is
    // missing. The reader must also pass over this file without a warning.
    folder.Write("Tiles/keep.txt", "");
    ASSERT_TRUE(WriteTileFile(TransitionFileName(tiles), TransitionFileText(transitions)));
    ASSERT_TRUE(WriteTileFile(TileGroupFileName(tiles, 20), TileGroupFileText(*block)));
    folder.Write("Tiles/7.TLG", TileGroupFileText(*pair));
    // Well-formed text, but tile 30 does not exist among 24, so this file gives the single
    // expected warning.
    folder.Write("Tiles/30.tlg", "1\n1\n30 ");
    EXPECT_EQ(folder.Read("Tiles/20.tlg"), "2\r\n2\r\n20 21 22 23 ");

    TransitionGroupList readTransitions;
    TileGroupList readGroups;
    Warnings warnings;
    ReadTileFolderGroups(tiles, 24, readTransitions, readGroups, Collect(warnings));
    ASSERT_EQ(readTransitions.Count(), 1);
    EXPECT_EQ(readTransitions.First()->tiles, SampleSlots(1, 2));
    // Read in name order, each pushed at the head.
    EXPECT_EQ(Ids(readGroups.First()), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(Ids(readGroups.First() ? readGroups.First()->next : nullptr), (std::vector<int32_t>{20, 21, 22, 23}));
    EXPECT_EQ(warnings, Warnings{"Warning: " + tiles +
                                 "30.tlg: the tile group names tile 30 past the 24 loaded; it is "
                                 "left out"});

    TransitionGroupList none;
    TileGroupList noGroups;
    // A missing folder is no error for reading: both lists simply stay empty. Writing into it
    // returns false.
    ReadTileFolderGroups(folder / "Missing/", 24, none, noGroups, Collect(warnings));
    EXPECT_EQ(none.First(), nullptr);
    EXPECT_EQ(noGroups.First(), nullptr);
    EXPECT_FALSE(WriteTileFile(folder / "Missing/trans.trg", "x"));
}
} // namespace
