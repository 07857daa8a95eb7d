#include "AlphaQueue.h"

#include "GlPipeline.h"
#include "RecordBuffer.h"
#include "RowMatrix.h"
#include "StreamBuffer.h"
#include "VertexLayout.h"
#include "driver/VertexFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>

namespace
{
// Runs looked back at for one of a triangle's state; past them it starts a new run.
constexpr size_t kLookBack = 64;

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

uint8_t Tile(float pixel, int32_t screen, int tiles)
{
    const float tile = std::floor(pixel * static_cast<float>(tiles) / static_cast<float>(screen));
    return static_cast<uint8_t>(tile < 0.0f ? 0 : (tile > tiles - 1 ? tiles - 1 : tile));
}
} // namespace

AlphaQueue::~AlphaQueue()
{
    Clear();
}

void AlphaQueue::Cover(Triangle& triangle, const DrawState& state, const float corners[3][4])
{
    // Unknown until proven: the whole screen.
    triangle.x0 = triangle.y0 = 1;
    triangle.x1 = triangle.y1 = 0;
    float low[2] = {3.4e38f, 3.4e38f}, high[2] = {-3.4e38f, -3.4e38f};
    for (int k = 0; k < 3; ++k)
    {
        float x = corners[k][0], y = corners[k][1];
        if (!state.preTransformed)
        {
            // Only corners in front of the eye bound what the clipped triangle covers.
            const float w = corners[k][3];
            if (!(w > 1e-6f))
                return;
            x = static_cast<float>(state.viewport[0]) + (x / w + 1.0f) * 0.5f * static_cast<float>(state.viewport[2]);
            y = static_cast<float>(state.viewport[1]) + (1.0f - y / w) * 0.5f * static_cast<float>(state.viewport[3]);
        }
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
    }
    // A pixel of margin for the rasteriser's rounding.
    triangle.x0 = Tile(low[0] - 1.0f, state.screenWidth, kTiles);
    triangle.y0 = Tile(low[1] - 1.0f, state.screenHeight, kTiles);
    triangle.x1 = Tile(high[0] + 1.0f, state.screenWidth, kTiles);
    triangle.y1 = Tile(high[1] + 1.0f, state.screenHeight, kTiles);
}

AlphaQueue::TileMask AlphaQueue::MaskOf(const Triangle& triangle)
{
    TileMask mask;
    if (triangle.x0 > triangle.x1)
    {
        for (uint64_t& word : mask.bits)
            word = ~uint64_t{0};
        return mask;
    }
    // Rows of kTiles bits, 64 / kTiles of them to a word.
    constexpr int kRowsPerWord = 64 / kTiles;
    const uint64_t row = ((uint64_t{1} << triangle.x1 << 1) - 1) & ~((uint64_t{1} << triangle.x0) - 1);
    for (int y = triangle.y0; y <= triangle.y1; ++y)
        mask.bits[y / kRowsPerWord] |= row << (kTiles * (y % kRowsPerWord));
    return mask;
}

void AlphaQueue::Add(const DrawState& state, int32_t type, const uint8_t* vertices, const VertexFormat& format,
                     const uint16_t* indices, int32_t cornerCount)
{
    const int32_t triangleCount = type == 6 ? cornerCount - 2 : cornerCount / 3;
    if (triangleCount <= 0)
        return;
    // Draws in one state (a patch drawn triangle by triangle) share one copy of it.
    if (states_.empty() || !states_.back().SameAs(state))
    {
        states_.push_back(state);
        batchOf_.push_back(BatchOf(state));
        for (qBitmap* texture : state.textures)
            if (texture)
                texture->AddRef();
    }
    const uint32_t stateIndex = static_cast<uint32_t>(states_.size() - 1);

    float worldViewProj[16];
    if (!state.preTransformed)
        state.WorldViewProjection(worldViewProj);
    const int32_t positionOffset = state.preTransformed ? format.offsets[VertexFormat::kTransformedPosition]
                                                        : format.offsets[VertexFormat::kPosition];
    for (int32_t t = 0; t < triangleCount; ++t)
    {
        const int32_t corners[3] = {type == 6 ? 0 : t * 3, type == 6 ? t + 1 : t * 3 + 1,
                                    type == 6 ? t + 2 : t * 3 + 2};
        Triangle triangle{stateIndex, static_cast<uint32_t>(vertices_.size()), 0.0f, 0, 0, 0, 0};
        float centre[4] = {0, 0, 0, 0};
        float placed[3][4];
        for (int k = 0; k < 3; ++k)
        {
            const size_t index = indices ? indices[corners[k]] : static_cast<size_t>(corners[k]);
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
            v.record = 0;
            for (int i = 0; i < 3; ++i)
                centre[i] += v.position[i] / 3.0f;
            if (state.preTransformed)
                std::memcpy(placed[k], v.position, sizeof(placed[k]));
            else
                RowMatrix::TransformPoint(placed[k], worldViewProj, v.position[0], v.position[1], v.position[2]);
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
        Cover(triangle, state, placed);
        triangles_.push_back(triangle);
    }
}

uint32_t AlphaQueue::BatchOf(const DrawState& state)
{
    std::vector<uint32_t>& alike = batches_[state.BatchHash()];
    for (uint32_t batch : alike)
        if (states_[batchStates_[batch]].SameBatch(state))
            return batch;
    const uint32_t batch = static_cast<uint32_t>(batchStates_.size());
    // The state is the last one added.
    batchStates_.push_back(static_cast<uint32_t>(states_.size() - 1));
    alike.push_back(batch);
    return batch;
}

void AlphaQueue::MakeRuns()
{
    runs_.clear();
    next_.assign(triangles_.size(), 0);
    for (uint32_t i = 0; i < triangles_.size(); ++i)
    {
        const Triangle& triangle = triangles_[i];
        const uint32_t batch = batchOf_[triangle.state];
        const TileMask mask = MaskOf(triangle);
        bool joined = false;
        // Back over the runs so far: the triangle may join one of its state when it covers
        // nothing of the runs after that one, which it then goes before.
        for (size_t back = 0; back < runs_.size() && back < kLookBack; ++back)
        {
            Run& run = runs_[runs_.size() - 1 - back];
            if (run.batch == batch)
            {
                next_[run.last] = i;
                run.last = i;
                ++run.count;
                run.covered.Add(mask);
                joined = true;
                break;
            }
            if (run.covered.Meets(mask))
                break;
        }
        if (!joined)
            runs_.push_back(Run{batch, i, i, 1, mask});
    }
}

int32_t AlphaQueue::Flush(GlPipeline& pipeline, StreamBuffer& stream, StreamVertexArrays& arrays, RecordBuffer& records)
{
    lastDraws_ = 0;
    if (triangles_.empty())
    {
        Clear();
        return 0;
    }
    // Farthest first; equal depths keep the order they were drawn in.
    std::stable_sort(triangles_.begin(), triangles_.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; });
    MakeRuns();

    // A record for each state drawn in model space.
    recordOf_.assign(states_.size(), 0);
    for (size_t state = 0; state < states_.size(); ++state)
        if (!states_[state].preTransformed)
            recordOf_[state] = records.Append(states_[state]);
    const int32_t recordBase = records.IsEmpty() ? 0 : records.Upload(pipeline);

    // Every run's vertices, one after another, go up at once.
    batch_.clear();
    batch_.reserve(triangles_.size() * 3);
    for (const Run& run : runs_)
        for (uint32_t i = run.first, left = run.count; left > 0; i = next_[i], --left)
        {
            const Vertex* v = &vertices_[triangles_[i].firstVertex];
            const int32_t record = recordOf_[triangles_[i].state];
            for (int k = 0; k < 3; ++k)
            {
                batch_.push_back(v[k]);
                batch_.back().record = record;
            }
        }
    const size_t first = stream.Put(batch_.data(), batch_.size() * sizeof(Vertex), sizeof(Vertex)) / sizeof(Vertex);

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
    const unsigned transformedArray = arrays.For(transformed, offsetof(Vertex, record));
    const unsigned preTransformedArray = arrays.For(preTransformed);

    size_t at = first;
    for (const Run& run : runs_)
    {
        const DrawState& state = states_[batchStates_[run.batch]];
        const GLsizei corners = static_cast<GLsizei>(run.count * 3);
        if (pipeline.Apply(state, state.preTransformed ? -1 : recordBase))
        {
            pipeline.BindVertexArray(state.preTransformed ? preTransformedArray : transformedArray);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at), corners);
            ++lastDraws_;
        }
        at += static_cast<size_t>(corners);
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
    batchOf_.clear();
    batchStates_.clear();
    batches_.clear();
    vertices_.clear();
    triangles_.clear();
}
