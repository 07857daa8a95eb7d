/*
 * Checks that equal seeds give equal sequences within 0 to kMax, and that SeedRand restarts Rand.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

TEST(Random, SeededSequencesRepeatAndStayInFifteenBits)
{
    Random a(42), b(42), c(43);
    bool differs = false;
    int lowest = Random::kMax, highest = 0;
    for (int i = 0; i < 10000; ++i)
    {
        int x = a.Next();
        EXPECT_EQ(x, b.Next());
        // Single numbers of two seeds may agree, so one difference in 10000 is enough.
        differs |= x != c.Next();
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_TRUE(differs);
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, Random::kMax);
    // The whole range is reached, not just a corner of it.
    EXPECT_LT(lowest, 100);
    EXPECT_GT(highest, Random::kMax - 100);
}

TEST(Random, GlobalGeneratorFollowsItsSeed)
{
    SeedRand(7);
    int first = Rand();
    SeedRand(7);
    EXPECT_EQ(Rand(), first);
}
