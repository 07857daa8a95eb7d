#include "StreamBuffer.h"

#include <cstring>
#include <epoxy/gl.h>

namespace
{
// Longest a frame waits for the draws of a region three frames back; past it the region is
// written anyway rather than stop the program.
constexpr GLuint64 kFenceWaitNanoseconds = 2'000'000'000;
} // namespace

StreamBuffer::~StreamBuffer()
{
    Destroy();
}

void StreamBuffer::Create(unsigned target, size_t capacity, size_t largest)
{
    Destroy();
    target_ = target;
    region_ = capacity > 0 ? capacity : 1;
    largest_ = largest;
    current_ = 0;
    used_ = 0;
    written_ = false;
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(region_ * kRegions), nullptr, GL_STREAM_DRAW);
    ++storage_;
}

void StreamBuffer::DeleteFences()
{
    for (void*& fence : fences_)
    {
        if (fence)
            glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
}

void StreamBuffer::Destroy()
{
    DeleteFences();
    if (buffer_)
        glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    region_ = used_ = 0;
}

void StreamBuffer::Forget()
{
    for (void*& fence : fences_)
        fence = nullptr;
    buffer_ = 0;
    region_ = used_ = 0;
}

size_t StreamBuffer::Put(const void* data, size_t bytes, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    if (target_ == GL_ARRAY_BUFFER)
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    size_t offset = (used_ + alignment - 1) / alignment * alignment;
    const size_t end = region_ * static_cast<size_t>(current_ + 1);
    if (bytes > region_ || offset > end || bytes > end - offset)
    {
        if (region_ == 0)
            region_ = 1;
        if (region_ < largest_)
            region_ *= 2;
        while (region_ < bytes)
            region_ *= 2;
        // New storage: draws still reading the old one keep it, and no fence is needed on it.
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(region_ * kRegions), nullptr, GL_STREAM_DRAW);
        ++storage_;
        DeleteFences();
        current_ = 0;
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
        written_ = true;
    }
    used_ = offset + bytes;
    return offset;
}

void StreamBuffer::EndFrame()
{
    // A frame that wrote nothing leaves its region for the next one.
    if (!buffer_ || !written_)
        return;
    written_ = false;
    if (fences_[current_])
        glDeleteSync(static_cast<GLsync>(fences_[current_]));
    fences_[current_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    current_ = (current_ + 1) % kRegions;
    used_ = region_ * static_cast<size_t>(current_);
    if (GLsync fence = static_cast<GLsync>(fences_[current_]))
    {
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
        glDeleteSync(fence);
        fences_[current_] = nullptr;
    }
}
