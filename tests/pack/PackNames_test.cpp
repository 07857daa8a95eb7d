/*
 * Pins PackNameHash to exact values: each character, with A to Z lowered, is added to 31 times the
 * hash so far.
 */
#include "PackFixture.h"

TEST(PackNameHash, FoldsLettersAndCountsHighBytesNegative)
{
    struct Case
    {
        const char* text;
        uint32_t hash;
    };
    // High bytes add as signed values: 0xE9 is -23, so "a\xE9" gives 3007 - 23 = 2984.
    const Case cases[] = {
        {"", 0},
        {"a", 97},
        {"A", 97},
        {"ab", 97 * 31 + 98},
        {"aB", 97 * 31 + 98},
        {"[", 91}, // only A to Z are folded
        {"\xE9", 0xFFFFFFE9u},
        {"a\xE9", 97u * 31u - 23u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackNameHash(c.text), c.hash) << c.text;
    // 32-bit arithmetic that wraps.
    uint32_t expected = 0;
    for (char c : std::string("Objects/Trees/oak_with_a_long_name.tesk"))
        expected = expected * 31 + static_cast<uint32_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    EXPECT_EQ(PackNameHash("objects/trees/OAK_WITH_A_LONG_NAME.TESK"), expected);
}
