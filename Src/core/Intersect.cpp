/*
 * Tests a ray against a sphere, a box and a triangle, and a box against a plane and a triangle.
 * The ray tests solve for the ray parameter t and write to the RayHit only once a hit is certain,
 * so a miss leaves the record as it was. BoxTriangleOverlap searches for an axis on which the two
 * shapes lie apart, using BoxPlaneSide for the triangle's plane and Separated for the edge axes.
 */
#include "core/Intersect.h"

#include <algorithm>
#include <cmath>

bool RaySphereIntersect(const Sphere& sphere, RayHit& ray)
{
    const Vector3 l = sphere.centre - ray.origin;
    // With a unit direction, b is the parameter of the point nearest the centre, and the crossings
    // lie at b - s and b + s. For a centre 5 straight ahead and radius 1, disc is 25 - 25 + 1 = 1,
    // so they are 4 and 6, and 4 is kept.
    const float b = Dot(l, ray.direction);
    const float disc = b * b - Dot(l, l) + sphere.radius * sphere.radius;
    if (disc < 0.0f)
        return false;
    const float s = std::sqrt(disc);
    float t = b + s;
    if (t < 0.0f)
    {
        t = b - s;
        if (t < 0.0f)
            return false;
    }
    else if (s > 0.0f && b - s < t && b - s >= 0.0f)
        t = b - s; // the nearer crossing in front; from inside only the far one is ahead
    ray.hitPoint = ray.origin + t * ray.direction;
    ray.distance = t;
    ray.hitCount++;
    return true;
}

bool RayBoxIntersect(const BoundingBox& box, RayHit& ray)
{
    bool inside = true;
    // A value left at -1 marks an axis without an entry plane: the origin lies between its two
    // faces, or the ray runs parallel to them from outside.
    float t[3] = {-1.0f, -1.0f, -1.0f};
    Vector3 hit;
    for (int i = 0; i < 3; ++i)
    {
        float plane;
        if (ray.origin[i] < box.min[i])
            plane = box.min[i];
        else if (ray.origin[i] > box.max[i])
            plane = box.max[i];
        else
            continue;
        inside = false;
        hit[i] = plane;
        if (ray.direction[i] != 0.0f)
            t[i] = (plane - ray.origin[i]) / ray.direction[i];
    }
    if (inside)
    {
        ray.hitPoint = ray.origin;
        ray.distance = 0.0f;
        return true;
    }
    // The ray is in the box only once it has entered every slab, so the largest t counts. With 2
    // on x and 1 on y, the ray at t = 1 is still outside in x.
    int axis = 0;
    if (t[1] > t[axis])
        axis = 1;
    if (t[2] > t[axis])
        axis = 2;
    if (std::signbit(t[axis]))
        return false;
    for (int j = 0; j < 3; ++j)
    {
        if (j == axis)
            continue;
        hit[j] = ray.origin[j] + t[axis] * ray.direction[j];
        // The small margin keeps a hit on the face's rim from being lost to rounding.
        if (hit[j] < box.min[j] - 0.00001f || hit[j] > box.max[j] + 0.00001f)
            return false;
    }
    ray.hitPoint = hit;
    ray.distance = t[axis];
    ray.normal = Vector3();
    ray.normal[axis] = ray.direction[axis] > 0.0f ? 1.0f : -1.0f;
    return true;
}

bool BoxPlaneSide(const Vector3& normal, float d, const Vector3& half)
{
    Vector3 nearCorner, farCorner;
    for (int i = 0; i < 3; ++i)
    {
        // nearCorner is the corner lowest along the normal and farCorner the highest, so the plane
        // misses the box when both lie strictly on one side. Normal (0, 1, 0), d = -2 and half
        // extents of 1 give -3 and -1: no contact.
        nearCorner[i] = normal[i] > 0.0f ? -half[i] : half[i];
        farCorner[i] = -nearCorner[i];
    }
    if (Dot(normal, nearCorner) + d > 0.0f)
        return false;
    return Dot(normal, farCorner) + d >= 0.0f;
}

namespace
{
// One separating axis: the projections p and q of two corners against the box radius.
bool Separated(float p, float q, float radius)
{
    return std::min(p, q) > radius || std::max(p, q) < -radius;
}
} // namespace

bool BoxTriangleOverlap(const BoundingBox& box, const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 centre = (box.min + box.max) * 0.5f;
    const Vector3 h = (box.max - box.min) * 0.5f;
    const Vector3 v0 = a - centre, v1 = b - centre, v2 = c - centre;

    for (int axis : {0, 2, 1})
    {
        const float lo = std::min({v0[axis], v1[axis], v2[axis]});
        const float hi = std::max({v0[axis], v1[axis], v2[axis]});
        if (lo > h[axis] || hi < -h[axis])
            return false;
    }

    Vector3 n = Cross(v1 - v0, v2 - v1);
    const float length = Length(n);
    // A triangle without area keeps n at zero; BoxPlaneSide then sees 0 at both corners and
    // returns true, leaving the decision to the other axes.
    if (length != 0.0f)
        n *= 1.0f / length;
    if (!BoxPlaneSide(n, -Dot(n, v0), h))
        return false;

    // The nine edge × axis tests; each projects the two corners that differ on that axis.
    const Vector3 e0 = v1 - v0, e1 = v2 - v1, e2 = v0 - v2;
    // The projections may carry the opposite sign of the true cross product, which is harmless
    // because Separated treats both sides alike. An edge parallel to the box axis gives 0
    // throughout and so never separates.
    auto x = [&](const Vector3& e, const Vector3& p, const Vector3& q)
    { return Separated(e.z * p.y - e.y * p.z, e.z * q.y - e.y * q.z, std::fabs(e.z) * h.y + std::fabs(e.y) * h.z); };
    auto y = [&](const Vector3& e, const Vector3& p, const Vector3& q)
    { return Separated(-e.z * p.x + e.x * p.z, -e.z * q.x + e.x * q.z, std::fabs(e.z) * h.x + std::fabs(e.x) * h.z); };
    auto z = [&](const Vector3& e, const Vector3& p, const Vector3& q)
    { return Separated(e.y * p.x - e.x * p.y, e.y * q.x - e.x * q.y, std::fabs(e.y) * h.x + std::fabs(e.x) * h.y); };
    // Both ends of e0 project to the same value, so one of them and the opposite corner v2 cover
    // the whole triangle.
    if (x(e0, v0, v2) || y(e0, v0, v2) || z(e0, v1, v2))
        return false;
    if (x(e1, v0, v2) || y(e1, v0, v2) || z(e1, v0, v1))
        return false;
    if (x(e2, v0, v1) || y(e2, v0, v1) || z(e2, v1, v2))
        return false;
    return true;
}

bool RayTriangleIntersect(RayHit& ray, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3* normal)
{
    const Vector3 n = normal ? *normal : Cross(b - a, c - a);
    const float planeOffset = Dot(n, a);
    const float originOffset = Dot(n, ray.origin);
    if (planeOffset > originOffset)
        return false; // behind the front side
    const float denom = Dot(n, ray.direction);
    if (denom == 0.0f)
        return false;
    // The origin is not behind the plane here, so t is positive only when the ray runs against the
    // normal. Starting 5 in front with denom -1 gives t = 5; starting on the plane gives 0 and is
    // refused below, as is NaN.
    const float t = -(originOffset - planeOffset) / denom;
    if (!(t > 0.0f))
        return false;
    const Vector3 hit = ray.origin + t * ray.direction;

    // Barycentric weights in double, on the coordinate plane where the triangle is largest.
    const double ab[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double ac[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
    const double mx = ab[1] * ac[2] - ab[2] * ac[1];
    const double my = ab[2] * ac[0] - ab[0] * ac[2];
    const double mz = ab[0] * ac[1] - ab[1] * ac[0];
    int al, be;
    double divisor;
    // Drops the axis with the largest cross product component, which keeps the divisor as far from
    // 0 as possible; al and be are the axes kept. Dropping y needs -my because taking x before z
    // reverses the sign.
    if (std::fabs(mx) >= std::fabs(my) && std::fabs(mx) >= std::fabs(mz))
        al = 1, be = 2, divisor = mx;
    else if (std::fabs(mx) >= std::fabs(my) || std::fabs(my) < std::fabs(mz))
        al = 0, be = 1, divisor = mz;
    else
        al = 0, be = 2, divisor = -my;
    if (divisor == 0.0)
        return false; // a degenerate triangle with a normal of its own
    // u is the weight of b and v that of c; the remainder w belongs to a.
    const double u =
        ((double(a[be]) - hit[be]) * (double(c[al]) - a[al]) - (double(a[al]) - hit[al]) * (double(c[be]) - a[be])) /
        divisor;
    const double v =
        ((double(b[be]) - hit[be]) * (double(a[al]) - b[al]) - (double(b[al]) - hit[al]) * (double(a[be]) - b[be])) /
        divisor;
    const double w = 1.0 - u - v;
    constexpr double lo = -0.0001, hi = 1.0001;
    if (u < lo || u > hi || v < lo || v > hi || w < lo || w > hi)
        return false;

    ray.hitPoint = hit;
    ray.distance = t;
    ray.u = float(u);
    ray.v = float(v);
    ray.normal = n;
    ray.hitCount++;
    return true;
}
