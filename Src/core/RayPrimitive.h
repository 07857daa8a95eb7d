#pragma once

#include "core/RayHit.h"
#include "driver/MeshPrimitive.h"
#include "driver/qPrimitive.h"

#include <cstdint>

struct qMaterial;

// Ray against every triangle of a primitive (triangle lists and fans; other types never
// hit). The record's distance is reset first, so an earlier hit in it is forgotten; the
// nearest triangle hit wins. Triangles of a two-sided material are tried in both windings.
// On a hit the record gets hitObject = the primitive's material, distance, hitPoint, the
// normal of the winding that was hit, u and v as weights of the triangle's second and third
// vertices in the primitive's own order, and one more hitCount; the non-null outputs get
// the three vertex numbers of that triangle. Triangles naming a vertex past the vertex
// count are skipped.

//! A primitive's arrays as plain memory, however they were reached.
struct TriangleArrays
{
    const unsigned char* vertices;
    int32_t stride;
    int32_t vertexCount;
    const uint16_t* indices; //!< null when not indexed
    int32_t cornerCount;     //!< index count, or vertex count when not indexed
    int32_t type;
    qMaterial* material;
};

//! The same test on arrays already in memory: positions at offset 0 of each vertex.
bool RayTrianglesIntersect(RayHit& ray, const TriangleArrays& arrays, uint16_t* vertex0 = nullptr,
                           uint16_t* vertex1 = nullptr, uint16_t* vertex2 = nullptr);

#if defined(TESK_DRIVER_1_31)
//! Reads positions at offset 0 of each vertex, with the stride of the primitive's format.
bool RayPrimitiveIntersect(RayHit& ray, qPrimitive* primitive, uint16_t* vertex0 = nullptr, uint16_t* vertex1 = nullptr,
                           uint16_t* vertex2 = nullptr);
#else
//! The engine-side record's form: positions from its MeshVertex array.
bool RayPrimitiveIntersect(RayHit& ray, const MeshPrimitive& primitive, uint16_t* vertex0 = nullptr,
                           uint16_t* vertex1 = nullptr, uint16_t* vertex2 = nullptr);
#endif
