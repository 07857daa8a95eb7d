/*
 * Builds rotation matrices through Matrix3FromVectors and blends quaternions. The functions share
 * no state and write their result only to out. The axis and both quaternions are used as given and
 * must have unit length, while the look-at normalises its own directions.
 */
#include "game/platform/RotationHelpers.h"

#include "game/platform/MatrixHelpers.h"

#include <cmath>

// A quarter turn about z has c = 0, s = 1, k = 1 and first row (0, -1, 0), so x goes to -y;
// EulerMatrix3 with c at a quarter turn sends x to +y.
void AxisAngleMatrix3(Matrix3& out, float angle, const Vector3& axis)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    Matrix3FromVectors(out, {c + k * x * x, k * x * y - s * z, k * x * z + s * y},
                       {k * x * y + s * z, c + k * y * y, k * y * z - s * x},
                       {k * x * z - s * y, k * y * z + s * x, c + k * z * z});
}

void EulerMatrix3(Matrix3& out, float a, float b, float c)
{
    const float ca = std::cos(a), sa = std::sin(a);
    const float cb = std::cos(b), sb = std::sin(b);
    const float cc = std::cos(c), sc = std::sin(c);
    Matrix3FromVectors(out, {cc * cb, sc * ca + sa * sb * cc, sa * sc - sb * cc * ca},
                       {-sc * cb, cc * ca - sa * sb * sc, sc * ca * sb + sa * cc}, {sb, -sa * cb, cb * ca});
}

void LookAtMatrix3(Matrix3& out, const Vector3& eye, const Vector3& target, const Vector3& up)
{
    constexpr float kTiny = 0.000001f;
    Vector3 forward = target - eye;
    const float distance = Length(forward);
    if (distance < kTiny)
    {
        Matrix3Identity(out);
        return;
    }
    forward *= 1.0f / distance;

    // The part of up across the view; when up runs along the view, world y, then world z.
    Vector3 upright = up - forward * Dot(up, forward);
    // With view and up both along y, this fallback is zero as well, and world z becomes the up
    // row.
    if (Length(upright) < kTiny)
        upright = Vector3(0, 1, 0) - forward * forward.y;
    if (Length(upright) < kTiny)
        upright = Vector3(0, 0, 1) - forward * forward.z;
    const float uprightLength = Length(upright);
    if (uprightLength < kTiny)
    {
        Matrix3Identity(out);
        return;
    }
    upright *= 1.0f / uprightLength;
    Matrix3FromVectors(out, Cross(upright, forward), upright, forward);
}

void QuaternionSlerp(Quaternion& out, const Quaternion& q1, const Quaternion& q2, float t)
{
    float cosine = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    float sign = 1.0f;
    // A quaternion and its negative are the same rotation, so flipping the sign of q2's weight
    // takes the shorter arc.
    if (cosine < 0.0f)
    {
        cosine = -cosine;
        sign = -1.0f;
    }
    float w1 = 1.0f - t;
    float w2 = t;
    // Nearly equal rotations blend linearly: the sine below would be about 0.
    if (1.0f - cosine > 0.000001f)
    {
        // The cosine is below 1 here, so acos is defined and the sine is not 0.
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        w1 = std::sin((1.0f - t) * angle) / sine;
        w2 = std::sin(t * angle) / sine;
    }
    w2 *= sign;
    out = Quaternion(w1 * q1.x + w2 * q2.x, w1 * q1.y + w2 * q2.y, w1 * q1.z + w2 * q2.z, w1 * q1.w + w2 * q2.w);
}
