/*
 * Checks the rules behind the bulk object tools as plain functions, with no window or terrain.
 * Trimming goes from the typed text to an amount, a refusal message and the list of positions to
 * remove, and an empty refusal means the amount is accepted. The two reset functions advance the
 * generator they are given, so the tests also check how many numbers were drawn by comparing it
 * with a second one of the same seed.
 */
#include "editor/ObjectPlacement.h"
#include "editor/ObjectToolRules.h"
#include "editor/ViewEditRules.h"

#include "core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
TEST(ObjectToolRulesTest, TrimRemovesEveryNthObjectOfTheType)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> types;
        int32_t amount;
        std::vector<size_t> removed;
    };
    // The results are positions in the whole list, in rising order, while the count runs over type
    // 4 alone: in the third case its objects are at 0, 2, 4, 5, 7 and 8, so the 3rd is 4 and the
    // 6th is 8.
    const Case cases[] = {
        {"3 on 7: the 3rd and the 6th", {4, 4, 4, 4, 4, 4, 4}, 3, {2, 5}},
        {"2 on 5", {4, 4, 4, 4, 4}, 2, {1, 3}},
        {"other types are not counted", {4, 1, 4, 1, 4, 4, 2, 4, 4}, 3, {4, 8}},
        {"fewer than the amount", {4, 4}, 3, {}},
        {"none of the type", {1, 2, 3}, 2, {}},
        {"an amount below 2 removes nothing", {4, 4, 4}, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimmedObjects(c.types, 4, c.amount), c.removed) << c.name;
}

TEST(ObjectToolRulesTest, TrimAmountIsReadAsAnIntegerAndRefusedBelowTwo)
{
    struct Case
    {
        const char* text;
        int32_t amount;
        const char* refusal;
    };
    // Leading spaces are skipped and reading stops at the first character that cannot belong to
    // the number. Text without a number gives 0, which is refused, and a number too large is held
    // at INT32_MAX.
    const Case cases[] = {
        {"2", 2, ""},
        {"3", 3, ""},
        {" 12abc", 12, ""},
        {"1", 1, "Trim amount must be 2 or greater"},
        {"0", 0, "Trim amount must be 2 or greater"},
        {"-5", -5, "Trim amount must be 2 or greater"},
        {"", 0, "Trim amount must be 2 or greater"},
        {"two", 0, "Trim amount must be 2 or greater"},
        {"99999999999", INT32_MAX, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ReadTrimAmount(c.text), c.amount) << c.text;
        EXPECT_EQ(TrimAmountRefusal(ReadTrimAmount(c.text)), c.refusal) << c.text;
    }
}

TEST(ObjectToolRulesTest, ResetRotationEndsAtTheSetHeadingWhenBothAreOn)
{
    struct Case
    {
        const char* name;
        bool randomRotate, setRotation;
        float degrees;
        int draws;
    };
    const Case cases[] = {
        {"neither: unrotated", false, false, 90.0f, 0},
        {"random only", true, false, 90.0f, 1},
        {"set only", false, true, 90.0f, 0},
        {"both: the set heading wins", true, true, 90.0f, 1},
        {"both at 30 degrees", true, true, 30.0f, 1},
    };
    for (const Case& c : cases)
    {
        Random random(21);
        Random predicted(21);
        const Matrix3 rotation = ResetRotation(c.randomRotate, c.setRotation, c.degrees, random);
        float heading = 0.0f;
        if (c.randomRotate)
            heading = UnitDraw(predicted.Next()) * 3.1415927f * 2.0f;
        // Overwrites the random heading, whose draw has already been made; 0.017453292 turns
        // degrees into radians, so 90 gives 1.5708.
        if (c.setRotation)
            heading = c.degrees * 0.017453292f;
        const Matrix3 expected = HeadingMatrix(heading);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(rotation.m[k], expected.m[k], 1e-6f) << c.name << " element " << k;
        // The random draw is made even when the set heading wins.
        EXPECT_EQ(random.Next(), predicted.Next()) << c.name;
    }
    Random random(1);
    const Matrix3 quarter = ResetRotation(true, true, 90.0f, random);
    EXPECT_NEAR(quarter.at(0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(quarter.at(0, 2), -1.0f, 1e-6f);
    EXPECT_NEAR(quarter.at(2, 0), 1.0f, 1e-6f);
}

TEST(ObjectToolRulesTest, ResetScaleIsOneOrADrawBetweenThePercentages)
{
    Random random(8);
    Random predicted(8);
    EXPECT_EQ(ResetScale(false, 50, 200, random), 1.0f);
    EXPECT_EQ(random.Next(), predicted.Next());
    const float scale = ResetScale(true, 50, 200, random);
    // From 0.5 with a range of 2.0 - 0.5 = 1.5: a draw of 0.5 would give 1.25.
    EXPECT_EQ(scale, 0.5f + UnitDraw(predicted.Next()) * 1.5f);
    EXPECT_GE(scale, 0.5f);
    EXPECT_LT(scale, 2.0f);
}
} // namespace
