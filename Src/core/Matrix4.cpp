/*
 * Multiplies, applies, inverts and builds 4x4 matrices for row vectors. Minors computes the 2x2
 * determinants that both Matrix4Determinant and InvertMatrix4 need, and the inverse is stored
 * through SetMatrix4. PerspectiveMatrix fills its result from scratch, whatever the matrix held
 * before.
 */
#include "core/Matrix4.h"

#include <cmath>

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.at(r, c) =
                a.at(r, 0) * b.at(0, c) + a.at(r, 1) * b.at(1, c) + a.at(r, 2) * b.at(2, c) + a.at(r, 3) * b.at(3, c);
    return out;
}

Vector3 TransformPoint(const Vector3& p, const Matrix4& m)
{
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

Vector3 TransformDirection(const Vector3& d, const Matrix4& m)
{
    return {d.x * m[0] + d.y * m[4] + d.z * m[8], d.x * m[1] + d.y * m[5] + d.z * m[9],
            d.x * m[2] + d.y * m[6] + d.z * m[10]};
}

void SetMatrix4(Matrix4& out, float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                float m9, float m10, float m11, float m12, float m13, float m14, float m15)
{
    const float values[16] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
    for (int k = 0; k < 16; ++k)
        out[k] = values[k];
}

namespace
{
// The 2x2 minors of rows 0-1 (s) and rows 2-3 (c) shared by the determinant and the adjugate.
struct Minors
{
    // Both arrays list the column pairs in the order 01, 02, 03, 12, 13, 23, so entries k and 5 -
    // k cover complementary columns.
    float s[6];
    float c[6];

    explicit Minors(const Matrix4& m)
    {
        s[0] = m[0] * m[5] - m[1] * m[4];
        s[1] = m[0] * m[6] - m[2] * m[4];
        s[2] = m[0] * m[7] - m[3] * m[4];
        s[3] = m[1] * m[6] - m[2] * m[5];
        s[4] = m[1] * m[7] - m[3] * m[5];
        s[5] = m[2] * m[7] - m[3] * m[6];
        c[5] = m[10] * m[15] - m[11] * m[14];
        c[4] = m[9] * m[15] - m[11] * m[13];
        c[3] = m[9] * m[14] - m[10] * m[13];
        c[2] = m[8] * m[15] - m[11] * m[12];
        c[1] = m[8] * m[14] - m[10] * m[12];
        c[0] = m[8] * m[13] - m[9] * m[12];
    }

    float Determinant() const
    {
        // Expands along the upper two rows: each minor in s meets the one in c from the other two
        // columns, with alternating signs by column order. For the identity only s[0] * c[5] = 1
        // is left.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};
} // namespace

float Matrix4Determinant(const Matrix4& m)
{
    return Minors(m).Determinant();
}

bool InvertMatrix4(Matrix4& m)
{
    const Minors n(m);
    const float det = n.Determinant();
    // Only an exact 0 or NaN is refused; a tiny determinant is still inverted.
    if (det == 0.0f || std::isnan(det))
        return false;
    const float k = 1.0f / det;
    const float* s = n.s;
    const float* c = n.c;
    // The adjugate times 1 / det. Writing into m is fine because all sixteen arguments are
    // computed before the call stores any. For a diagonal of 2, 1, 1, 1 the determinant is 2, and
    // element 0 becomes 1 * 0.5 = 0.5.
    SetMatrix4(m, (m[5] * c[5] - m[6] * c[4] + m[7] * c[3]) * k, (-m[1] * c[5] + m[2] * c[4] - m[3] * c[3]) * k,
               (m[13] * s[5] - m[14] * s[4] + m[15] * s[3]) * k, (-m[9] * s[5] + m[10] * s[4] - m[11] * s[3]) * k,
               (-m[4] * c[5] + m[6] * c[2] - m[7] * c[1]) * k, (m[0] * c[5] - m[2] * c[2] + m[3] * c[1]) * k,
               (-m[12] * s[5] + m[14] * s[2] - m[15] * s[1]) * k, (m[8] * s[5] - m[10] * s[2] + m[11] * s[1]) * k,
               (m[4] * c[4] - m[5] * c[2] + m[7] * c[0]) * k, (-m[0] * c[4] + m[1] * c[2] - m[3] * c[0]) * k,
               (m[12] * s[4] - m[13] * s[2] + m[15] * s[0]) * k, (-m[8] * s[4] + m[9] * s[2] - m[11] * s[0]) * k,
               (-m[4] * c[3] + m[5] * c[1] - m[6] * c[0]) * k, (m[0] * c[3] - m[1] * c[1] + m[2] * c[0]) * k,
               (-m[12] * s[3] + m[13] * s[1] - m[14] * s[0]) * k, (m[8] * s[3] - m[9] * s[1] + m[10] * s[0]) * k);
    return true;
}

// Past this half angle the tangent nears its pole: the horizontal scale would reach 0 and
// then turn negative, mirroring the picture, as a very wide view (fieldOfView × aspect
// near π) asks for. The widest view is held here instead.
static constexpr float kWidestHalfAngle = 1.5f;

void PerspectiveMatrix(Matrix4& out, float fieldOfView, float aspect, float nearClip, float farClip)
{
    // Needed because a default Matrix4 is the identity, whose 1 in element 15 would otherwise be
    // added to w.
    for (float& e : out.m)
        e = 0.0f;
    // The horizontal angle is fov × aspect rather than the tangent-derived one.
    float halfWidth = fieldOfView * aspect / 2.0f;
    if (halfWidth > kWidestHalfAngle)
        halfWidth = kWidestHalfAngle;
    out[0] = 1.0f / std::tan(halfWidth);
    // The two forms agree at aspect 1; below it the vertical scale shrinks with the aspect, so
    // more height comes into view.
    out[5] = aspect > 1.0f ? 1.0f / std::tan(fieldOfView / 2.0f) : aspect / std::tan(fieldOfView / 2.0f);
    // farClip must differ from nearClip. With 1 and 101, q is 1.01: z = 1 gives depth 0, and z =
    // 101 gives (102.01 - 1.01) / 101 = 1.
    const float q = farClip / (farClip - nearClip);
    out[10] = q;
    out[14] = -q * nearClip;
    // Copies z into w, so the later division by w makes distant things smaller.
    out[11] = 1.0f;
}
