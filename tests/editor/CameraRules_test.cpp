/*
 * Checks the editor's camera arithmetic as plain functions, without a window or a loaded map.
 * Speeds, walking heights, map limits, marker places and the repair of bad numbers are fed values
 * whose answers can be worked out by hand. The tests share no state and can run in any order.
 */
#include "editor/CameraControl.h"

#include "core/RayHit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(CameraRulesTest, KeySpeedControlWinsOverShift)
{
    struct Case
    {
        bool shift;
        bool control;
        float speed;
    };
    for (const Case& c :
         {Case{false, false, 150.0f}, Case{true, false, 400.0f}, Case{false, true, 0.0f}, Case{true, true, 0.0f}})
        EXPECT_EQ(CameraKeySpeed(c.shift, c.control), c.speed) << c.shift << c.control;
}

TEST(CameraRulesTest, WalkingSinksSlowlyAndClimbsAtOnce)
{
    struct Case
    {
        const char* name;
        float cameraY;
        float floor;
        float frameTime;
        float expected;
    };
    // The eye rests 6.02 above the floor. A fall covers 100 units a second less 0.02 a step: 9.98
    // in 0.1 s takes 66.02 to 56.04, and 49.98 in 0.5 s takes 100 to 50.02. A step that would pass
    // the resting height ends on it, and a rise has no speed limit.
    const Case cases[] = {
        {"resting stays", 16.02f, 10.0f, 0.1f, 16.02f},
        {"50-unit drop sinks 100 a second", 66.02f, 10.0f, 0.1f, 56.04f},
        {"last step of a drop lands", 20.0f, 10.0f, 0.1f, 16.02f},
        {"rise lifts at once", 16.02f, 40.0f, 0.1f, 46.02f},
        {"camera under the floor climbs on it", 0.0f, 40.0f, 0.1f, 46.02f},
        {"nothing below falls at the most", 100.0f, kNoHit, 0.5f, 50.02f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WalkingHeight(c.cameraY, c.floor, c.frameTime), c.expected, 1e-3f) << c.name;
}

TEST(CameraRulesTest, DropIsFollowedUntilTheEyeRestsAboveTheNewFloor)
{
    float y = 56.02f; // resting on a floor at 50
    int frames = 0;
    // The cap of 100 frames makes a height that stops sinking fail the test instead of hanging it.
    while (y > 6.021f && frames < 100)
    {
        float next = WalkingHeight(y, 0.0f, 0.05f);
        EXPECT_LE(y - next, 5.0f + 1e-3f);
        y = next;
        ++frames;
    }
    EXPECT_NEAR(y, 6.02f, 1e-3f);
    // 100 units a second over 50 units: about half a second of frames.
    EXPECT_GE(frames, 10);
    // Each step covers 4.98, so ten steps from 56.02 leave 6.22 and the eleventh lands on 6.02.
    EXPECT_LE(frames, 11);
}

// The limit is half the map less the margin, 64 - 15 = 49. With 4 samples half the map is 4, less
// than the margin, so no range is left.
TEST(CameraRulesTest, ClampKeepsFifteenUnitsInside)
{
    // 64 samples of 2 units: the map spans -64..64.
    EXPECT_EQ(ClampToMap(500.0f, 64, 2.0f), 49.0f);
    EXPECT_EQ(ClampToMap(-500.0f, 64, 2.0f), -49.0f);
    EXPECT_EQ(ClampToMap(12.5f, 64, 2.0f), 12.5f);
    // A map smaller than its margins holds the camera at the centre instead of asserting.
    EXPECT_EQ(ClampToMap(3.0f, 4, 2.0f), 0.0f);
}

TEST(CameraRulesTest, OverviewMarkerAndJumpHeight)
{
    // The fractions run to 0.975, not 1, and z counts from the top. The centre is 0.5 * 0.975 =
    // 0.4875, and the corner at +64, +64 lies fully right and at the top.
    OverviewFraction centre = OverviewMarkerFraction(0.0f, 0.0f, 64, 64, 2.0f);
    EXPECT_FLOAT_EQ(centre.x, 0.4875f);
    EXPECT_FLOAT_EQ(centre.z, 0.4875f);
    OverviewFraction corner = OverviewMarkerFraction(64.0f, 64.0f, 64, 64, 2.0f);
    EXPECT_FLOAT_EQ(corner.x, 0.975f);
    EXPECT_FLOAT_EQ(corner.z, 0.0f);

    // The higher of the asked height and the ground plus 6: 36 against 10, then 50 against 36.
    // Without ground the asked height stands.
    EXPECT_EQ(JumpHeight(10.0f, 30.0f), 36.0f);
    EXPECT_EQ(JumpHeight(50.0f, 30.0f), 50.0f);
    EXPECT_EQ(JumpHeight(10.0f, kNoHit), 10.0f);
}
} // namespace

namespace
{
TEST(CameraRulesTest, ValuesThatAreNoNumberNeverHoldTheCamera)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        float coordinate;
    };
    // Values that are not finite become 0, and finite ones are held within 100000 either way.
    for (const Case& c : {Case{nan, 0.0f}, Case{inf, 0.0f}, Case{-inf, 0.0f}, Case{12.5f, 12.5f},
                          Case{-4000.0f, -4000.0f}, Case{1e30f, 100000.0f}, Case{-1e30f, -100000.0f}})
        EXPECT_EQ(SaneCoordinate(c.value), c.coordinate) << c.value;

    EXPECT_EQ(SaneAngle(nan), 0.0f);
    EXPECT_EQ(SaneAngle(inf), 0.0f);
    EXPECT_EQ(SaneAngle(0.25f), 0.25f);
    // 7 lies beyond pi, so one full turn comes off: 7 - 6.28319 = 0.71681.
    EXPECT_NEAR(SaneAngle(7.0f), 7.0f - 2.0f * 3.14159265f, 1e-5f);
    EXPECT_NEAR(SaneAngle(-1e30f), std::remainder(-1e30f, 2.0f * 3.14159265f), 1e-3f);

    // The far clip must lie beyond the near clip, or the projection divides by zero.
    EXPECT_EQ(SaneFarClip(450.0f, 1.0f), 450.0f);
    // A clip equal to the near clip is refused too, and each refused value becomes 300.
    for (float clip : {nan, inf, -inf, 0.0f, 1.0f, 0.5f, -300.0f})
        EXPECT_EQ(SaneFarClip(clip, 1.0f), 300.0f) << clip;

    // The C library's float parsing accepts "nan" and "inf" as numbers, so typed text needs the
    // same check as stored values.
    for (const char* text : {"nan", "NAN", "inf", "-inf", "infinity", "abc", ""})
        EXPECT_EQ(ReadCoordinate(text), 0.0f) << text;
    EXPECT_EQ(ReadCoordinate("12.5"), 12.5f);
    EXPECT_EQ(ReadCoordinate("-3e2"), -300.0f);
    EXPECT_EQ(ReadCoordinate("1e38"), 100000.0f);
}
} // namespace
