/*
 * Keeps a vertex array with its own buffers for each mesh record drawn lately. For finds the copy
 * by the record's address, has Shows compare it with the record and Take fill it again if they
 * differ, then stamps it with the frame; Trim erases copies by that stamp. Objects are tied to the
 * context they were made on, so a copy from an earlier context counts as out of date.
 */
#include "ResidentRecords.h"

#if defined(TESK_DRIVER_1_281)

#include "VertexLayout.h"

#include <epoxy/gl.h>

namespace
{
// Frames a copy stays after its record was last drawn.
constexpr uint32_t kKeptFrames = 300;
} // namespace

ResidentRecords::Copy::~Copy()
{
    // BeforeChange comes before the deletion, here and in Take, while the old object names are
    // still in place.
    BeforeChange();
    DeleteObjects();
}

void ResidentRecords::Copy::DeleteObjects()
{
    // Objects of an earlier context went with it.
    if (context_ && context_ == host_->Context())
    {
        if (vertexArray_)
            glDeleteVertexArrays(1, &vertexArray_);
        if (vertexBuffer_)
            glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_)
            glDeleteBuffers(1, &indexBuffer_);
    }
    vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    context_ = 0;
}

bool ResidentRecords::Copy::Shows(const MeshPrimitive& record) const
{
    // Only addresses, counts and the revision are compared, not contents: an array edited in place
    // is noticed only if its revision changes. A record without indices compares as null and 0,
    // the way Take stores it.
    return context_ == host_->Context() && revision_ == record.revision && vertices_ == record.vertices &&
           vertexCount_ == record.vertexCount && indices_ == (record.indexCount > 0 ? record.indices : nullptr) &&
           indexCount_ == (record.indexCount > 0 ? record.indexCount : 0);
}

void ResidentRecords::Copy::Take(const MeshPrimitive& record)
{
    BeforeChange();
    DeleteObjects();
    vertices_ = record.vertices;
    vertexCount_ = record.vertexCount > 0 && record.vertices ? record.vertexCount : 0;
    indices_ = record.indexCount > 0 ? record.indices : nullptr;
    indexCount_ = indices_ ? record.indexCount : 0;
    revision_ = record.revision;
    indicesValid_ = true;
    // With 3 vertices, the indices 0, 1, 3 fail at the 3. A record without indices stays valid.
    for (int32_t i = 0; i < indexCount_; ++i)
        if (indices_[i] >= vertexCount_)
        {
            indicesValid_ = false;
            break;
        }
    context_ = host_->Context();
    static constexpr VertexFormat kFormat = MeshVertexFormat();
    glGenBuffers(1, &vertexBuffer_);
    glGenVertexArrays(1, &vertexArray_);
    // The vertex array is bound before the layout and the index buffer are set, since it records
    // both. It is still bound on return.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(MeshVertex) * static_cast<size_t>(vertexCount_)),
                 vertices_, GL_STATIC_DRAW);
    BindVertexLayout(kFormat, 0);
    if (indexCount_ > 0)
    {
        glGenBuffers(1, &indexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(sizeof(uint16_t) * static_cast<size_t>(indexCount_)), indices_,
                     GL_STATIC_DRAW);
    }
}

unsigned ResidentRecords::Copy::VertexArray()
{
    // ResidentRecords::For brings the copy up to date.
    return CurrentVertexArray();
}

ResidentRecords::Copy* ResidentRecords::For(const MeshPrimitive& record, uint32_t frame)
{
    if (!host_->Context())
        return nullptr;
    // A new record at a reused address finds the old copy here; Shows then decides whether it must
    // be filled again.
    std::unique_ptr<Copy>& copy = copies_[&record];
    if (!copy)
        copy = std::make_unique<Copy>(host_);
    if (!copy->Shows(record))
        copy->Take(record);
    copy->drawnInFrame_ = frame;
    return copy.get();
}

void ResidentRecords::Trim(uint32_t frame)
{
    // The unsigned difference also holds when the frame counter wraps. A copy drawn in frame 100
    // is still kept in frame 400 and goes in frame 401.
    for (auto at = copies_.begin(); at != copies_.end();)
        if (frame - at->second->drawnInFrame_ > kKeptFrames)
            at = copies_.erase(at);
        else
            ++at;
}

#endif
