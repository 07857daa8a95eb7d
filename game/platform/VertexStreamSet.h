#pragma once

#include "driver/MeshPrimitive.h"

#include <cstdint>
#include <vector>

//! One VertexStreams record with its primitive header (qDevice::DrawStreams), through which
//! arrays kept elsewhere are drawn without copying, and the zeroed arrays Allocate makes
//! for it. The header's vertex pointer always names this set's own record.
class VertexStreamSet
{
public:
    VertexStreamSet();
    VertexStreamSet(const VertexStreamSet&) = delete;
    VertexStreamSet& operator=(const VertexStreamSet&) = delete;

    //! Drops the arrays made before, stores the type and count, zeroes the record and, for a
    //! positive count, points it at five new zeroed arrays of count elements (positions,
    //! normals, diffuse colours, two texture coordinate sets) with the standard strides; no
    //! indices.
    void Allocate(int32_t count, int32_t type);
    //! Points the record at the caller's arrays: positions, normals and texture coordinates
    //! (the second set reads the first again), no diffuse colours, triangle-list indices.
    void Attach(const float* positions, const float* normals, const float* uvs, int32_t vertexCount,
                const uint16_t* indices, int32_t indexCount, qMaterial* material);
    //! Points the record nowhere again: no arrays, no indices, counts 0.
    void Clear();

    const StreamPrimitive* Primitive() const { return &header; }
    const VertexStreams& Streams() const { return streams; }

private:
    StreamPrimitive header;
    VertexStreams streams;
    std::vector<float> positions, normals, uv0, uv1;
    std::vector<ARGB> diffuse;
};
