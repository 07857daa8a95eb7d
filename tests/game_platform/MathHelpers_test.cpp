// The game's vector, matrix, rotation, colour and random helpers, and the engine records
// as the game's build starts them.

#include "core/Random.h"
#include "game/platform/ColorPacking.h"
#include "game/platform/MatrixHelpers.h"
#include "game/platform/RandomUnit.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/VectorHelpers.h"
#include "terrain/TerrainRayHit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Checks the math, colour and random helpers against values worked out by hand or built from
// simpler helpers, and the starting state of a terrain hit. The three Expect functions compare
// element by element, within 1e-6 unless told otherwise. Most helpers write into an output
// argument, often the middle one, and several tests pass an operand as that output. Matrices are
// given and checked as rows, and a vector is transformed as a row on the left, which fixes the
// order in which products apply. Only the random test depends on shared state, the generator it
// seeds first.
void ExpectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Reads through at(row, column), so the check states the rows whatever the order of the elements
// in memory.
void ExpectRows(const Matrix3& m, const Vector3& row0, const Vector3& row1, const Vector3& row2,
                float tolerance = 1e-6f)
{
    const Vector3 rows[3] = {row0, row1, row2};
    for (int r = 0; r < 3; ++r)
        ExpectVector({m.at(r, 0), m.at(r, 1), m.at(r, 2)}, rows[r], tolerance);
}

void ExpectSame(const Matrix3& a, const Matrix3& b, float tolerance = 1e-6f)
{
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(a[k], b[k], tolerance) << "element " << k;
}

TEST(VectorHelpers, ArithmeticAndLengths)
{
    Vector3 a(1, 2, 3);
    Vector3Add(a, {0.5f, -2, 1});
    ExpectVector(a, {1.5f, 0, 4});
    Vector3 out;
    // The output stands between the operands: this is a minus the last argument, 1.5 - 1 = 0.5 for
    // x.
    Vector3Subtract(a, out, {1, 1, 1});
    ExpectVector(out, {0.5f, -1, 3});
    Vector3Assign(a, a);
    ExpectVector(a, {1.5f, 0, 4});
    Vector3Cross({1, 0, 0}, out, {0, 1, 0});
    ExpectVector(out, {0, 0, 1});
    // The result may be one of the operands.
    Vector3 b(0, 1, 0);
    // Needs all three components computed before any is stored. Written in place, x would become 1
    // first and y would then come out as 0·0 - 1·1 = -1.
    Vector3Cross(b, b, {0, 0, 1});
    ExpectVector(b, {1, 0, 0});
    // The differences are 3, 4 and 0, so 9 + 16 = 25 and its root 5.
    EXPECT_FLOAT_EQ(DistanceSquared({1, 2, 3}, {4, 6, 3}), 25.0f);
    EXPECT_FLOAT_EQ(Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    const Vector3 triangle[3] = {{0, 0, 0}, {3, 0, 6}, {0, 3, 3}};
    ExpectVector(TriangleCentroid(triangle), {1, 1, 3});
}

TEST(VectorHelpers, NormalisingLeavesAZeroVectorAsItIs)
{
    // Both versions have to meet the same results, including the exact zero; dividing by a length
    // of 0 would give NaN.
    for (void (*normalise)(Vector3&) : {&Vector3Normalize, &Vector3NormalizeFast})
    {
        Vector3 v(3, 0, -4);
        normalise(v);
        ExpectVector(v, {0.6f, 0, -0.8f});
        Vector3 zero;
        normalise(zero);
        EXPECT_EQ(zero, Vector3());
    }
}

TEST(VectorHelpers, PlaneFromPointsHoldsItsPoints)
{
    Plane plane;
    // The normal is (second - first) × (third - first) = (0, 0, 3) × (4, 0, 0) = (0, 12, 0). d is
    // normal · point, 12 · 2 = 24, so points on the plane satisfy n · p = d, with no minus sign.
    PlaneFromPoints(plane, {0, 2, 0}, {0, 2, 3}, {4, 2, 0}, false);
    ExpectVector(plane.normal, {0, 12, 0});
    EXPECT_FLOAT_EQ(plane.d, 24.0f);
    // The last argument asks for a unit normal, and d has to shrink with it: 24 / 12 = 2.
    PlaneFromPoints(plane, {0, 2, 0}, {0, 2, 3}, {4, 2, 0}, true);
    ExpectVector(plane.normal, {0, 1, 0});
    EXPECT_FLOAT_EQ(plane.d, 2.0f);
}

TEST(MatrixHelpers, ProductsApplyTheirRightOperandFirst)
{
    Matrix3 a, b, ab;
    Matrix3FromVectors(a, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}); // a quarter turn about z
    Matrix3FromVectors(b, {2, 0, 0}, {0, 3, 0}, {0, 0, 4});  // a stretch
    // The stretch takes (1, 1, 1) to (2, 3, 4) and the turn takes that to (-3, 2, 4). The other
    // order would give (-2, 3, 4), so a swap of the operands shows.
    Matrix3Multiply(a, ab, b);
    const Vector3 v(1, 1, 1);
    Vector3 stepwise, direct;
    Matrix3TransformVector(b, stepwise, v);
    // Input and output are the same vector here, so the helper may not overwrite it while still
    // reading.
    Matrix3TransformVector(a, stepwise, stepwise);
    Matrix3TransformVector(ab, direct, v);
    ExpectVector(direct, stepwise);
    ExpectVector(direct, {-3, 2, 4});
    // m v takes rows, v m columns.
    Matrix3MultiplyVector(a, direct, {1, 2, 3});
    ExpectVector(direct, {2, -1, 3});
    Matrix3TransformVector(a, direct, {1, 2, 3});
    ExpectVector(direct, {-2, 1, 3});

    Matrix4 scale, move, both;
    ScaleMatrix4(scale, 2, 3, 4);
    Matrix4Identity(move);
    // Elements 12 to 14 hold the translation.
    move[12] = 1;
    move[13] = 2;
    move[14] = 3;
    EXPECT_EQ(&MultiplyMatrix4(scale, both, move), &both);
    Vector3 p;
    Matrix4TransformPoint(both, p, {1, 1, 1});
    // Moved first, then scaled: (1 + 1) · 2, (1 + 2) · 3, (1 + 3) · 4. Scaling first would give
    // (3, 5, 7).
    ExpectVector(p, {4, 9, 16});
    Matrix4 turned;
    TransposeMatrix4(move, turned);
    EXPECT_EQ(turned[3], 1.0f);
    EXPECT_EQ(turned[7], 2.0f);
    EXPECT_EQ(turned[11], 3.0f);
    EXPECT_EQ(turned[12], 0.0f);
}

TEST(RotationHelpers, EulerIsRzRyRxOfTheElementaryRotations)
{
    // Three different angles, one of them negative, so that swapped arguments or a wrong sign
    // cannot cancel out.
    const float a = 0.3f, b = -1.1f, c = 2.0f;
    Matrix3 rx, ry, rz, ryx, rzyx, euler;
    Matrix3FromVectors(rx, {1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)});
    Matrix3FromVectors(ry, {std::cos(b), 0, -std::sin(b)}, {0, 1, 0}, {std::sin(b), 0, std::cos(b)});
    Matrix3FromVectors(rz, {std::cos(c), std::sin(c), 0}, {-std::sin(c), std::cos(c), 0}, {0, 0, 1});
    // The right operand applies first, so the finished product turns a row vector about z, then y,
    // then x.
    Matrix3Multiply(rx, ryx, ry);
    Matrix3Multiply(ryx, rzyx, rz);
    EulerMatrix3(euler, a, b, c);
    ExpectSame(euler, rzyx);

    EulerMatrix3(euler, 0, 0, c);
    ExpectRows(euler, {std::cos(c), std::sin(c), 0}, {-std::sin(c), std::cos(c), 0}, {0, 0, 1});
}

TEST(RotationHelpers, AxisAngleTurnsOppositeToEulerForTheSameAngle)
{
    const float t = 0.7f;
    Matrix3 axis, euler;
    // Transforming a row vector, the Euler matrix turns x towards y for a positive angle and this
    // one turns y towards x, hence the negated angle.
    AxisAngleMatrix3(axis, t, {0, 0, 1});
    EulerMatrix3(euler, 0, 0, -t);
    ExpectSame(axis, euler);
    AxisAngleMatrix3(axis, t, {1, 0, 0});
    EulerMatrix3(euler, -t, 0, 0);
    ExpectSame(axis, euler);
    // The slope tilt turns an up row towards the ground's normal n about n × up.
    const Vector3 up(0, 1, 0), n(1, 0, 0);
    // n × up is +z here, and the tilt moves up towards +x, where n points. With the operands
    // swapped it would lean away from the ground's normal.
    AxisAngleMatrix3(axis, 0.1f, Cross(n, up));
    Vector3 tilted;
    Matrix3TransformVector(axis, tilted, up);
    ExpectVector(tilted, {std::sin(0.1f), std::cos(0.1f), 0});
}

TEST(RotationHelpers, LookAtBuildsSideUpAndForwardRows)
{
    Matrix3 m;
    LookAtMatrix3(m, {1, 1, 1}, {1, 1, 6}, {0, 1, 0});
    ExpectRows(m, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // Forward is target minus eye at unit length, and side is up × forward: (0, 1, 0) × (1, 0, 0)
    // = (0, 0, -1).
    LookAtMatrix3(m, {0, 0, 0}, {3, 0, 0}, {0, 1, 0});
    ExpectRows(m, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    // Straight down with up along the view: world z stands in for up.
    LookAtMatrix3(m, {0, 10, 0}, {0, 0, 0}, {0, 1, 0});
    // The given up is parallel to the view, so its cross product with forward is zero and yields
    // no side row. World z gives (0, 0, 1) × (0, -1, 0) = (1, 0, 0).
    ExpectRows(m, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    // Straight up with no up given.
    LookAtMatrix3(m, {0, 0, 0}, {0, 4, 0}, {0, 0, 0});
    ExpectRows(m, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    // Nowhere to look.
    LookAtMatrix3(m, {2, 2, 2}, {2, 2, 2}, {0, 1, 0});
    // Eye and target coincide, which leaves no direction to normalise; the result is the identity.
    ExpectRows(m, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST(MatrixHelpers, OrthoHasItsNearPlaneAtOneAndTheWindFlagInside)
{
    // The wind flag's view: x -0.5..0.5, y -0.375..0.375 (at 640 by 480), near 1, far 300.
    Matrix4 m;
    MakeOrthoMatrix(m, -0.5f, 0.5f, -0.375f, 0.375f, 1, 300);
    // Depth is scaled by 2 / (near - far) and shifted by (far + near) / (far - near): z = 1 gives
    // (301 - 2) / 299 = 1 and z = 300 gives (301 - 600) / 299 = -1.
    const float expected[16] = {2, 0, 0, 0, 0, 2.0f / 0.75f, 0, 0, 0, 0, 2.0f / -299.0f, 0, 0, 0, 301.0f / 299.0f, 1};
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(m[k], expected[k]) << "element " << k;
    Vector3 p;
    Matrix4TransformPoint(m, p, {0, 0, 1});
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    Matrix4TransformPoint(m, p, {0, 0, 300});
    EXPECT_FLOAT_EQ(p.z, -1.0f);
    Matrix4TransformPoint(m, p, {-0.45f, 0.3f, 100});
    EXPECT_NEAR(p.x, -0.9f, 1e-6f);
    EXPECT_NEAR(p.y, 0.8f, 1e-6f);
    // At z = 100 the depth is (301 - 200) / 299, about 0.34.
    EXPECT_GT(p.z, 0.0f);
    EXPECT_LT(p.z, 1.0f);
}

TEST(RotationHelpers, SlerpTakesTheShorterWayWithoutNormalising)
{
    const Quaternion q(0.1f, 0.2f, 0.3f, 0.9273618f);
    struct Case
    {
        Quaternion q2;
        float t;
        Quaternion expected;
    };
    // A quaternion holds half its angle: half of a quarter turn is 45 degrees, so the sine and
    // cosine are those of 22.5 degrees, 0.3926991 radians.
    const float s = std::sin(0.3926991f), c = std::cos(0.3926991f);
    // q and -q are the same rotation. The negated targets must give the same results as the plain
    // ones, so the second end is flipped when the two point apart.
    const Case cases[] = {
        {q, 0.3f, q},
        {{-q.x, -q.y, -q.z, -q.w}, 0.6f, q},
        {{0, 0, std::sqrt(0.5f), std::sqrt(0.5f)}, 0.5f, {0, 0, s, c}}, // half a quarter turn
        {{0, 0, -std::sqrt(0.5f), -std::sqrt(0.5f)}, 0.5f, {0, 0, s, c}},
    };
    for (const Case& testCase : cases)
    {
        // The last two cases start from no rotation, the others from q. The exact comparison works
        // because c was copied unchanged into those cases; q.w is near it (0.9274 against 0.9239)
        // but not equal.
        const Quaternion from = testCase.expected.w == c ? Quaternion() : q;
        Quaternion out;
        QuaternionSlerp(out, from, testCase.q2, testCase.t);
        EXPECT_NEAR(out.x, testCase.expected.x, 1e-6f);
        EXPECT_NEAR(out.y, testCase.expected.y, 1e-6f);
        EXPECT_NEAR(out.z, testCase.expected.z, 1e-6f);
        EXPECT_NEAR(out.w, testCase.expected.w, 1e-6f);
    }
    // Between two rotations that are not of unit length the result keeps their scale.
    Quaternion out;
    // The dot product is 4 here, which is no cosine, so the blend has to cope with values above 1.
    QuaternionSlerp(out, {0, 0, 0, 2}, {0, 0, 0, 2}, 0.5f);
    EXPECT_FLOAT_EQ(out.w, 2.0f);
}

TEST(RandomUnit, IsTheGeneratorsDrawModulo32000AndNeverOne)
{
    SeedRand(20240611u);
    // Same seed as the shared generator: the two stay in step only if RandomUnit takes exactly one
    // draw per call.
    Random reference(20240611u);
    float largest = 0.0f;
    bool wrapped = false;
    for (int i = 0; i < (1 << 17); ++i)
    {
        const int draw = reference.Next();
        // Makes sure that the modulo was really exercised; a draw of 32005, say, has to give the
        // value of 5.
        wrapped = wrapped || draw >= 32000;
        const float value = RandomUnit();
        ASSERT_EQ(value, static_cast<float>(draw % 32000) * 0.00003125f) << "draw " << i;
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        largest = std::max(largest, value);
    }
    EXPECT_TRUE(wrapped);
    // The top remainder is 31999, and 31999 · 0.00003125 = 0.99996875, so 1 is out of reach.
    EXPECT_FLOAT_EQ(largest, 0.99996875f);
}

TEST(ColorPacking, ChannelsAreCutTowardZero)
{
    EXPECT_EQ(PackColorRGB(1, 0.5f, 0), 0xFFFF7F00u);
    // Alpha is the last argument but the top byte: 0.25 · 255 = 63.75 is cut to 0x3F, and 0.5 ·
    // 255 = 127.5 to 0x7F.
    EXPECT_EQ(PackColorARGB(0.5f, 0, 1, 0.25f), 0x3F7F00FFu);
    // Cut, not rounded: 254.745 gives 0xFE and 0.9945 gives 0, while 1.02 gives 1.
    EXPECT_EQ(PackColorARGB(0.999f, 0.0039f, 0.004f, 1), 0xFFFE0001u);
    // Out of range: held at the ends, never spilling into the next channel.
    EXPECT_EQ(PackColorRGB(2, -1, std::numeric_limits<float>::quiet_NaN()), 0xFFFF0000u);
}

TEST(GameRecords, TerrainHitsStartWithoutAHit)
{
    const TerrainRayHit hit;
    EXPECT_EQ(hit.object, nullptr);
    EXPECT_EQ(hit.index, 0);
    EXPECT_EQ(hit.material, nullptr);
    EXPECT_EQ(hit.normal, Vector3());
    EXPECT_EQ(hit.point, Vector3());
    // Close to the largest float, so a hit at any ordinary distance is nearer than this start
    // value.
    EXPECT_EQ(hit.distance, 3.4e38f);
}
} // namespace
