/*
 * Collects blended triangles and draws them from far to near with few state changes. Add copies
 * each triangle's corners, depth, screen tiles and state into the queue, holding a reference on
 * the state's textures. Flush sorts by depth, and MakeRuns reorders the triangles into runs of one
 * batch, keeping the depth order only between triangles that share a tile, as LinkOverlaps records
 * it. Flush then uploads all vertices at once, issues a draw for each run that the pipeline
 * accepts, and clears the queue. Triangles refer to states and vertices by index, so those lists
 * only grow until Clear.
 */
#include "AlphaQueue.h"

#include "GlPipeline.h"
#include "RecordBuffer.h"
#include "RowMatrix.h"
#include "StreamBuffer.h"
#include "VertexLayout.h"
#include "driver/VertexFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <epoxy/gl.h>
#include <functional>

namespace
{
// Reads one vertex attribute; a negative offset means the format lacks it, and the fallback fills
// each component. The copy goes through memcpy, so the source needs no float alignment.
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

// Maps a pixel to a tile and clamps it to the grid. With 16 tiles across 800 pixels, pixel 120
// gives 2.4, so tile 2, and pixel 900 gives the last tile, 15.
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

// Finds the block of tiles the triangle may touch. The block starts inverted, from 1 to 0, which
// LinkOverlaps reads as the whole screen, and each early return leaves it that way. Too large a
// block costs only extra ordering, while too small a one could let overlapping triangles be drawn
// in the wrong order.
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
            // Written as a negated test so that a w that is not a number returns as well.
            if (!(w > 1e-6f))
                return;
            // Clip space runs from -1 to 1 with y upwards, and pixels run downwards. In an 800 by
            // 600 viewport at the origin, x/w = 0.5 gives pixel 600 and y/w = 0.5 gives pixel 150.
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

void AlphaQueue::Add(const DrawState& state, int32_t type, const uint8_t* vertices, const VertexFormat& format,
                     const uint16_t* indices, int32_t cornerCount)
{
    // Type 6 is a fan around corner 0, so 5 corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
    // Other types take corners in threes, and a remainder is dropped.
    const int32_t triangleCount = type == 6 ? cornerCount - 2 : cornerCount / 3;
    if (triangleCount <= 0)
        return;
    // Draws in one state (a patch drawn triangle by triangle) share one copy of it.
    if (states_.empty() || !states_.back().SameAs(state))
    {
        // The state must be stored before BatchOf runs, because a new batch records the index of
        // the last state.
        states_.push_back(state);
        batchOf_.push_back(BatchOf(state));
        // These references keep the textures alive until Clear releases them, even if the caller
        // lets go of them before the flush.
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
            // Without an index list the corner number is itself the vertex index.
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
            // The record number is not known until Flush appends the states, which fills it in
            // then.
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
            // A pre-transformed position already holds its screen depth in z, so the mean of the
            // corners is used without a divide.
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

// Returns the batch number for a state. The hash only narrows the search; SameBatch decides, so
// two different states with equal hashes still get separate batches.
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

namespace
{
// Whether drawing in the state leaves every pixel as it was: the colour blended as zero
// source plus one destination, no depth or stencil written. Such triangles need no order.
bool ChangesNoPixel(const DrawState& state)
{
    return state.srcBlend == 1 && state.dstBlend == 2 && !state.depthWrite && !state.stencil.enabled;
}
} // namespace

// Records which triangle must wait for which. It takes index order as drawing order, so the list
// must be sorted by depth already. If triangles 0, 1 and 2 all touch one tile, it links 0 to 1 and
// 1 to 2, and 2 waits on 0 through 1.
void AlphaQueue::LinkOverlaps()
{
    const uint32_t count = static_cast<uint32_t>(triangles_.size());
    lastInTile_.assign(kTiles * kTiles, -1);
    // Holds, for each earlier triangle, one more than the last triangle linked to it, with 0 for
    // none. A pair sharing several tiles is therefore linked just once, which keeps the waiting
    // counts right.
    seenBy_.assign(count, 0);
    edges_.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        const Triangle& triangle = triangles_[i];
        if (ChangesNoPixel(states_[triangle.state]))
            continue;
        const bool whole = triangle.x0 > triangle.x1;
        const int x0 = whole ? 0 : triangle.x0, x1 = whole ? kTiles - 1 : triangle.x1;
        const int y0 = whole ? 0 : triangle.y0, y1 = whole ? kTiles - 1 : triangle.y1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                int32_t& last = lastInTile_[static_cast<size_t>(y * kTiles + x)];
                // The last one before it in each tile is enough: the rest wait on that one.
                if (last >= 0 && seenBy_[static_cast<size_t>(last)] != i + 1)
                {
                    seenBy_[static_cast<size_t>(last)] = i + 1;
                    edges_.push_back(static_cast<uint32_t>(last));
                    edges_.push_back(i);
                }
                last = static_cast<int32_t>(i);
            }
    }
    // The pairs grouped by their earlier triangle.
    firstAfter_.assign(count + 1, 0);
    waitingOn_.assign(count, 0);
    for (size_t e = 0; e < edges_.size(); e += 2)
    {
        ++firstAfter_[edges_[e] + 1];
        ++waitingOn_[edges_[e + 1]];
    }
    // Turns the counts into start positions. For the links 0-1, 0-2 and 1-2 the counts 0, 2, 1, 0
    // become 0, 2, 3, 3, so the followers of 0 are at places 0 and 1 of after_, and that of 1 is
    // at place 2.
    for (uint32_t i = 0; i < count; ++i)
        firstAfter_[i + 1] += firstAfter_[i];
    after_.resize(edges_.size() / 2);
    // The link marks are no longer needed once the edges are built, so their storage can be
    // overwritten.
    std::vector<uint32_t>& filled = seenBy_; // reused: followers placed so far
    filled.assign(count, 0);
    for (size_t e = 0; e < edges_.size(); e += 2)
    {
        const uint32_t from = edges_[e];
        after_[firstAfter_[from] + filled[from]++] = edges_[e + 1];
    }
}

// Orders the triangles so that each comes after those it waits on, staying in one batch as long as
// that batch has a free triangle. Triangles 0, 1 and 2 in batches A, B and A make two runs, A with
// 0 and 2 and then B with 1, if none overlap, but three runs if each overlaps the next.
void AlphaQueue::MakeRuns()
{
    LinkOverlaps();
    // This comparison puts the lowest index, the farthest triangle, at the front of each heap.
    const auto later = std::greater<uint32_t>();
    ready_.resize(batchStates_.size());
    for (std::vector<uint32_t>& heap : ready_)
        heap.clear();
    const uint32_t count = static_cast<uint32_t>(triangles_.size());
    for (uint32_t i = 0; i < count; ++i)
        if (waitingOn_[i] == 0)
        {
            std::vector<uint32_t>& heap = ready_[batchOf_[triangles_[i].state]];
            heap.push_back(i);
            std::push_heap(heap.begin(), heap.end(), later);
        }
    order_.clear();
    runs_.clear();
    uint32_t batch = 0;
    // Links lead only from a lower index to a higher one, so there can be no cycle, and some heap
    // has a free triangle until all are placed.
    while (order_.size() < count)
    {
        // The batch drawn on is the one whose free triangle comes first in depth order.
        if (ready_[batch].empty() || runs_.empty())
        {
            // This search also runs for the first run, as batch 0 need not own the farthest free
            // triangle.
            uint32_t best = UINT32_MAX;
            for (uint32_t b = 0; b < ready_.size(); ++b)
                if (!ready_[b].empty() && ready_[b].front() < best)
                {
                    best = ready_[b].front();
                    batch = b;
                }
            runs_.push_back(Run{batch, static_cast<uint32_t>(order_.size()), 0});
        }
        std::vector<uint32_t>& heap = ready_[batch];
        std::pop_heap(heap.begin(), heap.end(), later);
        const uint32_t i = heap.back();
        heap.pop_back();
        order_.push_back(i);
        ++runs_.back().count;
        for (uint32_t e = firstAfter_[i]; e < firstAfter_[i + 1]; ++e)
        {
            const uint32_t next = after_[e];
            // A follower is freed when the last triangle it waits on is placed. If it belongs to
            // the current batch, it can still join the run being built.
            if (--waitingOn_[next] == 0)
            {
                std::vector<uint32_t>& free = ready_[batchOf_[triangles_[next].state]];
                free.push_back(next);
                std::push_heap(free.begin(), free.end(), later);
            }
        }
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
    // This must follow the sort, since the links, order_ and runs_ all hold positions in the
    // sorted list.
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
    // Vertices are copied in drawing order, so each run is one contiguous range and needs no index
    // buffer.
    for (const uint32_t i : order_)
    {
        const Vertex* v = &vertices_[triangles_[i].firstVertex];
        const int32_t record = recordOf_[triangles_[i].state];
        for (int k = 0; k < 3; ++k)
        {
            batch_.push_back(v[k]);
            // The record goes into the copied vertex, which lets states with different records
            // share one draw.
            batch_.back().record = record;
        }
    }
    // Dividing by the vertex size turns the byte position in the stream into the vertex number
    // that glDrawArrays starts from.
    const size_t first = stream.Put(batch_.data(), batch_.size() * sizeof(Vertex), sizeof(Vertex)) / sizeof(Vertex);

    VertexFormat transformed;
    transformed.offsets[VertexFormat::kPosition] = offsetof(Vertex, position);
    transformed.offsets[VertexFormat::kNormal] = offsetof(Vertex, normal);
    transformed.offsets[VertexFormat::kDiffuse] = offsetof(Vertex, diffuse);
    transformed.offsets[VertexFormat::kTexCoord0] = offsetof(Vertex, uv0);
    transformed.offsets[VertexFormat::kTexCoord0 + 1] = offsetof(Vertex, uv1);
    transformed.stride = sizeof(Vertex);
    // Both formats read the same Vertex bytes; this one offers the position as already transformed
    // and marks the model-space position as absent.
    VertexFormat preTransformed = transformed;
    preTransformed.offsets[VertexFormat::kTransformedPosition] = offsetof(Vertex, position);
    preTransformed.offsets[VertexFormat::kPosition] = -1;
    const unsigned transformedArray = arrays.For(transformed, offsetof(Vertex, record));
    const unsigned preTransformedArray = arrays.For(preTransformed);

    size_t at = first;
    for (const Run& run : runs_)
    {
        // The first state of the batch stands for all of its states, as SameBatch matched them;
        // what differs in model space comes from the records.
        const DrawState& state = states_[batchStates_[run.batch]];
        const GLsizei corners = static_cast<GLsizei>(run.count * 3);
        if (pipeline.Apply(state, state.preTransformed ? -1 : recordBase))
        {
            pipeline.BindVertexArray(state.preTransformed ? preTransformedArray : transformedArray);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at), corners);
            ++lastDraws_;
        }
        // The position advances even when Apply turns the run down, because its vertices are in
        // the buffer. If the first run has 2 triangles, the second starts 6 vertices further on
        // either way.
        at += static_cast<size_t>(corners);
    }
    // The count is taken before Clear empties the list.
    const int32_t drawn = static_cast<int32_t>(triangles_.size());
    Clear();
    return drawn;
}

// Gives back the one reference Add took for each texture of each stored state, then empties the
// lists together, because their indices refer to one another.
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
