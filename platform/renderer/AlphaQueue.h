#pragma once

#include "DrawState.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class GlPipeline;
class RecordBuffer;
class StreamBuffer;
class StreamVertexArrays;
struct VertexFormat;

// Alpha-blended triangles held back until the opaque geometry of the frame is drawn,
// then drawn farthest first. Each draw's state is kept with its triangles (one copy for a
// run of draws in the same state).
//
// The triangles go out in as few draws as the order allows. Draws whose states differ only
// in transforms and lighting share a batch: their triangles name records of those (see
// RecordBuffer). After sorting, only triangles that may share a pixel (that touch a common
// tile of the screen) must keep their order, since others may swap places without changing
// one: the triangles go out in an order that keeps those, drawing one batch for as long as
// any of its triangles waits on nothing else.
class AlphaQueue
{
public:
    ~AlphaQueue();

    // Queues the triangles of a triangle list (type 4) or fan (type 6): corners are the
    // indices, or the vertices in order when indices is null. The caller has checked
    // that every corner names a vertex.
    void Add(const DrawState& state, int32_t type, const uint8_t* vertices, const VertexFormat& format,
             const uint16_t* indices, int32_t cornerCount);
    // Draws everything queued, farthest first, and empties the queue. Returns the triangles drawn.
    int32_t Flush(GlPipeline& pipeline, StreamBuffer& stream, StreamVertexArrays& arrays, RecordBuffer& records);
    // Forgets everything queued without drawing it.
    void Clear();
    bool IsEmpty() const { return triangles_.empty(); }
    // Draws the last Flush issued (for tests of the merging).
    int32_t LastDrawCount() const { return lastDraws_; }

private:
    // Every queued vertex in one layout, whatever it came in.
    struct Vertex
    {
        float position[4];
        float normal[3];
        uint32_t diffuse;
        float uv0[2];
        float uv1[2];
        int32_t record; // the first texel of its draw's record, from the flush's first
    };
    // Which of kTiles by kTiles tiles of the screen a triangle may touch.
    static constexpr int kTiles = 64;
    struct Triangle
    {
        uint32_t state;
        uint32_t firstVertex;
        float depth; // 0 near .. 1 far, as the depth buffer would hold it
        // Tiles covered, inclusive; x0 > x1 for the whole screen.
        uint8_t x0, y0, x1, y1;
    };
    // Triangles of one batch drawn together: count of them from order_[first] on.
    struct Run
    {
        uint32_t batch;
        uint32_t first;
        uint32_t count;
    };

    // The tiles a triangle with these clip-space (or, pre-transformed, window) corners covers.
    static void Cover(Triangle& triangle, const DrawState& state, const float corners[3][4]);
    // Of the sorted triangles, which must go before which: those sharing a tile keep their order.
    void LinkOverlaps();
    // An order of the sorted triangles that keeps every order LinkOverlaps found, drawing
    // each batch as long as it can, and the runs of one batch in it.
    void MakeRuns();

    // The batch a state belongs to, for a state added.
    uint32_t BatchOf(const DrawState& state);

    std::vector<DrawState> states_;
    std::vector<uint32_t> batchOf_;                               // per state
    std::vector<uint32_t> batchStates_;                           // per batch: its first state
    std::unordered_map<uint64_t, std::vector<uint32_t>> batches_; // batches by BatchHash
    std::vector<int32_t> recordOf_;                               // per state, while flushing
    std::vector<Vertex> vertices_;
    std::vector<Triangle> triangles_;
    std::vector<Run> runs_;
    std::vector<uint32_t> order_; // sorted triangles in the order they are drawn
    // While linking: the last triangle that covered each tile, and per triangle the last
    // triangle linked after it (plus one); the links as pairs (earlier, later).
    std::vector<int32_t> lastInTile_;
    std::vector<uint32_t> seenBy_;
    std::vector<uint32_t> edges_;
    // Per sorted triangle: where the triangles that wait for it start in after_, and how
    // many before it are not drawn yet.
    std::vector<uint32_t> firstAfter_;
    std::vector<uint32_t> after_;
    std::vector<uint32_t> waitingOn_;
    std::vector<std::vector<uint32_t>> ready_; // per batch: triangles free to go, as a min-heap
    std::vector<Vertex> batch_;
    int32_t lastDraws_ = 0;
};
