#pragma once

#include "DrawState.h"

#include <cstdint>
#include <vector>

class GlPipeline;
class StreamBuffer;
struct VertexFormat;

// Alpha-blended triangles held back until the opaque geometry of the frame is drawn,
// then drawn farthest first. Each draw's state is kept with its triangles.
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
    int32_t Flush(GlPipeline& pipeline, StreamBuffer& stream);
    // Forgets everything queued without drawing it.
    void Clear();
    bool IsEmpty() const { return triangles_.empty(); }

private:
    // Every queued vertex in one layout, whatever it came in.
    struct Vertex
    {
        float position[4];
        float normal[3];
        uint32_t diffuse;
        float uv0[2];
        float uv1[2];
    };
    struct Triangle
    {
        uint32_t state;
        uint32_t firstVertex;
        float depth; // 0 near .. 1 far, as the depth buffer would hold it
    };

    std::vector<DrawState> states_;
    std::vector<Vertex> vertices_;
    std::vector<Triangle> triangles_;
    std::vector<Vertex> batch_;
};
