/*
 * Tests a point or the unit sphere against one triangle and finds the place nearest to it. Setup
 * must run after the corners change, because ContainsPoint and TouchesSphere read the stored
 * plane. TouchesSphere projects the centre onto that plane, tries the interior, then falls back to
 * the outline.
 */
#include "game/platform/CollisionTriangle.h"

#include "game/platform/CollisionGeometry.h"

#include <limits>

namespace
{
//! Deeper than this into the plane counts as overlapping the unit sphere.
constexpr float kOverlap = 0.9999f;
} // namespace

void CollisionTriangle::Setup()
{
    plane.Set(vertices[0], Cross(vertices[1] - vertices[0], vertices[2] - vertices[1]));
}

bool CollisionTriangle::ContainsPoint(const Vector3& point, float tolerance) const
{
    const Vector3& normal = Normal();
    bool outside = false;
    bool inside = false;
    for (int k = 0; k < 3; ++k)
    {
        const Vector3& a = vertices[k];
        const Vector3 edge = vertices[(k + 1) % 3] - a;
        const float length = Length(edge);
        if (length == 0.0f)
            continue;
        // Distance from the edge's line within the plane, positive on the triangle's side.
        const float side = Dot(Cross(edge, point - a), normal) / length;
        outside = outside || side < -tolerance;
        inside = inside || side > tolerance;
    }
    // A point outside is always on the inner side of some edge as well. For corners (0,0), (1,0),
    // (0,1), the point (0.5,-0.2) gives -0.2 and about +0.49, so it is rejected.
    return !(outside && inside);
}

EdgePoint CollisionTriangle::ClosestEdgePoint(const Vector3& point) const
{
    EdgePoint best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int k = 0; k < 3; ++k)
    {
        const int first = (k + 2) % 3;
        const int second = k;
        bool inside = false;
        const Vector3 candidate = ClosestPointOnSegment(vertices[first], vertices[second], point, &inside);
        const Vector3 offset = candidate - point;
        const float distance = Dot(offset, offset);
        // On a tie the earlier edge stands; a NaN distance is skipped too.
        if (!(distance < bestDistance))
            continue;
        bestDistance = distance;
        best.point = candidate;
        best.inside = inside;
        if (inside)
        {
            best.a = vertices[first];
            best.b = vertices[second];
            continue;
        }
        // A corner: its neighbours are the other two corners.
        const int corner = candidate == vertices[first] ? first : second;
        best.a = vertices[(corner + 1) % 3];
        best.b = vertices[(corner + 2) % 3];
    }
    return best;
}

bool CollisionTriangle::TouchesSphere(const Vector3& centre, Vector3* touching) const
{
    // The distance is signed, so a centre behind the plane passes at whatever depth;
    // FindNearestContact skips those triangles before calling.
    if (plane.PlaneDistance(centre) > kOverlap)
        return false;
    const Vector3 projected = plane.ProjectOntoPlane(centre);
    if (ContainsPoint(projected, 0.0f))
    {
        *touching = projected;
        return true;
    }
    // The outline point nearest the projection is also nearest the centre, since the offset along
    // the normal is the same for every point in the plane.
    const Vector3 nearest = ClosestEdgePoint(projected).point;
    if (Length(nearest - centre) > kOverlap)
        return false;
    *touching = nearest;
    return true;
}
