#include "StreamBuffer.h"

#include <cstring>
#include <epoxy/gl.h>

namespace
{
bool CanMapPersistently()
{
    return epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_buffer_storage");
}
} // namespace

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
    persistent_ = CanMapPersistently();
    NewStorage();
}

void StreamBuffer::Destroy()
{
    if (buffer_)
        glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    mapped_ = nullptr;
    capacity_ = used_ = 0;
}

void StreamBuffer::NewStorage()
{
    ++storage_;
    if (persistent_)
    {
        // Storage mapped once for its life: writes are plain copies, with no call into GL
        // that would have to wait for the draws before it. Its size is fixed, so new
        // storage is a new buffer; draws still reading the old one keep it.
        if (buffer_)
            glDeleteBuffers(1, &buffer_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
        const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
        glBufferStorage(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, access);
        mapped_ = static_cast<unsigned char*>(
            glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(capacity_), access));
        if (mapped_)
            return;
        // Without the mapping, this and later storage are written draw by draw.
        persistent_ = false;
        glDeleteBuffers(1, &buffer_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    }
    else if (!buffer_)
    {
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    }
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

size_t StreamBuffer::Put(const void* data, size_t bytes, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (!mapped_)
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    size_t offset = (used_ + alignment - 1) / alignment * alignment;
    if (bytes > capacity_ || offset > capacity_ - bytes)
    {
        if (capacity_ == 0)
            capacity_ = 1;
        if (capacity_ < largest_)
            capacity_ *= 2;
        while (capacity_ < bytes)
            capacity_ *= 2;
        NewStorage();
        offset = 0;
    }
    if (target_ == GL_ARRAY_BUFFER)
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (bytes > 0 && mapped_)
        std::memcpy(mapped_ + offset, data, bytes);
    else if (bytes > 0)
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
