/*
 * Checks the ray, sphere, box and triangle routines against tables of small cases worked out by
 * hand. In the tabled ray tests, Ray builds a record, the loop copies it before the call, and
 * ExpectOnRay compares the two: a miss must change nothing, a hit must lie at origin + distance ×
 * direction. Distance is therefore counted in direction vectors, not in units of length, which the
 * cases with long directions bring out. The loops then check what differs between the routines,
 * such as normal, hitCount and weights. The box-plane and box-triangle tables hold plain yes or no
 * answers, with touching counted as contact.
 */
#include "core/Intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Sets only the query; the other fields keep RayHit's defaults, so hitCount starts at 0 and
// distance at 3.4e38.
RayHit Ray(Vector3 origin, Vector3 direction)
{
    RayHit ray;
    ray.origin = origin;
    ray.direction = direction;
    return ray;
}

bool SameRecord(const RayHit& a, const RayHit& b)
{
    // Comparing bytes covers fields the tests never name, and tells 0.0 from -0.0, which == would
    // not.
    return std::memcmp(&a, &b, sizeof(RayHit)) == 0;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The distances expected of hits in these tables are all positive, so -1 can't be mistaken for
// one.
constexpr float kMiss = -1.0f;

// The part every ray test shares: a miss leaves the record as it was; a hit lies on the ray
// at the expected distance. Returns whether the case hit.
bool ExpectOnRay(bool hit, const RayHit& ray, const RayHit& before, float distance, float tolerance)
{
    // Exact comparison is fine here: the tables hand kMiss over unchanged, never computed.
    if (distance == kMiss)
    {
        EXPECT_FALSE(hit);
        EXPECT_TRUE(SameRecord(ray, before));
        return false;
    }
    EXPECT_TRUE(hit);
    EXPECT_NEAR(ray.distance, distance, tolerance);
    // Built from the copy and the expected distance, so an origin or direction altered by the
    // routine can't hide an error. Origin (0, 9, 0.5) with direction (0, -4, 0) and distance 2
    // must give (0, 1, 0.5).
    ExpectNear(ray.hitPoint, before.origin + distance * before.direction, tolerance);
    // When a hit was expected but didn't come, the failure above is recorded without stopping the
    // test; returning false then keeps the caller from checking fields that no hit filled in.
    return hit;
}
} // namespace

TEST(RayHit, FreshQueryHasNoHit)
{
    const RayHit ray;
    // Just below the largest float, so practically any real hit counts as nearer.
    EXPECT_EQ(ray.distance, 3.4e38f);
    EXPECT_EQ(ray.hitObject, nullptr);
    EXPECT_EQ(ray.hitCount, 0);
    EXPECT_EQ(ray.u, 0.0f);
    EXPECT_EQ(ray.normal, Vector3());
}

TEST(RaySphereIntersect, NearestCrossingAheadOfTheOrigin)
{
    const Sphere sphere{{0, 0, 10}, 2};
    struct Case
    {
        const char* what;
        Vector3 origin, direction;
        float distance;
    };
    // The z axis crosses the sphere at 8 and 12. From z = 0 the nearer one wins; from z = 9 the
    // first lies behind at -1, so the exit at 12 gives 3. A ray at x = 2 touches at the single
    // point z = 10 and still hits, while 2.01 misses.
    const Case cases[] = {
        {"from outside", {0, 0, 0}, {0, 0, 1}, 8},      {"from inside: the exit", {0, 0, 9}, {0, 0, 1}, 3},
        {"from the centre", {0, 0, 10}, {0, -1, 0}, 2}, {"grazing", {2, 0, 0}, {0, 0, 1}, 10},
        {"behind", {0, 0, 20}, {0, 0, 1}, kMiss},       {"passing by", {2.01f, 0, 0}, {0, 0, 1}, kMiss},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RayHit ray = Ray(c.origin, c.direction);
        // An arbitrary value that must survive: the sphere test reports no normal.
        ray.normal = {4, 5, 6};
        const RayHit before = ray;
        if (!ExpectOnRay(RaySphereIntersect(sphere, ray), ray, before, c.distance, 1e-4f))
            continue;
        EXPECT_EQ(ray.hitCount, 1);
        EXPECT_EQ(ray.normal, Vector3(4, 5, 6));
    }
}

TEST(RayBoxIntersect, SlabTestWithCandidatePlanes)
{
    const BoundingBox box{{-1, -1, -1}, {1, 1, 1}};
    struct Case
    {
        const char* what;
        Vector3 origin, direction;
        float distance;
        // Points the way the ray travels, not outward: entering through z = -1 along +z expects
        // (0, 0, 1).
        Vector3 normal;
    };
    // The ray is inside the box once it has entered every slab, so the latest entry decides. In
    // the third case x is entered at 4 and y at 3 / 0.6 = 5, giving distance 5 and the y normal.
    // The last two cases bracket the edge tolerance: 0.000005 outside still hits, 0.0001 doesn't.
    const Case cases[] = {
        {"front face", {0.5f, 0, -5}, {0, 0, 1}, 4, {0, 0, 1}},
        {"from above, long direction", {0, 9, 0.5f}, {0, -4, 0}, 2, {0, -1, 0}},
        {"the farther slab decides", {-5, -4, 0}, {1, 0.6f, 0}, 5, {0, 1, 0}},
        {"parallel, origin inside that slab", {0.5f, 0.5f, -5}, {0, 0, 2}, 2, {0, 0, 1}},
        {"parallel, origin outside that slab", {1.5f, 0, -5}, {0, 0, 1}, kMiss, {}},
        {"box behind", {0, 0, 5}, {0, 0, 1}, kMiss, {}},
        {"just past an edge, within tolerance", {1.000005f, 0, -5}, {0, 0, 1}, 4, {0, 0, 1}},
        {"past an edge", {1.0001f, 0, -5}, {0, 0, 1}, kMiss, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RayHit ray = Ray(c.origin, c.direction);
        const RayHit before = ray;
        if (!ExpectOnRay(RayBoxIntersect(box, ray), ray, before, c.distance, 1e-4f))
            continue;
        // Exact, because the normal is a unit axis whatever the direction's length: (0, 0, 2)
        // still gives (0, 0, 1).
        EXPECT_EQ(ray.normal, c.normal);
        EXPECT_EQ(ray.hitCount, 0);
    }
}

TEST(RayBoxIntersect, StartingInsideHitsAtTheOrigin)
{
    RayHit ray = Ray({0.2f, -0.3f, 1}, {0, 1, 0}); // on the face counts as inside
    ray.normal = {7, 7, 7};
    ray.hitCount = 3;
    // The ray comes first here and the box first in the table above, so both argument orders are
    // exercised.
    ASSERT_TRUE(RayBoxIntersect(ray, BoundingBox{{-1, -1, -1}, {1, 1, 1}}));
    EXPECT_EQ(ray.distance, 0.0f);
    EXPECT_EQ(ray.hitPoint, ray.origin);
    // No face is entered from inside, so there is no normal to report and the old one stays, as
    // does hitCount.
    EXPECT_EQ(ray.normal, Vector3(7, 7, 7));
    EXPECT_EQ(ray.hitCount, 3);
}

TEST(BoxPlaneSide, CutsOrTouches)
{
    const Vector3 half(1, 2, 3);
    struct Case
    {
        Vector3 normal;
        float d;
        bool cuts;
    };
    // The box is centred on the origin, and the answers follow |d| <= |x| · 1 + |y| · 2 + |z| · 3
    // for normal (x, y, z). For (1, 1, 1) the limit is 6, so -6 touches and -6.01 is clear; (-1,
    // 1, -1) has the same limit because the signs drop out.
    const Case cases[] = {
        {{0, 1, 0}, 0, true},       {{0, 1, 0}, -2, true}, {{0, 1, 0}, -2.01f, false}, {{0, -1, 0}, 2, true},
        {{0, -1, 0}, 2.01f, false}, {{1, 1, 1}, -6, true}, {{1, 1, 1}, -6.01f, false}, {{-1, 1, -1}, 6.01f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxPlaneSide(c.normal, c.d, half), c.cuts)
            << c.normal.x << " " << c.normal.y << " " << c.normal.z << " d " << c.d;
}

TEST(BoxTriangleOverlap, SeparatingAxes)
{
    const BoundingBox box{{1, 1, 1}, {3, 3, 3}}; // centred at (2, 2, 2)
    // Corners in the table are relative to this centre, so there the box reads as -1 to 1 on each
    // axis; the loop adds c back before the call.
    const Vector3 c(2, 2, 2);
    struct Case
    {
        const char* what;
        Vector3 a, b, d;
        bool overlap;
    };
    // Three kinds of axis can separate the shapes: the box's own, the triangle's normal, and those
    // formed from pairs of edges. The last two cases differ only in moving the slanted edge from x
    // + y = 2.5 to 2, where it meets the box edge at (1, 1) and counts as overlap.
    const Case cases[] = {
        {"inside", {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}, true},
        {"cutting through, corners outside", {-5, -5, 0}, {5, -5, 0}, {0, 5, 0.5f}, true},
        {"beyond x", {1.5f, 0, 0}, {2, 0, 0}, {1.5f, 0.5f, 0}, false},
        {"beyond z", {0, 0, -1.5f}, {0.5f, 0, -2}, {0, 0.5f, -1.5f}, false},
        {"beyond y", {0, 1.01f, 0}, {0.5f, 2, 0}, {0, 2, 0.5f}, false},
        {"touching a face", {1, -0.5f, -0.5f}, {1, 0.5f, -0.5f}, {1, 0, 0.5f}, true},
        // Within every bound, but the plane x + y + z = 3.5 passes beyond the corner (1, 1, 1).
        {"plane misses the corner", {3.5f, 0, 0}, {0, 3.5f, 0}, {0, 0, 3.5f}, false},
        // In the plane z = 0, which cuts the box; only an edge axis separates x + y >= 2.5 from it.
        {"edge axis separates", {2.5f, 0, 0}, {2.5f, 2.5f, 0}, {0, 2.5f, 0}, false},
        {"edge touches an edge", {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(BoxTriangleOverlap(box, k.a + c, k.b + c, k.d + c), k.overlap);
        // Changes which edge is handled first but not the triangle, so the answer must stay the
        // same.
        EXPECT_EQ(BoxTriangleOverlap(box, k.d + c, k.a + c, k.b + c), k.overlap) << "rotated corners";
    }
}

TEST(RayTriangleIntersect, FrontSideWithBarycentricWeights)
{
    struct Case
    {
        const char* what;
        Vector3 a, b, c;
        Vector3 origin, direction;
        // u is the weight of b and v that of c; a gets the remaining 1 - u - v.
        float distance, u, v;
    };
    const Case cases[] = {
        // (b - a) × (c - a) points to the front.
        {"z-facing", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.5f, 5}, {0, 0, -1}, 5, 0.25f, 0.5f},
        {"x-facing", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {4, 0.25f, 0.5f}, {-2, 0, 0}, 2, 0.25f, 0.5f},
        {"y-facing", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0.5f, 3, 0.25f}, {0, -1, 0}, 3, 0.25f, 0.5f},
        {"slanted, long direction",
         {0, 0, 2},
         {0, 2, 0},
         {2, 0, 0},
         {0, 0, 0},
         {2, 2, 2},
         1.0f / 3,
         1.0f / 3,
         1.0f / 3},
        {"on an edge (w = 0)", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}, {0, 0, -1}, 1, 0.5f, 0.5f},
        {"within the edge tolerance",
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0},
         {0.5f, 0.50008f, 1},
         {0, 0, -1},
         1,
         0.5f,
         0.50008f},
        {"on a corner", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, 1, 0, 0},
        {"beyond the edge tolerance", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.5002f, 1}, {0, 0, -1}, kMiss, 0, 0},
        {"outside", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 0, -1}, kMiss, 0, 0},
        {"back side", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.25f, -1}, {0, 0, 1}, kMiss, 0, 0},
        {"pointing away", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.25f, 1}, {0, 0, 1}, kMiss, 0, 0},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.25f, 1}, {1, 0, 0}, kMiss, 0, 0},
        {"in the plane", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.25f, 0}, {0, 0, -1}, kMiss, 0, 0},
        {"degenerate", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 5}, {0, 0, -1}, kMiss, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RayHit ray = Ray(c.origin, c.direction);
        // Only the address matters: it shows that the triangle test leaves hitObject alone.
        int marker;
        ray.hitObject = &marker;
        const RayHit before = ray;
        if (!ExpectOnRay(RayTriangleIntersect(ray, c.a, c.b, c.c, nullptr), ray, before, c.distance, 1e-5f))
            continue;
        EXPECT_NEAR(ray.u, c.u, 1e-5f);
        EXPECT_NEAR(ray.v, c.v, 1e-5f);
        // The hit point is the weighted corners.
        ExpectNear(ray.hitPoint, (1 - ray.u - ray.v) * c.a + ray.u * c.b + ray.v * c.c);
        // In the slanted case this is (-4, -4, -4), facing back towards the ray's origin.
        EXPECT_EQ(ray.normal, Cross(c.b - c.a, c.c - c.a)); // not normalised
        EXPECT_EQ(ray.hitCount, 1);
        EXPECT_EQ(ray.hitObject, &marker);
    }
}

TEST(RayTriangleIntersect, AGivenNormalDecidesTheSideAndIsReported)
{
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // Opposite to the winding's own normal (0, 0, 1) and three long, so the test shows both that
    // it overrides the side and that its length doesn't scale the distance.
    const Vector3 down(0, 0, -3);
    RayHit ray = Ray({0.25f, 0.25f, -2}, {0, 0, 1}); // behind the winding's front side
    ASSERT_TRUE(RayTriangleIntersect(ray, a, b, c, &down));
    EXPECT_NEAR(ray.distance, 2.0f, 1e-6f);
    EXPECT_EQ(ray.normal, down);
    EXPECT_NEAR(ray.u, 0.25f, 1e-6f);

    // Without the given normal this ray would hit the front side; down points along its direction,
    // so the triangle now shows it its back.
    RayHit fromFront = Ray({0.25f, 0.25f, 2}, {0, 0, -1});
    EXPECT_FALSE(RayTriangleIntersect(fromFront, a, b, c, &down));
}
