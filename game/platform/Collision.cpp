// The collision module's set-up and gathering: the terrain cells and the object meshes
// around the path become triangles in ellipsoid space.
#include "game/platform/Collision.h"

#include "game/platform/CollisionState.h"
#include "game/platform/VectorHelpers.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The functions here all work on this one object, so the set-up, gathering and slide of one move
// must finish before another begins.
CollisionState collisionState;

namespace
{
CollisionState& state = collisionState;

bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Opaque(const qMaterial* material)
{
    // A primitive without a material counts as opaque and therefore collides.
    return material == nullptr || (material->srcBlend == 2 && material->dstBlend == 1);
}

//! The motion can be worked with: positive, finite radii and a finite position and motion.
bool Usable()
{
    const Vector3& r = state.radii;
    // The radii are later divided by, so zero must not pass. A NaN radius fails the comparisons,
    // and an infinite one fails Finite.
    return r.x > 0.0f && r.y > 0.0f && r.z > 0.0f && Finite(r) && Finite(state.position) && Finite(state.velocity);
}

//! Both triangles of every cell with an opaque tile around the end of the path.
void GatherTerrain(const qTerrain& terrain)
{
    // Written as a negation so that a NaN cell size is refused too, before it is used as a
    // divisor.
    if (!(terrain.cellSize > 0.0f))
        return;
    // Terrain corners are already in world space. Without this the transform of the last object
    // gathered would still apply.
    Collision::SetObjectTransform(IdentityMatrix4);
    const double cells = 2.0 * Length(state.velocity) / terrain.cellSize;
    const int32_t span = std::max(terrain.width, terrain.height);
    // The comparison comes before the cast, so a huge motion cannot overflow the integer. A motion
    // of length 6 over cells of 8 gives 1.5, hence a reach of 2 and at most 5 by 5 cells.
    const int32_t reach = cells < span ? 1 + static_cast<int32_t>(cells) : span;
    const Vector3 end = state.position + state.velocity;
    int32_t column, row;
    terrain.WorldToGrid(end.x, end.z, &column, &row);

    // The sums are 64-bit because a column or row far off the grid could overflow in 32 bits. Such
    // a position just leaves an empty range.
    const int64_t firstColumn = std::max<int64_t>(int64_t{column} - reach, 0);
    const int64_t lastColumn = std::min<int64_t>(int64_t{column} + reach, terrain.width - 1);
    const int64_t firstRow = std::max<int64_t>(int64_t{row} - reach, 0);
    const int64_t lastRow = std::min<int64_t>(int64_t{row} + reach, terrain.height - 1);
    for (int64_t r = firstRow; r <= lastRow; ++r)
        for (int64_t c = firstColumn; c <= lastColumn; ++c)
        {
            const auto cellColumn = static_cast<int32_t>(c), cellRow = static_cast<int32_t>(r);
            const qMaterial* tile = terrain.GetTileAt(cellColumn, cellRow);
            if (tile == nullptr || !Opaque(tile))
                continue;
            Vector3 first[3], second[3];
            if (!terrain.GetCellTriangles(cellColumn, cellRow, first, second))
                continue;
            Collision::AddTriangle(first[0], first[1], first[2], state.velocity);
            Collision::AddTriangle(second[0], second[1], second[2], state.velocity);
        }
}

//! The triangles of one primitive of an object's mesh; alpha parts only when they collide.
void GatherPrimitive(const MeshPrimitive& primitive, bool alphaCollides)
{
    // The list 0, 1, 2 and so on lets primitives without indices go through the same corner lookup
    // as indexed ones.
    static constexpr auto kUnindexed = []
    {
        std::array<uint16_t, Collision::kMaxUnindexedVertices> list{};
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = static_cast<uint16_t>(i);
        return list;
    }();

    const qMaterial* material = primitive.material;
    if (!Opaque(material) && !alphaCollides)
        return;
    if (primitive.vertices == nullptr || primitive.vertexCount <= 0)
        return;
    const uint16_t* indices = primitive.indices;
    int32_t count = primitive.indexCount;
    if (indices == nullptr || count <= 0)
    {
        if (primitive.vertexCount >= Collision::kMaxUnindexedVertices)
        {
            if (qTerrain::device != nullptr)
                qTerrain::device->DebugLog("Collision: Too many vertices in non-indexed prim!");
            return;
        }
        indices = kUnindexed.data();
        count = primitive.vertexCount;
    }
    // A broken mesh must not send the gathering past its vertices.
    for (int32_t i = 0; i < count; ++i)
        if (indices[i] >= primitive.vertexCount)
            return;

    const bool twoSided = material != nullptr && (material->flags & kMaterialTwoSided) != 0;
    auto corner = [&](int32_t i)
    {
        const MeshVertex& vertex = primitive.vertices[indices[i]];
        return Vector3(vertex.position[0], vertex.position[1], vertex.position[2]);
    };
    auto add = [&](int32_t i0, int32_t i1, int32_t i2)
    {
        const Vector3 a = corner(i0), b = corner(i1), c = corner(i2);
        Collision::AddTriangle(a, b, c, state.velocity);
        // AddTriangle drops triangles that face away from the mover. The reversed corner order
        // turns the plane round, so one of the two copies can be hit from either side.
        if (twoSided)
            Collision::AddTriangle(c, b, a, state.velocity);
    };
    // Leftover indices that do not fill a triangle are ignored: a list of 7 gives two triangles. A
    // fan of 5 gives 0 1 2, 0 2 3 and 0 3 4. Other primitive types add nothing.
    if (primitive.type == kTriangleList)
        for (int32_t i = 0; i + 2 < count; i += 3)
            add(i, i + 1, i + 2);
    else if (primitive.type == kTriangleFan)
        for (int32_t k = 0; k + 2 < count; ++k)
            add(0, k + 1, k + 2);
}

//! The meshes of the objects near the path that collide.
void GatherObjects(const qTerrain& terrain)
{
    qList<qTerrainObject> near;
    // The length of the radii is at least the largest of them, so the search covers the ellipsoid
    // in any direction plus the whole motion. Radii of 1, 2, 2 and a motion of length 5 search
    // within 8.
    terrain.GetObjectsNear(state.position, Length(state.radii) + Length(state.velocity), &near);
    for (qListNode<qTerrainObject>* node = near.head; node != nullptr; node = node->next)
    {
        const qTerrainObject& object = *node->item;
        if (object.hidden || object.FindPropByCreator(&NoCollisionProp::Create) != nullptr)
            continue;
        const qMesh* mesh = nullptr;
        if (auto* replacement = static_cast<ColMeshProp*>(object.FindPropByCreator(&ColMeshProp::Create)))
            mesh = replacement->mesh;
        // Reached without a replacement mesh, or with a property whose mesh is null; the object's
        // own mesh then serves.
        if (mesh == nullptr)
        {
            const qTerrainDB* record = object.GetEntry();
            mesh = record != nullptr ? record->GetMesh() : nullptr;
        }
        if (mesh == nullptr || mesh->primitives == nullptr)
            continue;
        Matrix4 world;
        object.UpdateTransform(&world);
        // Must come before the primitives, because AddTriangle reads this transform from the
        // shared state.
        Collision::SetObjectTransform(world);
        // When an object carries both alpha properties, the one that forbids collision wins.
        const bool alphaCollides = object.FindPropByCreator(&CollisionAlphaProp::Create) != nullptr &&
                                   object.FindPropByCreator(&NoCollisionAlphaProp::Create) == nullptr;
        for (int32_t k = 0; k < mesh->primitiveCount; ++k)
            GatherPrimitive(mesh->primitives[k], alphaCollides);
    }
}
} // namespace

namespace Collision
{
// With skipGathering set, Move works only with triangles the caller has added since the last move.
// Those need the radii, motion and object transform set first, as AddTriangle filters and converts
// with them.
void SetFlags(int32_t skipGathering, int32_t responseMode)
{
    state.skipGathering = skipGathering;
    state.responseMode = responseMode;
}

void SetRadius(float rx, float ry, float rz)
{
    state.radii = Vector3(rx, ry, rz);
    SetEllipsoid(state.radii);
}

void SetMotion(const Vector3& position, const Matrix3& orientation, const Vector3& velocity)
{
    state.position = position;
    state.orientation = orientation;
    state.velocity = velocity;
    SetSweep(position, velocity);
}

// Prepares the scaling that turns the ellipsoid into a unit sphere: with radii 2, 4, 2 the point
// (4, 4, 4) becomes (2, 1, 2). The combined object matrix is rebuilt here and in
// SetObjectTransform, so the two may be called in either order.
void SetEllipsoid(const Vector3& radii)
{
    state.radii = radii;
    SetMatrix4(state.radiusScale, radii.x, 0, 0, 0, 0, radii.y, 0, 0, 0, 0, radii.z, 0, 0, 0, 0, 1);
    SetMatrix4(state.inverseRadiusScale, 1.0f / radii.x, 0, 0, 0, 0, 1.0f / radii.y, 0, 0, 0, 0, 1.0f / radii.z, 0, 0,
               0, 0, 1);
    state.objectToEllipsoid = state.objectWorld * state.inverseRadiusScale;
}

void SetSweep(const Vector3& position, const Vector3& velocity)
{
    state.sweep.Set(position, velocity);
}

void SetObjectTransform(const Matrix4& world)
{
    state.objectWorld = world;
    state.objectInverse = world;
    // A matrix that cannot be inverted makes AddTriangle ignore this object's triangles.
    state.objectUsable = InvertMatrix4(state.objectInverse);
    state.objectToEllipsoid = world * state.inverseRadiusScale;
    // Taken from the first row alone, so it describes a uniformly scaled object.
    state.objectScale = Length(Vector3(world[0], world[1], world[2]));
}

// Filters in object space, so only triangles that survive pay for the conversion to ellipsoid
// space. Once the array is full, further triangles are dropped silently.
void AddTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& velocity)
{
    if (state.triangleCount >= kMaxTriangles || !state.objectUsable)
        return;
    const Vector3 origin = TransformPoint(state.sweep.Origin(), state.objectInverse);
    Plane plane;
    PlaneFromPoints(plane, p0, p1, p2, false);
    // Keeps only triangles whose front faces the start of the sweep. The negated test also drops
    // those whose plane passes through it or whose values are NaN.
    if (!(Dot(plane.normal, origin) > plane.d))
        return;

    // The box around the path is sized in world units; in the object's space that is
    // divided by its scale, or the triangles of a small object are never near enough.
    const float largest = std::max({state.radii.x, state.radii.y, state.radii.z});
    // A motion of length 3 and a largest radius of 1 give 8 world units; at object scale 0.5 that
    // is 16 units in the object's space.
    const float half = (2.0f * Length(velocity) + 2.0f * largest) / state.objectScale;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = std::min({p0[axis], p1[axis], p2[axis]});
        const float high = std::max({p0[axis], p1[axis], p2[axis]});
        if (high < origin[axis] - half || low > origin[axis] + half)
            return;
    }

    CollisionTriangle& triangle = state.triangles[state.triangleCount];
    triangle.vertices[0] = TransformPoint(p0, state.objectToEllipsoid);
    triangle.vertices[1] = TransformPoint(p1, state.objectToEllipsoid);
    triangle.vertices[2] = TransformPoint(p2, state.objectToEllipsoid);
    triangle.Setup();
    ++state.triangleCount;
}

// Move resets the count before it returns, so this tells something only between adding triangles
// and moving.
int32_t TriangleCount()
{
    return state.triangleCount;
}

// Runs the whole move: set-up, gathering, then the slide. An unusable motion or a result that is
// not finite gives back the starting position, and either output pointer may be null.
void Move(Vector3* position, Matrix3* orientation)
{
    Vector3 end = state.position;
    if (Usable())
    {
        // Redone here so that the matrices and the sweep match the current radii and motion before
        // AddTriangle uses them.
        SetEllipsoid(state.radii);
        SetSweep(state.position, state.velocity);
        // Objects are found through the terrain, so without one neither cells nor objects are
        // gathered.
        if (!state.skipGathering && qTerrainPatch::terrain != nullptr)
        {
            GatherTerrain(*qTerrainPatch::terrain);
            GatherObjects(*qTerrainPatch::terrain);
        }
        end = CollideAndSlide();
        if (!Finite(end))
            end = state.position;
    }
    // A move gathers afresh every time.
    state.triangleCount = 0;
    if (position != nullptr)
        *position = end;
    if (orientation != nullptr)
        *orientation = state.orientation;
}
bool SolidSurface(RenderPrimitive* primitive, float, float, float, uint16_t*, uint16_t*, uint16_t*)
{
    // Applies the same opacity rule as the gathering and ignores the other arguments; a null
    // primitive counts as solid.
    return Opaque(primitive ? primitive->material : nullptr);
}
} // namespace Collision
