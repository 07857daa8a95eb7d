#include "StreamBuffer.h"

#include <cstring>
#include <epoxy/gl.h>

namespace
{
constexpr size_t kAlignment = 64;
} // namespace

StreamBuffer::~StreamBuffer()
{
    Destroy();
}

void StreamBuffer::Create(unsigned target, size_t capacity)
{
    Destroy();
    target_ = target;
    capacity_ = capacity;
    used_ = 0;
    glGenBuffers(1, &buffer_);
    glBindBuffer(target_, buffer_);
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

void StreamBuffer::Destroy()
{
    if (buffer_)
        glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    capacity_ = used_ = 0;
}

size_t StreamBuffer::Put(const void* data, size_t bytes)
{
    glBindBuffer(target_, buffer_);
    size_t offset = (used_ + kAlignment - 1) / kAlignment * kAlignment;
    if (bytes > capacity_ || offset > capacity_ - bytes)
    {
        while (capacity_ < bytes)
            capacity_ *= 2;
        // New storage: draws still reading the old one keep it.
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    if (bytes > 0)
    {
        void* to = glMapBufferRange(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (to)
        {
            std::memcpy(to, data, bytes);
            glUnmapBuffer(target_);
        }
        else
        {
            glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
        }
    }
    used_ = offset + bytes;
    return offset;
}
