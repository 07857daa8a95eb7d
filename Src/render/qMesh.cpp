/*
 * Implements the mesh that owns its primitives and, through their material pointers, the materials
 * as well. Operations reach vertex data through PrimitiveLock, one primitive at a time, except
 * where normals are summed across primitives and all are locked together. GetMaterials is the base
 * for ownership: destruction and copying both use its duplicate-free list to handle a shared
 * material once. New geometry enters by AllocatePrimitives followed by FillPrimitive for each
 * slot. RayIntersect relies on radius and bounds being up to date, which ComputeBounds sees to
 * after vertices have moved.
 */
#include "render/qMesh.h"

#include "core/Intersect.h"
#include "core/RayPrimitive.h"
#include "core/Sphere.h"
#include "render/PositionGroups.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
constexpr ARGB kLineColor = 0xFFFFFFFF;

//! Every primitive of the mesh locked at once, for the operations that relate vertices of
//! different primitives.
std::vector<PrimitiveLock> LockAll(const qMesh& mesh, int32_t mode, bool withIndices)
{
    std::vector<PrimitiveLock> locks;
    // Reserving the full number up front keeps the vector from growing, and so from moving locks
    // that are already held.
    locks.reserve(static_cast<size_t>(mesh.primitiveCount));
    for (int32_t k = 0; k < mesh.primitiveCount; ++k)
        locks.emplace_back(mesh.GetPrimitive(k), mode, withIndices);
    return locks;
}

Vector3 PositionOf(const MeshVertex& v)
{
    return {v.position[0], v.position[1], v.position[2]};
}

void DrawDebugLines(qDevice* device, const qMesh& mesh, RenderPrimitive* primitive)
{
    PrimitiveLock lock(primitive, kLockRead, false);
    if (mesh.showVertexNormals)
        for (int32_t i = 0; i < lock.vertexCount; ++i)
        {
            const MeshVertex& v = lock.vertices[i];
            const Vector3 p = PositionOf(v);
            DrawDebugLine(device, p, p + Vector3(v.normal[0], v.normal[1], v.normal[2]), kLineColor);
        }
    if (mesh.showFaceNormals && lock.vertexCount >= 3)
    {
        Vector3 centre;
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            centre += PositionOf(lock.vertices[i]);
        // The normal starts at the mean of all vertices, while its direction comes from the first
        // three alone.
        centre *= 1.0f / static_cast<float>(lock.vertexCount);
        const Vector3 v0 = PositionOf(lock.vertices[0]);
        // Not normalized: the line is as long as twice the triangle's area, so a right triangle
        // with legs 1 and 2 shows a line of length 2.
        const Vector3 n = Cross(PositionOf(lock.vertices[1]) - v0, PositionOf(lock.vertices[2]) - v0);
        DrawDebugLine(device, centre, centre + n, kLineColor);
    }
    if (mesh.showBounds)
        DrawBoundsLines(device, mesh.bounds, kLineColor);
}

qMaterial* MaterialOf(RenderPrimitive* primitive)
{
    return primitive != nullptr ? primitive->material : nullptr;
}
} // namespace

void DrawDebugLine(qDevice* device, const Vector3& from, const Vector3& to, ARGB color)
{
    MeshVertex ends[2];
    for (int axis = 0; axis < 3; ++axis)
    {
        ends[0].position[axis] = from[axis];
        ends[1].position[axis] = to[axis];
    }
    ends[0].diffuse = ends[1].diffuse = color;
    static const uint16_t kIndices[2] = {0, 1};
    static constexpr VertexFormat kFormat = MeshVertexFormat();
    qMaterial material;
    // The previous state is put back instead of fog simply being turned on, so a caller that had
    // it off keeps it off.
    const bool fog = device->GetFogEnable();
    device->SetFogEnable(false);
    device->DrawIndexed(kLineList, ends, 2, &kFormat, kIndices, 2, &material);
    device->SetFogEnable(fog);
}

void DrawBoundsLines(qDevice* device, const BoundingBox& box, ARGB color)
{
    const Vector3& lo = box.min;
    const Vector3& hi = box.max;
    // Corners 0 to 3 go round the face at the lowest z, and corners 4 to 7 repeat them in the same
    // order at the highest, so corner i + 4 lies opposite corner i.
    const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Four edges round the low face, four round the high one, then four joining i to i + 4. The
    // table depends on the corner order above.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : kEdges)
        DrawDebugLine(device, c[edge[0]], c[edge[1]], color);
}

#if defined(TESK_DRIVER_1_31)
qMesh::qMesh(qDevice* meshDevice, int32_t count) : device(meshDevice)
{
    AllocatePrimitives(count);
}
#else
qMesh::qMesh(int32_t count)
{
    AllocatePrimitives(count);
}
#endif

qMesh::~qMesh()
{
    // Inside this destructor the virtual GetMaterials called by DestroyPrimitives resolves to
    // qMesh's own version, even for an object of a derived class.
    DestroyPrimitives();
}

void qMesh::AllocatePrimitives(int32_t count)
{
    // A negative count is stored as 0, so loops over the primitives need no further check. The old
    // array is not freed here; callers dispose of it first.
    primitiveCount = count > 0 ? count : 0;
#if defined(TESK_DRIVER_1_31)
    // The braces set every slot to null, which GetPrimitive's callers and DestroyPrimitives rely
    // on to recognize slots not yet filled.
    primitives = primitiveCount > 0 ? new qPrimitive* [primitiveCount] {} : nullptr;
#else
    primitives = primitiveCount > 0 ? new MeshPrimitive[primitiveCount] : nullptr;
#endif
}

RenderPrimitive* qMesh::GetPrimitive(int32_t k) const
{
    // A result other than null is good only until the array is replaced. In the editor's build a
    // valid k can still give null, for an empty slot.
    if (k < 0 || k >= primitiveCount || primitives == nullptr)
        return nullptr;
#if defined(TESK_DRIVER_1_31)
    return primitives[k];
#else
    return &primitives[k];
#endif
}

void qMesh::DestroyPrimitives()
{
    // The materials are found through the primitives, so they have to be collected and deleted
    // while the primitives still exist.
    if (qMaterial** materials = GetMaterials())
    {
        for (qMaterial** m = materials; *m != nullptr; ++m)
        {
            // The material holds one reference to each of its textures; they are given back before
            // the pointers are lost with it.
            if ((*m)->texture != nullptr)
                (*m)->texture->Release();
            if ((*m)->texture2 != nullptr)
                (*m)->texture2->Release();
            delete *m;
        }
        delete[] materials;
    }
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
#if defined(TESK_DRIVER_1_31)
        if (primitives[k] != nullptr)
            primitives[k]->Release();
#else
        primitives[k].Free();
#endif
    }
    delete[] primitives;
    // Null and 0 leave a valid empty mesh, so CopyFrom can refill it and the destructor can run
    // this again.
    primitives = nullptr;
    primitiveCount = 0;
}

#if defined(TESK_DRIVER_1_31)
void qMesh::Reset(qDevice* meshDevice, int32_t count)
{
    delete[] primitives;
    device = meshDevice;
    AllocatePrimitives(count);
    radius = 0.0f;
    showBounds = showFaceNormals = showVertexNormals = 0;
}
#else
void qMesh::Reset(int32_t count)
{
    for (int32_t k = 0; k < primitiveCount; ++k)
        primitives[k].Free();
    // The records' arrays are freed above, before the records that point to them go.
    delete[] primitives;
    AllocatePrimitives(count);
    radius = 0.0f;
    showBounds = showFaceNormals = showVertexNormals = 0;
}
#endif

// The slot number is not checked, and in the editor's build the slot's old pointer is overwritten
// without a release, so k must name an empty slot. The material is taken by pointer, not copied:
// from here on it belongs to the mesh.
void qMesh::FillPrimitive(int32_t k, const MeshVertex* vertices, int32_t vertexCount, const uint16_t* indices,
                          int32_t indexCount, qMaterial* material)
{
#if defined(TESK_DRIVER_1_31)
    static constexpr VertexFormat kFormat = MeshVertexFormat();
    // Without a device the slot stays as it was.
    if (device == nullptr)
        return;
    qPrimitive* primitive = nullptr;
    device->CreatePrimitive(&primitive);
    primitives[k] = primitive;
    primitive->Create(kTriangleList, vertexCount, indexCount, &kFormat, 0);
    primitive->material = material;
#else
    MeshPrimitive* primitive = &primitives[k];
    primitive->Allocate(vertexCount, indexCount, kTriangleList);
    primitive->material = material;
#endif
    {
        // The inner block ends the lock as soon as the data is in.
        PrimitiveLock lock(primitive, kLockFill, indexCount > 0);
        // The arrays are copied only when the lock reports exactly the size asked for, so a
        // differing allocation is never written past its end.
        if (lock.vertexCount == vertexCount && vertexCount > 0)
            std::memcpy(lock.vertices, vertices, sizeof(MeshVertex) * static_cast<size_t>(vertexCount));
        if (lock.indexCount == indexCount && indexCount > 0)
            std::memcpy(lock.indices, indices, sizeof(uint16_t) * static_cast<size_t>(indexCount));
    }
#if defined(TESK_DRIVER_1_281)
    // The mesh changes its arrays only through its own operations, which renumber them:
    // the driver may keep a copy.
    primitive->revision = MeshPrimitive::NextRevision();
#endif
}

void qMesh::Render(qDevice* drawDevice)
{
    const bool debug = showBounds || showFaceNormals || showVertexNormals;
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
        RenderPrimitive* primitive = GetPrimitive(k);
        if (primitive == nullptr)
            continue;
        drawDevice->DrawPrimitive(primitive);
        if (debug)
        {
            DrawDebugLines(drawDevice, *this, primitive);
            // The debug lines used a material local to DrawDebugLine that no longer exists, so the
            // device is given null in its place before the next primitive.
            drawDevice->SetMaterial(nullptr, 0);
        }
    }
}

// RayIntersect goes on testing against the old radius and box after this, until ComputeBounds is
// called.
void qMesh::Scale(float factor)
{
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
        PrimitiveLock lock(GetPrimitive(k), kLockEdit, false);
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            for (float& c : lock.vertices[i].position)
                c *= factor;
    }
}

void qMesh::SetDiffuse(ARGB color)
{
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
        PrimitiveLock lock(GetPrimitive(k), kLockEdit, false);
        // The whole ARGB value is replaced, so alpha is overwritten along with the colour.
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            lock.vertices[i].diffuse = color;
    }
}

void qMesh::ComputeBounds()
{
    radius = 0.0f;
    // The box starts inside out, so the first vertex sets both ends: a single vertex at (2,0,0)
    // gives min and max of (2,0,0) and a radius of 2.
    bounds.min = Vector3(kNoHit, kNoHit, kNoHit);
    bounds.max = Vector3(-kNoHit, -kNoHit, -kNoHit);
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
        PrimitiveLock lock(GetPrimitive(k), kLockRead, false);
        for (int32_t i = 0; i < lock.vertexCount; ++i)
        {
            const Vector3 p = PositionOf(lock.vertices[i]);
            // Measured from the model origin, not the middle of the box: vertices at x = 10 and x
            // = 12 give a radius of 12.
            radius = std::max(radius, Length(p));
            for (int axis = 0; axis < 3; ++axis)
            {
                bounds.min[axis] = std::min(bounds.min[axis], p[axis]);
                bounds.max[axis] = std::max(bounds.max[axis], p[axis]);
            }
        }
    }
}

void qMesh::ComputeNormals()
{
    std::vector<PrimitiveLock> locks = LockAll(*this, kLockEdit, false);
    // Cleared in a pass of its own, because the faces below also add to vertices of other
    // primitives; clearing as they go would wipe out sums already made.
    for (PrimitiveLock& lock : locks)
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            std::fill(std::begin(lock.vertices[i].normal), std::end(lock.vertices[i].normal), 0.0f);

    // The groups hand out pointers to vertices in the locked arrays, so the locks have to stay
    // alive until the sums are done.
    const PositionGroups groups(locks);
    for (PrimitiveLock& lock : locks)
    {
        if (lock.vertexCount < 3)
            continue;
        const Vector3 v0 = PositionOf(lock.vertices[0]);
        const Vector3 n = Cross(PositionOf(lock.vertices[1]) - v0, PositionOf(lock.vertices[2]) - v0);
        // Every vertex of the primitive passes the normal on, also those after the third, though
        // only the first three define it.
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            for (MeshVertex* same : groups.At(lock.vertices[i].position))
            {
                same->normal[0] += n.x;
                same->normal[1] += n.y;
                same->normal[2] += n.z;
            }
    }

    // Normalizing has to wait until every face has been added, or later faces would be weighed
    // against a shortened sum.
    for (PrimitiveLock& lock : locks)
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            NormalizeInPlace(lock.vertices[i].normal);
}

qMaterial** qMesh::GetMaterials() const
{
    if (primitiveCount <= 0)
        return nullptr;
    std::vector<qMaterial*> distinct;
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
        qMaterial* material = MaterialOf(GetPrimitive(k));
        // Primitives with materials A, B, A, none, C give the list A, B, C, null. The search is
        // linear, so the cost grows with primitives times materials.
        if (material != nullptr && std::find(distinct.begin(), distinct.end(), material) == distinct.end())
            distinct.push_back(material);
    }
    // The extra entry holds the ending null, so a mesh whose primitives all lack a material yields
    // an array with just that null, not a null pointer.
    auto** list = new qMaterial*[distinct.size() + 1];
    std::copy(distinct.begin(), distinct.end(), list);
    list[distinct.size()] = nullptr;
    return list;
}

void qMesh::SortByMaterial()
{
    if (primitiveCount <= 1)
        return;
    // std::less orders unrelated pointers consistently, which the plain < operator does not
    // promise.
    const std::less<qMaterial*> before;
#if defined(TESK_DRIVER_1_31)
    std::stable_sort(primitives, primitives + primitiveCount,
                     [&](qPrimitive* a, qPrimitive* b) { return before(MaterialOf(a), MaterialOf(b)); });
#else
    // The sort is stable, so primitives of one material keep their order. Here the records
    // themselves move, and a pointer taken earlier from GetPrimitive may then refer to another
    // primitive.
    std::stable_sort(primitives, primitives + primitiveCount,
                     [&](const MeshPrimitive& a, const MeshPrimitive& b) { return before(a.material, b.material); });
#endif
}

void qMesh::CopyFrom(const qMesh* source)
{
    // Copying onto itself would destroy the source before it is read.
    if (source == this)
        return;
    DestroyPrimitives();

    // Each distinct material of the source gets one copy, shared by the primitives that shared it.
    std::vector<std::pair<qMaterial*, qMaterial*>> copies;
    if (qMaterial** materials = source->GetMaterials())
    {
        for (qMaterial** m = materials; *m != nullptr; ++m)
        {
            auto* copy = new qMaterial;
            copy->CopyFrom(*m);
            copies.emplace_back(*m, copy);
        }
        delete[] materials;
    }
    // A primitive without a material finds no pair and stays without one in the copy.
    auto copyOf = [&](qMaterial* material) -> qMaterial*
    {
        for (const auto& [original, copy] : copies)
            if (original == material)
                return copy;
        return nullptr;
    };

#if defined(TESK_DRIVER_1_31)
    // Set before the loop below, as FillPrimitive creates the primitives on this device.
    device = source->device;
#endif
    radius = source->radius;
    bounds = source->bounds;
    AllocatePrimitives(source->primitiveCount);
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
        RenderPrimitive* from = source->GetPrimitive(k);
        // An empty slot of the source stays empty at the same number, so the numbering of both
        // meshes agrees.
        if (from == nullptr)
            continue;
        PrimitiveLock lock(from, kLockRead, true);
        FillPrimitive(k, lock.vertices, lock.vertexCount, lock.indices, lock.indexCount, copyOf(from->material));
    }
}

bool qMesh::RayIntersect(RayHit* ray, RayFilter filter)
{
    // The tests work on a copy, so the caller's record changes only when a hit is accepted.
    RayHit local = *ray;
    Sphere sphere;
    sphere.radius = GetRadius();
    // The sphere and then the box turn away rays that miss the mesh before any triangle is looked
    // at.
    if (!RaySphereIntersect(sphere, local))
        return false;
    if (!RayBoxIntersect(bounds, local))
        return false;

    bool accepted = false;
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
        RenderPrimitive* primitive = GetPrimitive(k);
        if (primitive == nullptr)
            continue;
        uint16_t v0 = 0, v1 = 0, v2 = 0;
#if defined(TESK_DRIVER_1_31)
        const bool hit = RayPrimitiveIntersect(local, primitive, &v0, &v1, &v2);
#else
        const bool hit = RayPrimitiveIntersect(local, *primitive, &v0, &v1, &v2);
#endif
        // Each accepted hit lowers the limit for the next. With a record starting at 10 and
        // primitives hit at 7 and then 4, both are accepted and hitCount rises by 2; in the order
        // 4, 7 only the first is, and it rises by 1.
        if (!hit || !(local.distance < ray->distance))
            continue;
        // The filter is asked only about hits nearer than the record. When it refuses one, the
        // record keeps what it had and the search goes on with the next primitive.
        if (filter != nullptr && !filter(primitive, local.distance, local.u, local.v, &v0, &v1, &v2))
            continue;
        ray->distance = local.distance;
        ray->hitPoint = local.hitPoint;
        ray->hitObject = local.hitObject;
        ray->normal = local.normal;
        ++ray->hitCount;
        accepted = true;
    }
    return accepted;
}
