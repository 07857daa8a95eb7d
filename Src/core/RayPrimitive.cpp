/*
 * Finds the nearest hit of a ray on a triangle list or fan. RayPrimitiveIntersect, in the form the
 * build selects, describes its primitive as a TriangleArrays and passes it to
 * RayTrianglesIntersect, which walks the corners and calls RayTriangleIntersect on each triangle.
 * The distance is reset at the start, so earlier hits in the record do not limit the search.
 */
#include "core/RayPrimitive.h"

#include "core/Intersect.h"
#include "driver/qMaterial.h"

#include <cstring>

namespace
{
Vector3 PositionOf(const TriangleArrays& s, uint32_t vertex)
{
    float p[3];
    // The position is the first three floats of a vertex; memcpy reads them whatever the
    // alignment. Widening before the multiplication keeps large offsets from overflowing 32 bits.
    std::memcpy(p, s.vertices + size_t(vertex) * size_t(s.stride), sizeof(p));
    return {p[0], p[1], p[2]};
}

} // namespace

bool RayTrianglesIntersect(RayHit& ray, const TriangleArrays& s, uint16_t* out0, uint16_t* out1, uint16_t* out2)
{
    ray.distance = kNoHit;
    if (s.type != kTriangleList && s.type != kTriangleFan)
        return false;
    // The stride must hold a whole position. The size is cast to a signed type so that a negative
    // stride is refused too.
    if (!s.vertices || s.stride < int32_t(3 * sizeof(float)) || s.vertexCount <= 0)
        return false;
    const bool twoSided = s.material && (s.material->flags & kMaterialTwoSided);
    auto vertexAt = [&](int32_t corner) -> uint32_t { return s.indices ? s.indices[corner] : uint32_t(corner); };

    // RayTriangleIntersect overwrites its record on every hit, near or far, so it works on a copy
    // and only nearer hits reach ray.
    RayHit local = ray;
    const int32_t step = s.type == kTriangleList ? 3 : 1;
    // Leftover corners are ignored: a list of 7 gives triangles at 0 and 3. A fan of 5 gives (0,
    // 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int32_t k = 0; k + 2 < s.cornerCount; k += step)
    {
        const uint32_t n[3] = {vertexAt(s.type == kTriangleList ? k : 0), vertexAt(k + 1), vertexAt(k + 2)};
        // An index beyond the vertices drops just this triangle, before any memory is read through
        // it.
        if (n[0] >= uint32_t(s.vertexCount) || n[1] >= uint32_t(s.vertexCount) || n[2] >= uint32_t(s.vertexCount))
            continue;
        const Vector3 a = PositionOf(s, n[0]), b = PositionOf(s, n[1]), c = PositionOf(s, n[2]);
        Vector3 normal = Cross(b - a, c - a);
        bool hit = RayTriangleIntersect(local, a, b, c, &normal);
        if (!hit && twoSided)
        {
            // Swapping a and c turns the front side round. b stays second, so u still fits, but v
            // is now the weight of a: with u = 0.2 and v = 0.3, c gets 0.5.
            normal = Cross(b - c, a - c);
            hit = RayTriangleIntersect(local, c, b, a, &normal);
            // The reversed winding weighs (c, b, a); give the weights in the primitive's order.
            if (hit)
                local.v = 1.0f - local.u - local.v;
        }
        // On equal distances the earlier triangle stays.
        if (!hit || !(local.distance < ray.distance))
            continue;
        ray.hitObject = s.material;
        ray.distance = local.distance;
        // Counts each time a nearer hit is taken, not the triangles struck: hits at 9, 5 and 7 in
        // that order add 2.
        ray.hitCount++;
        ray.normal = local.normal;
        ray.hitPoint = local.hitPoint;
        ray.u = local.u;
        ray.v = local.v;
        if (out0)
            *out0 = uint16_t(n[0]);
        if (out1)
            *out1 = uint16_t(n[1]);
        if (out2)
            *out2 = uint16_t(n[2]);
    }
    return ray.distance != kNoHit;
}

#if defined(TESK_DRIVER_1_31)

bool RayPrimitiveIntersect(RayHit& ray, qPrimitive* primitive, uint16_t* vertex0, uint16_t* vertex1, uint16_t* vertex2)
{
    ray.distance = kNoHit;
    if (!primitive || (primitive->type != kTriangleList && primitive->type != kTriangleFan))
        return false;
    // Once the vertices are locked there is no early return, so every path reaches the unlock
    // calls below.
    const int32_t indexCount = primitive->GetIndexCount();
    const int32_t vertexCount = primitive->GetVertexCount();
    VertexFormat format;
    primitive->GetFormat(&format);
    void* vertices = primitive->LockVertices(0);
    uint16_t* indices = indexCount > 0 ? primitive->LockIndices(0) : nullptr;
    bool hit = false;
    // An indexed primitive whose indices cannot be read has nothing to test.
    if (indexCount <= 0 || indices)
    {
        const TriangleArrays source{
            static_cast<const unsigned char*>(vertices), format.stride,   vertexCount,        indices,
            indexCount > 0 ? indexCount : vertexCount,   primitive->type, primitive->material};
        // Null vertices need no check here, since the callee reports them as a miss.
        hit = RayTrianglesIntersect(ray, source, vertex0, vertex1, vertex2);
    }
    if (indexCount > 0)
        primitive->UnlockIndices();
    primitive->UnlockVertices();
    return hit;
}

#else

bool RayPrimitiveIntersect(RayHit& ray, const MeshPrimitive& primitive, uint16_t* vertex0, uint16_t* vertex1,
                           uint16_t* vertex2)
{
    const bool indexed = primitive.indexCount > 0;
    // Without this check, null indices would make the vertices be read in plain order as if the
    // primitive were not indexed.
    if (indexed && !primitive.indices)
    {
        ray.distance = kNoHit;
        return false;
    }
    const TriangleArrays source{reinterpret_cast<const unsigned char*>(primitive.vertices),
                                int32_t(sizeof(MeshVertex)),
                                primitive.vertexCount,
                                indexed ? primitive.indices : nullptr,
                                indexed ? primitive.indexCount : primitive.vertexCount,
                                primitive.type,
                                primitive.material};
    return RayTrianglesIntersect(ray, source, vertex0, vertex1, vertex2);
}

#endif
