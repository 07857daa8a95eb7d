/*
 * Turns a mesh of many small primitives into one with welded, indexed triangle lists per material,
 * and computes smooth normals over such lists. The merging constructor first reads the source into
 * per-material groups, each a row of WeldedPrimitive parts collecting vertices and 16-bit indices
 * in memory. Only then does it allocate and fill the mesh's own primitives, because their number
 * is not known before the welding is done. ComputeNormals works on the finished primitives: it
 * locks them all together, sums face normals by position, replaces unusable sums and normalizes
 * last.
 */
#include "render/qFastMesh.h"

#include "render/PositionGroups.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{
constexpr float kWeldDistance = 0.001f;
// Twice the weld distance, so a vertex's match always lies in a neighbouring cell.
constexpr double kCellSize = 0.002;

float Distance2(const float* a, const float* b)
{
    const float du = a[0] - b[0], dv = a[1] - b[1];
    return std::sqrt(du * du + dv * dv);
}

float Distance3(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool Welds(const MeshVertex& a, const MeshVertex& b)
{
    return Distance3(a.position, b.position) <= kWeldDistance && Distance2(a.uv0, b.uv0) <= kWeldDistance &&
           Distance2(a.uv1, b.uv1) <= kWeldDistance;
}

//! The vertices and indices of one merged primitive, with the vertices binned in a grid
//! of positions so the weld search looks only at near ones and still finds the first.
class WeldedPrimitive
{
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;

    //! Appends the index of the first welding vertex, or of the vertex appended.
    void Add(const MeshVertex& vertex)
    {
        const Cell cell = CellOf(vertex);
        // Welding is not transitive, so the lowest number must win for a repeatable result. With
        // stored vertices at x = 0 (number 0) and x = 0.0016 (number 1), a vertex at 0.0009 is
        // within reach of both and gets 0, although 1 is nearer.
        int32_t found = -1;
        // Two welding vertices can lie on either side of a cell border: x = 0.0039 falls in cell 1
        // and x = 0.0041 in cell 2. Hence the search over the vertex's own cell and its 26
        // neighbours.
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz)
                {
                    auto bin = bins_.find(Cell{cell.x + dx, cell.y + dy, cell.z + dz});
                    if (bin == bins_.end())
                        continue;
                    for (int32_t candidate : bin->second)
                    {
                        if (found >= 0 && candidate >= found)
                            break; // bins hold ascending numbers
                        if (Welds(vertices[static_cast<size_t>(candidate)], vertex))
                            found = candidate;
                    }
                }
        if (found < 0)
        {
            found = static_cast<int32_t>(vertices.size());
            vertices.push_back(vertex);
            // The vertex is filed under its own cell only. Numbers are handed out in rising order,
            // which keeps each bin sorted for the early break above.
            bins_[cell].push_back(found);
        }
        // The narrowing loses nothing as long as the caller keeps the part within kMaxVertices, as
        // the merging constructor does before each face.
        indices.push_back(static_cast<uint16_t>(found));
    }

private:
    struct Cell
    {
        int64_t x, y, z;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct CellHash
    {
        size_t operator()(const Cell& c) const
        {
            // Unsigned arithmetic wraps, so negative cell numbers hash without overflow. Different
            // cells with the same hash are told apart by operator==.
            uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
            h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
            return static_cast<size_t>(h);
        }
    };

    static int64_t Coordinate(float value)
    {
        // Far-out or non-finite positions share the edge cells; the exact test still decides.
        double q = std::floor(static_cast<double>(value) / kCellSize);
        // Only NaN differs from itself. It is caught here because converting it to an integer
        // would be undefined.
        if (!(q == q))
            return 0;
        // The limits lie well inside int64_t, so infinities convert too and the search can still
        // step one cell to either side.
        q = std::clamp(q, -1.0e15, 1.0e15);
        return static_cast<int64_t>(q);
    }
    static Cell CellOf(const MeshVertex& v)
    {
        return {Coordinate(v.position[0]), Coordinate(v.position[1]), Coordinate(v.position[2])};
    }

    std::unordered_map<Cell, std::vector<int32_t>, CellHash> bins_;
};

//! The merged primitives of one material, in order.
struct MaterialGroup
{
    qMaterial* material = nullptr;
    std::vector<WeldedPrimitive> parts;
};

Vector3 At(const MeshVertex& v)
{
    return {v.position[0], v.position[1], v.position[2]};
}

//! Corner numbers of triangle t of a locked primitive (its indices, or consecutive
//! vertices when it has none); false when the triangle names a vertex it lacks.
bool Triangle(const PrimitiveLock& lock, int32_t t, int32_t corner[3])
{
    // When this returns false the corners may be partly written, so callers skip the triangle
    // without reading them.
    for (int c = 0; c < 3; ++c)
    {
        const int32_t k = 3 * t + c;
        corner[c] = lock.indices != nullptr ? lock.indices[k] : k;
        if (corner[c] >= lock.vertexCount)
            return false;
    }
    return true;
}

int32_t TriangleCount(const PrimitiveLock& lock)
{
    // The division drops an incomplete last triangle: 7 indices give 2 triangles.
    return (lock.indices != nullptr ? lock.indexCount : lock.vertexCount) / 3;
}
} // namespace

qFastMesh::qFastMesh(const qMesh* source)
{
#if defined(TESK_DRIVER_1_31)
    // Must be set before FillPrimitive runs, which creates nothing without a device.
    device = source->device;
#endif
    std::vector<MaterialGroup> groups;
    if (qMaterial** materials = source->GetMaterials())
    {
        for (qMaterial** m = materials; *m != nullptr; ++m)
        {
            MaterialGroup& group = groups.emplace_back();
            group.material = *m;
            // Each material starts with one part, kept even if no face fills it, so that its copy
            // still has a primitive to hang on.
            group.parts.emplace_back();
            // The whole source is scanned once per material. A primitive without a material
            // matches none of them and is left out.
            for (int32_t k = 0; k < source->primitiveCount; ++k)
            {
                RenderPrimitive* face = source->GetPrimitive(k);
                if (face == nullptr || face->material != *m)
                    continue;
                PrimitiveLock lock(face, kLockRead, false);
                if (lock.vertexCount < 3)
                    continue;
                // A face goes whole into the next primitive when this one's indices
                // could no longer address all its vertices.
                if (group.parts.back().vertices.size() + 3 > static_cast<size_t>(kMaxVertices))
                    group.parts.emplace_back();
                // A part with 65532 vertices still takes a face and may reach 65535, highest index
                // 65534. From 65533 on a new part is opened, even if the face's corners would have
                // welded.
                for (int c = 0; c < 3; ++c)
                    group.parts.back().Add(lock.vertices[c]);
            }
        }
        delete[] materials;
    }

    int32_t total = 0;
    for (const MaterialGroup& group : groups)
        total += static_cast<int32_t>(group.parts.size());
    AllocatePrimitives(total);
    int32_t k = 0;
    for (const MaterialGroup& group : groups)
    {
        // All parts of the group share this one copy. The mesh owns it through their material
        // pointers, and GetMaterials lists it once, so it is deleted once.
        auto* copy = new qMaterial;
        copy->CopyFrom(group.material);
        for (const WeldedPrimitive& part : group.parts)
            FillPrimitive(k++, part.vertices.data(), static_cast<int32_t>(part.vertices.size()), part.indices.data(),
                          static_cast<int32_t>(part.indices.size()), copy);
    }

    radius = source->GetRadius();
    source->GetBounds(&bounds);
    meshKind = kMergedMesh;
}

qFastMesh::qFastMesh(const qMesh* source, KeepPrimitives)
{
#if defined(TESK_DRIVER_1_31)
    device = source->device;
#endif
    // CopyFrom leaves the kind alone, so meshKind keeps its default, kPlainMesh.
    CopyFrom(source);
}

qFastMesh::~qFastMesh() = default;

void qFastMesh::ComputeNormals()
{
    std::vector<PrimitiveLock> locks;
    locks.reserve(static_cast<size_t>(primitiveCount));
    for (int32_t k = 0; k < primitiveCount; ++k)
        locks.emplace_back(GetPrimitive(k), kLockEdit, true);
    // All normals are cleared before any face is added, since a face also adds to vertices of
    // other primitives.
    for (PrimitiveLock& lock : locks)
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            std::fill(std::begin(lock.vertices[i].normal), std::end(lock.vertices[i].normal), 0.0f);

    const PositionGroups groups(locks);
    for (PrimitiveLock& lock : locks)
    {
        const int32_t triangles = TriangleCount(lock);
        auto faceNormal = [&](const int32_t corner[3])
        {
            const Vector3 a = At(lock.vertices[corner[0]]);
            return Cross(At(lock.vertices[corner[1]]) - a, At(lock.vertices[corner[2]]) - a);
        };
        int32_t corner[3];
        for (int32_t t = 0; t < triangles; ++t)
        {
            if (!Triangle(lock, t, corner))
                continue;
            const Vector3 n = faceNormal(corner);
            // The unnormalized cross product is added, so larger triangles weigh more, and
            // primitives of different materials are smoothed across their common border.
            for (int32_t c : corner)
                for (MeshVertex* same : groups.At(lock.vertices[c].position))
                {
                    same->normal[0] += n.x;
                    same->normal[1] += n.y;
                    same->normal[2] += n.z;
                }
        }
        // Opposing faces at shared corners cancel out; such a corner takes a face's own normal.
        for (int32_t t = 0; t < triangles; ++t)
        {
            if (!Triangle(lock, t, corner))
                continue;
            const Vector3 n = faceNormal(corner);
            for (int32_t c : corner)
            {
                float* normal = lock.vertices[c].normal;
                const Vector3 current(normal[0], normal[1], normal[2]);
                // Take one vertex shared by faces with normals (0,0,1) and (0,0,-1). The sum is 0,
                // so the first face sets (0,0,1); for the second the dot product below is -1, and
                // the vertex ends with (0,0,-1). Only this vertex is written, not the others at
                // its position.
                if (Dot(current, current) < 0.0001f)
                {
                    normal[0] = n.x;
                    normal[1] = n.y;
                    normal[2] = n.z;
                }
                if (Dot(Vector3(normal[0], normal[1], normal[2]), n) < 0.0f)
                {
                    normal[0] = n.x;
                    normal[1] = n.y;
                    normal[2] = n.z;
                }
            }
        }
    }

    for (PrimitiveLock& lock : locks)
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            NormalizeInPlace(lock.vertices[i].normal);
}
