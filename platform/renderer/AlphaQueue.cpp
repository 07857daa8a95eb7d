#include "AlphaQueue.h"

#include "GlPipeline.h"
#include "RowMatrix.h"
#include "StreamBuffer.h"
#include "VertexLayout.h"
#include "driver/VertexFormat.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

namespace
{
void ReadFloats(float* out, int count, const uint8_t* vertex, int32_t offset, float fallback)
{
    if (offset < 0)
    {
        for (int i = 0; i < count; ++i)
            out[i] = fallback;
        return;
    }
    std::memcpy(out, vertex + offset, sizeof(float) * static_cast<size_t>(count));
}
} // namespace

AlphaQueue::~AlphaQueue()
{
    Clear();
}

void AlphaQueue::Add(const DrawState& state, int32_t type, const uint8_t* vertices, const VertexFormat& format,
                     const uint16_t* indices, int32_t cornerCount)
{
    const int32_t triangleCount = type == 6 ? cornerCount - 2 : cornerCount / 3;
    if (triangleCount <= 0)
        return;
    const uint32_t stateIndex = static_cast<uint32_t>(states_.size());
    states_.push_back(state);
    for (qBitmap* texture : state.textures)
        if (texture)
            texture->AddRef();

    float worldViewProj[16];
    if (!state.preTransformed)
        state.WorldViewProjection(worldViewProj);
    const int32_t positionOffset = state.preTransformed ? format.offsets[VertexFormat::kTransformedPosition]
                                                        : format.offsets[VertexFormat::kPosition];
    for (int32_t t = 0; t < triangleCount; ++t)
    {
        const int32_t corners[3] = {type == 6 ? 0 : t * 3, type == 6 ? t + 1 : t * 3 + 1,
                                    type == 6 ? t + 2 : t * 3 + 2};
        Triangle triangle{stateIndex, static_cast<uint32_t>(vertices_.size()), 0.0f};
        float centre[4] = {0, 0, 0, 0};
        for (int32_t corner : corners)
        {
            const size_t index = indices ? indices[corner] : static_cast<size_t>(corner);
            const uint8_t* from = vertices + index * static_cast<size_t>(format.stride);
            Vertex v;
            ReadFloats(v.position, state.preTransformed ? 4 : 3, from, positionOffset, 0.0f);
            if (!state.preTransformed)
                v.position[3] = 1.0f;
            ReadFloats(v.normal, 3, from, format.offsets[VertexFormat::kNormal], 0.0f);
            v.diffuse = 0xFFFFFFFFu;
            if (format.offsets[VertexFormat::kDiffuse] >= 0)
                std::memcpy(&v.diffuse, from + format.offsets[VertexFormat::kDiffuse], sizeof(v.diffuse));
            ReadFloats(v.uv0, 2, from, format.TexCoord(0), 0.0f);
            ReadFloats(v.uv1, 2, from, format.TexCoord(1), 0.0f);
            for (int i = 0; i < 3; ++i)
                centre[i] += v.position[i] / 3.0f;
            vertices_.push_back(v);
        }
        if (state.preTransformed)
        {
            triangle.depth = centre[2];
        }
        else
        {
            float clip[4];
            RowMatrix::TransformPoint(clip, worldViewProj, centre[0], centre[1], centre[2]);
            // A centre behind the eye sorts as farthest.
            triangle.depth = clip[3] > 0.0f ? clip[2] / clip[3] : 2.0f;
        }
        triangles_.push_back(triangle);
    }
}

int32_t AlphaQueue::Flush(GlPipeline& pipeline, StreamBuffer& stream)
{
    if (triangles_.empty())
    {
        Clear();
        return 0;
    }
    // Farthest first; equal depths keep the order they were drawn in.
    std::stable_sort(triangles_.begin(), triangles_.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; });

    VertexFormat transformed;
    transformed.offsets[VertexFormat::kPosition] = offsetof(Vertex, position);
    transformed.offsets[VertexFormat::kNormal] = offsetof(Vertex, normal);
    transformed.offsets[VertexFormat::kDiffuse] = offsetof(Vertex, diffuse);
    transformed.offsets[VertexFormat::kTexCoord0] = offsetof(Vertex, uv0);
    transformed.offsets[VertexFormat::kTexCoord0 + 1] = offsetof(Vertex, uv1);
    transformed.stride = sizeof(Vertex);
    VertexFormat preTransformed = transformed;
    preTransformed.offsets[VertexFormat::kTransformedPosition] = offsetof(Vertex, position);
    preTransformed.offsets[VertexFormat::kPosition] = -1;

    // Runs of neighbouring triangles that share a draw state go out as one draw.
    size_t first = 0;
    while (first < triangles_.size())
    {
        const uint32_t stateIndex = triangles_[first].state;
        size_t end = first;
        batch_.clear();
        while (end < triangles_.size() && triangles_[end].state == stateIndex)
        {
            const Vertex* v = &vertices_[triangles_[end].firstVertex];
            batch_.insert(batch_.end(), v, v + 3);
            ++end;
        }
        const DrawState& state = states_[stateIndex];
        pipeline.Apply(state);
        const size_t base = stream.Put(batch_.data(), batch_.size() * sizeof(Vertex));
        BindVertexLayout(state.preTransformed ? preTransformed : transformed, base);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
        first = end;
    }
    const int32_t drawn = static_cast<int32_t>(triangles_.size());
    Clear();
    return drawn;
}

void AlphaQueue::Clear()
{
    for (DrawState& state : states_)
        for (qBitmap* texture : state.textures)
            if (texture)
                texture->Release();
    states_.clear();
    vertices_.clear();
    triangles_.clear();
}
