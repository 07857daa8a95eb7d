/*
 * Wraps Vector3 arithmetic in free functions and builds lengths, planes and spline points from it.
 * Nothing here keeps state, so the calls may come in any order. PlaneFromPoints relies on
 * Vector3Normalize, and Distance on DistanceSquared.
 */
#include "game/platform/VectorHelpers.h"

#include <cmath>

void Vector3Add(Vector3& a, const Vector3& b)
{
    a += b;
}

void Vector3Subtract(const Vector3& a, Vector3& out, const Vector3& b)
{
    out = a - b;
}

void Vector3Assign(Vector3& a, const Vector3& b)
{
    if (&a != &b)
        a = b;
}

void Vector3Cross(const Vector3& a, Vector3& out, const Vector3& b)
{
    out = Cross(a, b);
}

void Vector3Normalize(Vector3& v)
{
    const float length = Length(v);
    if (length == 0.0f)
        return;
    v.x /= length;
    v.y /= length;
    v.z /= length;
}

void Vector3NormalizeFast(Vector3& v)
{
    const float lengthSquared = Dot(v, v);
    // Squaring can underflow: components near 1e-23 square to 0, so such a vector also stays as it
    // is.
    if (lengthSquared == 0.0f)
        return;
    v *= 1.0f / std::sqrt(lengthSquared);
}

float DistanceSquared(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return Dot(d, d);
}

float Distance(const Vector3& a, const Vector3& b)
{
    return std::sqrt(DistanceSquared(a, b));
}

Vector3 TriangleCentroid(const Vector3 points[3])
{
    constexpr float kThird = 0.33333334f;
    return {(points[0].x + points[1].x + points[2].x) * kThird, (points[0].y + points[1].y + points[2].y) * kThird,
            (points[0].z + points[1].z + points[2].z) * kThird};
}

void PlaneFromPoints(Plane& out, const Vector3& a, const Vector3& b, const Vector3& c, bool normalise)
{
    Vector3 normal = Cross(b - a, c - a);
    if (normalise)
        Vector3Normalize(normal);
    out.normal = normal;
    // Uses the final normal, so d matches its scale. For (0,0,2), (1,0,2), (0,1,2) the normal is
    // (0,0,1) and d is 2.
    out.d = Dot(normal, a);
}

Vector3 CatmullRomVector(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0.5 the weights of p0 to p3 are -1/16, 9/16, 9/16, -1/16; the negative ones let the
    // curve swing outside the span from p1 to p2.
    return p1 + 0.5f * t * (p2 - p0) + t2 * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) +
           t3 * (1.5f * p1 - 1.5f * p2 + 0.5f * p3 - 0.5f * p0);
}
