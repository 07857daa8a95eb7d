#pragma once

// For drawing tests on the test display: where the camera puts a point, and which pixels a
// frame covered.

#include "DriverHarness.h"
#include "core/Matrix4.h"
#include "qFrame/qCamera.h"

#include <algorithm>
#include <cstdint>

//! Pixel position (and depth) of a world point under the camera's matrices in a frame of
//! width × height pixels.
inline Vector3 ProjectToPixels(const Vector3& point, const qCamera& camera, int width, int height)
{
    const Matrix4 m = camera.view * camera.projection;
    float clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = point.x * m.at(0, c) + point.y * m.at(1, c) + point.z * m.at(2, c) + m.at(3, c);
    return {(clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(width),
            (1.0f - clip[1] / clip[3]) * 0.5f * static_cast<float>(height), clip[2] / clip[3]};
}

//! The smallest rectangle [x0, x1) × [y0, y1) holding every pixel that differs from the
//! background; x1 is 0 when none does.
struct Coverage
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline Coverage CoveredPixels(const Frame& frame, uint32_t background)
{
    Coverage c{frame.width, frame.height, 0, 0};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.At(x, y) != background)
            {
                c.x0 = std::min(c.x0, x);
                c.y0 = std::min(c.y0, y);
                c.x1 = std::max(c.x1, x + 1);
                c.y1 = std::max(c.y1, y + 1);
            }
    return c;
}
