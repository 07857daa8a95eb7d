/*
 * Appends writes to the current storage at used_ and, when one doesn't fit, has NewStorage switch
 * to other storage and starts again at 0. Replaced mapped storage passes through spare_: it is
 * fenced at the next EndFrame, marked ready at a later one, and then picked up by TakeSpare.
 * Without persistent mapping one buffer name is kept and its data store is replaced instead.
 * Callers read GetName after Put, since Put may change it.
 */
#include "StreamBuffer.h"

#include <cstring>
#include <epoxy/gl.h>

namespace
{
bool CanMapPersistently()
{
    // epoxy gives the version as ten times the major plus the minor, so 44 is OpenGL 4.4, where
    // buffer storage became core.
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
    largest_ = largest;
    used_ = 0;
    persistent_ = CanMapPersistently();
    NewStorage(capacity);
}

void StreamBuffer::Destroy()
{
    for (const Spare& spare : spare_)
        DeleteSpare(spare);
    spare_.clear();
    if (buffer_)
        glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    mapped_ = nullptr;
    // storage_ is not reset, so a view made of earlier storage doesn't match what a later Create
    // makes.
    capacity_ = used_ = 0;
}

void StreamBuffer::DeleteSpare(const Spare& spare)
{
    if (spare.fence)
        glDeleteSync(static_cast<GLsync>(spare.fence));
    glDeleteBuffers(1, &spare.buffer);
}

bool StreamBuffer::TakeSpare()
{
    // Any ready spare will do, because NewStorage drops the spares whenever the size changes. Its
    // old contents stay and are written over.
    for (auto spare = spare_.begin(); spare != spare_.end(); ++spare)
    {
        if (!spare->ready)
            continue;
        buffer_ = spare->buffer;
        mapped_ = spare->mapped;
        spare_.erase(spare);
        return true;
    }
    return false;
}

void StreamBuffer::EndFrame()
{
    for (Spare& spare : spare_)
    {
        if (spare.ready)
            continue;
        // First EndFrame since the replacement: the frame's draws have all been issued, so a fence
        // placed now comes after them. It is first asked at the next EndFrame.
        if (!spare.fence)
        {
            spare.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            continue;
        }
        // The draws of its frame are done once the fence has passed; no waiting for them.
        const GLenum state = glClientWaitSync(static_cast<GLsync>(spare.fence), 0, 0);
        if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED)
            continue;
        glDeleteSync(static_cast<GLsync>(spare.fence));
        // Cleared so that DeleteSpare doesn't delete the fence a second time.
        spare.fence = nullptr;
        spare.ready = true;
    }
}

void StreamBuffer::NewStorage(size_t capacity)
{
    ++storage_;
    if (persistent_ && buffer_)
    {
        // Draws still reading the old storage keep it; it comes back once they are done,
        // unless it is too small for what comes now.
        if (capacity_ == capacity)
            spare_.push_back(Spare{buffer_, mapped_, nullptr, false});
        else
        {
            // GL keeps a deleted buffer's data until the draws using it are done. The spares have
            // the old size too, so they go as well.
            glDeleteBuffers(1, &buffer_);
            for (const Spare& spare : spare_)
                DeleteSpare(spare);
            spare_.clear();
        }
        // A fifth spare pushes out the oldest, ready or not, which bounds the memory held when
        // frames replace storage faster than fences pass.
        if (spare_.size() > kMostSpares)
        {
            DeleteSpare(spare_.front());
            spare_.erase(spare_.begin());
        }
        buffer_ = 0;
        mapped_ = nullptr;
    }
    capacity_ = capacity;
    if (persistent_)
    {
        if (TakeSpare())
            return;
        // Storage mapped once for its life: writes are plain copies, with no call into GL
        // that would have to wait for the draws before it. Its size is fixed, so new
        // storage is a new buffer.
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
        // Coherent mapping lets draws issued after a write see it without a flush or barrier.
        const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
        glBufferStorage(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, access);
        mapped_ = static_cast<unsigned char*>(
            glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(capacity_), access));
        if (mapped_)
            return;
        // Without the mapping, this and later storage are written draw by draw.
        persistent_ = false;
        // Storage from glBufferStorage can't be resized or respecified, so glBufferData below
        // needs a fresh buffer.
        glDeleteBuffers(1, &buffer_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    }
    else if (!buffer_)
    {
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    }
    // Gives the same name a new data store; draws already issued keep reading the old one.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

size_t StreamBuffer::Put(const void* data, size_t bytes, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (!mapped_)
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    // Rounds up to the next multiple: with 100 bytes used and an alignment of 64, the write goes
    // to 128.
    size_t offset = (used_ + alignment - 1) / alignment * alignment;
    // Testing bytes first keeps the unsigned subtraction from wrapping.
    if (bytes > capacity_ || offset > capacity_ - bytes)
    {
        size_t capacity = capacity_ > 0 ? capacity_ : 1;
        // Growth stops once the capacity has reached largest_; after that the storage is replaced
        // at the same size, which lets spares be reused. Only a larger single write doubles it
        // further.
        if (capacity < largest_)
            capacity *= 2;
        while (capacity < bytes)
            capacity *= 2;
        NewStorage(capacity);
        offset = 0;
    }
    if (target_ == GL_ARRAY_BUFFER)
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (bytes > 0 && mapped_)
        std::memcpy(mapped_ + offset, data, bytes);
    else if (bytes > 0)
    {
        // Unsynchronized is allowed because the range lies past everything written to this storage
        // so far, so no draw reads it.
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
