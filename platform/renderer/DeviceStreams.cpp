#include "GlDevice.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#if defined(TESK_DRIVER_1_281)

namespace
{
// Copies count elements of size bytes, stride bytes apart, into the field at offset of
// each interleaved vertex.
void Gather(std::vector<MeshVertex>& out, const void* stream, int32_t stride, size_t size, size_t offset)
{
    const uint8_t* from = static_cast<const uint8_t*>(stream);
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(reinterpret_cast<uint8_t*>(&out[i]) + offset, from + i * static_cast<size_t>(stride), size);
}
} // namespace

void GlDevice::DrawStreams(const StreamPrimitive* primitive)
{
    if (!primitive)
        return;
    const VertexStreams* streams = primitive->vertices;
    const char* problem = nullptr;
    if (!streams || !streams->positions)
        problem = "no positions";
    else if (streams->positionStride < 0 || streams->normalStride < 0 || streams->diffuseStride < 0 ||
             streams->uv0Stride < 0 || streams->uv1Stride < 0)
        problem = "negative stride";
    else if (primitive->vertexCount < 0 || primitive->indexCount < 0 ||
             (primitive->indexCount > 0 && !primitive->indices))
        problem = "missing vertices or indices";
    if (problem)
    {
        if (!warnedBadDraw_)
            DebugLog("Warning: vertex streams with %s were skipped (%d vertices, %d indices)", problem,
                     primitive->vertexCount, primitive->indexCount);
        warnedBadDraw_ = true;
        return;
    }

    // The effect's pair for streams works on a copy of the caller's header, before the
    // streams are read.
    StreamPrimitive record = *primitive;
    qShader* effect = effects_.For(this, primitive->material);
    if (effect)
        effect->Apply(this, &record);

    // Only the vertices the indices can reach are gathered (16-bit indices reach 65536);
    // an index past the streams' end still fails the draw's own check.
    int32_t count = primitive->vertexCount;
    if (primitive->indexCount > 0)
    {
        const uint16_t highest = *std::max_element(primitive->indices, primitive->indices + primitive->indexCount);
        count = std::min(count, static_cast<int32_t>(highest) + 1);
    }
    std::vector<MeshVertex> vertices;
    try
    {
        vertices.resize(static_cast<size_t>(count));
    }
    catch (const std::bad_alloc&)
    {
        if (!warnedBadDraw_)
            DebugLog("Warning: vertex streams of %d vertices are too many to draw", count);
        warnedBadDraw_ = true;
        if (effect)
            effect->Restore(this, &record);
        return;
    }

    // The layout names only the streams given; absent ones draw with their defaults.
    VertexFormat format;
    format.stride = sizeof(MeshVertex);
    format.offsets[VertexFormat::kPosition] = offsetof(MeshVertex, position);
    Gather(vertices, streams->positions, streams->positionStride, sizeof(float) * 3, offsetof(MeshVertex, position));
    if (streams->normals)
    {
        format.offsets[VertexFormat::kNormal] = offsetof(MeshVertex, normal);
        Gather(vertices, streams->normals, streams->normalStride, sizeof(float) * 3, offsetof(MeshVertex, normal));
    }
    if (streams->diffuse)
    {
        format.offsets[VertexFormat::kDiffuse] = offsetof(MeshVertex, diffuse);
        Gather(vertices, streams->diffuse, streams->diffuseStride, sizeof(ARGB), offsetof(MeshVertex, diffuse));
    }
    if (streams->uv0)
    {
        format.offsets[VertexFormat::kTexCoord0] = offsetof(MeshVertex, uv0);
        Gather(vertices, streams->uv0, streams->uv0Stride, sizeof(float) * 2, offsetof(MeshVertex, uv0));
    }
    if (streams->uv1)
    {
        format.offsets[VertexFormat::kTexCoord0 + 1] = offsetof(MeshVertex, uv1);
        Gather(vertices, streams->uv1, streams->uv1Stride, sizeof(float) * 2, offsetof(MeshVertex, uv1));
    }
    DrawArrays(primitive->type, vertices.data(), count, &format, primitive->indices, primitive->indexCount,
               primitive->material);
    if (effect)
        effect->Restore(this, &record);
}

#endif
