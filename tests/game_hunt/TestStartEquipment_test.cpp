// The test start's equipment lists: pack ids, ammunition ids and scope entries into the
// career, and lists that are refused without changing anything.
#include "game/hunt/CareerRecord.h"
#include "game/hunt/TestStartEquipment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Builds a career filled with marker values, then lets ApplyTestEquipment write the text lists
// into it. The markers 22, 5 and 1 make it visible whether a field was replaced, padded or left
// alone. One test covers accepted lists, the other covers refusals, where the message must quote
// the offending list and the career must keep its markers.
CareerRecord Equipped()
{
    CareerRecord career{};
    std::fill(std::begin(career.packItems), std::end(career.packItems), 22);
    career.ammoItems[0] = career.ammoItems[1] = 5;
    std::fill(std::begin(career.scopes), std::end(career.scopes), 1);
    return career;
}

std::vector<int32_t> Values(const int32_t* first, size_t count)
{
    return std::vector<int32_t>(first, first + count);
}

TEST(TestStartEquipment, ListsFillTheirFieldsAndEmptyOnesLeaveThemAlone)
{
    CareerRecord career = Equipped();
    std::string error;
    // Commas and blanks may be mixed, and -1 is a valid pack id that keeps its place between
    // others.
    ASSERT_TRUE(ApplyTestEquipment(career, "27, 14,-1 46", "4", "0,2", &error)) << error;
    // A list replaces its whole field: unused pack and ammunition places become -1, unused scope
    // entries 0.
    EXPECT_EQ(Values(career.packItems, 12), (std::vector<int32_t>{27, 14, -1, 46, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Values(career.ammoItems, 2), (std::vector<int32_t>{4, -1}));
    EXPECT_EQ(Values(career.scopes, 4), (std::vector<int32_t>{0, 2, 0, 0}));
    // The last of the 17 entries held 1 before, so the padding reaches the end.
    EXPECT_EQ(career.scopes[16], 0);

    career = Equipped();
    // A null list and an empty one are treated alike.
    ASSERT_TRUE(ApplyTestEquipment(career, nullptr, "", "2", &error)) << error;
    EXPECT_EQ(Values(career.packItems, 12), std::vector<int32_t>(12, 22));
    EXPECT_EQ(Values(career.ammoItems, 2), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(career.scopes[0], 2);
    EXPECT_EQ(career.scopes[1], 0);
}

TEST(TestStartEquipment, BadListsChangeNothing)
{
    struct Case
    {
        const char *pack, *ammo, *scopes, *message;
    };
    // The first list has 13 ids for 12 places. In later cases a good pack or ammunition list comes
    // before a bad one, so nothing may be stored until all three have been read. The 20-digit
    // number must be refused and not wrapped into a valid id.
    const Case cases[] = {
        {"1,2,3,4,5,6,7,8,9,10,11,12,13", "", "", "Bad test start pack item ids \"1,2,3,4,5,6,7,8,9,10,11,12,13\""},
        {"27,x", "4", "", "Bad test start pack item ids \"27,x\""},
        {"27", "1,2,3", "", "Bad test start ammunition ids \"1,2,3\""},
        {"-2", "", "", "Bad test start pack item ids \"-2\""},
        {"27", "4", "3", "Bad test start scope entries \"3\""},
        {"27", "4", "1.5", "Bad test start scope entries \"1.5\""},
        {"99999999999999999999", "", "", "Bad test start pack item ids \"99999999999999999999\""},
    };
    for (const Case& c : cases)
    {
        CareerRecord career = Equipped();
        std::string error;
        EXPECT_FALSE(ApplyTestEquipment(career, c.pack, c.ammo, c.scopes, &error)) << c.message;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(Values(career.packItems, 12), std::vector<int32_t>(12, 22)) << c.message;
        EXPECT_EQ(Values(career.ammoItems, 2), (std::vector<int32_t>{5, 5})) << c.message;
        EXPECT_EQ(Values(career.scopes, 17), std::vector<int32_t>(17, 1)) << c.message;
    }
}
} // namespace
