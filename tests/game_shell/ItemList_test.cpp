// The item list: fields, the description after the fourth comma, where the list ends and
// what a file holding too much loses.
#include "core/TeskError.h"
#include "game/shell/ItemList.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
// Binary mode keeps "\r\n" and "\n" as written, so both line ends reach the reader. The stream
// closes with the statement, before the list is read.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct Expected
{
    int32_t id;
    const char *name, *folder, *description;
    int32_t price, category;
};
} // namespace

TEST(ItemList, ReadsFieldsAndTheDescriptionAfterTheFourthComma)
{
    // "Odd,,,7,x" splits into Odd, 7 and x, so the price is 7, the folder x, and nothing is left
    // for category or description. In the "Cap" line, "Folder" lands in the price and "kept" in
    // the category, and both read as 0. The empty line ends the list, so the item after it is not
    // counted.
    WriteFile("items.txt", "Binoculars 2X,45,Binoc2X,2,See far, and wide\r\n"
                           "Tent,120,Tent1,0\n"
                           "Rifle .270,650,Rifle270,4,\n"
                           "Odd,,,7,x\n"
                           "Cap,,Folder,1,kept\n"
                           "\n"
                           "After the end,1,F,0,never read\n");
    RecordingDevice device;
    ItemList list;
    list.Read("items.txt", &device);
    ASSERT_EQ(list.count, 5);
    const Expected cases[] = {
        {0, "Binoculars 2X", "Binoc2X", "See far, and wide", 45, 2},
        {1, "Tent", "Tent1", "", 120, 0},
        {2, "Rifle .270", "Rifle270", "", 650, 4},
        // Runs of separators count as one: the fields move up.
        {3, "Odd", "x", "", 7, 0},
        {4, "Cap", "1", "", 0, 0},
    };
    for (const Expected& c : cases)
    {
        SCOPED_TRACE(c.id);
        const ItemInfo* item = list.Get(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->name, c.name);
        EXPECT_STREQ(item->folder, c.folder);
        EXPECT_STREQ(item->description, c.description);
        EXPECT_EQ(item->price, c.price);
        EXPECT_EQ(item->category, c.category);
    }
    EXPECT_TRUE(device.debugLines.empty());
}

TEST(ItemList, IdsOutsideTheListHaveNoItemAndCostNothing)
{
    WriteFile("items.txt", "A,10,a,0\nB,20,b,1\n");
    ItemList list;
    list.Read("items.txt", nullptr);
    // An item's id is its place in the file. 2 is the first id past the two items, and 127 is the
    // last place the list could hold, still unused here.
    const struct
    {
        int32_t id, price;
        bool found;
    } cases[] = {{-1, 0, false}, {0, 10, true}, {1, 20, true}, {2, 0, false}, {127, 0, false}, {1000, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(list.Get(c.id) != nullptr, c.found);
        EXPECT_EQ(list.Price(c.id), c.price);
    }
}

TEST(ItemList, KeepsTheFirst128ItemsAndCutsOverlongLinesAndFields)
{
    std::string text;
    // 129 items, one more than the list holds, so item 127 is the last one kept.
    for (int id = 0; id < 129; ++id)
        text += "Item" + std::to_string(id) + "," + std::to_string(id) + ",f,0\n";
    WriteFile("many.txt", text);
    RecordingDevice device;
    ItemList list;
    list.Read("many.txt", &device);
    EXPECT_EQ(list.count, 128);
    EXPECT_STREQ(list.items[127].name, "Item127");
    EXPECT_EQ(device.debugLines,
              (std::vector<std::string>{"Warning: many.txt holds more than 128 items; the rest are left out"}));

    // A 300-character name and a 1100-character line: the line's rest is no item of its own.
    WriteFile("long.txt", std::string(300, 'n') + ",5,f,3,d\n" + "B,1,f,0," + std::string(1100, 'd') + "\nC,2,g,1\n");
    device.debugLines.clear();
    // Reads into the list that still holds 128 items; a count of 3 shows that a new read replaces
    // the old contents.
    list.Read("long.txt", &device);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(std::string(list.items[0].name), std::string(255, 'n'));
    EXPECT_EQ(list.items[0].price, 5);
    // The line is cut to 1023 characters, and "B,1,f,0," takes 8 of them, which leaves 1015 for
    // the description.
    EXPECT_EQ(std::string(list.items[1].description), std::string(1023 - 8, 'd'));
    EXPECT_STREQ(list.items[2].name, "C");
    EXPECT_EQ(device.debugLines, (std::vector<std::string>{"Warning: A field of item 0 in long.txt cut to fit",
                                                           "Warning: Item line 2 of long.txt cut to 1023 characters"}));
}

TEST(ItemList, AMissingFileThrowsItsName)
{
    ItemList list;
    try
    {
        list.Read("GameData/Items/iteminfo.txt", nullptr);
        // Reached only if Read returns normally; without it, a missing exception would let the
        // test pass.
        FAIL() << "no throw";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.what(), "Can't open GameData/Items/iteminfo.txt");
    }
}
