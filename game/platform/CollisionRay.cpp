/*
 * Serves one origin and vector as both ray and plane; the getters work out unit vector, length and
 * constant on first use and keep them behind flags that Set clears.
 */
#include "game/platform/CollisionRay.h"

#include "game/platform/VectorHelpers.h"

CollisionRay::CollisionRay(const Vector3& origin, const Vector3& vector) : origin(origin), vector(vector) {}

void CollisionRay::Set(const Vector3& newOrigin, const Vector3& newVector)
{
    origin = newOrigin;
    vector = newVector;
    // The constant depends on the origin too, so moving the plane alone already makes it stale.
    unitValid = lengthValid = constantValid = false;
}

const Vector3& CollisionRay::GetUnit() const
{
    if (!unitValid)
    {
        unit = vector;
        Vector3Normalize(unit);
        unitValid = true;
    }
    return unit;
}

float CollisionRay::GetLength() const
{
    if (!lengthValid)
    {
        length = Length(vector);
        lengthValid = true;
    }
    return length;
}

float CollisionRay::GetConstant() const
{
    if (!constantValid)
    {
        constant = -Dot(GetUnit(), origin);
        constantValid = true;
    }
    return constant;
}

bool CollisionRay::IntersectPlane(const CollisionRay& ray, float* t) const
{
    const float approach = Dot(GetUnit(), ray.GetUnit());
    // Only exact zero is refused; a nearly parallel ray yields a very large distance, and a plane
    // behind the origin a negative one.
    if (approach == 0.0f)
        return false;
    *t = -(GetConstant() + Dot(GetUnit(), ray.Origin())) / approach;
    return true;
}
