/*
 * Fills one vertex stream record, either from arrays it allocates itself or from arrays the caller
 * owns, and keeps the primitive header in step with it. The constructor ties the header to the
 * record once; Allocate, Attach and Clear then only change what the record points at.
 */
#include "game/platform/VertexStreamSet.h"

VertexStreamSet::VertexStreamSet()
{
    header.vertices = &streams;
}

void VertexStreamSet::Allocate(int32_t count, int32_t type)
{
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    positions.assign(n * 3, 0.0f);
    normals.assign(n * 3, 0.0f);
    diffuse.assign(n, ARGB{0});
    uv0.assign(n * 2, 0.0f);
    uv1.assign(n * 2, 0.0f);
    // Comes after the assign calls, which may move the arrays and leave the old pointers dangling.
    streams = VertexStreams{};
    // data() of an empty vector need not be null, so without elements the pointers keep their
    // reset values.
    if (n > 0)
    {
        streams.positions = positions.data();
        streams.normals = normals.data();
        streams.diffuse = diffuse.data();
        streams.uv0 = uv0.data();
        streams.uv1 = uv1.data();
    }
    header.type = type;
    header.vertexCount = static_cast<int32_t>(n);
    header.indexCount = 0;
    header.indices = nullptr;
    header.material = nullptr;
}

// Nothing is copied, so the caller's arrays must outlive their use through this record.
void VertexStreamSet::Attach(const float* newPositions, const float* newNormals, const float* uvs, int32_t vertexCount,
                             const uint16_t* indices, int32_t indexCount, qMaterial* material)
{
    // The driver only reads the arrays while it draws; the record's fields are not const
    // because effects may change the values of arrays the engine itself owns.
    streams = VertexStreams{};
    streams.positions = const_cast<float*>(newPositions);
    streams.normals = const_cast<float*>(newNormals);
    streams.uv0 = const_cast<float*>(uvs);
    streams.uv1 = const_cast<float*>(uvs);
    header.vertexCount = vertexCount;
    header.indices = const_cast<uint16_t*>(indices);
    header.indexCount = indexCount;
    header.type = kTriangleList;
    header.material = material;
}

void VertexStreamSet::Clear()
{
    // Arrays made by Allocate keep their memory, and the header keeps its type.
    streams = VertexStreams{};
    header.vertexCount = 0;
    header.indices = nullptr;
    header.indexCount = 0;
    header.material = nullptr;
}
