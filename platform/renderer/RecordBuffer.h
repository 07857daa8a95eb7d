#pragma once

#include "StreamBuffer.h"

#include <cstdint>
#include <vector>

class GlPipeline;
struct DrawState;

// The transforms and lighting of draws that go out together (instances of one geometry,
// runs of queued alpha triangles), one record per draw in a buffer texture that the record
// variants of the shaders read by the record's first texel. A texel holds four floats:
//   0..3  world view projection, 4..7 world (columns as the shaders' matrices have them),
//   8..10 normal matrix columns; lit draws go on with
//   11    ambient colour and light count, 12 material colour,
//   13..  three texels a light: colour and type, position and range, direction.
class RecordBuffer
{
public:
    static constexpr int kUnit = 2; // the texture unit the shaders read records from

    void Create(size_t capacity, size_t largest);
    void Destroy();
    // Forgets the objects of a context that is gone, without deleting them.
    void Forget();

    // Appends the record of a draw in the state; returns its first texel, counted from what
    // was appended since the last Upload.
    int32_t Append(const DrawState& state);
    bool IsEmpty() const { return staging_.empty(); }
    // Uploads what was appended and leaves the buffer texture bound to kUnit; returns the
    // texel where the first record appended lies. Empties what was appended.
    int32_t Upload(GlPipeline& pipeline);
    // Once the frame is presented (see StreamBuffer::EndFrame).
    void EndFrame() { stream_.EndFrame(); }

private:
    std::vector<float> staging_;
    StreamBuffer stream_;
    unsigned texture_ = 0;
    unsigned viewOf_ = 0; // the storage of the stream that the texture shows
};
