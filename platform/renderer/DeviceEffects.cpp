/*
 * Runs draws of a caller's arrays between an effect's Apply and Restore. The arrays are first
 * copied into a record the effect may change, DrawArrays then draws from the copy, and Restore
 * gets the same record afterwards, so the caller's own arrays stay as they were. One driver
 * version reuses a single scratch primitive for this, the other builds a record for each draw in
 * the vertex type that matches the format. When no copy can be made, the arrays are drawn without
 * the effect.
 */
#include "GlDevice.h"

#include "GlPrimitive.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

int32_t GlDevice::RegisterEffect(EffectFactory factory, const char* name)
{
    return effects_.Register(factory, name);
}

#if defined(TESK_DRIVER_1_31)
int32_t GlDevice::UnregisterEffect(const char* name)
{
    return effects_.Unregister(name);
}

void GlDevice::SetEffectParam(const char* effect, int32_t index, const char* text)
{
    // The driver provides no effects of its own, so there is nothing to take the parameter.
    (void)effect;
    (void)index;
    (void)text;
}
#endif

namespace
{
// Whether the caller's arrays can be read as they say: the draw itself checks the rest.
bool ArraysReadable(const void* vertices, int32_t vertexCount, const VertexFormat* format, const uint16_t* indices,
                    int32_t indexCount)
{
    // A null array passes with a count of 0, as in an unindexed draw. Negative counts must fail
    // here, because the copies cast the counts to size_t, where -1 would become a huge size.
    return format && format->stride > 0 && vertexCount >= 0 && indexCount >= 0 && (vertexCount == 0 || vertices) &&
           (indexCount == 0 || indices);
}

#if defined(TESK_DRIVER_1_281)
bool SameLayout(const VertexFormat& a, const VertexFormat& b)
{
    // Equal stride and offsets are what let RunOnCopy copy the caller's bytes straight into an
    // array of the vertex struct.
    return a.stride == b.stride && std::memcmp(a.offsets, b.offsets, sizeof(a.offsets)) == 0;
}
#endif
} // namespace

#if defined(TESK_DRIVER_1_31)
void GlDevice::DrawArraysWithEffect(qShader* effect, int32_t primitiveType, const void* vertices, int32_t vertexCount,
                                    const VertexFormat* format, const uint16_t* indices, int32_t indexCount,
                                    qMaterial* material)
{
    // Made on first use and kept for later draws; Create sets it up anew for the type, counts and
    // format of each one.
    if (!effectScratch_)
        effectScratch_ = new GlPrimitive(bitmapHost_);
    GlPrimitive* scratch = static_cast<GlPrimitive*>(effectScratch_);
    // Arrays the copy can't hold are drawn (and reported) as they are, without the effect.
    if (!ArraysReadable(vertices, vertexCount, format, indices, indexCount) ||
        scratch->Create(primitiveType, vertexCount, indexCount, format, 0) < 0)
    {
        DrawArrays(primitiveType, vertices, vertexCount, format, indices, indexCount, material);
        return;
    }
    // The size follows the caller's stride: 4 vertices of 32 bytes copy 128. With a count of 0 the
    // source may be null, so nothing is copied.
    if (vertexCount > 0)
        std::memcpy(scratch->LockVertices(1), vertices,
                    static_cast<size_t>(vertexCount) * static_cast<size_t>(format->stride));
    scratch->UnlockVertices();
    if (indexCount > 0)
    {
        std::memcpy(scratch->LockIndices(1), indices, static_cast<size_t>(indexCount) * sizeof(uint16_t));
        scratch->UnlockIndices();
    }
    scratch->material = material;
    effect->Apply(this, scratch);
    // Indices given with a count of 0 still mean "draw nothing", so the caller's pointer goes on.
    DrawArrays(primitiveType, scratch->Vertices(), vertexCount, format, indexCount > 0 ? scratch->Indices() : indices,
               indexCount, material);
    effect->Restore(this, scratch);
    // The scratch outlives this call and the caller's material may not, so no pointer to it is
    // kept.
    scratch->material = nullptr;
}
#else
namespace
{
// Runs the effect's pair for the vertex type around draw, on a record of copies of the
// caller's arrays.
template <class Vertex, class Draw>
bool RunOnCopy(qDevice* device, qShader* effect, int32_t primitiveType, const void* vertices, int32_t vertexCount,
               const uint16_t* indices, int32_t indexCount, qMaterial* material, Draw draw)
{
    using Record = std::conditional_t<std::is_same_v<Vertex, MeshVertex>, MeshPrimitive, ScreenPrimitive>;
    // The record below only points into these vectors, so they must live, and keep their size,
    // until Restore has returned.
    std::vector<Vertex> vertexCopy;
    std::vector<uint16_t> indexCopy;
    try
    {
        vertexCopy.resize(static_cast<size_t>(vertexCount));
        indexCopy.resize(static_cast<size_t>(indexCount));
    }
    catch (const std::bad_alloc&)
    {
        // Apply has not run yet, so the caller can still draw the original arrays without the
        // effect and has nothing to restore.
        return false;
    }
    if (vertexCount > 0)
        std::memcpy(static_cast<void*>(vertexCopy.data()), vertices, vertexCopy.size() * sizeof(Vertex));
    if (indexCount > 0)
        std::memcpy(indexCopy.data(), indices, indexCopy.size() * sizeof(uint16_t));
    Record record;
    record.vertexCount = vertexCount;
    record.vertices = vertexCount > 0 ? vertexCopy.data() : nullptr;
    record.indexCount = indexCount;
    record.indices = indexCount > 0 ? indexCopy.data() : nullptr;
    record.type = primitiveType;
    record.material = material;
    effect->Apply(device, &record);
    // With no indices the caller's pointer decides: for a triangle list of 6 vertices, null draws
    // them in order as 2 triangles, while a non-null pointer with a count of 0 draws nothing.
    draw(vertexCopy.data(), indexCount > 0 ? indexCopy.data() : indices);
    effect->Restore(device, &record);
    return true;
}
} // namespace

void GlDevice::DrawArraysWithEffect(qShader* effect, int32_t primitiveType, const void* vertices, int32_t vertexCount,
                                    const VertexFormat* format, const uint16_t* indices, int32_t indexCount,
                                    qMaterial* material)
{
    // Only the two array pointers vary. Type, counts, format and material come from the call, so
    // changes Apply makes to those fields of the record do not reach the draw.
    const auto draw = [&](const void* drawVertices, const uint16_t* drawIndices)
    { DrawArrays(primitiveType, drawVertices, vertexCount, format, drawIndices, indexCount, material); };
    static constexpr VertexFormat kMesh = MeshVertexFormat();
    static constexpr VertexFormat kScreen = ScreenVertexFormat();
    bool done = false;
    if (ArraysReadable(vertices, vertexCount, format, indices, indexCount))
    {
        // The format is matched by content, not by address, so a caller's own VertexFormat with
        // the same layout also gets its vertices to the effect.
        if (SameLayout(*format, kMesh))
            done = RunOnCopy<MeshVertex>(this, effect, primitiveType, vertices, vertexCount, indices, indexCount,
                                         material, draw);
        else if (SameLayout(*format, kScreen))
            done = RunOnCopy<ScreenVertex>(this, effect, primitiveType, vertices, vertexCount, indices, indexCount,
                                           material, draw);
        else
        {
            // A layout no pair of the effect knows: it sees the material and no vertices.
            ScreenPrimitive record;
            record.type = primitiveType;
            record.material = material;
            effect->Apply(this, &record);
            draw(vertices, indices);
            effect->Restore(this, &record);
            done = true;
        }
    }
    // Reached when the arrays are unreadable or memory for the copies ran out, in both cases
    // before Apply. CheckDraw, further down this path, skips a draw with a negative count or a
    // missing array and logs the first such draw.
    if (!done)
        DrawArrays(primitiveType, vertices, vertexCount, format, indices, indexCount, material);
}
#endif
