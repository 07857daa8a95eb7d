#pragma once

#include <cstddef>

#include <vector>

// A buffer object that engine memory is copied into draw by draw. Writes go to fresh
// space without waiting for earlier draws; when the space runs out the storage is
// replaced, and earlier draws keep the old one. Where GL can map storage for its whole
// life, it is mapped once and the buffer's name changes with each new storage; storage
// that was replaced is fenced at the end of its frame and taken again once the fence has
// passed, since making storage costs more than the frame's writes into it (a software
// rasteriser clears every new byte). Fences are only asked after a present: asking in the
// middle of a frame makes a threaded GL run its queued work on the caller's thread.
class StreamBuffer
{
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // target is GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER or GL_TEXTURE_BUFFER. The storage
    // starts at capacity and doubles each time it is replaced, up to largest (more only for
    // a single write that needs it), so it grows to what the frames use.
    void Create(unsigned target, size_t capacity, size_t largest);
    void Destroy();
    // Forgets the buffers of a context that is gone, without deleting them.
    void Forget()
    {
        buffer_ = 0;
        mapped_ = nullptr;
        capacity_ = used_ = 0;
        spare_.clear();
    }

    // Copies the bytes in at an offset that is a multiple of alignment and returns it. An
    // array buffer is left bound to GL_ARRAY_BUFFER; an element buffer is written without
    // binding it, since that binding belongs to the vertex array object that is current.
    size_t Put(const void* data, size_t bytes, size_t alignment = 64);
    // Once the frame is presented: notes the storage whose fence has passed and fences the
    // storage the frame replaced. Fences only then, since one in the middle of a frame makes
    // a software rasteriser draw what it has binned.
    void EndFrame();
    unsigned GetName() const { return buffer_; }
    // Changes whenever the buffer gets new storage (views of it, such as a buffer texture or
    // an array object's bindings, are made again then: the name may have changed too).
    unsigned Storage() const { return storage_; }

private:
    // Storage of the present size that was replaced, kept mapped for another turn.
    struct Spare
    {
        unsigned buffer;
        unsigned char* mapped;
        void* fence; // null until its frame has ended, and again once it has passed
        bool ready;  // its fence has passed: no draw reads it any more
    };
    static constexpr size_t kMostSpares = 4;

    void NewStorage(size_t capacity);
    bool TakeSpare();
    void DeleteSpare(const Spare& spare);

    unsigned target_ = 0;
    unsigned char* mapped_ = nullptr;
    bool persistent_ = false;
    unsigned buffer_ = 0;
    size_t capacity_ = 0;
    size_t largest_ = 0;
    size_t used_ = 0;
    unsigned storage_ = 0;
    std::vector<Spare> spare_; // oldest first
};
