/*
 * Tests the search for the nearest triangle of a primitive, through an Intersect helper that hides
 * how each build stores one. The helper lays out positions and indices, runs RayPrimitiveIntersect
 * and returns the hit flag with the three vertex numbers, while distance, weights and normal come
 * back in the ray record. The tests cover lists, fans, two-sided materials and input without a
 * whole valid triangle. Most rays come from Down, which starts at z = 10, so a surface at height z
 * is hit at distance 10 - z.
 */
#include "core/RayPrimitive.h"
#include "driver/qMaterial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
struct Outcome
{
    bool hit;
    // Far above any vertex number used here, so an entry that was never written stands out.
    uint16_t vertices[3] = {999, 999, 999};
};

#if defined(TESK_DRIVER_1_31)
// A primitive over arrays of its own, with any stride, that checks every lock is undone.
class ArrayPrimitive : public qPrimitive
{
public:
    std::vector<unsigned char> vertexBytes;
    std::vector<uint16_t> indices;
    int32_t vertexCount = 0;
    VertexFormat format;
    // Vertex and index locks taken minus those undone; it must be back at zero after the call.
    int locks = 0;

    int32_t Create(int32_t, int32_t, int32_t, const VertexFormat*, int32_t) override { return 0; }
    void Release() override {}
    void* LockVertices(int32_t mode) override
    {
        EXPECT_EQ(mode, 0);
        ++locks;
        return vertexBytes.data();
    }
    void UnlockVertices() override { --locks; }
    uint16_t* LockIndices(int32_t mode) override
    {
        EXPECT_EQ(mode, 0);
        ++locks;
        // Null stands for a primitive without indices, but the lock still counts and needs its
        // unlock.
        return indices.empty() ? nullptr : indices.data();
    }
    void UnlockIndices() override { --locks; }
    int32_t GetVertexCount() override { return vertexCount; }
    int32_t GetIndexCount() override { return int32_t(indices.size()); }
    void GetFormat(VertexFormat* out) override { *out = format; }
    ~ArrayPrimitive() override = default;
};

Outcome Intersect(RayHit& ray, const std::vector<Vector3>& positions, const std::vector<uint16_t>& indices,
                  int32_t type, qMaterial* material, int stride = sizeof(MeshVertex))
{
    ArrayPrimitive primitive;
    primitive.type = uint8_t(type);
    primitive.material = material;
    primitive.vertexCount = int32_t(positions.size());
    primitive.format.offsets[VertexFormat::kPosition] = 0;
    primitive.format.stride = stride;
    // Filler bytes between the positions, so a walk with the wrong step reads junk instead of
    // plausible zeros.
    primitive.vertexBytes.assign(positions.size() * size_t(stride), 0xEE);
    for (size_t k = 0; k < positions.size(); ++k)
    {
        const float p[3] = {positions[k].x, positions[k].y, positions[k].z};
        std::memcpy(primitive.vertexBytes.data() + k * size_t(stride), p, sizeof(p));
    }
    primitive.indices = indices;
    Outcome o;
    o.hit = RayPrimitiveIntersect(ray, &primitive, &o.vertices[0], &o.vertices[1], &o.vertices[2]);
    // Checked for each call, hits, misses and rejected types alike, so an early return that keeps
    // a lock fails here.
    EXPECT_EQ(primitive.locks, 0);
    return o;
}
#else
// This build has no locks: the primitive points straight into the local vertices and this copy of
// the indices, both of which live until the call is over.
Outcome Intersect(RayHit& ray, const std::vector<Vector3>& positions, std::vector<uint16_t> indices, int32_t type,
                  qMaterial* material)
{
    std::vector<MeshVertex> vertices(positions.size());
    for (size_t k = 0; k < positions.size(); ++k)
    {
        vertices[k].position[0] = positions[k].x;
        vertices[k].position[1] = positions[k].y;
        vertices[k].position[2] = positions[k].z;
    }
    MeshPrimitive primitive;
    primitive.vertexCount = int32_t(vertices.size());
    primitive.vertices = vertices.empty() ? nullptr : vertices.data();
    primitive.indexCount = int32_t(indices.size());
    primitive.indices = indices.empty() ? nullptr : indices.data();
    primitive.type = type;
    primitive.material = material;
    Outcome o;
    o.hit = RayPrimitiveIntersect(ray, primitive, &o.vertices[0], &o.vertices[1], &o.vertices[2]);
    return o;
}
#endif

RayHit Down(float x, float y)
{
    RayHit ray;
    ray.origin = {x, y, 10};
    ray.direction = {0, 0, -1};
    return ray;
}

// Two front-facing unit triangles: the first at z = 1, the second nearer the ray at z = 4.
const std::vector<Vector3> kTwoLayers = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 4}, {1, 0, 4}, {0, 1, 4}};
} // namespace

TEST(RayPrimitiveIntersect, KeepsTheNearestTriangleOfAList)
{
    qMaterial material;
    RayHit ray = Down(0.25f, 0.5f);
    ray.distance = 0.5f; // an earlier hit in the record is forgotten
    // Unlike distance, the count isn't reset: the triangle at z = 1 is met first at 9, then the
    // one at z = 4 at 6, which makes 10 + 2.
    ray.hitCount = 10;
    const Outcome o = Intersect(ray, kTwoLayers, {}, kTriangleList, &material);
    ASSERT_TRUE(o.hit);
    EXPECT_FLOAT_EQ(ray.distance, 6.0f);
    EXPECT_EQ(ray.hitPoint, Vector3(0.25f, 0.5f, 4));
    EXPECT_EQ(ray.hitObject, &material);
    EXPECT_EQ(ray.hitCount, 12); // one for each nearer hit met on the walk
    EXPECT_FLOAT_EQ(ray.u, 0.25f);
    EXPECT_FLOAT_EQ(ray.v, 0.5f);
    EXPECT_EQ(ray.normal, Vector3(0, 0, 1));
    // Without indices, corners are taken in storage order, so the second triangle is 3, 4, 5.
    EXPECT_EQ(o.vertices[0], 3);
    EXPECT_EQ(o.vertices[1], 4);
    EXPECT_EQ(o.vertices[2], 5);
}

TEST(RayPrimitiveIntersect, TwoSidedMaterialsHitFromBehind)
{
    // Seen from below, the triangle's back faces the ray.
    const std::vector<Vector3> triangle = {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}};
    // All combinations of the two flags, to show that only the two-sided one decides and the alpha
    // test has no say.
    for (int32_t flags : {0, kMaterialTwoSided, kMaterialTwoSided | kMaterialAlphaTest, kMaterialAlphaTest})
    {
        SCOPED_TRACE(flags);
        qMaterial material;
        material.flags = flags;
        RayHit ray;
        ray.origin = {0.5f, 0.25f, -3};
        ray.direction = {0, 0, 1};
        const Outcome o = Intersect(ray, triangle, {}, kTriangleList, &material);
        if (!(flags & kMaterialTwoSided))
        {
            EXPECT_FALSE(o.hit);
            // A miss still resets the distance, so callers can't read an older hit from it.
            EXPECT_EQ(ray.distance, kNoHit);
            continue;
        }
        ASSERT_TRUE(o.hit);
        EXPECT_FLOAT_EQ(ray.distance, 4.0f);
        EXPECT_EQ(ray.normal, Vector3(0, 0, -4)); // the reversed winding's, not normalised
        // Vertex numbers and weights stay in the primitive's own order.
        EXPECT_EQ(o.vertices[0], 0);
        EXPECT_EQ(o.vertices[1], 1);
        EXPECT_EQ(o.vertices[2], 2);
        // Reversing the winding swaps the two corners that u and v belong to, so they must be
        // swapped back: x = 0.5 of 2 gives u = 0.25 for vertex 1, and y = 0.25 of 2 gives v =
        // 0.125 for vertex 2.
        EXPECT_FLOAT_EQ(ray.u, 0.25f);
        EXPECT_FLOAT_EQ(ray.v, 0.125f);
    }
    // Without a material the triangle is one-sided, so the same ray from below misses.
    RayHit ray = Down(0.5f, 0.25f);
    ray.origin.z = -3;
    ray.direction.z = 1;
    EXPECT_FALSE(Intersect(ray, triangle, {}, kTriangleList, nullptr).hit);
}

TEST(RayPrimitiveIntersect, FansTurnAroundTheFirstIndexedVertex)
{
    // A square fan around vertex 4 (the centre), listed through indices.
    const std::vector<Vector3> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 0}};
    // Each index after the second closes a triangle with the one before it and the hub: (4, 0, 1),
    // (4, 1, 2), (4, 2, 3), (4, 3, 0). Repeating 0 at the end closes the square.
    const std::vector<uint16_t> fan = {4, 0, 1, 2, 3, 0};
    struct Case
    {
        float x, y;
        uint16_t second, third;
    };
    // One point in each quarter of the square, so every triangle of the fan is hit once.
    for (const Case& c : {Case{0, -0.5f, 0, 1}, Case{0.5f, 0, 1, 2}, Case{0, 0.5f, 2, 3}, Case{-0.5f, 0, 3, 0}})
    {
        RayHit ray = Down(c.x, c.y);
        const Outcome o = Intersect(ray, square, fan, kTriangleFan, nullptr);
        ASSERT_TRUE(o.hit) << c.x << " " << c.y;
        // The hit is real although the object is null, so callers must go by the return value.
        EXPECT_EQ(ray.hitObject, nullptr);
        // These are vertex numbers looked up through the indices, not places in the index list,
        // where the hub would be 0.
        EXPECT_EQ(o.vertices[0], 4);
        EXPECT_EQ(o.vertices[1], c.second);
        EXPECT_EQ(o.vertices[2], c.third);
    }
}

TEST(RayPrimitiveIntersect, OtherTypesAndIncompleteTrianglesNeverHit)
{
    struct Case
    {
        const char* what;
        std::vector<Vector3> positions;
        std::vector<uint16_t> indices;
        int32_t type;
    };
    // With three vertices the highest valid index is 2, so 3 is the first one past the end. In the
    // last case it is the hub that is out of range, which spoils the whole fan.
    const Case cases[] = {
        {"line list", kTwoLayers, {}, kLineList},
        {"list of two corners", {{0, 0, 1}, {1, 0, 1}}, {}, kTriangleList},
        {"fan of two corners", {{0, 0, 1}, {1, 0, 1}}, {}, kTriangleFan},
        {"no vertices", {}, {}, kTriangleList},
        {"index past the vertex count", {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 3}, kTriangleList},
        {"fan index past the vertex count", {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {9, 1, 2}, kTriangleFan},
    };
    for (const Case& c : cases)
    {
        RayHit ray = Down(0.25f, 0.25f);
        // An older distance, which must be reset even when no triangle can be tested.
        ray.distance = 2.0f;
        const Outcome o = Intersect(ray, c.positions, c.indices, c.type, nullptr);
        EXPECT_FALSE(o.hit) << c.what;
        EXPECT_EQ(ray.distance, kNoHit) << c.what;
        EXPECT_EQ(ray.hitCount, 0) << c.what;
    }
    // Trailing corners that make no whole triangle are left alone; the whole ones still count.
    std::vector<Vector3> ragged = kTwoLayers;
    ragged.push_back({5, 5, 5});
    RayHit ray = Down(0.25f, 0.25f);
    // Eight indices make two triangles and leave 6 and 0 over. Both are valid vertex numbers, so
    // only the count rules them out, and the layer at z = 4 still gives 10 - 4 = 6.
    ASSERT_TRUE(Intersect(ray, ragged, {0, 1, 2, 3, 4, 5, 6, 0}, kTriangleList, nullptr).hit);
    EXPECT_FLOAT_EQ(ray.distance, 6.0f);
}

#if defined(TESK_DRIVER_1_31)
TEST(RayPrimitiveIntersect, PositionsFollowTheFormatStride)
{
    RayHit ray = Down(0.25f, 0.25f);
    // At 32 bytes a vertex the nearer triangle starts at byte 96; the walk has to take its step
    // from the format to find it.
    ASSERT_TRUE(Intersect(ray, kTwoLayers, {}, kTriangleList, nullptr, 32).hit);
    EXPECT_FLOAT_EQ(ray.distance, 6.0f);
}
#endif
