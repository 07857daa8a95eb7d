#pragma once

#include "TestWindow.h"
#include "driver/qDevice.h"

#include <cstdint>
#include <string>
#include <vector>

// The smallest rectangle (inclusive corners) around some pixels of a frame, and their number.
struct PixelBox
{
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int pixels = 0;
    bool Empty() const { return pixels == 0; }
};

// What a frame left on the window: 0x00RRGGBB words, rows top to bottom.
struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    // Pixels of exactly this colour inside the rectangle [x0, x1) x [y0, y1).
    int Count(uint32_t rgb, int x0, int y0, int x1, int y1) const;
    int Count(uint32_t rgb) const { return Count(rgb, 0, 0, width, height); }
    // The box around every pixel that is not the background colour.
    PixelBox Covered(uint32_t background) const;
};

// Whether two 0x00RRGGBB colours differ by at most tolerance in every channel.
bool NearColor(uint32_t a, uint32_t b, int tolerance = 2);

// The driver of this build, bound through the engine's binding and started on a window
// of the test display.
class DriverHarness
{
public:
    DriverHarness(int width = 64, int height = 48);
    ~DriverHarness();
    DriverHarness(const DriverHarness&) = delete;
    DriverHarness& operator=(const DriverHarness&) = delete;

    // Binds the driver and starts the device on the window; false with Error() explaining.
    bool Start();
    const std::string& Error() const { return error_; }

    qDevice* Device() const { return device_; }
    TestWindow& Window() { return window_; }

    // Ends the frame and reads what it put on the window.
    Frame Present();

private:
    TestWindow window_;
    qDevice* device_ = nullptr;
    std::string error_;
};

// Drawing helpers for tests: quads in window pixels and in world space.
namespace TestDraw
{
// A quad covering [x0, x1) x [y0, y1) of the window at depth z, in this build's screen vertex.
void ScreenQuad(qDevice* device, float x0, float y0, float x1, float y1, float z, ARGB color,
                qMaterial* material = nullptr);
// A square of MeshVertex in the plane z, corners (x0, y0) and (x1, y1), wound clockwise
// as seen from -z (the side a camera at the origin looks at).
void WorldQuad(qDevice* device, float x0, float y0, float x1, float y1, float z, ARGB color,
               qMaterial* material = nullptr);
// A camera at the origin looking along +z with the engine's perspective (vertical field of
// view fov, aspect from the viewport, near and far), identity world matrix.
void LookDownZ(qDevice* device, float fov, float nearPlane, float farPlane);
} // namespace TestDraw
