#pragma once

#include "core/BoundingBox.h"
#include "core/RayHit.h"
#include "core/Sphere.h"
#include "core/Vector3.h"

// Ray, box and triangle tests. None reads the record's distance before writing, so keeping
// the nearest hit across several tests is the caller's job.

//! Ray against sphere; the ray's direction must be of unit length. A ray starting inside
//! yields the exit point. Sets hitPoint and distance and counts the hit.
bool RaySphereIntersect(const Sphere& sphere, RayHit& ray);

//! Ray against axis-aligned box (slab test). A ray starting inside yields distance 0 at the
//! origin with the normal and hit count untouched; otherwise the normal is the unit axis of
//! the struck face, signed as the direction on it. The hit count is never incremented.
bool RayBoxIntersect(const BoundingBox& box, RayHit& ray);
inline bool RayBoxIntersect(RayHit& ray, const BoundingBox& box)
{
    return RayBoxIntersect(box, ray);
}

//! True when the plane n·p + d = 0 cuts or touches the box of half extents half centred at the origin.
bool BoxPlaneSide(const Vector3& normal, float d, const Vector3& half);

//! Separating-axis overlap of a box and the triangle a, b, c; touching counts.
bool BoxTriangleOverlap(const BoundingBox& box, const Vector3& a, const Vector3& b, const Vector3& c);

//! Ray against the front side of triangle a, b, c (the side (b - a) × (c - a) points to).
//! normal, when given, replaces that cross product for the side and plane tests and is the
//! normal reported. Sets hitPoint, distance, u, v, normal and counts the hit.
bool RayTriangleIntersect(RayHit& ray, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3* normal);
