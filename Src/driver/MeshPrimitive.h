#pragma once

// The game build's engine-side primitive records: the 1.281 interface has no primitive
// objects, so the engine keeps vertices and indices in its own arrays and hands the driver
// a record of them.

#include "driver/DriverApi.h"
#include "driver/VertexFormat.h"

#if defined(TESK_DRIVER_1_281)

#include <cstdint>

//! A vertex array with optional 16-bit indices, a primitive type and a material. The
//! arrays belong to whoever fills the record; the driver only reads them while drawing
//! (and effects may change vertex values between Apply and Restore).
template <class Vertex> struct PrimitiveRecord
{
    int32_t vertexCount = 0;
    Vertex* vertices = nullptr;
    int32_t indexCount = 0;        //!< 0 when not indexed
    uint16_t* indices = nullptr;   //!< null when not indexed
    int32_t type = kTriangleList;  //!< kLineList, kTriangleList or kTriangleFan
    qMaterial* material = nullptr; //!< null draws with the current states
};

//! The engine's primitive: MeshVertex arrays allocated and freed by the record's owner
//! through the operations below (the driver never calls them).
struct MeshPrimitive : PrimitiveRecord<MeshVertex>
{
    //! 0: the arrays may change between any two draws, and the driver reads them at every
    //! draw. Otherwise the driver may keep a copy of them and draw that again for as long as
    //! the arrays, their counts and this number stay as they are: whoever changes the arrays
    //! of a record that has a number gives it a new one (NextRevision).
    uint32_t revision = 0;

    //! A number no record had before (never 0).
    static uint32_t NextRevision();

    //! Frees the arrays held (vertices when the vertex count is positive, indices when
    //! the index count is positive), sets the type and allocates count default vertices;
    //! no indices, no material, revision 0. Returns the vertex array.
    MeshVertex* AllocVertices(int32_t count, int32_t primitiveType);
    //! Frees the arrays held as AllocVertices does, sets the type, allocates default
    //! vertices and an uninitialised index array for the non-zero counts; no material,
    //! revision 0.
    void Allocate(int32_t vertexCount, int32_t indexCount, int32_t primitiveType);
    //! Frees both arrays; counts 0, no material, revision 0.
    void Free();
};

//! Screen vertices with indices and a material: what the driver hands the effects for a
//! qDevice::DrawIndexed of screen quads.
using ScreenPrimitive = PrimitiveRecord<ScreenVertex>;

//! Separate vertex arrays with their strides in bytes (positions 12, normals 12, diffuse
//! colours 4, texture coordinates 8 each); a null array is absent.
struct VertexStreams
{
    float* positions = nullptr;
    int32_t positionStride = 12;
    float* normals = nullptr;
    int32_t normalStride = 12;
    ARGB* diffuse = nullptr;
    int32_t diffuseStride = 4;
    float* uv0 = nullptr;
    float* uv1 = nullptr;
    int32_t uv0Stride = 8;
    int32_t uv1Stride = 8;
};

//! A primitive header whose vertex pointer is one VertexStreams record (qDevice::DrawStreams);
//! vertexCount is the length of every stream.
using StreamPrimitive = PrimitiveRecord<VertexStreams>;

#endif
