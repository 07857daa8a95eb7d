#pragma once

// The game's vector helpers on the engine's Vector3. Products and differences that take
// (a, out, b) write out and leave a and b as they were; out may be a or b.

#include "core/Vector3.h"

//! A plane of the points p with normal · p = d.
struct Plane
{
    Vector3 normal;
    float d = 0.0f;
};

//! a += b.
void Vector3Add(Vector3& a, const Vector3& b);
//! out = a - b.
void Vector3Subtract(const Vector3& a, Vector3& out, const Vector3& b);
//! a = b.
void Vector3Assign(Vector3& a, const Vector3& b);
//! out = a × b.
void Vector3Cross(const Vector3& a, Vector3& out, const Vector3& b);
//! v / |v| in place; a zero vector stays as it is.
void Vector3Normalize(Vector3& v);
//! v × (1 / |v|) in place, for callers that know v is not zero; a zero vector still stays
//! as it is rather than turning into NaN.
void Vector3NormalizeFast(Vector3& v);
float DistanceSquared(const Vector3& a, const Vector3& b);
float Distance(const Vector3& a, const Vector3& b);
//! The centre of the three consecutive points.
Vector3 TriangleCentroid(const Vector3 points[3]);
//! The plane through a, b and c: normal (b - a) × (c - a), normalised when normalise is
//! set (a zero normal stays zero), and d = normal · a.
void PlaneFromPoints(Plane& out, const Vector3& a, const Vector3& b, const Vector3& c, bool normalise);
//! The Catmull-Rom spline through p1 (t = 0) and p2 (t = 1), with p0 and p3 as the points
//! before and after, at t.
Vector3 CatmullRomVector(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
