/*
 * Keeps the matrices, viewport and depth range, and computes from them where a model-space point
 * lands on screen. The setters copy their input, so a caller's array need not outlive the call.
 * ProjectPoint uses the values as they stand, so they have to be set before it.
 */
#include "GlDevice.h"

#include "RowMatrix.h"

#include <cstring>

void GlDevice::SetWorldMatrix(const float matrix[16])
{
    std::memcpy(world_, matrix, sizeof(world_));
}

void GlDevice::SetViewMatrix(const float matrix[16])
{
    std::memcpy(view_, matrix, sizeof(view_));
}

void GlDevice::SetProjectionMatrix(const float matrix[16])
{
    std::memcpy(projection_, matrix, sizeof(projection_));
}

void GlDevice::GetWorldMatrix(float out[16])
{
    std::memcpy(out, world_, sizeof(world_));
}

// Applies world, view and projection in that order, then divides by w. Only a w of 0 is turned
// away; a negative w is divided too and gives a negative out[3].
void GlDevice::ProjectPoint(float out[4], const float point[3])
{
    float worldView[16], worldViewProj[16], clip[4];
    RowMatrix::Multiply(worldView, world_, view_);
    RowMatrix::Multiply(worldViewProj, worldView, projection_);
    RowMatrix::TransformPoint(clip, worldViewProj, point[0], point[1], point[2]);
    if (clip[3] == 0.0f)
    {
        // On the eye's plane: no pixel; a reciprocal w of 0 marks it as not visible.
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    // With a viewport of 0, 0, 640, 480, w 1 and clip x and y both 0.5, the pixel is x 480, y 120.
    const float rhw = 1.0f / clip[3];
    // The pixel the rasteriser puts the point on: rows count down from the top.
    out[0] = static_cast<float>(viewport_[0]) + (clip[0] * rhw + 1.0f) * 0.5f * static_cast<float>(viewport_[2]);
    out[1] = static_cast<float>(viewport_[1]) + (1.0f - clip[1] * rhw) * 0.5f * static_cast<float>(viewport_[3]);
    out[2] = depthMin_ + clip[2] * rhw * (depthMax_ - depthMin_);
    out[3] = rhw;
}

void GlDevice::GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    if (x)
        *x = viewport_[0];
    if (y)
        *y = viewport_[1];
    if (width)
        *width = viewport_[2];
    if (height)
        *height = viewport_[3];
}

#if defined(TESK_DRIVER_1_281)
void GlDevice::GetProjectionMatrix(float out[16])
{
    std::memcpy(out, projection_, sizeof(projection_));
}

void GlDevice::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A size of 0 or less leaves the whole old viewport in force, position included.
    if (width <= 0 || height <= 0)
        return;
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
}

void GlDevice::SetDepthRange(float minimum, float maximum)
{
    // Each bound is held to 0..1 on its own; their order is not checked.
    auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    depthMin_ = clamp(minimum);
    depthMax_ = clamp(maximum);
}
#endif
