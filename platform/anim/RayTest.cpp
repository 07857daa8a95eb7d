/*
 * Finds where a ray passes through each group of a posed model. A cheap box test drops groups the
 * ray cannot reach, and only the rest have their triangles tried one by one. Both tests measure
 * along the ray in multiples of direction, which need not be of unit length. The smallest and
 * largest hits of a group become one Intersection, and the list is sorted by distance at the end.
 */
#include "platform/anim/RayTest.h"

#include <algorithm>
#include <cmath>

namespace anim
{

namespace
{
//! Whether the ray meets the box at or ahead of its origin.
bool HitsBox(const Bounds& box, Vec3 origin, Vec3 direction)
{
    // nearest and farthest bound the stretch of the ray inside the axes handled so far. Starting
    // at 0 leaves out what lies behind the origin.
    float nearest = 0, farthest = 3.4e38f;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {box.minimum.x, box.minimum.y, box.minimum.z};
    const float hi[3] = {box.maximum.x, box.maximum.y, box.maximum.z};
    for (int a = 0; a < 3; ++a)
    {
        // A ray parallel to these two faces never crosses them, and 0 / 0 would give NaN, so only
        // the origin's place between them counts.
        if (d[a] == 0)
        {
            if (o[a] < lo[a] || o[a] > hi[a])
                return false;
            continue;
        }
        float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
        // A negative direction meets the high face first: from 5 going -1 against 0..2, the values
        // 5 and 3 become 3 and 5.
        if (t0 > t1)
            std::swap(t0, t1);
        nearest = std::max(nearest, t0);
        farthest = std::min(farthest, t1);
        if (nearest > farthest)
            return false;
    }
    return true;
}

//! The ray parameter where it meets the triangle, either side facing; negative for a miss.
float HitTriangle(Vec3 origin, Vec3 direction, Vec3 a, Vec3 b, Vec3 c)
{
    const Vec3 ab = b - a, ac = c - a;
    const Vec3 p = Cross(direction, ac);
    const float determinant = Dot(ab, p);
    // Near 0 the ray runs along the triangle's plane or the triangle has no area. Testing the
    // absolute value lets both facings through.
    if (std::fabs(determinant) < 1e-12f)
        return -1;
    const float f = 1 / determinant;
    const Vec3 s = origin - a;
    const float u = Dot(s, p) * f;
    if (u < 0 || u > 1)
        return -1;
    const Vec3 q = Cross(s, ab);
    const float v = Dot(direction, q) * f;
    if (v < 0 || u + v > 1)
        return -1;
    // This is negative for a triangle behind the origin, which the caller skips like a miss.
    return Dot(ac, q) * f;
}
} // namespace

std::vector<Intersection> IntersectGroups(const Model& model, const std::vector<std::vector<float>>& positions,
                                          const std::vector<Bounds>& bounds, Vec3 origin, Vec3 direction)
{
    std::vector<Intersection> hits;
    const float length = Length(direction);
    // Written as a negation so that a NaN length is turned away too.
    if (!(length > 0) || !std::isfinite(length))
        return hits;
    for (int g = 0; g < model.GroupCount(); ++g)
    {
        if (bounds[static_cast<size_t>(g)].Empty() || !HitsBox(bounds[static_cast<size_t>(g)], origin, direction))
            continue;
        const DrawState state = model.RestState(g);
        const float* p = positions[static_cast<size_t>(g)].data();
        auto vertex = [&](int k)
        {
            const size_t v = state.indices[k] * size_t{3};
            return Vec3{p[v], p[v + 1], p[v + 2]};
        };
        // farthest stays at -1 until a triangle is hit, which is how a group without hits is told
        // below.
        float nearest = 3.4e38f, farthest = -1;
        for (int k = 0; k + 2 < state.indexCount; k += 3)
        {
            const float t = HitTriangle(origin, direction, vertex(k), vertex(k + 1), vertex(k + 2));
            if (t < 0)
                continue;
            nearest = std::min(nearest, t);
            farthest = std::max(farthest, t);
        }
        if (farthest < 0)
            continue;
        Intersection hit;
        hit.entry = origin + direction * nearest;
        hit.exit = origin + direction * farthest;
        // The parameter counts directions, not units: direction (0, 0, 2) met at 3 is 6 away.
        hit.distance = nearest * length;
        hit.group = g;
        hit.part = state.part;
        hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Intersection& a, const Intersection& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace anim
