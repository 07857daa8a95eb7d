// The collision module's response: the swept unit sphere against the gathered triangles,
// sliding along what it meets until the motion is used up.
#include "game/platform/Collision.h"

#include "game/platform/CollisionGeometry.h"
#include "game/platform/CollisionState.h"
#include "game/platform/VectorHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
CollisionState& state = collisionState;

//! Nearer than this to the plane counts as overlapping the unit sphere.
constexpr float kOverlap = 0.9999f;
//! Motion this short (ellipsoid space) is not applied.
constexpr float kLeastMotion = 0.0001f;
//! Contacts this close in distance are met at once.
constexpr float kSameDistance = 0.0001f;

Vector3 Unit(Vector3 v)
{
    Vector3Normalize(v);
    return v;
}

Vector3 Scaled(const Vector3& v, const Matrix4& scale)
{
    return TransformDirection(v, scale);
}

bool Excluded(const CollisionTriangle* triangle)
{
    return std::find(state.excluded.begin(), state.excluded.end(), triangle) != state.excluded.end();
}

//! The sphere at centre moving by velocity meets the edge a..b of the triangle (its outline
//! point nearest the face hit being edgePoint).
bool EdgeContact(const CollisionTriangle& triangle, const Vector3& centre, const Vector3& velocity,
                 const EdgePoint& edgePoint, CollisionContact* contact)
{
    const Vector3 unitVelocity = Unit(velocity);
    const Vector3& a = edgePoint.a;
    const Vector3& b = edgePoint.b;
    const Vector3 edge = b - a;
    // The plane of the edge and the motion: the sphere's slice in it must reach the edge.
    const CollisionRay motionPlane(b, Cross(unitVelocity, Unit(edge)));
    const Vector3 slice = motionPlane.ProjectOntoPlane(centre);
    if (Length(slice - centre) > kOverlap)
        return false;
    const Vector3 onLine = ClosestPointOnLine(a, b, slice);
    const CollisionRay towardSlice(onLine, slice - onLine);
    float entry;
    if (!RayUnitSphereIntersect(centre, towardSlice, &entry))
        return false;
    // The point of the sphere that reaches the edge line, and where it reaches it.
    const Vector3 leading = towardSlice.PointAt(entry);
    const CollisionRay edgeWall(a, Unit(Cross(Cross(edge, unitVelocity), edge)));
    const CollisionRay path(leading, velocity);
    float along;
    if (!edgeWall.IntersectPlane(path, &along))
        return false;
    const Vector3 reached = path.PointAt(along);
    if (Dot(a - reached, b - reached) > 0.0f)
        return false;
    const CollisionRay touch(edgePoint.point, centre - leading);
    if (touch.PlaneDistance(TriangleCentroid(triangle.vertices)) > 0.0f ||
        Dot(triangle.Normal(), touch.GetUnit()) < 0.0f)
        return false;
    float t;
    if (!touch.IntersectPlane(path, &t))
        return false;
    *contact = {&triangle, touch, t, CollisionContact::kEdge};
    return true;
}

//! The sphere at centre moving by velocity meets the corner edgePoint.point.
bool VertexContact(const CollisionTriangle& triangle, const Vector3& centre, const Vector3& velocity,
                   const EdgePoint& edgePoint, CollisionContact* contact)
{
    const Vector3& corner = edgePoint.point;
    const CollisionRay backwards(corner, -velocity);
    float t;
    if (!RayUnitSphereIntersect(centre, backwards, &t))
        return false;
    const Vector3 leading = backwards.PointAt(t);
    if (Dot(centre - corner, velocity) > 0.0f || Dot(centre - leading, triangle.Normal()) < 0.0f)
        return false;
    const CollisionRay touch(corner, centre - leading);
    if (touch.PlaneDistance(edgePoint.a) > 0.0f || touch.PlaneDistance(edgePoint.b) > 0.0f)
        return false;
    *contact = {&triangle, touch, t, CollisionContact::kVertex};
    return true;
}

//! Keeps the contact when it is the nearest so far, or as near as the nearest and facing
//! another way than those kept.
void KeepNearest(const CollisionContact& contact)
{
    std::vector<CollisionContact>& kept = state.contacts;
    if (!kept.empty())
    {
        if (std::fabs(contact.t - kept.front().t) > kSameDistance)
        {
            if (contact.t > kept.front().t)
                return;
            kept.clear();
        }
        else
            for (const CollisionContact& other : kept)
                if (Dot(other.plane.GetUnit(), contact.plane.GetUnit()) > kOverlap)
                    return;
    }
    kept.push_back(contact);
}

//! The motion left along the crease of two contacts: along their planes' line.
Vector3 CreaseMotion(const CollisionContact& a, const CollisionContact& b, const Vector3& motion)
{
    const Vector3 crease = Unit(Cross(b.plane.GetUnit(), a.plane.GetUnit()));
    return crease * Dot(motion, crease);
}
} // namespace

namespace Collision
{
const std::vector<CollisionContact>& FindNearestContact(const Vector3& position, const Vector3& velocity)
{
    state.contacts.clear();
    const float speed = Length(velocity);
    const Vector3 unitVelocity = Unit(velocity);
    for (int32_t i = 0; i < state.triangleCount; ++i)
    {
        const CollisionTriangle& triangle = state.triangles[i];
        if (Excluded(&triangle) || !(triangle.plane.PlaneDistance(position) > 0.0f))
            continue;

        CollisionContact contact;
        Vector3 touching;
        if (triangle.TouchesSphere(position, &touching))
        {
            contact = {&triangle, CollisionRay(touching, position - touching), Length(touching - position) - 1.0f,
                       CollisionContact::kEmbedded};
            KeepNearest(contact);
            continue;
        }

        // Where the sphere's point nearest the plane reaches it.
        const Vector3 lowest = position - triangle.Normal();
        const CollisionRay path(lowest, velocity);
        float t;
        if (!triangle.plane.IntersectPlane(path, &t))
            continue;
        const Vector3 hit = path.PointAt(t);
        if (triangle.ContainsPoint(hit, 0.0001f))
        {
            if (t < -0.0002f)
                continue;
            contact = {&triangle, triangle.plane, t, CollisionContact::kFace};
        }
        else
        {
            const EdgePoint edgePoint = triangle.ClosestEdgePoint(hit);
            const bool met = edgePoint.inside ? EdgeContact(triangle, position, velocity, edgePoint, &contact)
                                              : VertexContact(triangle, position, velocity, edgePoint, &contact);
            if (!met)
                continue;
        }
        if (!(contact.t <= speed) || !(Dot(unitVelocity, contact.plane.GetUnit()) < 0.0f))
            continue;
        KeepNearest(contact);
    }
    return state.contacts;
}

Vector3 CollideAndSlide()
{
    Vector3 position = Scaled(state.position, state.inverseRadiusScale);
    Vector3 velocity = Scaled(state.velocity, state.inverseRadiusScale);
    const Vector3 startVelocity = velocity;
    state.excluded.clear();
    bool moved = false;

    for (int32_t iterations = kMaxIterations; iterations > 0; --iterations)
    {
        const float speed = Length(velocity);
        if (!(speed > kLeastMotion))
            break;
        const std::vector<CollisionContact>& contacts = FindNearestContact(position, velocity);
        state.excluded.clear();
        moved = true;
        if (contacts.empty())
        {
            position += velocity;
            break;
        }
        const CollisionContact& first = contacts.front();
        if (first.type == CollisionContact::kEmbedded)
        {
            // Out of the surface by the overlap first; the motion stays for the next step.
            position -= first.plane.GetUnit() * first.t;
            continue;
        }

        const Vector3 unitVelocity = velocity * (1.0f / speed);
        position += unitVelocity * first.t;
        // What is left of the motion beyond the contact is what slides.
        const Vector3 remaining = velocity - unitVelocity * first.t;
        Vector3 slide;
        if (contacts.size() == 1)
        {
            slide = first.plane.ProjectOntoPlane(position + remaining) - first.plane.ProjectOntoPlane(position);
            state.excluded.push_back(first.triangle);
        }
        else
        {
            // Along the crease of the two contacts that face the motion most.
            const CollisionContact* most = nullptr;
            const CollisionContact* next = nullptr;
            float mostFacing = 2.0f, nextFacing = 2.0f;
            for (const CollisionContact& contact : contacts)
            {
                const float facing = Dot(contact.plane.GetUnit(), unitVelocity);
                if (facing < mostFacing)
                {
                    next = most;
                    nextFacing = mostFacing;
                    most = &contact;
                    mostFacing = facing;
                }
                else if (facing < nextFacing)
                {
                    next = &contact;
                    nextFacing = facing;
                }
            }
            if (most == nullptr || next == nullptr)
                break;
            slide = CreaseMotion(*most, *next, remaining);
            state.excluded.push_back(most->triangle);
            state.excluded.push_back(next->triangle);
        }
        if (Dot(slide, startVelocity) < 0.0f)
            slide = Vector3();
        velocity = slide;
    }

    // The triangles are gone; so is what excluded them.
    state.triangleCount = 0;
    state.excluded.clear();
    if (!moved)
        return state.position;
    return Scaled(position, state.radiusScale);
}
} // namespace Collision
