/*
 * Checks relative paths and the editor's library of object types. ObjectLibrary works directly on
 * the AreaFile it is given: types are entries numbered in the order they were added, each holds
 * the number of its group, and placed objects hold the number of their type. Deleting a type or a
 * group therefore has to lower the later numbers in whatever refers to them. DeleteGroup and
 * AddProp return an error text, empty for success, while MoveToGroup and the name prompts return a
 * bool.
 */
#include "editor/ObjectLibrary.h"
#include "editor/RelativePath.h"

#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
std::string Relative(const char* path, const char* base, size_t size = 256)
{
    std::vector<char> out(size, 'x');
    MakeRelativePath(out.data(), size, path, base);
    return std::string(out.data());
}

TEST(RelativePathTest, PathsBecomeRelativeToTheBaseFolder)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* relative;
    };
    // The steps up are written with backslashes and the rest keeps the path's own separators. From
    // C:\ed\maps\Area1 the shared folder C:\ed is two levels up, hence two steps.
    const Case cases[] = {
        {"C:\\ed\\Objects\\tree.tesk", "C:\\ed\\Area1\\", "..\\Objects\\tree.tesk"},
        {"C:\\ed\\Objects\\tree.tesk", "C:\\ed\\Area1/", "..\\Objects\\tree.tesk"},
        {"C:\\ed\\Objects\\tree.tesk", "C:\\ed\\", "Objects\\tree.tesk"},
        {"C:\\ed\\Objects\\tree.tesk", "C:\\ed\\maps\\Area1\\", "..\\..\\Objects\\tree.tesk"},
        // Either separator, any letter case.
        {"c:/ED/Objects/tree.tesk", "C:\\ed\\maps\\Area1\\", "..\\..\\Objects/tree.tesk"},
        {"/data/Objects/tree.tesk", "/data\\\\EdData/", "..\\Objects/tree.tesk"},
        // A base without its trailing separator is still a folder.
        {"C:\\ed\\Objects\\tree.tesk", "C:\\ed\\Area1", "..\\Objects\\tree.tesk"},
        {"C:\\ed\\Area10\\tree.tesk", "C:\\ed\\Area1\\", "..\\Area10\\tree.tesk"},
        // A file of the base folder itself.
        {"C:\\ed\\Area1\\tree.tesk", "C:\\ed\\Area1\\", "tree.tesk"},
        {"/home/a/tree.tesk", "/work/b/", "..\\..\\home/a/tree.tesk"},
        {"Objects/tree.tesk", "Area1/", "..\\Objects/tree.tesk"},
        // No folder in common: another drive stays as it is.
        {"D:\\Objects\\tree.tesk", "C:\\ed\\Area1\\", "D:\\Objects\\tree.tesk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Relative(c.path, c.base), c.relative) << c.path << " from " << c.base;
}

TEST(RelativePathTest, AResultLongerThanTheBufferLeavesItEmpty)
{
    // The result has 6 + 8 + 9 = 23 characters and needs one more byte for the closing zero, so 24
    // is the smallest buffer that fits.
    EXPECT_EQ(Relative("C:\\ed\\Objects\\tree.tesk", "C:\\ed\\maps\\Area1\\", 24), "..\\..\\Objects\\tree.tesk");
    EXPECT_EQ(Relative("C:\\ed\\Objects\\tree.tesk", "C:\\ed\\maps\\Area1\\", 23), "");
    const std::string deep = "C:\\" + std::string(300, 'a') + "\\tree.tesk";
    EXPECT_EQ(Relative(deep.c_str(), "D:\\", 256), "");
}

//! A library of five types in two groups, with placed objects of each.
class ObjectLibraryTest : public testing::Test
{
public:
    void SetUp() override
    {
        const char* names[] = {"Oak", "Pine", "Rock", "Birch", "Boulder"};
        const char* groups[] = {"Trees", "Trees", "Rocks", "Trees", "Rocks"};
        for (int k = 0; k < 5; ++k)
        {
            char group[kAreaTextSize];
            SetFixedText(group, groups[k]);
            document.AddEntry((std::string("../Objects/") + names[k] + ".tesk").c_str(), names[k], group);
        }
        // Type k stands at x = k, which the merge test counts on for an occupied place.
        for (int16_t k = 0; k < 5; ++k)
            document.AddInstance(k, float(k), 0, 0, 0, 0, 0, 1, 1);
    }
    void TearDown() override
    {
        document.Reset(true);
        AreaFile::FreeInstancePool();
    }

    AreaFile document;
    ObjectLibrary library{document};
};

TEST_F(ObjectLibraryTest, GroupsListTheirTypesInLibraryOrder)
{
    EXPECT_EQ(library.GroupNames(), (std::vector<std::string>{"Trees", "Rocks"}));
    EXPECT_EQ(library.TypeNames(0), (std::vector<std::string>{"Oak", "Pine", "Birch"}));
    EXPECT_EQ(library.TypeOfItem(0, 2), 3);
    EXPECT_EQ(library.TypeOfItem(1, 1), 4);
    EXPECT_EQ(library.TypeOfItem(1, 2), -1);
    EXPECT_EQ(library.TypeOfItem(-1, 0), -1);
    EXPECT_EQ(library.ItemOfType(3), 2);
    EXPECT_EQ(library.FindGroup("rOCKS"), 1);
    EXPECT_TRUE(library.NameInUse("BIRCH"));
    EXPECT_FALSE(library.NameInUse("birch", 3));
}

TEST_F(ObjectLibraryTest, DeletingTypeTwoRenumbersTheObjectsOfLaterTypes)
{
    std::vector<int> kept;
    // RenumberForDelete changes the number in place and returns true for an object of the deleted
    // type, which is left out here. Types 3 and 4 become 2 and 3.
    for (AreaInstance* instance = document.instances; instance; instance = instance->next)
        if (!ObjectLibrary::RenumberForDelete(instance->entry, 2))
            kept.push_back(instance->entry);
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ObjectLibraryTest, OnlyEmptyGroupsAreDeletedAndLaterGroupsMoveUp)
{
    EXPECT_EQ(library.DeleteGroup(0), "Can't delete libraries with objects still in them.");
    EXPECT_EQ(document.libraryCount, 2);

    ASSERT_TRUE(library.MoveToGroup(0, "Spare"));
    ASSERT_TRUE(library.MoveToGroup(4, "spare")); // the same group, found without regard to case
    EXPECT_EQ(document.libraryCount, 3);
    // Types 1 and 3 are the last two in Trees, which is then empty and can go. Rocks moves from 1
    // to 0 and Spare from 2 to 1, and the group numbers of their types follow.
    for (int type : {1, 3})
        ASSERT_TRUE(library.MoveToGroup(type, "Rocks"));
    EXPECT_EQ(library.DeleteGroup(0), "");
    EXPECT_EQ(library.GroupNames(), (std::vector<std::string>{"Rocks", "Spare"}));
    EXPECT_EQ(library.TypeNames(0), (std::vector<std::string>{"Pine", "Rock", "Birch"}));
    EXPECT_EQ(library.TypeNames(1), (std::vector<std::string>{"Oak", "Boulder"}));
    EXPECT_EQ(library.DeleteGroup(7), "");
}

TEST_F(ObjectLibraryTest, MovingToA129thGroupIsRefused)
{
    // One type moves through the new groups; those it leaves stay, empty, and still count towards
    // the limit.
    for (int k = document.libraryCount; k < kAreaLibraryMax; ++k)
        ASSERT_TRUE(library.MoveToGroup(0, "Group" + std::to_string(k)));
    EXPECT_FALSE(library.MoveToGroup(1, "One too many"));
    EXPECT_EQ(document.libraryCount, kAreaLibraryMax);
    EXPECT_EQ(library.Entry(1)->library, 0);
    EXPECT_TRUE(library.MoveToGroup(1, "GROUP5"));
}

TEST_F(ObjectLibraryTest, NamePromptsLoopUntilTheNameIsFreeOrTheUserGivesUp)
{
    struct Script
    {
        std::vector<std::string> answers; // an empty answer cancels
        int told = 0;
        std::vector<std::string> prefilled;
        bool Ask(std::string& name)
        {
            prefilled.push_back(name);
            // at throws if a prompt comes more often than the script has answers, so an endless
            // loop ends in a failed test.
            const std::string answer = answers.at(prefilled.size() - 1);
            if (answer.empty())
                return false;
            name = answer;
            return true;
        }
    };
    Script cancel{{""}, 0, {}};
    std::string name = "oak";
    EXPECT_FALSE(library.ChooseImportName(
        name, [&] { ++cancel.told; }, [&](std::string& n) { return cancel.Ask(n); }));
    EXPECT_EQ(cancel.told, 1);
    EXPECT_EQ(cancel.prefilled, std::vector<std::string>{"oak"});

    Script retry{{"PINE", "Larch"}, 0, {}};
    name = "Oak";
    // Oak is in use and so is PINE, so the user is told twice before Larch is taken.
    EXPECT_TRUE(library.ChooseImportName(
        name, [&] { ++retry.told; }, [&](std::string& n) { return retry.Ask(n); }));
    EXPECT_EQ(name, "Larch");
    EXPECT_EQ(retry.told, 2);

    EXPECT_TRUE(library.ChooseImportName(
        name, [] { FAIL(); }, [](std::string&) { return false; }));

    // Renaming asks first; the type's own name is free for it.
    Script rename{{"rock", "OAK"}, 0, {}};
    name = "Oak";
    // rock belongs to type 2, so the user is told; OAK differs from type 0's own name only in case
    // and is accepted.
    EXPECT_TRUE(library.ChooseTypeName(
        0, name, [&] { ++rename.told; }, [&](std::string& n) { return rename.Ask(n); }));
    EXPECT_EQ(name, "OAK");
    EXPECT_EQ(rename.told, 1);
}

TEST_F(ObjectLibraryTest, PropertySlotsFillRemoveAndCutTheirText)
{
    for (int k = 0; k < 5; ++k)
        ASSERT_EQ(library.AddProp(1, "LINE" + std::to_string(k)), "");
    EXPECT_EQ(library.AddProp(1, "SIXTH"), "There is a maximum of 5 props per object");
    // The later lines close the gap, so the free slot is at the end.
    library.RemoveProp(1, 1);
    EXPECT_EQ(library.PropSlots(1), (std::vector<std::string>{"LINE0", "LINE2", "LINE3", "LINE4", ""}));
    ASSERT_EQ(library.AddProp(1, std::string(400, 'p')), "");
    EXPECT_EQ(library.PropSlots(1)[4], std::string(254, 'p'));
    library.EditProp(1, 0, "DRAWDIST 10");
    EXPECT_EQ(library.PropSlots(1)[0], "DRAWDIST 10");
    library.RenameType(1, std::string(300, 'n'));
    EXPECT_EQ(FixedText(library.Entry(1)->name).size(), 254u);
}

TEST_F(ObjectLibraryTest, TheLastTypeGoesAgainWithTheGroupMadeForIt)
{
    const int32_t groups = document.libraryCount;
    char group[kAreaTextSize] = "Broken";
    document.AddEntry("broken.qmf", "Broken", group);
    // Given the group count from before the add, it also takes away the group Broken that the
    // entry had made.
    library.RemoveLastEntry(groups);
    EXPECT_EQ(library.EntryCount(), 5);
    EXPECT_EQ(document.libraryCount, 2);
    // The tail pointer has to go back with the entry, or the next AddEntry would append to one
    // that is gone.
    EXPECT_EQ(document.lastEntry, library.Entry(4));
    char again[kAreaTextSize] = "Rocks";
    ASSERT_NE(document.AddEntry("x.tesk", "X", again), nullptr);
    EXPECT_EQ(library.EntryCount(), 6);
}

TEST_F(ObjectLibraryTest, AnotherMapsTypesAndObjectsJoinByWhatTheyAre)
{
    AreaFile other;
    char rocks[kAreaTextSize] = "Rocks", own[kAreaTextSize] = "Area2";
    other.AddEntry("../Objects/Boulder.tesk", "BOULDER", rocks);     // the same as type 4
    other.AddEntry("../Objects/MossRock.tesk", "Oak", own);          // a name in use
    other.AddEntry("../Objects/Fern.tesk", "Fern", own)->visual = 1; // new
    std::memcpy(other.entries->next->next->props[0], "DENSITY", 8);
    other.AddInstance(0, 50, 1, 2, 0, 0, 0, 1, 2);  // Boulder
    other.AddInstance(0, 3, 0, 0, 0, 0, 0, 1, 1);   // where type 3 stands
    other.AddInstance(2, 60, 0, 0, 0, 0, 0, 1, 1);  // Fern, before it is copied
    other.AddInstance(5, 70, 0, 0, 0, 0, 0, 1, 1);  // no such type there
    other.AddInstance(-1, 80, 0, 0, 0, 0, 0, 1, 1); // nor here
    other.AddInstance(0, 50, 1, 2, 0, 0, 0, 1, 1);  // the first one's place
    other.AddInstance(0, NAN, 1, 2, 0, 0, 0, 1, 1); // nowhere

    auto merged = library.ObjectsToMerge(other);
    // Only the first Boulder is left, and the type number 0 it had in its own map becomes 4. The
    // others fail on a taken place, a type that is not here, a place met twice or a position that
    // is not a number.
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].type, 4);
    EXPECT_EQ(merged[0].instance.entry, 4);
    EXPECT_EQ(merged[0].instance.scale, 2.0f);

    std::vector<std::string> added;
    // CopyType returns null for Boulder, which is here already. The second type has a name in use
    // but another file, so it is copied as Oak2.
    for (const AreaEntry* type = other.entries; type; type = type->next)
        if (AreaEntry* copy = library.CopyType(other, *type))
            added.emplace_back(FixedText(copy->name));
    EXPECT_EQ(added, (std::vector<std::string>{"Oak2", "Fern"}));
    EXPECT_EQ(library.GroupNames(), (std::vector<std::string>{"Trees", "Rocks", "Area2"}));
    EXPECT_EQ(library.Entry(6)->visual, 1);
    EXPECT_EQ(library.PropSlots(6)[0], "DENSITY");

    // With Fern copied as type 6, its object passes too. The Boulder comes up again because the
    // first call only listed it and placed nothing.
    merged = library.ObjectsToMerge(other);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[1].type, 6);
    other.Reset(true);
}

TEST(ObjectInformationTest, TrianglesAndTextureMemory)
{
    // Kind 4 gives a triangle for three points and kind 6 two fewer than its points. The second
    // number counts if it isn't 0, else the third: 300 / 3 + (10 - 2) = 108.
    EXPECT_EQ(ObjectLibrary::CountTriangles({{4, 300, 120}, {6, 0, 10}}), 108);
    // Kind 2 adds none, and kind 6 with a single point adds 0 rather than -1.
    EXPECT_EQ(ObjectLibrary::CountTriangles({{4, 0, 9}, {6, 12, 40}, {2, 8, 8}, {6, 0, 1}}), 3 + 10);

    // Two materials sharing one texture count it once.
    const ObjectLibrary::TextureFacts shared{"bark.tga", 256, 256, 4, 0};
    int64_t bytes = ObjectLibrary::TextureMemory({shared, shared});
    // 256 × 256 × 4 = 262144 bytes, and the halved sizes from 128 × 128 down to 1 × 1 add 87380.
    EXPECT_EQ(bytes, 262144 + 87380);
    // A K is 1000 bytes here, cut to whole: 349524 gives 349, where 1024 would give 341.
    EXPECT_EQ(ObjectLibrary::KiloText(bytes), "349K");
    // A last value of 2 or 0x42 leaves the smaller sizes out: 64 × 64 × 2 + 16 × 16 × 3.
    EXPECT_EQ(ObjectLibrary::TextureMemory({{"a", 64, 64, 2, 2}, {"b", 16, 16, 3, 0x42}}), 8192 + 768);
    EXPECT_EQ(ObjectLibrary::KiloText(999), "0K");
}
} // namespace
