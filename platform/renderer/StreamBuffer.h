#pragma once

#include <cstddef>

// A buffer object that engine memory is copied into draw by draw. Its storage is a ring of
// regions, one a frame: a frame writes into fresh space of its region without waiting for
// its earlier draws, and marks the region with a fence when it ends; the frame that comes
// back to the region waits for that fence (long signalled by then). Fences only at the
// ends of frames, since one in the middle makes a software rasteriser draw what it has
// binned so far. A frame that outgrows its region gets new, larger storage, and earlier
// draws keep the old one.
class StreamBuffer
{
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // target is GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER or GL_TEXTURE_BUFFER. A region
    // starts at capacity and doubles each time the storage is replaced, up to largest (more
    // only for a single write that needs it), so it grows to what a frame uses.
    void Create(unsigned target, size_t capacity, size_t largest);
    void Destroy();
    // Forgets the buffer and fences of a context that is gone, without deleting them.
    void Forget();

    // Copies the bytes in at an offset that is a multiple of alignment and returns it. An
    // array buffer is left bound to GL_ARRAY_BUFFER; an element buffer is written without
    // binding it, since that binding belongs to the vertex array object that is current.
    size_t Put(const void* data, size_t bytes, size_t alignment = 64);
    // After a frame is presented: fences what the frame wrote and moves on to the next
    // region, waiting for the frame that last wrote there.
    void EndFrame();
    unsigned GetName() const { return buffer_; }
    // Changes whenever the buffer gets new storage (views of it, such as a buffer texture,
    // are made again then).
    unsigned Storage() const { return storage_; }

private:
    static constexpr int kRegions = 3;
    void DeleteFences();

    unsigned target_ = 0;
    unsigned buffer_ = 0;
    size_t region_ = 0; // bytes of one region
    size_t largest_ = 0;
    int current_ = 0; // the region this frame writes into
    size_t used_ = 0; // the end of what was written, from the start of the storage
    bool written_ = false;
    void* fences_[kRegions] = {};
    unsigned storage_ = 0;
};
