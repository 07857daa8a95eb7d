/*
 * Converts between unit quaternions and rotation matrices in row-vector form. RotationOf computes
 * the nine elements once and hands them to a setter, so the 3x3 and 4x4 versions share one
 * formula. MatrixToQuaternion goes back, choosing its divisor so that it stays well away from 0.
 */
#include "core/Quaternion.h"

#include <cmath>

namespace
{
// Writes the 3x3 rotation of q through set(row, column, value).
template <class Set> void RotationOf(const Quaternion& q, Set set)
{
    // Nothing divides by the length, so q must be a unit quaternion. A quarter turn about z, (0,
    // 0, 0.7071, 0.7071), gives zz = wz = 1, and row 0 becomes (0, 1, 0).
    const float a = 2.0f * q.x, b = 2.0f * q.y, c = 2.0f * q.z;
    const float xx = q.x * a, xy = q.x * b, xz = q.x * c;
    const float yy = q.y * b, yz = q.y * c, zz = q.z * c;
    const float wx = q.w * a, wy = q.w * b, wz = q.w * c;
    set(0, 0, 1.0f - (yy + zz));
    set(0, 1, xy + wz);
    set(0, 2, xz - wy);
    set(1, 0, xy - wz);
    set(1, 1, 1.0f - (xx + zz));
    set(1, 2, yz + wx);
    set(2, 0, xz + wy);
    set(2, 1, yz - wx);
    set(2, 2, 1.0f - (xx + yy));
}
} // namespace

void QuaternionToMatrix3(Matrix3& out, const Quaternion& q)
{
    RotationOf(q, [&](int r, int c, float v) { out.at(r, c) = v; });
}

void QuaternionToMatrix4(Matrix4& out, const Quaternion& q)
{
    RotationOf(q, [&](int r, int c, float v) { out.at(r, c) = v; });
    out[3] = out[7] = out[11] = 0.0f;
    out[15] = 1.0f;
}

void MatrixToQuaternion(Quaternion& out, const Matrix3& m)
{
    const float trace = m.at(0, 0) + m.at(1, 1) + m.at(2, 2);
    if (trace > 0.0f)
    {
        // For a rotation, trace + 1 is 4w², so s is 2w and exceeds 1 here. The identity gives s =
        // 2 and w = 1.
        const float s = std::sqrt(trace + 1.0f);
        out.x = (m.at(1, 2) - m.at(2, 1)) / (2.0f * s);
        out.y = (m.at(2, 0) - m.at(0, 2)) / (2.0f * s);
        out.z = (m.at(0, 1) - m.at(1, 0)) / (2.0f * s);
        out.w = s / 2.0f;
        return;
    }
    // Build from the largest diagonal element, in double for the small differences.
    int i = 0;
    if (m.at(1, 1) > m.at(0, 0))
        i = 1;
    if (m.at(2, 2) > m.at(i, i))
        i = 2;
    // j and k follow i cyclically, which gives the difference used for w its right sign.
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    double s = std::sqrt(double(m.at(i, i)) - m.at(j, j) - m.at(k, k) + 1.0);
    double q[3];
    q[i] = s / 2.0;
    // s was twice q[i]; it now becomes 1 / (4 * q[i]), the factor for the other three components.
    // A half turn about x has s = 2, so x is 1 and the rest 0.
    s = 0.5 / s;
    out.w = float((double(m.at(j, k)) - m.at(k, j)) * s);
    q[j] = (double(m.at(i, j)) + m.at(j, i)) * s;
    q[k] = (double(m.at(i, k)) + m.at(k, i)) * s;
    out.x = float(q[0]);
    out.y = float(q[1]);
    out.z = float(q[2]);
}
