/*
 * Small operations on 3x3 and 4x4 matrices, with vectors treated as rows. The 3x3 products and the
 * transpose build their result in a local and assign it last, so an output that is also an input
 * is not overwritten while still being read. The 4x4 product and point transform hand the work to
 * the engine's own operators.
 */
#include "game/platform/MatrixHelpers.h"

void Matrix3Identity(Matrix3& m)
{
    m = IdentityMatrix3;
}

void Matrix3FromVectors(Matrix3& m, const Vector3& a, const Vector3& b, const Vector3& c)
{
    // The vectors are gathered first because the inner loop's c hides the parameter c.
    const Vector3 rows[3] = {a, b, c};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.at(r, c) = rows[r][c];
}

void Matrix3TransformVector(const Matrix3& m, Vector3& out, const Vector3& v)
{
    Vector3 result;
    for (int c = 0; c < 3; ++c)
        result[c] = v.x * m.at(0, c) + v.y * m.at(1, c) + v.z * m.at(2, c);
    out = result;
}

void Matrix3MultiplyVector(const Matrix3& m, Vector3& out, const Vector3& v)
{
    // With v = (1, 0, 0) this gives column 0, where Matrix3TransformVector gives row 0; for a pure
    // rotation each undoes the other.
    Vector3 result;
    for (int r = 0; r < 3; ++r)
        result[r] = m.at(r, 0) * v.x + m.at(r, 1) * v.y + m.at(r, 2) * v.z;
    out = result;
}

void Matrix3Multiply(const Matrix3& a, Matrix3& out, const Matrix3& b)
{
    Matrix3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.at(r, c) = b.at(r, 0) * a.at(0, c) + b.at(r, 1) * a.at(1, c) + b.at(r, 2) * a.at(2, c);
    out = result;
}

void Matrix4Identity(Matrix4& m)
{
    m = IdentityMatrix4;
}

void ScaleMatrix4(Matrix4& m, float sx, float sy, float sz)
{
    SetMatrix4(m, sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
}

void Matrix4TransformPoint(const Matrix4& m, Vector3& out, const Vector3& p)
{
    out = TransformPoint(p, m);
}

Matrix4& MultiplyMatrix4(const Matrix4& a, Matrix4& out, const Matrix4& b)
{
    // The engine's product applies its left operand first.
    out = b * a;
    return out;
}

void TransposeMatrix4(const Matrix4& m, Matrix4& out)
{
    Matrix4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.at(r, c) = m.at(c, r);
    out = result;
}

void MakeOrthoMatrix(Matrix4& m, float left, float right, float bottom, float top, float nearZ, float farZ)
{
    for (float& element : m.m)
        element = 0.0f;
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    // With near 0 and far 10 this is -0.2 and m[14] is 1, so z = 0 gives 1, z = 5 gives 0 and z =
    // 10 gives -1. Equal opposite planes would divide by zero.
    m[10] = 2.0f / (nearZ - farZ);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = (nearZ + farZ) / (farZ - nearZ);
    m[15] = 1.0f;
}
