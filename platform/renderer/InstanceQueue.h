#pragma once

#include "DrawState.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class GlPipeline;
class InstanceQueue;
class RecordBuffer;
class StreamBuffer;

// Geometry the driver keeps in buffer objects (a primitive's, or its copy of an engine-side
// record) that draws may be held back on. It has them go out before it changes or goes.
class ResidentGeometry
{
public:
    // The vertex array object that draws it, with the buffers brought up to date first.
    virtual unsigned VertexArray() = 0;
    // The vertex array object as it was last brought up to date: what held draws draw.
    virtual unsigned CurrentVertexArray() const = 0;

protected:
    // Derived classes call BeforeChange first in their destructors.
    ResidentGeometry() = default;
    ~ResidentGeometry() = default;
    ResidentGeometry(const ResidentGeometry&) = delete;
    ResidentGeometry& operator=(const ResidentGeometry&) = delete;
    // Before the buffer objects change or go: draws held on them go out first.
    void BeforeChange();

private:
    friend class InstanceQueue;
    InstanceQueue* heldBy_ = nullptr;
};

// Opaque draws of resident geometry held back within a scene, so that draws of the same
// geometry in the same state (but for transforms and lighting) go out together as one
// instanced draw, each instance with its record (see RecordBuffer). The depth test decides
// what such draws show, whatever their order; draws whose result depends on order make the
// held ones go out first, and so does the end of the scene.
class InstanceQueue
{
public:
    // What a held draw draws: the geometry's corners as a GL mode, indexed (16-bit, from
    // the start of the index buffer) or not.
    struct Shape
    {
        unsigned mode = 0;
        int32_t corners = 0;
        bool indexed = false;
    };

    InstanceQueue(GlPipeline& pipeline, RecordBuffer& records, StreamBuffer& stream);
    ~InstanceQueue();
    InstanceQueue(const InstanceQueue&) = delete;
    InstanceQueue& operator=(const InstanceQueue&) = delete;

    // Whether a draw in the state may be held: opaque, filled, depth-tested and written,
    // no stencil, in model space.
    static bool Holds(const DrawState& state);

    void Add(const DrawState& state, ResidentGeometry& geometry, const Shape& shape);
    // Draws everything held; returns the draws issued.
    int32_t Flush();
    // Forgets everything held without drawing it.
    void Clear();
    bool IsEmpty() const { return held_.empty(); }

private:
    struct Held
    {
        ResidentGeometry* geometry;
        Shape shape;
        uint32_t state;
        uint32_t batch;
    };
    uint32_t BatchOf(uint32_t state);

    GlPipeline& pipeline_;
    RecordBuffer& records_;
    StreamBuffer& stream_;
    std::vector<DrawState> states_;
    std::vector<Held> held_;
    std::vector<uint32_t> batchStates_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> batches_;
    std::vector<int32_t> instanceRecords_;
    bool flushing_ = false;
};
