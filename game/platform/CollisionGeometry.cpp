/*
 * Finds nearest points on lines and segments and where a ray enters a unit sphere, keeping no
 * state between calls.
 */
#include "game/platform/CollisionGeometry.h"

#include "game/platform/VectorHelpers.h"

#include <cmath>

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p, bool* inside)
{
    Vector3 direction = b - a;
    const float length = Length(direction);
    Vector3Normalize(direction);
    const float along = Dot(p - a, direction);
    *inside = false;
    // Past either end the corner itself is returned, unrounded; ClosestEdgePoint relies on this
    // when it compares with ==.
    if (along < 0.0f)
        return a;
    if (along > length)
        return b;
    *inside = true;
    return a + direction * along;
}

Vector3 ClosestPointOnLine(const Vector3& a, const Vector3& b, const Vector3& p)
{
    Vector3 direction = b - a;
    Vector3Normalize(direction);
    return a + direction * Dot(p - a, direction);
}

bool RayUnitSphereIntersect(const Vector3& centre, const CollisionRay& ray, float* t)
{
    const Vector3 toCentre = centre - ray.Origin();
    const float along = Dot(toCentre, ray.GetUnit());
    // The bracket is the squared distance from centre to line: 5 ahead and 0.6 aside gives q =
    // 0.64, entry at 4.2.
    const float q = 1.0f - (Dot(toCentre, toCentre) - along * along);
    if (q < 0.0f)
    {
        *t = 0.0f;
        return false;
    }
    *t = along - std::sqrt(q);
    return true;
}
