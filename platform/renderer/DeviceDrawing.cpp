#include "GlDevice.h"

#include "GlPrimitive.h"
#include "ResidentRecords.h"
#include "TriangleCulling.h"
#include "VertexLayout.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <new>

namespace
{
GLenum GlMode(int32_t type)
{
    switch (type)
    {
    case kLineList:
        return GL_LINES;
    case kTriangleList:
        return GL_TRIANGLES;
    default:
        return GL_TRIANGLE_FAN;
    }
}

// The largest of the indices (0 for none): a plain reduction the compiler turns into vector
// code, since every streamed draw's indices are checked.
int32_t LargestIndex(const uint16_t* indices, int32_t count)
{
    uint16_t largest = 0;
    for (int32_t i = 0; i < count; ++i)
        largest = std::max(largest, indices[i]);
    return largest;
}

// Where a draw's data lies: the vertex array object that reads it, the number of its first
// vertex there and the byte offset of its first index.
struct BufferPlace
{
    unsigned vertexArray = 0;
    size_t firstVertex = 0;
    size_t indexOffset = 0;
};
} // namespace

bool GlDevice::CheckDraw(const Draw& draw)
{
    const char* problem = nullptr;
    if (draw.type != kLineList && draw.type != kTriangleList && draw.type != kTriangleFan)
        problem = "unknown primitive type";
    else if (!draw.format || !IsDrawableLayout(*draw.format))
        problem = "vertex format that can't be drawn";
    else if (draw.vertexCount < 0 || draw.indexCount < 0 || (draw.vertexCount > 0 && !draw.vertices) ||
             (draw.indexCount > 0 && !draw.indices))
        problem = "missing vertices or indices";
    else if (!draw.indicesChecked && LargestIndex(draw.indices, draw.indexCount) >= draw.vertexCount)
        problem = "index beyond the vertices";
    if (!problem)
        return true;
    if (!warnedBadDraw_)
    {
        DebugLog("Warning: a draw with a %s was skipped (type %d, %d vertices, %d indices)", problem, draw.type,
                 draw.vertexCount, draw.indexCount);
        warnedBadDraw_ = true;
    }
    return false;
}

void GlDevice::CountPrimitives(int32_t type, int32_t corners)
{
    if (type == kLineList)
        framePolygons_ += static_cast<uint32_t>(corners / 2);
    else if (type == kTriangleList)
        framePolygons_ += static_cast<uint32_t>(corners / 3);
    else if (corners >= 3)
        framePolygons_ += static_cast<uint32_t>(corners - 2);
}

bool GlDevice::CullTriangles(const Draw& draw, const DrawState& state, bool queued, Draw* kept)
{
    *kept = draw;
    const int32_t position = draw.format->offsets[VertexFormat::kPosition];
    const bool indexed = draw.indexCount > 0;
    const int32_t corners = indexed ? draw.indexCount : draw.vertexCount;
    // Window-pixel vertices are where they are drawn; unindexed lists past 16-bit corners
    // are left whole.
    if (draw.type != kTriangleList || state.preTransformed || position < 0 || (!indexed && corners > 65536))
        return true;
    CullSetup setup;
    state.WorldViewProjection(setup.worldViewProj);
    setup.viewportWidth = static_cast<float>(state.viewport[2]);
    setup.viewportHeight = static_cast<float>(state.viewport[3]);
    // Front faces wind clockwise on screen; culling drops the back ones, or reversed the front.
    setup.dropWinding = !state.cull ? 0 : (state.cullReversed ? -1 : 1);
    // A draw that goes out now is dropped only when it lies wholly beyond a side of the view
    // volume; its triangles are not looked into, since the rasteriser's thread rejects those
    // beyond a side, and back faces, as cheaply as this one would. The alpha queue's lose
    // both here, since every triangle it holds is sorted on this thread.
    if (!queued)
        return !BeyondViewVolume(setup, draw.vertices, draw.vertexCount, draw.format->stride, position);
    culledCorners_.clear();
    KeepVisibleTriangles(setup, draw.vertices, draw.vertexCount, draw.format->stride, position,
                         indexed ? draw.indices : nullptr, corners, culledCorners_);
    if (culledCorners_.size() == static_cast<size_t>(corners))
        return true;
    if (culledCorners_.empty())
        return false;
    kept->indices = culledCorners_.data();
    kept->indexCount = static_cast<int32_t>(culledCorners_.size());
    kept->indicesChecked = true;
    return true;
}

template <class BindBuffers> void GlDevice::Submit(const Draw& whole, BindBuffers bind, ResidentGeometry* resident)
{
    if (!context_.IsValid() || !CheckDraw(whole))
        return;
    // Indices given with a count of 0 draw nothing; no indices draw the vertices in order.
    const int32_t submitted = whole.indexCount > 0 ? whole.indexCount : (whole.indices ? 0 : whole.vertexCount);
    if (submitted < (whole.type == kLineList ? 2 : 3))
        return;
    const bool preTransformed = whole.format->offsets[VertexFormat::kTransformedPosition] >= 0;
    DrawState state;
    MakeDrawState(&state, whole.material, preTransformed);
    const bool queued = whole.type != kLineList && state.IsBlended() && !DrawingOverlay();
    // Triangles that can't show a pixel never reach the rasteriser; they count as drawn.
    Draw draw = whole;
    if ((queued || whole.streamed) && !CullTriangles(whole, state, queued, &draw))
    {
        if (queued)
            frameAlphaTriangles_ += static_cast<uint32_t>(submitted / 3);
        CountPrimitives(whole.type, submitted);
        return;
    }
    const bool indexed = draw.indexCount > 0;
    const int32_t corners = indexed ? draw.indexCount : draw.vertexCount;
    if (corners < submitted)
    {
        if (queued)
            frameAlphaTriangles_ += static_cast<uint32_t>((submitted - corners) / 3);
        CountPrimitives(draw.type, submitted - corners);
    }
    if (queued)
    {
        alphaQueue_.Add(state, draw.type, draw.vertices, *draw.format, indexed ? draw.indices : nullptr, corners);
        return;
    }
    if (bitmapHost_->TexturesDeleted() != texturesDeletedSeen_)
    {
        pipeline_.ForgetTextures();
        texturesDeletedSeen_ = bitmapHost_->TexturesDeleted();
    }
    // Draws whose result does not depend on their order (the depth test decides) may wait:
    // resident geometry's go out later, instanced; others go out now, ahead of the waiting.
    const bool orderFree = draw.type != kLineList && !DrawingOverlay() && InstanceQueue::Holds(state);
    if (orderFree && resident)
    {
        // Its buffers are brought up to date now, while the caller's data is as it was drawn.
        if (resident->VertexArray())
        {
            instances_.Add(state, *resident, InstanceQueue::Shape{GlMode(draw.type), corners, indexed});
            CountPrimitives(draw.type, corners);
        }
        return;
    }
    if (!orderFree)
        instances_.Flush();
    // The buffers first: bringing a primitive's up to date may send held draws out, which
    // sets states of their own.
    const BufferPlace place = bind(draw);
    if (!place.vertexArray || !pipeline_.Apply(state))
        return;
    pipeline_.BindVertexArray(place.vertexArray);
    if (indexed)
        glDrawElementsBaseVertex(GlMode(draw.type), corners, GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(place.indexOffset),
                                 static_cast<GLint>(place.firstVertex));
    else
        glDrawArrays(GlMode(draw.type), static_cast<GLint>(place.firstVertex), corners);
    CountPrimitives(draw.type, corners);
}

void GlDevice::DrawIndexed(int32_t primitiveType, const void* vertices, int32_t vertexCount, const VertexFormat* format,
                           const uint16_t* indices, int32_t indexCount, qMaterial* material)
{
    if (qShader* effect = effects_.For(this, material))
        DrawArraysWithEffect(effect, primitiveType, vertices, vertexCount, format, indices, indexCount, material);
    else
        DrawArrays(primitiveType, vertices, vertexCount, format, indices, indexCount, material);
}

void GlDevice::DrawArrays(int32_t primitiveType, const void* vertices, int32_t vertexCount, const VertexFormat* format,
                          const uint16_t* indices, int32_t indexCount, const qMaterial* material)
{
    Draw draw;
    draw.type = primitiveType;
    draw.vertices = static_cast<const uint8_t*>(vertices);
    draw.vertexCount = vertexCount;
    draw.format = format;
    draw.indices = indices;
    draw.indexCount = indexCount;
    draw.material = material;
    draw.streamed = true;
    Submit(draw,
           [&](const Draw& kept)
           {
               // At a multiple of the stride, so the layout's array object reads it as it is.
               const size_t stride = static_cast<size_t>(format->stride);
               BufferPlace place;
               place.firstVertex =
                   vertexStream_.Put(vertices, static_cast<size_t>(vertexCount) * stride, stride) / stride;
               if (kept.indexCount > 0)
                   place.indexOffset =
                       indexStream_.Put(kept.indices, static_cast<size_t>(kept.indexCount) * sizeof(uint16_t), 4);
               place.vertexArray = streamArrays_.For(*format);
               return place;
           });
}

#if defined(TESK_DRIVER_1_31)
void GlDevice::CreatePrimitive(qPrimitive** out)
{
    if (out)
        *out = new GlPrimitive(bitmapHost_);
}

void GlDevice::DrawPrimitive(qPrimitive* primitive)
{
    if (!primitive)
        return;
    // The effect works on the primitive itself; the draw copies its vertices in between.
    qShader* effect = effects_.For(this, primitive->material);
    if (effect)
        effect->Apply(this, primitive);
    GlPrimitive* own = static_cast<GlPrimitive*>(primitive);
    Draw draw;
    // The primitive checked its indices when they were written.
    draw.indicesChecked = own->IndicesValid();
    draw.type = own->type;
    draw.vertices = own->Vertices();
    draw.vertexCount = own->GetVertexCount();
    draw.format = &own->Format();
    draw.indices = own->Indices();
    draw.indexCount = own->GetIndexCount();
    draw.material = own->material;
    // Effects change the vertices around the draw, so their draws go out at once.
    Submit(
        draw,
        [&](const Draw&) {
            return BufferPlace{own->VertexArray(), 0, 0};
        },
        effect ? nullptr : own);
    if (effect)
        effect->Restore(this, primitive);
}
#else
void GlDevice::DrawPrimitive(const MeshPrimitive* primitive)
{
    if (!primitive)
        return;
    static constexpr VertexFormat kMeshFormat = MeshVertexFormat();
    qShader* effect = effects_.For(this, primitive->material);
    if (effect)
    {
        DrawArraysWithEffect(effect, primitive->type, primitive->vertices, primitive->vertexCount, &kMeshFormat,
                             primitive->indices, primitive->indexCount, primitive->material);
        return;
    }
    // A record that keeps its arrays is drawn from the driver's copy of them.
    ResidentRecords::Copy* copy =
        primitive->revision != 0 && context_.IsValid() ? residentRecords_.For(*primitive, frameNumber_) : nullptr;
    if (!copy)
    {
        DrawArrays(primitive->type, primitive->vertices, primitive->vertexCount, &kMeshFormat, primitive->indices,
                   primitive->indexCount, primitive->material);
        return;
    }
    Draw draw;
    draw.type = primitive->type;
    draw.vertices = reinterpret_cast<const uint8_t*>(primitive->vertices);
    draw.vertexCount = primitive->vertexCount;
    draw.format = &kMeshFormat;
    draw.indices = primitive->indices;
    draw.indexCount = primitive->indexCount;
    draw.material = primitive->material;
    // The copy checked its indices when it was made.
    draw.indicesChecked = copy->IndicesValid();
    Submit(
        draw,
        [&](const Draw&) {
            return BufferPlace{copy->VertexArray(), 0, 0};
        },
        copy);
}
#endif
