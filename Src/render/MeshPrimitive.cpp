/*
 * Manages the vertex and index arrays of an engine-side record and hands out revision numbers.
 * Both allocators and Free call FreeArrays before they change the counts, because the old counts
 * decide which arrays are deleted.
 */
#include "driver/MeshPrimitive.h"

#if defined(TESK_DRIVER_1_281)

#include <atomic>

namespace
{
void FreeArrays(MeshPrimitive& primitive)
{
    if (primitive.vertexCount > 0)
        delete[] primitive.vertices;
    if (primitive.indexCount > 0)
        delete[] primitive.indices;
    primitive.vertices = nullptr;
    primitive.indices = nullptr;
    // PrimitiveLock's destructor gives no new revision to a record that is at 0.
    primitive.revision = 0;
}
} // namespace

uint32_t MeshPrimitive::NextRevision()
{
    // One counter serves all records; being atomic, it gives concurrent callers different numbers.
    static std::atomic<uint32_t> last{0};
    uint32_t next = ++last;
    // After four billion changes the count starts again, past 0.
    while (next == 0)
        next = ++last;
    return next;
}

MeshVertex* MeshPrimitive::AllocVertices(int32_t count, int32_t primitiveType)
{
    FreeArrays(*this);
    type = primitiveType;
    // A negative count is stored as 0, and 0 means no array.
    vertexCount = count > 0 ? count : 0;
    vertices = vertexCount > 0 ? new MeshVertex[vertexCount] : nullptr;
    indexCount = 0;
    material = nullptr;
    return vertices;
}

void MeshPrimitive::Allocate(int32_t newVertexCount, int32_t newIndexCount, int32_t primitiveType)
{
    FreeArrays(*this);
    type = primitiveType;
    vertexCount = newVertexCount > 0 ? newVertexCount : 0;
    indexCount = newIndexCount > 0 ? newIndexCount : 0;
    vertices = vertexCount > 0 ? new MeshVertex[vertexCount] : nullptr;
    // The indices start uninitialised, so the caller must fill them before they are read.
    indices = indexCount > 0 ? new uint16_t[indexCount] : nullptr;
    material = nullptr;
}

void MeshPrimitive::Free()
{
    FreeArrays(*this);
    vertexCount = 0;
    indexCount = 0;
    material = nullptr;
}

#endif
