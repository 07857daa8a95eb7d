/*
 * Starts a renderer driver on a test window, draws simple quads through it and reads finished
 * frames back for measuring. Start has to succeed first, because Present and the drawing helpers
 * use the device it binds. Present then ends the scene and copies the window into a Frame, which
 * Count and Covered examine.
 */
#include "DriverHarness.h"

#include "core/TeskError.h"
#include "render/RendererDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

// Adds each comparison as 0 or 1. The rectangle is not clipped, so it must lie within the frame,
// and rgb needs a zero top byte to match.
int Frame::Count(uint32_t rgb, int x0, int y0, int x1, int y1) const
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += At(x, y) == rgb;
    return count;
}

PixelBox Frame::Covered(uint32_t background) const
{
    // The box starts inverted, so the first differing pixel sets all four corners. Pixels (3, 5)
    // and (7, 6) give corners 3, 5, 7, 6 and a count of 2.
    PixelBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y) != background)
            {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
                ++box.pixels;
            }
    return box;
}

bool NearColor(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

DriverHarness::DriverHarness(int width, int height) : window_(width, height) {}

DriverHarness::~DriverHarness()
{
    if (!device_)
        return;
    // The window_ member is destroyed after this body, so the device shuts down while its window
    // still exists.
    device_->Shutdown();
    try
    {
        UnloadRendererDriver(&device_);
    }
    catch (const TeskError& error)
    {
        // An exception leaving the destructor would end the test program, so it is recorded as a
        // failure.
        ADD_FAILURE() << error.text;
    }
}

bool DriverHarness::Start()
{
    if (!window_.IsOpen())
    {
        error_ = "no test window";
        return false;
    }
    try
    {
        LoadRendererDriver(RendererDriverPath().c_str(), &device_);
    }
    catch (const TeskError& error)
    {
        error_ = error.text;
        return false;
    }
    // When Init fails, device_ stays set, so the destructor still unloads the driver.
    if (device_->Init(window_.GetHandle(), -1) < 0)
    {
        error_ = device_->GetErrorString();
        return false;
    }
    return true;
}

Frame DriverHarness::Present()
{
    device_->EndScene();
    Frame frame;
    frame.width = window_.GetWidth();
    frame.height = window_.GetHeight();
    frame.pixels = window_.ReadPixels();
    return frame;
}

namespace TestDraw
{
void ScreenQuad(qDevice* device, float x0, float y0, float x1, float y1, float z, ARGB color, qMaterial* material)
{
    ScreenVertex v[4];
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = corners[i][0];
        v[i].y = corners[i][1];
        v[i].z = z;
        v[i].rhw = 1.0f;
        v[i].color = color;
    }
    static constexpr VertexFormat format = ScreenVertexFormat();
    // Without indices the fan takes the corners in order: triangles 0, 1, 2 and 0, 2, 3.
    device->DrawIndexed(kTriangleFan, v, 4, &format, nullptr, 0, material);
}

void WorldQuad(qDevice* device, float x0, float y0, float x1, float y1, float z, ARGB color, qMaterial* material)
{
    MeshVertex v[4];
    // Top left, top right, bottom right, bottom left: clockwise on the screen.
    const float corners[4][2] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (int i = 0; i < 4; ++i)
    {
        v[i].position[0] = corners[i][0];
        v[i].position[1] = corners[i][1];
        v[i].position[2] = z;
        v[i].diffuse = color;
    }
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    static constexpr VertexFormat format = MeshVertexFormat();
    device->DrawIndexed(kTriangleList, v, 4, &format, indices, 6, material);
}

void LookDownZ(qDevice* device, float fov, float nearPlane, float farPlane)
{
    int32_t x, y, width, height;
    device->GetViewport(&x, &y, &width, &height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The engine's perspective: horizontal scale from fov times aspect.
    float projection[16] = {};
    projection[0] = 1.0f / std::tan(fov * aspect / 2.0f);
    projection[5] = aspect > 1.0f ? 1.0f / std::tan(fov / 2.0f) : aspect / std::tan(fov / 2.0f);
    // Depth becomes 0 at the near plane and 1 at the far one. With near 1 and far 101, q is 1.01:
    // z = 1 gives 0, and z = 101 gives (102.01 - 1.01) / 101 = 1 after the divide by w, which is
    // z.
    const float q = farPlane / (farPlane - nearPlane);
    projection[10] = q;
    projection[11] = 1.0f;
    projection[14] = -q * nearPlane;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetWorldMatrix(identity);
    device->SetViewMatrix(identity);
    device->SetProjectionMatrix(projection);
}
} // namespace TestDraw
