// The aim of a shot as numbers: the turns of the direction (pitch offset, wind drift, hidden
// error and sights), the spread of later pellets and the scope's field of view.
#include "game/equipment/WeaponAim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float kForward[3] = {0.0f, 0.0f, 1.0f};

Vector3 Forward()
{
    return Vector3(kForward[0], kForward[1], kForward[2]);
}

void ExpectDirection(const Vector3& got, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
    EXPECT_NEAR(got.z, z, tolerance);
}

TEST(WeaponAim, APitchTurnDropsTheRayAndAYawTurnSwingsItAcross)
{
    ExpectDirection(TurnDirection(Forward(), 0.1f, 0.0f), 0.0f, -0.0998334f, 0.9950042f);
    ExpectDirection(TurnDirection(Forward(), 0.0f, 0.1f), 0.0998334f, 0.0f, 0.9950042f);
    // The ammunition's pitch offset alone.
    ExpectDirection(AimShot(Forward(), 0.002f, 0.0f, {}), 0.0f, -0.002f, 0.999998f);
    ExpectDirection(AimShot(Forward(), 0.0f, 0.1f, {}), 0.0998334f, 0.0f, 0.9950042f);
}

TEST(WeaponAim, WindDriftIsTheArcTangentOfTheCrosswindOverTheDivisor)
{
    const float pi = 3.14159265f;
    const struct
    {
        float mph, windAngle, yaw, factor, divisor, drift;
    } table[] = {
        // s = 10 x 1.46667 x 1 = 14.6667 straight across: atan(14.6667 / 100).
        {10.0f, pi / 2.0f, 0.0f, 1.0f, 100.0f, 0.1456287f},
        // The same wind from the other side.
        {10.0f, -pi / 2.0f, 0.0f, 1.0f, 100.0f, -0.1456287f},
        // Half across (30 degrees off the line of fire), factor 0.5: c = 0.5, s = 14.6667.
        {20.0f, pi / 6.0f + 0.4f, 0.4f, 0.5f, 10.0f, 0.6327499f},
        // Along the line of fire: none.
        {25.0f, 1.2f, 1.2f, 1.0f, 3.0f, 0.0f},
        // No wind.
        {0.0f, pi / 2.0f, 0.0f, 1.0f, 1.5f, 0.0f},
        // A divisor of 0 from the data: no drift rather than a right angle.
        {10.0f, pi / 2.0f, 0.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& entry : table)
        EXPECT_NEAR(WindDrift(entry.mph, entry.windAngle, entry.yaw, entry.factor, entry.divisor), entry.drift, 1e-6f)
            << entry.mph << " " << entry.divisor;
}

TEST(WeaponAim, SightsOppositeTheHiddenErrorLeaveTheRayUnturned)
{
    const float moa = 0.000291f;
    const struct
    {
        SightSettings sights;
        float x, y, z;
    } table[] = {
        // The hidden error alone: right by 10 MOA and up by 4 (minus its pitch turn).
        {{true, 10, 4, 0, 0}, std::sin(10 * moa), std::sin(4 * moa), 1.0f},
        // Sighted in: windage and elevation equal to minus the errors.
        {{true, 10, 4, -10, -4}, 0.0f, 0.0f, 1.0f},
        {{true, -7, 9, 7, -9}, 0.0f, 0.0f, 1.0f},
        // Sights alone.
        {{true, 0, 0, 25, 0}, std::sin(25 * moa), 0.0f, std::cos(25 * moa)},
        // Elevation raises the shot: -25 lowers it.
        {{true, 0, 0, 0, -25}, 0.0f, -std::sin(25 * moa), std::cos(25 * moa)},
        // A gun that cannot be sighted has neither.
        {{false, 10, 4, 3, 3}, 0.0f, 0.0f, 1.0f},
    };
    for (const auto& entry : table)
    {
        const Vector3 aimed = AimShot(Forward(), 0.0f, 0.0f, entry.sights);
        // Turns about two axes do not commute: what is left is of the order of the product.
        ExpectDirection(aimed, entry.x, entry.y, entry.z, 2e-5f);
    }
}

TEST(WeaponAim, TheScopesNarrowTheFieldOfView)
{
    EXPECT_NEAR(ScopeFieldOfView(1.0472f, 1), 0.28670f, 1e-5f);
    EXPECT_NEAR(ScopeFieldOfView(1.0472f, 2), 0.19186f, 1e-5f);
    EXPECT_FLOAT_EQ(ScopeFieldOfView(1.0472f, 0), 1.0472f);
    EXPECT_FLOAT_EQ(ScopeFieldOfView(1.0472f, 3), 1.0472f);
}
} // namespace
