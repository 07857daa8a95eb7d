#pragma once

#include "core/BoundingBox.h"
#include "core/RayHit.h"
#include "driver/qDevice.h"
#include "render/PrimitiveLock.h"

#include <cstdint>

//! Optional judge of the hits of qMesh::RayIntersect: (primitive, distance, u, v, the
//! hit triangle's three vertex numbers) → false to let the ray pass.
using RayFilter = bool (*)(RenderPrimitive* primitive, float distance, float u, float v, uint16_t* vertex0,
                           uint16_t* vertex1, uint16_t* vertex2);

//! One debug line in the colour under the current world matrix, drawn with fog off as the
//! line itself is no part of the scene.
void DrawDebugLine(qDevice* device, const Vector3& from, const Vector3& to, ARGB color);
//! The box's twelve edges as debug lines.
void DrawBoundsLines(qDevice* device, const BoundingBox& box, ARGB color);

//! The geometry of one visual: primitives, each drawn with its own material, a radius
//! around the model origin and a box. The mesh owns its primitives and the distinct
//! materials they point to (several primitives may share one). Every vertex is read as a
//! 44-byte MeshVertex. In the editor's build the primitives are the driver's, made on one
//! device; in the game's build they are engine-side records allocated with the mesh.
class qMesh
{
public:
    //! Values of meshKind.
    static constexpr int32_t kPlainMesh = 0;
    static constexpr int32_t kMergedMesh = 1;
    static constexpr int32_t kOctreeMesh = 2;

    int32_t primitiveCount = 0;
#if defined(TESK_DRIVER_1_31)
    //! primitiveCount pointers, filled by the mesh's creator with qDevice::CreatePrimitive.
    qPrimitive** primitives = nullptr;
#else
    //! primitiveCount records, filled by the mesh's creator (MeshPrimitive::Allocate).
    MeshPrimitive* primitives = nullptr;
#endif
    //! Debug switches of Render: the box's edges, one normal per primitive, every vertex normal.
    uint8_t showBounds = 0;
    uint8_t showFaceNormals = 0;
    uint8_t showVertexNormals = 0;
    //! Largest distance of a vertex from the model origin (as of ComputeBounds).
    float radius = 0.0f;
    BoundingBox bounds;
    //! kPlainMesh (also a copied qFastMesh), kMergedMesh or kOctreeMesh.
    int32_t meshKind = kPlainMesh;
#if defined(TESK_DRIVER_1_31)
    //! Where the primitives were made.
    qDevice* device = nullptr;
#endif

    //! No primitives.
    qMesh() = default;
#if defined(TESK_DRIVER_1_31)
    //! count empty primitive slots on the device.
    qMesh(qDevice* device, int32_t count);
#else
    //! count empty records.
    explicit qMesh(int32_t count);
#endif
    qMesh(const qMesh&) = delete;
    qMesh& operator=(const qMesh&) = delete;
    //! Releases the textures of each distinct material and deletes it, once, then the primitives.
    virtual ~qMesh();

#if defined(TESK_DRIVER_1_31)
    //! New empty slots in place of the array; the primitives that were in it are not
    //! released (their caller still holds them). Radius 0, switches off, bounds kept.
    virtual void Reset(qDevice* device, int32_t count);
#else
    //! New empty records in place of the old ones, whose arrays are freed (their materials
    //! are not deleted). Radius 0, switches off, bounds kept.
    virtual void Reset(int32_t count);
#endif
    //! Draws every primitive in order, with the debug lines of each when a switch is on.
    virtual void Render(qDevice* device);
    //! Multiplies every vertex position; normals, radius and bounds stay as they were.
    virtual void Scale(float factor);
    //! Deep copy: count, radius, bounds (and the device) of the source; new primitives as
    //! 44-byte triangle lists with copies of its vertices and indices; a new copy of each
    //! distinct material (taking new texture references). What this mesh held is destroyed
    //! first. Switches and kind are not copied.
    virtual void CopyFrom(const qMesh* source);
    //! Ray in model coordinates against every primitive, behind the sphere and box tests.
    //! The record ends with the nearest hit the filter accepted (distance, hitPoint,
    //! hitObject, normal, and one more hitCount per accepted hit); a hit no nearer than what
    //! the record already held is not taken. True when a hit was accepted.
    virtual bool RayIntersect(RayHit* ray, RayFilter filter);
    //! Radius and box from every vertex. With no vertices the box stays inverted (3.4e38 / -3.4e38).
    virtual void ComputeBounds();
    //! Smooth normals for single-triangle primitives: each face's cross product (its
    //! first three vertices, area-weighted) goes to every vertex at the same position.
    virtual void ComputeNormals();
    //! Every vertex's diffuse colour.
    virtual void SetDiffuse(ARGB color);
    virtual float GetRadius() const
    {
        return radius;
    }
    virtual void GetBounds(BoundingBox* out) const
    {
        *out = bounds;
    }
    //! A new array (free it with delete[]) of the distinct materials in the order of first
    //! use, ended by null; null for a mesh without primitives. Primitives without a
    //! material add nothing. The materials stay the mesh's.
    virtual qMaterial** GetMaterials() const;
    //! Orders the primitives by the address of their material, so those of one material
    //! become neighbours.
    virtual void SortByMaterial();

    //! Primitive k (null past the end).
    RenderPrimitive* GetPrimitive(int32_t k) const;

protected:
    //! Releases every primitive and deletes every distinct material; no primitives after.
    void DestroyPrimitives();
    //! Makes primitive slot k a triangle list holding copies of the vertices and indices
    //! (no indices when indexCount is 0), drawn with material.
    void FillPrimitive(int32_t k, const MeshVertex* vertices, int32_t vertexCount, const uint16_t* indices,
                       int32_t indexCount, qMaterial* material);
    //! An array of count empty slots or records, or null for a count not above 0.
    void AllocatePrimitives(int32_t count);
};
