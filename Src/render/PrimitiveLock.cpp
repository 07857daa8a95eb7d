/*
 * Presents a primitive's vertices and indices as plain pointers and counts for the life of one
 * object. With TESK_DRIVER_1_31 the constructor locks the driver's buffers and the destructor
 * unlocks them. Otherwise the pointers lead straight into the record's own arrays, and the
 * destructor renews the revision after a writing mode.
 */
#include "render/PrimitiveLock.h"

#include <utility>

PrimitiveLock::PrimitiveLock(RenderPrimitive* primitive, int32_t mode, bool withIndices) : primitive_(primitive)
{
    if (primitive == nullptr)
        return;
#if defined(TESK_DRIVER_1_31)
    VertexFormat format;
    primitive->GetFormat(&format);
    const int32_t count = primitive->GetVertexCount();
    // Callers index the buffer as MeshVertex, so any other stride shows no vertices; the indices
    // are still offered.
    if (format.stride == static_cast<int32_t>(sizeof(MeshVertex)) && count > 0)
    {
        vertices = static_cast<MeshVertex*>(primitive->LockVertices(mode));
        verticesLocked_ = true;
        // A null result gives a count of 0, so a loop over the count never touches the pointer.
        vertexCount = vertices != nullptr ? count : 0;
    }
    const int32_t indexTotal = withIndices ? primitive->GetIndexCount() : 0;
    if (indexTotal > 0)
    {
        indices = primitive->LockIndices(mode);
        indicesLocked_ = true;
        indexCount = indices != nullptr ? indexTotal : 0;
    }
#else
    // Filling and editing both count as writing.
    writes_ = mode != kLockRead;
    if (primitive->vertices != nullptr && primitive->vertexCount > 0)
    {
        vertices = primitive->vertices;
        vertexCount = primitive->vertexCount;
    }
    if (withIndices && primitive->indices != nullptr && primitive->indexCount > 0)
    {
        indices = primitive->indices;
        indexCount = primitive->indexCount;
    }
#endif
}

// The source is left with no primitive and cleared flags, so its destructor does nothing. The
// unlock or the new revision then happens once, when the new owner ends.
PrimitiveLock::PrimitiveLock(PrimitiveLock&& other) noexcept
    : vertices(std::exchange(other.vertices, nullptr)), vertexCount(std::exchange(other.vertexCount, 0)),
      indices(std::exchange(other.indices, nullptr)), indexCount(std::exchange(other.indexCount, 0)),
      primitive_(std::exchange(other.primitive_, nullptr)), writes_(std::exchange(other.writes_, false)),
      verticesLocked_(std::exchange(other.verticesLocked_, false)),
      indicesLocked_(std::exchange(other.indicesLocked_, false))
{
}

PrimitiveLock::~PrimitiveLock()
{
#if defined(TESK_DRIVER_1_31)
    if (indicesLocked_)
        primitive_->UnlockIndices();
    if (verticesLocked_)
        primitive_->UnlockVertices();
#else
    // The driver's copy of the arrays is out of date.
    if (writes_ && primitive_ != nullptr && primitive_->revision != 0)
        primitive_->revision = MeshPrimitive::NextRevision();
#endif
}
