#pragma once

#include "core/Vector3.h"
#include "game/platform/CollisionRay.h"

//! The point of a triangle's outline nearest a point: on an edge (ends a and b), or at a
//! corner (the point itself, with its two neighbours in a and b).
struct EdgePoint
{
    Vector3 point;
    Vector3 a;
    Vector3 b;
    //! Between the edge's ends; false when the nearest point is a corner.
    bool inside = false;
};

//! A triangle in ellipsoid space with its plane: the first corner and the normal
//! (p1 - p0) × (p2 - p1), whose unit length is worked out when first needed.
class CollisionTriangle
{
public:
    Vector3 vertices[3];
    CollisionRay plane;

    //! Builds the plane from the corners.
    void Setup();
    const Vector3& Normal() const { return plane.GetUnit(); }

    //! Whether the point (in the plane) lies in the triangle: it does unless it lies more
    //! than tolerance outside one edge while more than tolerance inside another.
    bool ContainsPoint(const Vector3& point, float tolerance) const;
    //! The nearest point of the three edges, taken from the last corner to the first, then
    //! the first to the second and the second to the third.
    EdgePoint ClosestEdgePoint(const Vector3& point) const;
    //! Whether the unit sphere around centre already overlaps the triangle; touching gets
    //! the triangle's point nearest the centre.
    bool TouchesSphere(const Vector3& centre, Vector3* touching) const;
};
