#pragma once

// Point, line and sphere tests of the collision module.

#include "core/Vector3.h"
#include "game/platform/CollisionRay.h"

//! The point of segment a..b nearest p; inside tells whether it lies strictly between the
//! ends (false when an end is nearest, which is then returned).
Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p, bool* inside);
//! The point of the line through a and b nearest p.
Vector3 ClosestPointOnLine(const Vector3& a, const Vector3& b, const Vector3& p);
//! Where the ray (along its unit vector) enters the unit sphere around centre: false, with t
//! 0, when it misses the sphere's line.
bool RayUnitSphereIntersect(const Vector3& centre, const CollisionRay& ray, float* t);
