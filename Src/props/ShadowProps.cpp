#include "props/ShadowProps.h"

#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "props/PropLineWords.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "render/qMesh.h"
#include "terrain/FixedText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>

namespace
{
constexpr ARGB kVolumeColour = 0x5F000000;
constexpr VertexFormat kMeshFormat = MeshVertexFormat();

Vector3 PositionOf(const MeshVertex& vertex)
{
    return {vertex.position[0], vertex.position[1], vertex.position[2]};
}

void SetPosition(MeshVertex& vertex, const Vector3& at)
{
    vertex.position[0] = at.x;
    vertex.position[1] = at.y;
    vertex.position[2] = at.z;
}

//! Only the opaque surfaces of a model cast a shadow.
bool Opaque(const RenderPrimitive* primitive)
{
    const qMaterial* material = primitive != nullptr ? primitive->material : nullptr;
    return material != nullptr && material->srcBlend == 2 && material->dstBlend == 1;
}

//! The opaque primitives of a mesh, locked for reading while this lives: entry k is
//! primitive k, null for the others.
class OpaqueLocks
{
public:
    OpaqueLocks(const qMesh& mesh, bool withIndices) : locks(static_cast<size_t>(std::max(mesh.primitiveCount, 0)))
    {
        for (int32_t k = 0; k < mesh.primitiveCount; ++k)
            if (RenderPrimitive* primitive = mesh.GetPrimitive(k); Opaque(primitive))
                locks[static_cast<size_t>(k)] = std::make_unique<PrimitiveLock>(primitive, kLockRead, withIndices);
    }

    const PrimitiveLock* operator[](int32_t k) const
    {
        return k >= 0 && static_cast<size_t>(k) < locks.size() ? locks[static_cast<size_t>(k)].get() : nullptr;
    }
    int32_t Count() const { return static_cast<int32_t>(locks.size()); }
    //! The vertex's position, when the primitive is locked and holds it.
    bool Position(int32_t k, uint16_t vertex, Vector3* out) const
    {
        const PrimitiveLock* lock = (*this)[k];
        if (lock == nullptr || vertex >= lock->vertexCount)
            return false;
        *out = PositionOf(lock->vertices[vertex]);
        return true;
    }
    //! The three corners of a triangle; false when one of them is not there.
    bool Triangle(int32_t k, const uint16_t (&corners)[3], Vector3 (&out)[3]) const
    {
        return Position(k, corners[0], &out[0]) && Position(k, corners[1], &out[1]) && Position(k, corners[2], &out[2]);
    }

private:
    std::vector<std::unique_ptr<PrimitiveLock>> locks;
};

} // namespace

// ---- DynShadowProp ----

DynShadowProp::~DynShadowProp()
{
    FreeVolume();
}

qTerrainProp* DynShadowProp::Create()
{
    return Make<DynShadowProp>(&Create);
}

int DynShadowProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    range = words.Float(1, -1.0f);
    FreeVolume();
    active = true;
    return Flags();
}

void DynShadowProp::Detach(qTerrainObject* object)
{
    FreeVolume();
}

void DynShadowProp::FreeVolume()
{
#if !defined(TESK_BUILD_GAME)
    while (edges.head != nullptr)
    {
        delete edges.head->item;
        edges.Unlink(edges.head);
    }
    while (openEdges.head != nullptr)
    {
        delete openEdges.head->item;
        openEdges.Unlink(openEdges.head);
    }
    notClosed = false;
#else
    std::vector<uint16_t>().swap(capIndices);
#endif
    std::vector<MeshVertex>().swap(volumeVertices);
    std::vector<uint16_t>().swap(volumeIndices);
    volumeVertexCount = volumeIndexCount = 0;
    std::fill(std::begin(cachedRotation), std::end(cachedRotation), 0.0f);
    cachedScale = 0.0f;
}

void DynShadowProp::Refresh(qTerrainObject* object)
{
    qTerrain* terrain = qTerrainObject::terrain;
    qDevice* device = qTerrain::device;
    if (terrain == nullptr || device == nullptr || !terrain->stencilShadows)
        return;
    const AreaInstance& instance = *object->instance;
    if (range != -1.0f)
    {
        active = true;
        if (const qCamera* camera = device->GetCamera())
        {
            const Vector3 offset = Vector3(camera->world.m[12], camera->world.m[13], camera->world.m[14]) -
                                   Vector3(instance.x, instance.y, instance.z);
            if (range * range < Dot(offset, offset))
                active = false;
        }
    }
    const qMesh* mesh = ObjectModelMesh(object);
#if !defined(TESK_BUILD_GAME)
    if (mesh != nullptr && notClosed && qTerrain::EditorMode)
        DrawOpenEdges(*mesh, object);
#endif
    const bool turned =
        !std::equal(std::begin(cachedRotation), std::end(cachedRotation), std::begin(instance.rotation));
    if (!turned && instance.scale == cachedScale)
        return;
    if (mesh != nullptr)
    {
#if !defined(TESK_BUILD_GAME)
        if (edges.head == nullptr && !notClosed)
        {
            const qTerrainDB* record = object->GetEntry();
            const std::string name = record != nullptr && record->entry != nullptr
                                         ? std::string(FixedText(record->entry->name))
                                         : std::string();
            BuildEdges(*mesh, name.c_str());
        }
#endif
        BuildVolume(*mesh, object);
    }
    std::copy(std::begin(instance.rotation), std::end(instance.rotation), std::begin(cachedRotation));
    cachedScale = instance.scale;
}

#if !defined(TESK_BUILD_GAME)

namespace
{
Vector3 NormalOf(const MeshVertex& vertex)
{
    return {vertex.normal[0], vertex.normal[1], vertex.normal[2]};
}

//! The triangle's plane normal, not normalised: (p1 - p0) × (p2 - p0).
Vector3 FaceNormal(const Vector3 (&p)[3])
{
    return Cross(p[1] - p[0], p[2] - p[0]);
}

// Points closer than this are one point of the model.
constexpr float kWeld = 0.01f;

bool Near(const Vector3& a, const Vector3& b)
{
    return Length(a - b) < kWeld;
}

//! A cell of kWeld-sized cubes: two points closer than kWeld lie in the same or
//! neighbouring cells.
struct Cell
{
    int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};

struct CellHash
{
    size_t operator()(const Cell& c) const
    {
        return static_cast<size_t>(c.x * 73856093 ^ c.y * 19349663 ^ c.z * 83492791);
    }
};

//! The cell of a point; false for a point that is no number (it is near no point).
bool CellOf(const Vector3& p, Cell* out)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return false;
    static constexpr double kLimit = 1e15;
    const auto axis = [](float v)
    { return static_cast<int64_t>(std::clamp(std::floor(static_cast<double>(v) / kWeld), -kLimit, kLimit)); };
    *out = {axis(p.x), axis(p.y), axis(p.z)};
    return true;
}

//! Items filed by the cell of a point, found again from any point near it.
class PointGrid
{
public:
    void Add(const Vector3& p, int32_t item)
    {
        Cell cell;
        if (CellOf(p, &cell))
            cells[cell].push_back(item);
    }
    //! Calls visit with every item filed near p (and possibly some a little farther).
    template <class Visit> void ForEachNear(const Vector3& p, Visit visit) const
    {
        Cell centre;
        if (!CellOf(p, &centre))
            return;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz)
                {
                    const auto found = cells.find(Cell{centre.x + dx, centre.y + dy, centre.z + dz});
                    if (found != cells.end())
                        for (int32_t item : found->second)
                            visit(item);
                }
    }

private:
    std::unordered_map<Cell, std::vector<int32_t>, CellHash> cells;
};

//! One triangle of the opaque primitives, in scan order.
struct ScanTriangle
{
    int32_t primitive;
    uint16_t corners[3];
    Vector3 points[3];
};

//! The corner pair of side k (0..2) of a triangle: (0, 1), (1, 2), (2, 0).
constexpr int kSideStart[3] = {0, 1, 2};
constexpr int kSideEnd[3] = {1, 2, 0};
} // namespace

void DynShadowProp::BuildEdges(const qMesh& mesh, const char* entryName)
{
    const OpaqueLocks locks(mesh, true);
    std::vector<ScanTriangle> triangles;
    for (int32_t k = 0; k < locks.Count(); ++k)
    {
        const PrimitiveLock* lock = locks[k];
        if (lock == nullptr || lock->indices == nullptr)
            continue;
        for (int32_t i = 0; i + 2 < lock->indexCount; i += 3)
        {
            ScanTriangle triangle{k, {lock->indices[i], lock->indices[i + 1], lock->indices[i + 2]}, {}};
            // Indices past the primitive's vertices name no point: such a triangle casts nothing.
            if (locks.Triangle(k, triangle.corners, triangle.points))
                triangles.push_back(triangle);
        }
    }

    // Every side of every triangle, filed by its first point, for the neighbour search.
    PointGrid sides;
    for (size_t t = 0; t < triangles.size(); ++t)
        for (int s = 0; s < 3; ++s)
            sides.Add(triangles[t].points[kSideStart[s]], static_cast<int32_t>(t * 3 + s));
    // The edges kept so far, filed by their start, for the duplicate test.
    struct Kept
    {
        Vector3 start, end;
        qListNode<DynShadowEdge>* node;
    };
    std::vector<Kept> kept;
    PointGrid keptStarts;

    for (size_t t = 0; t < triangles.size(); ++t)
    {
        const ScanTriangle& own = triangles[t];
        for (int s = 0; s < 3; ++s)
        {
            const Vector3 p = own.points[kSideStart[s]];
            const Vector3 q = own.points[kSideEnd[s]];
            bool duplicate = false;
            const auto sameEdge = [&](int32_t k)
            {
                const Kept& other = kept[static_cast<size_t>(k)];
                duplicate = duplicate || (other.node != nullptr && ((Near(other.start, p) && Near(other.end, q)) ||
                                                                    (Near(other.start, q) && Near(other.end, p))));
            };
            keptStarts.ForEachNear(p, sameEdge);
            keptStarts.ForEachNear(q, sameEdge);
            if (duplicate)
                continue;

            auto* edge = new DynShadowEdge;
            edge->startVertex = own.corners[kSideStart[s]];
            edge->endVertex = own.corners[kSideEnd[s]];
            edge->primitive = own.primitive;
            std::copy(std::begin(own.corners), std::end(own.corners), edge->triangle);
            kept.push_back({p, q, edges.AddHead(edge)});
            const auto keptIndex = static_cast<int32_t>(kept.size() - 1);
            keptStarts.Add(p, keptIndex);

            // The first other triangle in scan order with a side on the same two points. The
            // own triangle is told apart by its primitive as well as its corners: another
            // primitive may use the same three numbers for another triangle.
            size_t neighbour = triangles.size();
            const auto sharesSide = [&](int32_t item)
            {
                const size_t other = static_cast<size_t>(item) / 3;
                if (other == t || other >= neighbour)
                    return;
                const ScanTriangle& candidate = triangles[other];
                const int side = item % 3;
                const Vector3 a = candidate.points[kSideStart[side]];
                const Vector3 b = candidate.points[kSideEnd[side]];
                if ((Near(a, p) && Near(b, q)) || (Near(a, q) && Near(b, p)))
                    neighbour = other;
            };
            sides.ForEachNear(p, sharesSide);
            sides.ForEachNear(q, sharesSide);

            if (neighbour == triangles.size())
            {
                qTerrain::device->DebugLog("Can't create shadow for %s, mesh is not closed", entryName);
                notClosed = true;
                auto* open = new DynShadowEdge;
                open->startVertex = edge->startVertex;
                open->endVertex = edge->endVertex;
                open->primitive = edge->primitive;
                openEdges.AddHead(open);
                continue;
            }
            const ScanTriangle& other = triangles[neighbour];
            edge->neighbourPrimitive = other.primitive;
            std::copy(std::begin(other.corners), std::end(other.corners), edge->neighbourTriangle);

            // An edge between two faces of one plane can never lie on a silhouette.
            const auto unit = [](const Vector3& n)
            {
                const float length = Length(n);
                return length > 0.0f ? n * (1.0f / length) : n;
            };
            if (Dot(unit(FaceNormal(own.points)), unit(FaceNormal(other.points))) == 1.0f)
            {
                edges.Unlink(kept.back().node);
                delete edge;
                kept.back().node = nullptr;
            }
        }
    }
}

void DynShadowProp::BuildVolume(const qMesh& mesh, const qTerrainObject* object)
{
    if (edges.head == nullptr)
        return;
    if (volumeVertices.empty())
    {
        MeshVertex blank;
        blank.diffuse = kVolumeColour;
        volumeVertices.assign(static_cast<size_t>(edges.count) * 4, blank);
        volumeIndices.assign(static_cast<size_t>(edges.count) * 6, 0);
    }
    volumeVertexCount = volumeIndexCount = 0;

    const qLight* sun = qTerrainObject::terrain->sunLight;
    Matrix4 toModel;
    object->UpdateTransform(&toModel);
    // A flattened object has no model space to bring the sun into.
    if (sun == nullptr || !InvertMatrix4(toModel))
        return;
    toModel.m[12] = toModel.m[13] = toModel.m[14] = 0.0f;
    toModel.m[15] = 1.0f;
    // Towards the sun, in model space.
    const Vector3 toSun =
        TransformDirection(-Vector3(sun->direction[0], sun->direction[1], sun->direction[2]), toModel);

    const OpaqueLocks locks(mesh, false);
    const size_t capacity = volumeVertices.size();
    for (qListNode<DynShadowEdge>* node = edges.head; node != nullptr; node = node->next)
    {
        const DynShadowEdge& edge = *node->item;
        Vector3 own[3];
        if (!locks.Triangle(edge.primitive, edge.triangle, own))
            continue;
        const float d1 = Dot(FaceNormal(own), toSun);
        float d2 = 0.0f;
        const bool hasNeighbour = edge.neighbourPrimitive != -1;
        if (hasNeighbour)
        {
            Vector3 other[3];
            if (!locks.Triangle(edge.neighbourPrimitive, edge.neighbourTriangle, other))
                continue;
            d2 = Dot(FaceNormal(other), toSun);
        }
        const bool silhouette = (d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f) || (d1 > 0.0f && !hasNeighbour);
        if (!silhouette || static_cast<size_t>(volumeVertexCount) + 4 > capacity)
            continue;
        const PrimitiveLock* lock = locks[edge.primitive];
        const uint16_t first = d2 <= 0.0f ? edge.startVertex : edge.endVertex;
        const uint16_t second = d2 <= 0.0f ? edge.endVertex : edge.startVertex;
        // Pulled a little inside the model, so that the surface does not shadow itself.
        const Vector3 a = PositionOf(lock->vertices[first]) - NormalOf(lock->vertices[first]) * 0.01f;
        const Vector3 b = PositionOf(lock->vertices[second]) - NormalOf(lock->vertices[second]) * 0.01f;

        const int32_t quad = volumeIndexCount / 6;
        const auto base = static_cast<uint16_t>(4 * (quad % kQuadsPerDraw));
        const uint16_t quadIndices[6] = {base,
                                         static_cast<uint16_t>(base + 1),
                                         static_cast<uint16_t>(base + 2),
                                         static_cast<uint16_t>(base + 1),
                                         static_cast<uint16_t>(base + 3),
                                         static_cast<uint16_t>(base + 2)};
        std::copy(std::begin(quadIndices), std::end(quadIndices), volumeIndices.begin() + volumeIndexCount);
        MeshVertex* corners = &volumeVertices[static_cast<size_t>(volumeVertexCount)];
        SetPosition(corners[0], a);
        SetPosition(corners[1], b);
        SetPosition(corners[2], a - toSun * kExtrusion);
        SetPosition(corners[3], b - toSun * kExtrusion);
        volumeVertexCount += 4;
        volumeIndexCount += 6;
    }
}

void DynShadowProp::DrawOpenEdges(const qMesh& mesh, const qTerrainObject* object)
{
    qDevice* device = qTerrain::device;
    Matrix4 transform;
    object->UpdateTransform(&transform);
    device->SetWorldMatrix(transform.m);
    // Shown through the object.
    device->SetDepthTest(false);
    qMaterial lineMaterial;
    for (qListNode<DynShadowEdge>* node = openEdges.head; node != nullptr; node = node->next)
    {
        const DynShadowEdge& edge = *node->item;
        PrimitiveLock lock(mesh.GetPrimitive(edge.primitive), kLockRead, false);
        if (edge.startVertex >= lock.vertexCount || edge.endVertex >= lock.vertexCount)
            continue;
        MeshVertex line[2];
        for (int k = 0; k < 2; ++k)
        {
            const MeshVertex& end = lock.vertices[k == 0 ? edge.startVertex : edge.endVertex];
            SetPosition(line[k], PositionOf(end) + NormalOf(end) * 0.01f);
            line[k].diffuse = 0xFF0000FF;
        }
        device->DrawIndexed(kLineList, line, 2, &kMeshFormat, nullptr, 0, &lineMaterial);
    }
    device->SetDepthTest(true);
    device->SetMaterial(nullptr, 0);
}

void DynShadowProp::DrawVolume(qDevice* device, qMaterial* material)
{
    // Runs of kQuadsPerDraw quads, each call's indices counting from its own first vertex.
    const int32_t quads = volumeIndexCount / 6;
    for (int32_t first = 0; first < quads; first += kQuadsPerDraw)
    {
        const int32_t count = std::min(kQuadsPerDraw, quads - first);
        device->DrawIndexed(kTriangleList, &volumeVertices[static_cast<size_t>(first) * 4], count * 4, &kMeshFormat,
                            &volumeIndices[static_cast<size_t>(first) * 6], count * 6, material);
    }
}

#else // the game's volume: the outline of the model as seen from the sun, drawn out

namespace
{
//! z-component of (a - o) × (b - o) in the plane: positive for a left turn.
float Turn(const Vector3& o, const Vector3& a, const Vector3& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

//! The convex hull of the points' x and y, as indices, anticlockwise: the points sorted by
//! x (equal x by y from high to low), then the lower and the upper chain.
std::vector<uint32_t> ConvexHull(const std::vector<Vector3>& points)
{
    std::vector<uint32_t> order(points.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b)
              { return points[a].x < points[b].x || (points[a].x == points[b].x && points[a].y > points[b].y); });
    if (order.size() < 3)
        return {};
    std::vector<uint32_t> hull(order.size() * 2);
    size_t k = 0;
    for (uint32_t i : order)
    {
        while (k >= 2 && Turn(points[hull[k - 2]], points[hull[k - 1]], points[i]) <= 0.0f)
            --k;
        hull[k++] = i;
    }
    const size_t lower = k + 1;
    for (size_t j = order.size() - 1; j-- > 0;)
    {
        const uint32_t i = order[j];
        while (k >= lower && Turn(points[hull[k - 2]], points[hull[k - 1]], points[i]) <= 0.0f)
            --k;
        hull[k++] = i;
    }
    hull.resize(k - 1);
    return hull;
}
} // namespace

void DynShadowProp::BuildVolume(const qMesh& mesh, const qTerrainObject* object)
{
    volumeVertices.clear();
    volumeIndices.clear();
    capIndices.clear();
    volumeVertexCount = volumeIndexCount = 0;
    const qLight* sun = qTerrainObject::terrain->sunLight;
    if (sun == nullptr)
        return;
    Vector3 along(sun->direction[0], sun->direction[1], sun->direction[2]);
    const float length = Length(along);
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    along *= 1.0f / length;

    // Every opaque vertex, turned and scaled with the object.
    Matrix4 transform;
    object->UpdateTransform(&transform);
    std::vector<Vector3> turned;
    const OpaqueLocks locks(mesh, false);
    for (int32_t k = 0; k < locks.Count(); ++k)
        if (const PrimitiveLock* lock = locks[k])
            for (int32_t i = 0; i < lock->vertexCount; ++i)
                turned.push_back(TransformDirection(PositionOf(lock->vertices[i]), transform));
    if (turned.empty())
        return;

    // As seen from the sun, 7 units before the first vertex: only x and y count for the outline.
    const Vector3 up = std::fabs(along.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    Vector3 right = Cross(up, along);
    right *= 1.0f / Length(right);
    const Vector3 viewUp = Cross(along, right);
    const Vector3 eye = turned[0] - along * 7.0f;
    std::vector<Vector3> seen;
    seen.reserve(turned.size());
    for (const Vector3& p : turned)
        seen.emplace_back(Dot(p - eye, right), Dot(p - eye, viewUp), Dot(p - eye, along));
    const std::vector<uint32_t> hull = ConvexHull(seen);
    const auto n = static_cast<int32_t>(hull.size());
    // Each hull vertex and its copy must be reachable by a 16-bit index.
    if (n < 3 || 2 * n > 65536)
        return;

    MeshVertex blank;
    blank.diffuse = kVolumeColour;
    volumeVertices.assign(static_cast<size_t>(2 * n), blank);
    for (int32_t i = 0; i < n; ++i)
    {
        const Vector3 p = turned[hull[static_cast<size_t>(i)]];
        float reach = kExtrusion;
        // Indoor shadows end on the floor just under the object.
        if (object->indoor && along.y < 0.0f)
            reach = std::clamp((-0.1f - p.y) / along.y, 0.0f, kExtrusion);
        // Kept just inside the model, so that its surface does not shadow itself.
        SetPosition(volumeVertices[static_cast<size_t>(i)], p * 0.99f);
        SetPosition(volumeVertices[static_cast<size_t>(n + i)], (p + along * reach) * 0.99f);
    }
    // The sides, each hull vertex paired with its copy round the hull, taken as the
    // triangles of that strip (every other one turned back to the strip's winding).
    std::vector<uint16_t> strip;
    for (int32_t i = 0; i <= n; ++i)
    {
        strip.push_back(static_cast<uint16_t>(i % n));
        strip.push_back(static_cast<uint16_t>(n + i % n));
    }
    for (size_t k = 0; k + 2 < strip.size(); ++k)
    {
        const bool odd = k % 2 == 1;
        volumeIndices.push_back(strip[odd ? k + 1 : k]);
        volumeIndices.push_back(strip[odd ? k : k + 1]);
        volumeIndices.push_back(strip[k + 2]);
    }
    for (int32_t i = n - 1; i >= 0; --i)
        capIndices.push_back(static_cast<uint16_t>(n + i));
    volumeVertexCount = 2 * n;
    volumeIndexCount = static_cast<int32_t>(volumeIndices.size());
}

void DynShadowProp::DrawVolume(qDevice* device, qMaterial* material)
{
    device->DrawIndexed(kTriangleList, volumeVertices.data(), volumeVertexCount, &kMeshFormat, volumeIndices.data(),
                        volumeIndexCount, material);
    device->DrawIndexed(kTriangleFan, volumeVertices.data(), volumeVertexCount, &kMeshFormat, capIndices.data(),
                        static_cast<int32_t>(capIndices.size()), material);
}

#endif

// ---- what the terrain's shadow pass asks ----

bool DynShadowProp::HasShadowVolume(const qTerrainObject* object)
{
    const auto* shadow = static_cast<const DynShadowProp*>(object->FindPropByCreator(&Create));
    return shadow != nullptr && shadow->HasVolume();
}

void DynShadowProp::DrawShadowVolume(qTerrainObject* object, qMaterial* material)
{
    auto* shadow = static_cast<DynShadowProp*>(object->FindPropByCreator(&Create));
    if (shadow == nullptr || !shadow->HasVolume() || qTerrain::device == nullptr)
        return;
#if defined(TESK_BUILD_GAME)
    // The volume is already turned and scaled; only the object's place remains.
    Matrix4 place;
    place.m[12] = object->instance->x;
    place.m[13] = object->instance->y;
    place.m[14] = object->instance->z;
    qTerrain::device->SetWorldMatrix(place.m);
#endif
    shadow->DrawVolume(qTerrain::device, material);
}

// ---- ShadowTexProp ----

qTerrainProp* ShadowTexProp::Create()
{
    return Make<ShadowTexProp>(&Create);
}

int ShadowTexProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (words.Word(1) == nullptr || qTerrain::device == nullptr)
        return -1;
    decal.Build(qTerrain::device, object, words.Word(1), words.Float(2, 1.0f), words.Float(3, 1.0f));
    return Flags();
}

void ShadowTexProp::PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime)
{
    if (qTerrain::device != nullptr)
        decal.Draw(qTerrain::device, object);
}

void ShadowTexProp::Detach(qTerrainObject* object)
{
    decal.Release();
}
