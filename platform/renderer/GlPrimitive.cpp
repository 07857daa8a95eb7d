/*
 * Keeps vertices and 16-bit indices in memory and mirrors them into buffer objects only when a
 * draw asks for them. Create and writing locks mark the data as changed, and VertexArray then
 * rebuilds or uploads what the marks call for. Held draws read the buffer objects when they go
 * out, so BeforeChange runs ahead of each step that deletes or rewrites them.
 */
#include "GlPrimitive.h"

#if defined(TESK_DRIVER_1_31)

#include "VertexLayout.h"

#include <epoxy/gl.h>
#include <new>

GlPrimitive::~GlPrimitive()
{
    // Has to run here, not in the base destructor: the flush calls the virtual CurrentVertexArray,
    // which needs this class still whole.
    BeforeChange();
    DeleteBuffers();
}

void GlPrimitive::DeleteBuffers()
{
    // Objects of an earlier context went with it, and their names may belong to others now.
    if (bufferContext_ && bufferContext_ == host_->Context())
    {
        if (vertexArray_)
            glDeleteVertexArrays(1, &vertexArray_);
        if (vertexBuffer_)
            glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_)
            glDeleteBuffers(1, &indexBuffer_);
    }
    // Zeroed even when nothing was deleted, so VertexArray generates new names instead of using
    // those of a lost context.
    vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    bufferContext_ = 0;
}

int32_t GlPrimitive::Create(int32_t primitiveType, int32_t vertexCount, int32_t indexCount, const VertexFormat* format,
                            int32_t flags)
{
    if (!format || !IsDrawableLayout(*format) || vertexCount < 0 || indexCount < 0)
        return -1;
    // The layout or the index buffer may differ: the objects are made again.
    BeforeChange();
    DeleteBuffers();
    try
    {
        // Widened before multiplying, so the product is not held to int32_t; 4 vertices of stride
        // 32 give 128 zero bytes.
        vertices_.assign(static_cast<size_t>(vertexCount) * static_cast<size_t>(format->stride), 0);
        indices_.assign(static_cast<size_t>(indexCount), 0);
    }
    catch (const std::bad_alloc&)
    {
        vertices_.clear();
        indices_.clear();
        // The counts go to zero with the arrays, so both locks return null after a failed
        // allocation.
        vertexCount_ = indexCount_ = 0;
        return -1;
    }
    type = static_cast<uint8_t>(primitiveType);
    format_ = *format;
    vertexCount_ = vertexCount;
    indexCount_ = indexCount;
    verticesChanged_ = indicesChanged_ = true;
    CheckIndices();
    return 0;
}

void GlPrimitive::Release()
{
    delete this;
}

void* GlPrimitive::LockVertices(int32_t mode)
{
    if (vertices_.empty())
        return nullptr;
    // Only a mark: the upload waits for the next VertexArray, so several locks between draws cost
    // one upload.
    if (mode != 0)
        verticesChanged_ = true;
    return vertices_.data();
}

void GlPrimitive::UnlockVertices() {}

uint16_t* GlPrimitive::LockIndices(int32_t mode)
{
    if (indexCount_ == 0)
        return nullptr;
    if (mode != 0)
        indicesChanged_ = true;
    return indices_.data();
}

void GlPrimitive::UnlockIndices()
{
    if (indicesChanged_)
        CheckIndices();
}

void GlPrimitive::GetFormat(VertexFormat* out)
{
    if (out)
        *out = format_;
}

// Stops at the first index out of range: with 4 vertices, 3 passes and 4 fails. An empty index
// list counts as valid.
void GlPrimitive::CheckIndices()
{
    indicesValid_ = true;
    for (int32_t i = 0; i < indexCount_; ++i)
        if (indices_[static_cast<size_t>(i)] >= vertexCount_)
        {
            indicesValid_ = false;
            return;
        }
}

unsigned GlPrimitive::VertexArray()
{
    const unsigned context = host_->Context();
    if (!context)
        return 0;
    if (bufferContext_ != context || verticesChanged_ || indicesChanged_)
        BeforeChange();
    if (bufferContext_ != context)
    {
        // Made afresh from the memory copy on this context.
        DeleteBuffers();
        // Set after DeleteBuffers, which resets it to 0.
        bufferContext_ = context;
        verticesChanged_ = indicesChanged_ = true;
    }
    if (!vertexArray_)
    {
        glGenBuffers(1, &vertexBuffer_);
        if (indexCount_ > 0)
            glGenBuffers(1, &indexBuffer_);
        glGenVertexArrays(1, &vertexArray_);
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        BindVertexLayout(format_, 0);
        // The array object records this binding, so it is made while vertexArray_ is current.
        if (indexBuffer_)
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    }
    // Written through the copy target: the element binding belongs to whichever array
    // object is current.
    if (verticesChanged_)
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, vertexBuffer_);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(vertices_.size()), vertices_.data(),
                     GL_DYNAMIC_DRAW);
        verticesChanged_ = false;
    }
    if (indicesChanged_ && indexBuffer_)
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, indexBuffer_);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                     GL_DYNAMIC_DRAW);
    }
    // Cleared without an index buffer too; left set, it would make each later call flush the held
    // draws.
    indicesChanged_ = false;
    return vertexArray_;
}

#endif
