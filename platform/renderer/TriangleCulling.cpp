#include "TriangleCulling.h"

#include "RowMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Relative margin of the view-volume tests: far above the rounding of the shader's own
// transform, which may differ from this one in the last bits.
constexpr float kVolumeMargin = 1e-4f;
// Margin of the facing test, in pixels: a corner may move this far (rounding, snapping to
// the rasteriser's grid) without the triangle turning round.
constexpr double kPixelMargin = 0.05;

// Bits of the sides of the view volume the point lies clearly beyond.
unsigned Outside(const float p[4])
{
    const float margin = kVolumeMargin * (std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2]) + std::fabs(p[3]));
    unsigned bits = 0;
    bits |= p[0] > p[3] + margin ? 1u : 0u;
    bits |= p[0] < -p[3] - margin ? 2u : 0u;
    bits |= p[1] > p[3] + margin ? 4u : 0u;
    bits |= p[1] < -p[3] - margin ? 8u : 0u;
    bits |= p[2] > p[3] + margin ? 16u : 0u;
    bits |= p[2] < -margin ? 32u : 0u; // the interface's depth runs 0..w
    return bits;
}
} // namespace

bool MayShow(const CullSetup& setup, const float corners[3][4])
{
    if ((Outside(corners[0]) & Outside(corners[1]) & Outside(corners[2])) != 0)
        return false;
    if (setup.dropWinding == 0)
        return true;
    // Facing is only plain for corners in front of the eye.
    double x[3], y[3];
    for (int k = 0; k < 3; ++k)
    {
        const double w = corners[k][3];
        if (!(w > 0.0))
            return true;
        x[k] = corners[k][0] / w * 0.5 * setup.viewportWidth;
        y[k] = corners[k][1] / w * 0.5 * setup.viewportHeight;
        if (!std::isfinite(x[k]) || !std::isfinite(y[k]))
            return true;
    }
    const double ex1 = x[1] - x[0], ey1 = y[1] - y[0], ex2 = x[2] - x[0], ey2 = y[2] - y[0];
    const double area = ex1 * ey2 - ex2 * ey1; // positive: counter-clockwise
    // Each corner may be off by the margin (plus the float rounding of far corners).
    double reach = 0.0;
    for (int k = 0; k < 3; ++k)
        reach = std::max(reach, std::max(std::fabs(x[k]), std::fabs(y[k])));
    const double d = 2.0 * (kPixelMargin + reach * 1e-5);
    const double error = d * (std::fabs(ex1) + std::fabs(ey1) + std::fabs(ex2) + std::fabs(ey2)) + 2.0 * d * d;
    return !(area * setup.dropWinding > error);
}

void KeepVisibleTriangles(const CullSetup& setup, const uint8_t* vertices, int32_t vertexCount, int32_t stride,
                          int32_t positionOffset, const uint16_t* indices, int32_t cornerCount,
                          std::vector<uint16_t>& kept)
{
    thread_local std::vector<float> clip;
    clip.resize(static_cast<size_t>(vertexCount) * 4);
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        float position[3];
        std::memcpy(position, vertices + static_cast<size_t>(i) * static_cast<size_t>(stride) + positionOffset,
                    sizeof(position));
        RowMatrix::TransformPoint(&clip[static_cast<size_t>(i) * 4], setup.worldViewProj, position[0], position[1],
                                  position[2]);
    }
    for (int32_t t = 0; t + 2 < cornerCount; t += 3)
    {
        uint16_t corner[3];
        float placed[3][4];
        for (int k = 0; k < 3; ++k)
        {
            corner[k] = indices ? indices[t + k] : static_cast<uint16_t>(t + k);
            std::memcpy(placed[k], &clip[static_cast<size_t>(corner[k]) * 4], sizeof(placed[k]));
        }
        if (MayShow(setup, placed))
            kept.insert(kept.end(), corner, corner + 3);
    }
}
