/*
 * Tests Matrix4 products, inversion and the perspective projection under the row-vector
 * convention, where a point is multiplied from the left and elements 12 to 14 hold the
 * translation. Two fixed matrices, one rigid and one with scale and shear, serve several tests
 * because they don't commute and so reveal swapped factors. Inversion works in place, so the tests
 * invert a copy and compare it with the original. The projection tests check single elements
 * first, then the depths and horizontal scales that follow from them.
 */
#include "core/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Fills the elements in memory order, four to a row. Nothing bounds k, so a list must not exceed
// sixteen values.
Matrix4 FromValues(std::initializer_list<float> values)
{
    Matrix4 m;
    int k = 0;
    for (float v : values)
        m[k++] = v;
    return m;
}

void ExpectNear(const Matrix4& a, const Matrix4& b, float tolerance)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(a[k], b[k], tolerance) << "element " << k;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

const Matrix4 kRotateAndMove = FromValues({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, -2, 3, 1});
// The determinant is 2 · 3 · 4 = 24; the shear terms 0.5 and 1 add nothing to it.
const Matrix4 kScaleAndShear = FromValues({2, 0.5f, 0, 0, 0, 3, 0, 0, 1, 0, 4, 0, 0, 0, 0, 1});
} // namespace

TEST(Matrix4, RowVectorsTranslateInTheFourthRowAndProductsApplyTheLeftFactorFirst)
{
    const Vector3 p(1, 2, 3);
    // Rows are the images of the axes: x goes to -z, z goes to +x, then the translation.
    ExpectNear(TransformPoint(p, kRotateAndMove), Vector3(3 + 5, 2 - 2, -1 + 3));
    // A direction skips the fourth row, so the move by (5, -2, 3) must not show.
    ExpectNear(TransformDirection(p, kRotateAndMove), Vector3(3, 2, -1));
    // Both orders are tried because the matrices don't commute: a product that applied the right
    // factor first would fail.
    for (const auto& [a, b] : {std::pair{kRotateAndMove, kScaleAndShear}, std::pair{kScaleAndShear, kRotateAndMove}})
        ExpectNear(TransformPoint(p, a * b), TransformPoint(TransformPoint(p, a), b), 1e-4f);
    // Zero tolerance: multiplying by the identity must not round anything.
    ExpectNear(kScaleAndShear * IdentityMatrix4, kScaleAndShear, 0.0f);
}

TEST(Matrix4, DeterminantAndInverse)
{
    struct Case
    {
        const char* what;
        Matrix4 m;
        // Zero means that no value is given, not that the matrix is singular: the general one has
        // determinant 17 and must still invert.
        float determinant;
    };
    // A projection has 1 in element 11 and 0 in element 15, a shape the two affine matrices above
    // don't cover.
    Matrix4 perspective;
    PerspectiveMatrix(perspective, 1.0472f, 4.0f / 3.0f, 0.05f, 100.0f);
    const Case cases[] = {
        {"identity", IdentityMatrix4, 1.0f},
        {"rotation and translation", kRotateAndMove, 1.0f},
        {"scale and shear", kScaleAndShear, 24.0f},
        {"general", FromValues({1, 2, 0, 1, 0, 1, 3, 0, 2, 0, 1, 1, 1, 1, 1, 2}), 0.0f},
        {"projection", perspective, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const float det = Matrix4Determinant(c.m);
        if (c.determinant != 0.0f)
        {
            EXPECT_NEAR(det, c.determinant, 1e-4f);
        }
        Matrix4 inverse = c.m;
        ASSERT_TRUE(InvertMatrix4(inverse));
        ExpectNear(c.m * inverse, IdentityMatrix4, 1e-4f);
        ExpectNear(inverse * c.m, IdentityMatrix4, 1e-4f);
        // Holds for the cases without a listed determinant too, so each of them gets some check of
        // its value.
        EXPECT_NEAR(Matrix4Determinant(inverse) * det, 1.0f, 1e-4f);
    }
}

TEST(Matrix4, SingularMatricesStayUnchanged)
{
    // NaN is unequal to zero, so a test for a zero determinant alone would let this matrix
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Matrix4 cases[] = {
        FromValues({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 1}),   // a zero row
        FromValues({1, 2, 3, 4, 2, 4, 6, 8, 5, 6, 7, 8, 9, 1, 2, 1}),   // dependent rows
        FromValues({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),   // zero scale
        FromValues({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, nan, 0, 0, 0, 0, 1}), // NaN determinant
    };
    for (const Matrix4& m : cases)
    {
        Matrix4 copy = m;
        EXPECT_FALSE(InvertMatrix4(copy));
        for (int k = 0; k < 16; ++k)
        {
            // NaN never equals itself, so an untouched NaN element would fail the comparison.
            if (!std::isnan(m[k]))
            {
                EXPECT_EQ(copy[k], m[k]);
            }
        }
    }
}

TEST(PerspectiveMatrix, ScalesFollowFieldOfViewAndAspect)
{
    struct Case
    {
        float aspect, element0, element5;
    };
    // With fov = 1.0472, element 0 is 1 / tan(fov · aspect / 2) and element 5 is min(aspect, 1) /
    // tan(fov / 2). An aspect of 0.75 thus shrinks the vertical scale from 1.732 to 1.299; at 1
    // the two scales agree.
    const Case cases[] = {
        // The horizontal angle is fov × aspect, not derived through the tangent.
        {4.0f / 3.0f, 1.0f / std::tan(0.6981f), 1.0f / std::tan(0.5236f)},
        {0.75f, 1.0f / std::tan(0.3927f), 0.75f / std::tan(0.5236f)},
        {1.0f, 1.0f / std::tan(0.5236f), 1.0f / std::tan(0.5236f)},
    };
    for (const Case& c : cases)
    {
        Matrix4 m = kRotateAndMove; // every element is overwritten
        PerspectiveMatrix(m, 1.0472f, c.aspect, 0.05f, 100.0f);
        EXPECT_NEAR(m[0], c.element0, 1e-4f) << c.aspect;
        EXPECT_NEAR(m[5], c.element5, 1e-4f) << c.aspect;
        const float q = 100.0f / (100.0f - 0.05f);
        EXPECT_FLOAT_EQ(m[10], q);
        EXPECT_FLOAT_EQ(m[14], -q * 0.05f);
        EXPECT_EQ(m[11], 1.0f);
        // Together with the five elements above this covers all sixteen.
        for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
            EXPECT_EQ(m[k], 0.0f) << k;
    }
}

TEST(PerspectiveMatrix, DepthRunsFromNearToFarAndWideViewsNeverMirror)
{
    Matrix4 m;
    PerspectiveMatrix(m, 1.0472f, 4.0f / 3.0f, 2.0f, 50.0f);
    for (const auto& [z, depth] : {std::pair{2.0f, 0.0f}, std::pair{50.0f, 1.0f}})
    {
        // Element 15 is zero, so w is just the depth. With near 2 and far 50, q = 50 / 48: z = 2
        // gives 0, and z = 50 gives q · 48 / 50 = 1.
        const float w = z * m[11];
        EXPECT_NEAR((z * m[10] + m[14]) / w, depth, 1e-6f);
    }
    // Past fov × aspect = π the tangent would turn the horizontal scale negative.
    float previous = 1e30f;
    // The angle reaches π at about aspect 3, so the list steps closely around it and then far
    // beyond.
    for (float aspect : {2.0f, 2.9f, 3.0f, 3.5f, 6.0f, 40.0f})
    {
        PerspectiveMatrix(m, 1.0472f, aspect, 0.05f, 100.0f);
        EXPECT_GT(m[0], 0.05f) << aspect;
        // Equal neighbours pass, so the scale may level off at wide aspects but never rise again.
        EXPECT_LE(m[0], previous) << aspect;
        EXPECT_TRUE(std::isfinite(m[0]));
        previous = m[0];
    }
}
