/*
 * Shifts texture coordinates for a draw and shifts them back afterwards. Each Apply calls Advance,
 * which moves the effect's offset on at most once per device frame, and adds that offset to the
 * vertices; each Restore subtracts the stored offset without advancing. Apply and Restore must
 * therefore pair up on the same primitive with no advance in between, or the coordinates drift.
 * The scroll moves all vertices alike, while the swirl moves odd ones the opposite way.
 */
#include "render/UVEffects.h"

#include "driver/qDevice.h"
#include "render/EffectText.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace
{
// Adds (du, dv) times sign to every texture coordinate set at the given offsets of each
// vertex; with alternate, odd vertices take the opposite sign.
void ShiftTexCoords(uint8_t* vertices, int32_t count, int32_t stride, const int32_t* sets, int setCount, float du,
                    float dv, bool alternate)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // With alternate and an offset of (0.1, 0), vertex 0 moves by 0.1 and vertex 1 by -0.1.
        float sign = (alternate && (i & 1)) ? -1.0f : 1.0f;
        // The index is widened before the multiplication, so the product is not computed as a
        // 32-bit int.
        uint8_t* vertex = vertices + static_cast<size_t>(i) * stride;
        for (int k = 0; k < setCount; ++k)
        {
            // A negative offset marks a set the format lacks, and the two floats of a set need 8
            // bytes inside the vertex.
            if (sets[k] < 0 || sets[k] + 8 > stride)
                continue;
            float uv[2];
            // Copied out and back because a byte offset promises no alignment for a float.
            std::memcpy(uv, vertex + sets[k], sizeof(uv));
            uv[0] += sign * du;
            uv[1] += sign * dv;
            std::memcpy(vertex + sets[k], uv, sizeof(uv));
        }
    }
}

#if defined(TESK_DRIVER_1_31)
// Shifts every texture coordinate set the primitive's format has; nothing when it has no
// set 0 or its vertices do not lock. beforeShift runs once the vertices are locked.
template <class BeforeShift> void ShiftPrimitive(qPrimitive* primitive, bool alternate, BeforeShift beforeShift)
{
    VertexFormat format;
    primitive->GetFormat(&format);
    if (format.TexCoord(0) < 0)
        return;
    // Mode 2 is kLockEdit: the old coordinates are read before they are written.
    void* vertices = primitive->LockVertices(2);
    if (vertices == nullptr)
        return;
    // Runs only after the lock has succeeded, so a primitive that cannot be shifted does not
    // advance the effect.
    auto [du, dv] = beforeShift();
    int32_t sets[8];
    for (int k = 0; k < 8; ++k)
        sets[k] = format.TexCoord(k);
    ShiftTexCoords(static_cast<uint8_t*>(vertices), primitive->GetVertexCount(), format.stride, sets, 8, du, dv,
                   alternate);
    primitive->UnlockVertices();
}
#else
// Both texture coordinate sets of engine-side records.
template <class Vertex> void ShiftRecord(PrimitiveRecord<Vertex>* primitive, float du, float dv, bool alternate)
{
    if (primitive == nullptr || primitive->vertices == nullptr)
        return;
    // Any vertex type other than MeshVertex gets the screen layout, so a further record type would
    // need its own case here.
    const VertexFormat format = std::is_same_v<Vertex, MeshVertex> ? MeshVertexFormat() : ScreenVertexFormat();
    const int32_t sets[2] = {format.TexCoord(0), format.TexCoord(1)};
    ShiftTexCoords(reinterpret_cast<uint8_t*>(primitive->vertices), primitive->vertexCount, format.stride, sets, 2, du,
                   dv, alternate);
}
#endif
} // namespace

float WrapOffset(float offset)
{
    if (!std::isfinite(offset))
        return 0.0f;
    if (offset < 0.0f)
        offset += std::ceil(-offset);
    else if (offset > 1.0f)
        offset -= std::ceil(offset - 1.0f);
    return offset;
}

void UVScroll::Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused)
{
    EffectText params(text);
    speedU = params.Float(0, 0.0f);
    speedV = params.Float(1, 0.0f);
    lastFrame = 0;
}

void UVScroll::Advance(qDevice* device)
{
    float dt = static_cast<float>(device->GetFrameTime()) * 0.001f;
    int32_t frame = device->GetFrameCount();
    // Primitives drawn in the same frame share one offset, so each Restore can subtract exactly
    // what its Apply added.
    if (frame == lastFrame)
        return;
    // A speed of 2 with a frame time of 20 adds 2 * 0.02 = 0.04.
    offsetU = WrapOffset(offsetU + speedU * dt);
    offsetV = WrapOffset(offsetV + speedV * dt);
    lastFrame = frame;
}

void UVSwirl::Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused)
{
    EffectText params(text);
    // A missing radius or speed is 1, but one that is present and unreadable is 0.
    radius = params.Float(0, 1.0f);
    speed = params.Float(1, 1.0f);
    lastFrame = 0;
    angle = 0;
}

// Unlike WrapOffset this keeps the sign, since fmod takes the sign of its first argument. A radius
// large enough to overflow the sums ends as 0.
float SwirlOffset(float offset)
{
    if (!std::isfinite(offset))
        return 0.0f;
    // Whole texture repeats change nothing on screen, and a huge offset would swallow the
    // coordinates it is added to, so Restore could not bring them back.
    return std::fabs(offset) > kSwirlOffsetLimit ? std::fmod(offset, 1.0f) : offset;
}

void UVSwirl::Advance(qDevice* device)
{
    int32_t frame = device->GetFrameCount();
    if (frame == lastFrame)
        return;
    constexpr float kTurn = 6.2831855f;
    angle += static_cast<float>(device->GetFrameTime()) * 0.001f * speed;
    // Sine and cosine of an infinite angle are NaN, so the angle starts again from 0.
    if (!std::isfinite(angle))
        angle = 0.0f;
    else if (angle > kTurn)
        angle = angle > 2.0f * kTurn ? std::fmod(angle, kTurn) : angle - kTurn;
    else if (angle < -kTurn)
        angle = std::fmod(angle, kTurn);
    // Rotates the point (radius, radius) by the angle: with radius 1, angle 0 gives (1, 1) and a
    // quarter turn gives (-1, 1).
    offsetU = SwirlOffset(radius * std::cos(angle) - radius * std::sin(angle));
    offsetV = SwirlOffset(radius * std::sin(angle) + radius * std::cos(angle));
    lastFrame = frame;
}

#if defined(TESK_DRIVER_1_31)
void UVScroll::Apply(qDevice* device, qPrimitive* primitive)
{
    ShiftPrimitive(primitive, false,
                   [&]
                   {
                       Advance(device);
                       // Read after Advance, so the shift uses this frame's offset, the same one
                       // Restore negates.
                       return std::pair(offsetU, offsetV);
                   });
}

void UVScroll::Restore(qDevice* device, qPrimitive* primitive)
{
    ShiftPrimitive(primitive, false, [&] { return std::pair(-offsetU, -offsetV); });
}

void UVSwirl::Apply(qDevice* device, qPrimitive* primitive)
{
    ShiftPrimitive(primitive, true,
                   [&]
                   {
                       Advance(device);
                       return std::pair(offsetU, offsetV);
                   });
}

void UVSwirl::Restore(qDevice* device, qPrimitive* primitive)
{
    // Alternation must match Apply: odd vertices were moved by the negated offset and need the
    // positive one back.
    ShiftPrimitive(primitive, true, [&] { return std::pair(-offsetU, -offsetV); });
}
#else
void UVScroll::Apply(qDevice* device, MeshPrimitive* primitive)
{
    // In this build the effect advances before ShiftRecord checks the primitive, so a null or
    // empty one still moves the offset on.
    Advance(device);
    ShiftRecord(primitive, offsetU, offsetV, false);
}

void UVScroll::Restore(qDevice* device, MeshPrimitive* primitive)
{
    ShiftRecord(primitive, -offsetU, -offsetV, false);
}

void UVScroll::Apply(qDevice* device, ScreenPrimitive* primitive)
{
    Advance(device);
    ShiftRecord(primitive, offsetU, offsetV, false);
}

void UVScroll::Restore(qDevice* device, ScreenPrimitive* primitive)
{
    ShiftRecord(primitive, -offsetU, -offsetV, false);
}

void UVSwirl::Apply(qDevice* device, MeshPrimitive* primitive)
{
    Advance(device);
    ShiftRecord(primitive, offsetU, offsetV, true);
}

void UVSwirl::Restore(qDevice* device, MeshPrimitive* primitive)
{
    // Relies on the vertex order being the same as at Apply, since the sign follows the vertex's
    // index.
    ShiftRecord(primitive, -offsetU, -offsetV, true);
}

void UVSwirl::Apply(qDevice* device, ScreenPrimitive* primitive)
{
    Advance(device);
    ShiftRecord(primitive, offsetU, offsetV, true);
}

void UVSwirl::Restore(qDevice* device, ScreenPrimitive* primitive)
{
    ShiftRecord(primitive, -offsetU, -offsetV, true);
}
#endif
