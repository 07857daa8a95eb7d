/*
 * Checks the conversions between quaternions and matrices in both directions, with rotations built
 * from an axis and an angle. The matrices must come out in row-vector form, and the 4 × 4 version
 * must leave the translation row alone. Round trips compare rotations rather than components,
 * since a quaternion and its negative mean the same turn.
 */
#include "core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
Quaternion AxisAngle(float x, float y, float z, float angle)
{
    // Dividing by the length lets callers pass an axis of any length but zero.
    const float n = std::sqrt(x * x + y * y + z * z);
    const float s = std::sin(angle / 2.0f) / n;
    return {x * s, y * s, z * s, std::cos(angle / 2.0f)};
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b)
{
    // A negative dot product means the two lie on opposite sides, so b is negated before
    // comparing.
    const float sign = (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, 1e-5f);
    EXPECT_NEAR(a.y, sign * b.y, 1e-5f);
    EXPECT_NEAR(a.z, sign * b.z, 1e-5f);
    EXPECT_NEAR(a.w, sign * b.w, 1e-5f);
}
} // namespace

TEST(Quaternion, MatrixIsTheRowVectorFormOfTheRotation)
{
    // A quarter turn about +y: the usual column form [[0,0,1],[0,1,0],[-1,0,0]], transposed.
    Matrix3 m;
    QuaternionToMatrix3(m, AxisAngle(0, 1, 0, float(M_PI / 2)));
    const float expected[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(m[k], expected[k], 1e-6f) << k;
}

TEST(Quaternion, FourByFourKeepsTheTranslation)
{
    Matrix4 m;
    // A filler no rotation can produce, to show which elements the call writes.
    for (float& e : m.m)
        e = 9.0f;
    const Quaternion q = AxisAngle(1, 2, 3, 0.7f);
    QuaternionToMatrix4(m, q);
    Matrix3 r;
    QuaternionToMatrix3(r, q);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(m.at(row, col), r.at(row, col));
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[7], 0.0f);
    EXPECT_EQ(m[11], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
    // The filler survives only in the translation; the fourth column was overwritten with 0, 0, 0,
    // 1.
    EXPECT_EQ(m[12], 9.0f);
    EXPECT_EQ(m[13], 9.0f);
    EXPECT_EQ(m[14], 9.0f);
}

TEST(Quaternion, RoundTripsThroughTheMatrixOnEveryBranch)
{
    struct Case
    {
        const char* branch;
        Quaternion q;
    };
    // The trace is 1 + 2 · cos(angle): 1.2 gives about 1.72, while 3.0 gives about -0.98. Turns
    // near π therefore need the branch of the largest component, where w is too small to divide by
    // accurately.
    const Case cases[] = {
        {"identity", {0, 0, 0, 1}},
        {"positive trace", AxisAngle(1, -2, 0.5f, 1.2f)},
        {"largest x", AxisAngle(1, 0.1f, 0.2f, 3.0f)},
        {"largest y", AxisAngle(0.2f, 1, -0.1f, 3.1f)},
        {"largest z", AxisAngle(-0.1f, 0.2f, 1, 2.9f)},
        {"half turn about x", AxisAngle(1, 0, 0, float(M_PI))},
        {"half turn about z", AxisAngle(0, 0, 1, float(M_PI))},
        {"half turn about a diagonal", AxisAngle(1, 1, 1, float(M_PI))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.branch);
        Matrix3 m;
        QuaternionToMatrix3(m, c.q);
        // Stale values, so a component left unwritten would show up.
        Quaternion back(7, 7, 7, 7);
        MatrixToQuaternion(back, m);
        ExpectSameRotation(back, c.q);
        Matrix3 again;
        QuaternionToMatrix3(again, back);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(again[k], m[k], 1e-5f) << k;
    }
}
