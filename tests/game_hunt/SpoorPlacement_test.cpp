// Spoor on the ground: its library kind, its up axis along the ground's normal, its forward
// axis along the creature's heading, lifted a tenth along the normal, the heading kept in 0..2 pi.
#include "game/hunt/SpoorPlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;

// Rows lie one after another in the nine floats, so row 2 starts at m[6]. Row 0 is the side axis,
// 1 up and 2 forward.
void ExpectRow(const Matrix3& m, int row, const Vector3& v)
{
    EXPECT_NEAR(m.m[row * 3], v.x, 1e-4f) << "row " << row;
    EXPECT_NEAR(m.m[row * 3 + 1], v.y, 1e-4f) << "row " << row;
    EXPECT_NEAR(m.m[row * 3 + 2], v.z, 1e-4f) << "row " << row;
}

TEST(SpoorPlacement, KindsAreTheLibrarysExactNames)
{
    EXPECT_STREQ(SpoorKindName(0), "BloodSpoor");
    EXPECT_STREQ(SpoorKindName(1), "DungSpoor");
    EXPECT_STREQ(SpoorKindName(2), "TrackSpoor");
    EXPECT_STREQ(SpoorKindName(3), "TwigsSpoor");
    // Values just outside 0 to 3 give null, not a default name.
    for (int32_t other : {-1, 4, 1000})
        EXPECT_EQ(SpoorKindName(other), nullptr) << other;
}

TEST(SpoorPlacement, FlatGroundTurnsItAboutUpByTheHeading)
{
    // The normal has length 2 on purpose: the lift must use its unit form, giving 5.1 rather than
    // 5.2.
    const SpoorPlacement flat = PlaceSpoor(Vector3{10, 5, -3}, Vector3{0, 2, 0}, 1.0f);
    ExpectRow(flat.orientation, 0, Vector3{std::cos(1.0f), 0, -std::sin(1.0f)});
    ExpectRow(flat.orientation, 1, Vector3{0, 1, 0});
    ExpectRow(flat.orientation, 2, Vector3{std::sin(1.0f), 0, std::cos(1.0f)});
    EXPECT_NEAR(flat.position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(flat.position.y, 5.1f, 1e-5f);
    EXPECT_NEAR(flat.position.z, -3.0f, 1e-5f);
    // The stored heading is the angle minus pi, wrapped: 1 - pi is about -2.14, and one turn more
    // gives 4.14.
    EXPECT_NEAR(flat.heading, 2.0f * kPi + 1.0f - kPi, 1e-5f);
}

TEST(SpoorPlacement, SlopedGroundLaysItAlongTheNormal)
{
    // The length of (0.3, 1, 0) is sqrt(1.09). PlaceSpoor gets the raw vector and must do this
    // scaling itself.
    const Vector3 n = Vector3{0.3f, 1.0f, 0.0f} * (1.0f / std::sqrt(1.09f));
    const SpoorPlacement sloped = PlaceSpoor(Vector3{0, 0, 0}, Vector3{0.3f, 1.0f, 0.0f}, 0.0f);
    ExpectRow(sloped.orientation, 0, Vector3{n.y, -n.x, 0});
    ExpectRow(sloped.orientation, 1, n);
    ExpectRow(sloped.orientation, 2, Vector3{0, 0, 1});
    EXPECT_NEAR(sloped.position.x, 0.1f * n.x, 1e-5f);
    EXPECT_NEAR(sloped.position.y, 0.1f * n.y, 1e-5f);
    // A zero normal stays as it is: the point is not moved and nothing is undefined.
    const SpoorPlacement none = PlaceSpoor(Vector3{1, 2, 3}, Vector3{0, 0, 0}, 0.5f);
    EXPECT_EQ(none.position.x, 1.0f);
    EXPECT_EQ(none.position.y, 2.0f);
    EXPECT_EQ(none.position.z, 3.0f);
    for (float value : none.orientation.m)
        EXPECT_TRUE(std::isfinite(value));
}

TEST(SpoorPlacement, TheHeadingLiesIn0To2Pi)
{
    // -7 needs two turns added: -7 - pi is about -10.14, and 4 pi more gives 2.42. The range
    // excludes its upper end, so pi maps to 0.
    const struct
    {
        float angle, heading;
    } cases[] = {{kPi, 0.0f},
                 {0.0f, kPi},
                 {2.0f * kPi, kPi},
                 {-kPi, 0.0f},
                 {1.5f * kPi, 0.5f * kPi},
                 {-7.0f, 4.0f * kPi - 7.0f - kPi},
                 {100.0f, std::fmod(100.0f - kPi, 2.0f * kPi)}};
    for (const auto& c : cases)
    {
        const float heading = PlaceSpoor(Vector3{}, Vector3{0, 1, 0}, c.angle).heading;
        EXPECT_NEAR(heading, c.heading, 1e-4f) << c.angle;
        EXPECT_GE(heading, 0.0f);
        EXPECT_LT(heading, 2.0f * kPi);
    }
    // At 1e30 neighbouring floats lie far more than 2 pi apart, so taking off single turns would
    // change nothing; the call must still return, with a heading that is not negative.
    EXPECT_EQ(PlaceSpoor(Vector3{}, Vector3{0, 1, 0}, 1e30f).heading >= 0.0f, true);
    // NaN fails ordinary range comparisons, yet the result must be a plain 0.
    EXPECT_EQ(PlaceSpoor(Vector3{}, Vector3{0, 1, 0}, NAN).heading, 0.0f);
}
} // namespace
