/*
 * Gathers a terrain's shadow-casting objects once, then answers whether a ray is blocked by one.
 * The constructor walks the patches and, through MeshOf, copies each mesh and texture alpha it
 * meets, so Blocks later reads these copies and the materials they point to. Blocks skips objects
 * whose world sphere the ray misses and hands the others to CasterMesh::RayIntersect, which asks
 * CasterPrimitive::Accepts to drop hits on transparent texels. Later changes to the terrain's
 * objects do not show here.
 */
#include "ShadowCasters.h"

#include "core/Intersect.h"
#include "core/RayPrimitive.h"
#include "core/Sphere.h"
#include "driver/VertexFormat.h"
#include "driver/qMaterial.h"
#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "render/qMesh.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cstring>

namespace
{
//! Whether the object takes part in the shadows at all.
bool CastsShadow(const qTerrainObject* object)
{
    if (object->hidden)
        return false;
    const qTerrainDB* entry = object->GetEntry();
    // An object without an entry is refused too, which lets the constructor use GetEntry()
    // unchecked after this test.
    return entry != nullptr && FindObjectProperty(entry, "NOSHADOW") == nullptr &&
           FindObjectProperty(entry, "DYNSHADOW") == nullptr;
}
} // namespace

bool CasterPrimitive::Accepts(float u, float v, uint16_t vertex0, uint16_t vertex1, uint16_t vertex2) const
{
    // Without alphas or texture coordinates the surface is solid and each hit counts.
    if (alpha == nullptr || texCoordOffset < 0)
        return true;
    const uint16_t corners[3] = {vertex0, vertex1, vertex2};
    float uv[3][2];
    for (int k = 0; k < 3; ++k)
    {
        // A vertex number outside the copied array counts as a solid hit instead of being read.
        if (corners[k] >= vertexCount)
            return true;
        // The vertices are raw bytes with no promised float alignment, hence the copy.
        std::memcpy(uv[k], &vertices[static_cast<size_t>(corners[k]) * stride + texCoordOffset], sizeof uv[k]);
    }
    float at[2];
    HitTexCoords(uv[0], uv[1], uv[2], u, v, at);
    return !alpha->TransparentAt(at[0], at[1]);
}

bool CasterMesh::RayIntersect(RayHit* ray) const
{
    // The same bounds, order and nearest-hit rule as the mesh's own test.
    RayHit local = *ray;
    Sphere sphere;
    sphere.radius = radius;
    if (!RaySphereIntersect(sphere, local))
        return false;
    if (!RayBoxIntersect(bounds, local))
        return false;

    bool accepted = false;
    for (const CasterPrimitive& primitive : primitives)
    {
        const bool indexed = !primitive.indices.empty();
        const TriangleArrays arrays{primitive.vertices.data(),
                                    primitive.stride,
                                    primitive.vertexCount,
                                    indexed ? primitive.indices.data() : nullptr,
                                    indexed ? static_cast<int32_t>(primitive.indices.size()) : primitive.vertexCount,
                                    primitive.type,
                                    primitive.material};
        uint16_t v0 = 0, v1 = 0, v2 = 0;
        // The hit must be nearer than the best accepted so far. Only local is changed until a hit
        // is accepted, so a false result leaves the caller's ray as it came.
        if (!RayTrianglesIntersect(local, arrays, &v0, &v1, &v2) || !(local.distance < ray->distance))
            continue;
        if (!primitive.Accepts(local.u, local.v, v0, v1, v2))
            continue;
        ray->distance = local.distance;
        ray->hitPoint = local.hitPoint;
        ray->hitObject = local.hitObject;
        ray->normal = local.normal;
        ray->u = local.u;
        ray->v = local.v;
        ++ray->hitCount;
        accepted = true;
    }
    return accepted;
}

ShadowCasters::ShadowCasters(qTerrain& terrain)
    : patchesX_(std::max(terrain.patchesX, 0)), patchesZ_(std::max(terrain.patchesZ, 0)),
      patches_(static_cast<size_t>(patchesX_) * patchesZ_)
{
    // Patches are stored row by row, the order InPatch relies on.
    for (int32_t row = 0; row < patchesZ_; ++row)
        for (int32_t column = 0; column < patchesX_; ++column)
        {
            const qTerrainPatch* patch = terrain.PatchAt(column, row);
            if (patch == nullptr || patch->objects == nullptr)
                continue;
            std::vector<CasterObject>& out = patches_[static_cast<size_t>(row) * patchesX_ + column];
            const int32_t slots = std::min(patch->objectCapacity, qTerrainPatch::kMaxObjects);
            int32_t filled = 0;
            // Slots may have gaps, so the walk ends when objectCount objects have been met: with 2
            // objects in slots 0 and 3 it stops after slot 3. Objects that cast no shadow count as
            // met too.
            for (int32_t slot = 0; slot < slots && filled < patch->objectCount; ++slot)
            {
                qTerrainObject* object = patch->objects[slot];
                if (object == nullptr)
                    continue;
                ++filled;
                if (!CastsShadow(object))
                    continue;
                const qTerrainDB* entry = object->GetEntry();
                const qVisual* part = entry->GetPart();
                if (part == nullptr || part->mesh == nullptr)
                    continue;
                CasterObject caster;
                object->UpdateTransform(&caster.world);
                caster.mesh = MeshOf(part->mesh);
                caster.centre = Vector3(caster.world.m[12], caster.world.m[13], caster.world.m[14]);
                // The longest of the three axis rows is the largest scale. With scales 1, 2 and
                // 1.5 and a mesh radius of 3, reach becomes 3 * 2 * 1.001 + 0.01 = 6.016.
                float scale = 0.0f;
                for (int axis = 0; axis < 3; ++axis)
                    scale = std::max(scale, Length(Vector3(caster.world.m[axis * 4], caster.world.m[axis * 4 + 1],
                                                           caster.world.m[axis * 4 + 2])));
                // A little margin keeps rounding from turning away a ray the mesh's own
                // test would take.
                caster.reach = caster.mesh->radius * scale * 1.001f + 0.01f;
                out.push_back(caster);
            }
        }
}

// Copies a mesh on first sight and returns the same copy afterwards. The copies are held by
// unique_ptr, so the pointers kept in CasterObject stay valid as the map grows, for as long as
// this ShadowCasters lives.
const CasterMesh* ShadowCasters::MeshOf(qMesh* mesh)
{
    std::unique_ptr<CasterMesh>& known = meshes_[mesh];
    if (known)
        return known.get();
    known = std::make_unique<CasterMesh>();
    known->radius = mesh->GetRadius();
    known->bounds = mesh->bounds;
    for (int32_t k = 0; k < mesh->primitiveCount; ++k)
    {
        RenderPrimitive* primitive = mesh->GetPrimitive(k);
        if (primitive == nullptr)
            continue;
        CasterPrimitive copy;
        copy.type = primitive->type;
        copy.material = primitive->material;
        VertexFormat format;
        primitive->GetFormat(&format);
        copy.stride = format.stride;
        copy.texCoordOffset = format.TexCoord(0);
        copy.vertexCount = primitive->GetVertexCount();
        const int32_t indexCount = primitive->GetIndexCount();
        // Vertices that cannot be read leave a count of 0, so the primitive stays in the list with
        // nothing to hit.
        if (const void* vertices = primitive->LockVertices(0); vertices != nullptr && copy.stride > 0)
        {
            const auto* bytes = static_cast<const uint8_t*>(vertices);
            copy.vertices.assign(bytes, bytes + static_cast<size_t>(copy.vertexCount) * copy.stride);
        }
        else
            copy.vertexCount = 0;
        primitive->UnlockVertices();
        if (indexCount > 0)
        {
            const uint16_t* indices = primitive->LockIndices(0);
            // Indices that cannot be read leave nothing to test, as in the mesh's own test.
            if (indices == nullptr)
                copy.vertexCount = 0;
            else
                copy.indices.assign(indices, indices + indexCount);
            primitive->UnlockIndices();
        }
        // A coordinate pair is two floats, 8 bytes, and must lie inside the vertex, or Accepts
        // would read past it. With a stride of 32 an offset of 24 fits, while 28 does not and
        // turns the alpha test off.
        if (copy.texCoordOffset >= 0 && copy.texCoordOffset + 8 > copy.stride)
            copy.texCoordOffset = -1;
        if (copy.material != nullptr && copy.material->texture != nullptr)
        {
            qBitmap* texture = copy.material->texture;
            // Each texture is read once and its alphas are shared between primitives; a null
            // result is remembered as well.
            auto found = textures_.find(texture);
            if (found == textures_.end())
                found = textures_.emplace(texture, ReadTextureAlpha(texture)).first;
            copy.alpha = found->second;
        }
        known->primitives.push_back(std::move(copy));
    }
    return known.get();
}

// Stops at the first object hit nearer than limit, which need not be the nearest one. The patch
// must lie within PatchesX() and PatchesZ(), as InPatch does not check.
bool ShadowCasters::Blocks(int32_t column, int32_t row, const RayHit& ray, float limit) const
{
    for (const CasterObject& caster : InPatch(column, row))
    {
        const Vector3 toCentre = caster.centre - ray.origin;
        const float along = Dot(toCentre, ray.direction);
        const Vector3 across = toCentre - ray.direction * along;
        // along is the distance to the sphere's centre down the ray, across the sideways offset,
        // which holds only for a unit direction. With reach 2, a centre 10 ahead and 3 aside is
        // skipped (9 > 4); one 1 behind is kept, since the ray may start inside the sphere.
        if (along < -caster.reach || Dot(across, across) > caster.reach * caster.reach)
            continue;
        // Each object gets a fresh copy of the ray, so a hit beyond limit on one does not affect
        // the next.
        RayHit hit = ray;
        if (RayIntersectPlaced(caster.world, &hit,
                               [&caster](RayHit* local) { return caster.mesh->RayIntersect(local); }) &&
            hit.distance < limit)
            return true;
    }
    return false;
}
