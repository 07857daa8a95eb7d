#pragma once

#include <cstddef>

// A buffer object that engine memory is copied into draw by draw. Writes go to fresh
// space without waiting for earlier draws; when the space runs out the storage is
// replaced, and earlier draws keep the old one.
class StreamBuffer
{
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // target is GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
    void Create(unsigned target, size_t capacity);
    void Destroy();

    // Binds the buffer, copies the bytes in and returns their offset in it.
    size_t Put(const void* data, size_t bytes);
    unsigned GetName() const { return buffer_; }

private:
    unsigned target_ = 0;
    unsigned buffer_ = 0;
    size_t capacity_ = 0;
    size_t used_ = 0;
};
