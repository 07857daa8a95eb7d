#pragma once

#include "core/Vector3.h"

//! A ray (origin and vector) that also serves as a plane (a point and a normal). Its unit
//! vector, length and plane constant are worked out once, when first asked for.
class CollisionRay
{
public:
    CollisionRay() = default;
    CollisionRay(const Vector3& origin, const Vector3& vector);
    virtual ~CollisionRay() = default;
    CollisionRay(const CollisionRay&) = default;
    CollisionRay& operator=(const CollisionRay&) = default;

    //! Copies origin, vector and the worked-out values.
    void Assign(const CollisionRay& other) { *this = other; }
    //! New origin and vector; the worked-out values are dropped.
    void Set(const Vector3& origin, const Vector3& vector);

    const Vector3& Origin() const { return origin; }
    const Vector3& Vector() const { return vector; }
    //! The vector at length 1 (a zero vector stays zero).
    const Vector3& GetUnit() const;
    float GetLength() const;
    //! -(unit · origin): the plane's constant.
    float GetConstant() const;
    //! origin + vector.
    Vector3 GetEnd() const { return origin + vector; }
    //! origin + t × unit.
    Vector3 PointAt(float t) const { return origin + GetUnit() * t; }

    //! As a plane: the distance along ray's unit vector from ray's origin to this plane;
    //! false when the ray runs exactly parallel to it.
    bool IntersectPlane(const CollisionRay& ray, float* t) const;
    //! As a plane: the signed distance of the point, positive on the normal's side.
    float PlaneDistance(const Vector3& point) const { return Dot(GetUnit(), point) + GetConstant(); }
    //! As a plane: the point moved onto the plane along the normal.
    Vector3 ProjectOntoPlane(const Vector3& point) const { return point - GetUnit() * PlaneDistance(point); }

private:
    Vector3 origin;
    Vector3 vector;
    mutable Vector3 unit;
    mutable float length = 0.0f;
    mutable float constant = 0.0f;
    mutable bool unitValid = false;
    mutable bool lengthValid = false;
    mutable bool constantValid = false;
};
