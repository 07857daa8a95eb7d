#pragma once

// What the lightmap generator's workers read of the placed objects, gathered first on the
// editor's thread: per patch, in slot order, the objects that cast shadows (not hidden, no
// NOSHADOW or DYNSHADOW line) with their matrices, and per model part a copy of its
// triangles and of the alpha of its textures. The workers then call no driver code and
// change no visual.

#include "LightmapAlphaFilter.h"
#include "core/BoundingBox.h"
#include "core/Matrix4.h"
#include "core/RayHit.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class qMesh;
class qTerrain;
struct qMaterial;

//! A copy of one primitive's arrays with what the alpha filter reads of it.
struct CasterPrimitive
{
    std::vector<uint8_t> vertices;
    int32_t stride = 0;
    int32_t vertexCount = 0;
    std::vector<uint16_t> indices;
    int32_t type = 0;
    qMaterial* material = nullptr; //!< compared and read for its two-sided flag only
    int32_t texCoordOffset = -1;
    //! Alphas of the material's texture when its format has them; null otherwise.
    std::shared_ptr<const TextureAlpha> alpha;

    //! Whether the hit on triangle (vertex0, vertex1, vertex2) at (u, v) counts, as
    //! LightmapAlphaFilter judges it.
    bool Accepts(float u, float v, uint16_t vertex0, uint16_t vertex1, uint16_t vertex2) const;
};

//! A model part's geometry as its mesh tests rays.
struct CasterMesh
{
    float radius = 0.0f;
    BoundingBox bounds;
    std::vector<CasterPrimitive> primitives;

    //! The model-space ray against the copy, as qMesh::RayIntersect with the alpha filter.
    bool RayIntersect(RayHit* ray) const;
};

//! One shadow-casting object.
struct CasterObject
{
    Matrix4 world;
    const CasterMesh* mesh = nullptr;
    //! A world sphere around the mesh's own bounding sphere: rays that miss it are not
    //! carried into model space at all.
    Vector3 centre;
    float reach = 0.0f;
};

class ShadowCasters
{
public:
    //! Reads the terrain's patches and objects; call on the thread that owns the driver.
    explicit ShadowCasters(qTerrain& terrain);
    ShadowCasters(const ShadowCasters&) = delete;
    ShadowCasters& operator=(const ShadowCasters&) = delete;

    //! The casters of patch (column, row), in slot order.
    const std::vector<CasterObject>& InPatch(int32_t column, int32_t row) const
    {
        return patches_[static_cast<size_t>(row) * patchesX_ + column];
    }
    int32_t PatchesX() const { return patchesX_; }
    int32_t PatchesZ() const { return patchesZ_; }

    //! Whether the world ray (origin, unit direction) meets an object of patch (column, row)
    //! closer than limit to its origin.
    bool Blocks(int32_t column, int32_t row, const RayHit& ray, float limit) const;

private:
    const CasterMesh* MeshOf(qMesh* mesh);

    int32_t patchesX_ = 0;
    int32_t patchesZ_ = 0;
    std::vector<std::vector<CasterObject>> patches_;
    std::map<const qMesh*, std::unique_ptr<CasterMesh>> meshes_;
    std::map<const void*, std::shared_ptr<const TextureAlpha>> textures_;
};
