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

namespace
{
// A corner as the tests read it: the sides it lies beyond, and where it lands in pixels
// from the viewport's centre when it lies in front of the eye.
struct Corner
{
    unsigned outside;
    bool placed; // in front of the eye, at a finite place
    double x, y;
};

Corner Place(const CullSetup& setup, const float p[4])
{
    Corner corner{Outside(p), false, 0.0, 0.0};
    const double w = p[3];
    if (w > 0.0)
    {
        corner.x = p[0] / w * 0.5 * setup.viewportWidth;
        corner.y = p[1] / w * 0.5 * setup.viewportHeight;
        corner.placed = std::isfinite(corner.x) && std::isfinite(corner.y);
    }
    return corner;
}

bool MayShow(const CullSetup& setup, const Corner& a, const Corner& b, const Corner& c)
{
    if ((a.outside & b.outside & c.outside) != 0)
        return false;
    // Facing is only plain for corners in front of the eye.
    if (setup.dropWinding == 0 || !a.placed || !b.placed || !c.placed)
        return true;
    const double ex1 = b.x - a.x, ey1 = b.y - a.y, ex2 = c.x - a.x, ey2 = c.y - a.y;
    const double area = ex1 * ey2 - ex2 * ey1; // positive: counter-clockwise
    // Each corner may be off by the margin (plus the float rounding of far corners).
    const double reach =
        std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y), std::fabs(c.x), std::fabs(c.y)});
    const double d = 2.0 * (kPixelMargin + reach * 1e-5);
    const double error = d * (std::fabs(ex1) + std::fabs(ey1) + std::fabs(ex2) + std::fabs(ey2)) + 2.0 * d * d;
    return !(area * setup.dropWinding > error);
}
} // namespace

void KeepVisibleTriangles(const CullSetup& setup, const uint8_t* vertices, int32_t vertexCount, int32_t stride,
                          int32_t positionOffset, const uint16_t* indices, int32_t cornerCount,
                          std::vector<uint16_t>& kept)
{
    thread_local std::vector<Corner> placed;
    placed.resize(static_cast<size_t>(vertexCount));
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        float position[3], clip[4];
        std::memcpy(position, vertices + static_cast<size_t>(i) * static_cast<size_t>(stride) + positionOffset,
                    sizeof(position));
        RowMatrix::TransformPoint(clip, setup.worldViewProj, position[0], position[1], position[2]);
        placed[static_cast<size_t>(i)] = Place(setup, clip);
    }
    for (int32_t t = 0; t + 2 < cornerCount; t += 3)
    {
        uint16_t corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = indices ? indices[t + k] : static_cast<uint16_t>(t + k);
        if (MayShow(setup, placed[corner[0]], placed[corner[1]], placed[corner[2]]))
            kept.insert(kept.end(), corner, corner + 3);
    }
}
