/*
 * Collects draws and later issues them grouped, turning draws that share batch, geometry and shape
 * into one instanced call. Add stores the state and marks the geometry as held; BatchOf numbers
 * the states that can share pipeline settings. Flush sorts the draws, gathers the records of
 * groups larger than one, uploads them together, then draws group by group. Held entries refer to
 * states and batches by index, so those lists grow together and are emptied together by Clear.
 */
#include "InstanceQueue.h"

#include "GlPipeline.h"
#include "RecordBuffer.h"
#include "ShaderProgram.h"
#include "StreamBuffer.h"

#include <algorithm>
#include <epoxy/gl.h>

void ResidentGeometry::BeforeChange()
{
    // The flush ends in Clear, which resets heldBy_, so a second call does nothing until the
    // geometry is held again.
    if (heldBy_)
        heldBy_->Flush();
}

InstanceQueue::InstanceQueue(GlPipeline& pipeline, RecordBuffer& records, StreamBuffer& stream)
    : pipeline_(pipeline), records_(records), stream_(stream)
{
}

InstanceQueue::~InstanceQueue()
{
    Clear();
}

bool InstanceQueue::Holds(const DrawState& state)
{
    return !state.preTransformed && !state.IsBlended() && state.depthTest && state.depthWrite &&
           !state.stencil.enabled && state.fillMode != 2;
}

// Looks up the hash first, then compares with SameBatch, since different states may share a hash.
// Numbers follow first appearance: if states 0 and 2 are alike and 1 is not, they get batches 0, 1
// and 0.
uint32_t InstanceQueue::BatchOf(uint32_t state)
{
    std::vector<uint32_t>& alike = batches_[states_[state].BatchHash()];
    for (uint32_t batch : alike)
        if (states_[batchStates_[batch]].SameBatch(states_[state]))
            return batch;
    const uint32_t batch = static_cast<uint32_t>(batchStates_.size());
    batchStates_.push_back(state);
    alike.push_back(batch);
    return batch;
}

void InstanceQueue::Add(const DrawState& state, ResidentGeometry& geometry, const Shape& shape)
{
    // Compares with the last state only, so a run of equal states is stored once. States A, A, B,
    // A give three entries and the indices 0, 0, 1, 2.
    if (states_.empty() || !states_.back().SameAs(state))
    {
        states_.push_back(state);
        // One reference for each stored state, not for each draw; Clear gives it back. It keeps
        // the textures alive until the draws go out.
        for (qBitmap* texture : state.textures)
            if (texture)
                texture->AddRef();
    }
    const uint32_t index = static_cast<uint32_t>(states_.size() - 1);
    geometry.heldBy_ = this;
    held_.push_back(Held{&geometry, shape, index, BatchOf(index)});
}

int32_t InstanceQueue::Flush()
{
    // The flushing_ test turns away a nested call, which would otherwise sort and clear held_
    // under the loops below.
    if (held_.empty() || flushing_)
        return 0;
    flushing_ = true;
    // Draws of one batch go out one after another (fewer state changes), and within it
    // those of one geometry and shape together.
    std::stable_sort(held_.begin(), held_.end(),
                     [](const Held& a, const Held& b)
                     {
                         if (a.batch != b.batch)
                             return a.batch < b.batch;
                         if (a.geometry != b.geometry)
                             return a.geometry < b.geometry;
                         if (a.shape.mode != b.shape.mode)
                             return a.shape.mode < b.shape.mode;
                         if (a.shape.indexed != b.shape.indexed)
                             return a.shape.indexed < b.shape.indexed;
                         return a.shape.corners < b.shape.corners;
                     });
    auto sameGroup = [](const Held& a, const Held& b)
    {
        return a.batch == b.batch && a.geometry == b.geometry && a.shape.mode == b.shape.mode &&
               a.shape.indexed == b.shape.indexed && a.shape.corners == b.shape.corners;
    };

    // Records of the draws that go out as instances, in held order.
    instanceRecords_.clear();
    // All records are gathered before the first draw, so one upload serves every group. Groups of
    // 3, 1 and 2 draws leave 5 entries here, as the lone draw needs none.
    for (size_t first = 0, end = 0; first < held_.size(); first = end)
    {
        for (end = first + 1; end < held_.size() && sameGroup(held_[first], held_[end]); ++end)
        {
        }
        if (end - first > 1)
            for (size_t i = first; i < end; ++i)
                instanceRecords_.push_back(records_.Append(states_[held_[i].state]));
    }
    int32_t recordBase = 0;
    size_t instanceOffset = 0;
    if (!instanceRecords_.empty())
    {
        recordBase = records_.Upload(pipeline_);
        instanceOffset =
            stream_.Put(instanceRecords_.data(), instanceRecords_.size() * sizeof(int32_t), sizeof(int32_t));
    }

    int32_t draws = 0;
    size_t nextRecord = 0;
    for (size_t first = 0, end = 0; first < held_.size(); first = end)
    {
        for (end = first + 1; end < held_.size() && sameGroup(held_[first], held_[end]); ++end)
        {
        }
        const Held& held = held_[first];
        const GLsizei count = static_cast<GLsizei>(end - first);
        // Not VertexArray, which could upload contents changed since these draws were held.
        const unsigned vertexArray = held.geometry->CurrentVertexArray();
        // A lone draw sets its transforms as uniforms: records cost their vertices a lookup.
        const bool instanced = count > 1;
        // The first draw's state speaks for the whole group; what differs between instances comes
        // from their records.
        const bool applied = pipeline_.Apply(states_[held.state], instanced ? recordBase : -1);
        if (applied && vertexArray)
        {
            pipeline_.BindVertexArray(vertexArray);
            const GLenum mode = static_cast<GLenum>(held.shape.mode);
            if (instanced)
            {
                glBindBuffer(GL_ARRAY_BUFFER, stream_.GetName());
                glEnableVertexAttribArray(ShaderProgram::kRecord);
                // Takes its data from the buffer bound to GL_ARRAY_BUFFER at this moment, hence
                // the bind above. With groups of 3, 1 and 2, the last starts at nextRecord 3, 12
                // bytes past instanceOffset.
                glVertexAttribIPointer(ShaderProgram::kRecord, 1, GL_INT, sizeof(int32_t),
                                       reinterpret_cast<const void*>(instanceOffset + nextRecord * sizeof(int32_t)));
                // Advances once per instance instead of once per vertex, so all corners of an
                // instance read the same record.
                glVertexAttribDivisor(ShaderProgram::kRecord, 1);
                if (held.shape.indexed)
                    glDrawElementsInstanced(mode, held.shape.corners, GL_UNSIGNED_SHORT, nullptr, count);
                else
                    glDrawArraysInstanced(mode, 0, held.shape.corners, count);
                // The geometry's own draws read no record.
                glVertexAttribDivisor(ShaderProgram::kRecord, 0);
                glDisableVertexAttribArray(ShaderProgram::kRecord);
            }
            else if (held.shape.indexed)
                glDrawElements(mode, held.shape.corners, GL_UNSIGNED_SHORT, nullptr);
            else
                glDrawArrays(mode, 0, held.shape.corners);
            ++draws;
        }
        // Moves on even if the group was not drawn, because its records were gathered all the
        // same; otherwise later groups would read the wrong ones.
        if (instanced)
            nextRecord += static_cast<size_t>(count);
    }
    flushing_ = false;
    Clear();
    return draws;
}

void InstanceQueue::Clear()
{
    // Unmarked first, so geometry that changes or goes later no longer calls into this queue.
    // Geometry held several times is just reset again.
    for (Held& held : held_)
        held.geometry->heldBy_ = nullptr;
    for (DrawState& state : states_)
        for (qBitmap* texture : state.textures)
            if (texture)
                texture->Release();
    held_.clear();
    states_.clear();
    batchStates_.clear();
    batches_.clear();
}
