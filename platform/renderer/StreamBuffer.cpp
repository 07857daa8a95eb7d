#include "StreamBuffer.h"

#include <cstring>
#include <epoxy/gl.h>

StreamBuffer::~StreamBuffer()
{
    Destroy();
}

void StreamBuffer::Create(unsigned target, size_t capacity, size_t largest)
{
    Destroy();
    target_ = target;
    capacity_ = capacity;
    largest_ = largest;
    used_ = 0;
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    ++storage_;
}

void StreamBuffer::Destroy()
{
    if (buffer_)
        glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    capacity_ = used_ = 0;
}

size_t StreamBuffer::Put(const void* data, size_t bytes, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    if (target_ == GL_ARRAY_BUFFER)
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    size_t offset = (used_ + alignment - 1) / alignment * alignment;
    if (bytes > capacity_ || offset > capacity_ - bytes)
    {
        if (capacity_ == 0)
            capacity_ = 1;
        if (capacity_ < largest_)
            capacity_ *= 2;
        while (capacity_ < bytes)
            capacity_ *= 2;
        // New storage: draws still reading the old one keep it.
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        ++storage_;
        offset = 0;
    }
    if (bytes > 0)
    {
        void* to = glMapBufferRange(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (to)
        {
            std::memcpy(to, data, bytes);
            glUnmapBuffer(GL_COPY_WRITE_BUFFER);
        }
        else
        {
            glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
        }
    }
    used_ = offset + bytes;
    return offset;
}
