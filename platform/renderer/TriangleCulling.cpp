#include "TriangleCulling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The loops over corners and triangles run twice as wide where the processor has AVX2; the
// sums are the same either way (no fused multiply-add), so the verdicts are too.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define TESK_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define TESK_WIDE_LOOP
#endif

namespace
{
// Relative margin of the view-volume tests: far above the rounding of the shader's own
// transform, which may differ from this one in the last bits.
constexpr float kVolumeMargin = 1e-4f;
// Margin of the facing test, in pixels: a corner may move this far (rounding, snapping to
// the rasteriser's grid) without the triangle turning round.
constexpr float kPixelMargin = 0.05f;
// A corner's bit for "not in front of the eye at a finite place", beside the six sides of
// the view volume.
constexpr int32_t kUnplaced = 64;
constexpr int32_t kSides = 63;

// Where the corners land, one array a figure so that the loops over them are plain ones the
// compiler turns into vector code: first their clip-space positions, then the sides of the
// view volume each lies clearly beyond (and kUnplaced), and for placed corners the pixels
// from the viewport's centre and the larger of their sizes.
struct Corners
{
    std::vector<float> cx, cy, cz, cw;
    std::vector<int32_t> outside;
    std::vector<float> x, y, reach;

    void Resize(size_t count)
    {
        for (std::vector<float>* figure : {&cx, &cy, &cz, &cw, &x, &y, &reach})
            figure->resize(count);
        outside.resize(count);
    }
};

// The sides of the view volume a clip-space point lies clearly beyond (a bit each, within
// kSides): half-spaces, so a set of points lies beyond a side when each of them does.
inline int32_t SidesBeyond(float cx, float cy, float cz, float w, float margin)
{
    return (cx > w + margin) | (cx < -w - margin) << 1 | (cy > w + margin) << 2 | (cy < -w - margin) << 3 |
           (cz > w + margin) << 4 | (cz < -margin) << 5; // the interface's depth runs 0..w
}

TESK_WIDE_LOOP void ToClipSpace(const float m[16], const uint8_t* vertices, int32_t vertexCount, int32_t stride,
                                float* __restrict cx, float* __restrict cy, float* __restrict cz, float* __restrict cw)
{
    const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6], m7 = m[7];
    const float m8 = m[8], m9 = m[9], m10 = m[10], m11 = m[11], m12 = m[12], m13 = m[13], m14 = m[14], m15 = m[15];
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        const uint8_t* position = vertices + static_cast<std::ptrdiff_t>(i) * stride;
        float x, y, z;
        std::memcpy(&x, position, sizeof(float));
        std::memcpy(&y, position + 4, sizeof(float));
        std::memcpy(&z, position + 8, sizeof(float));
        cx[i] = x * m0 + y * m4 + z * m8 + m12;
        cy[i] = x * m1 + y * m5 + z * m9 + m13;
        cz[i] = x * m2 + y * m6 + z * m10 + m14;
        cw[i] = x * m3 + y * m7 + z * m11 + m15;
    }
}

TESK_WIDE_LOOP void Classify(int32_t vertexCount, float halfWidth, float halfHeight, const float* __restrict cx,
                             const float* __restrict cy, const float* __restrict cz, const float* __restrict cw,
                             int32_t* __restrict outside, float* __restrict x, float* __restrict y,
                             float* __restrict reach)
{
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        const float w = cw[i];
        const float margin = kVolumeMargin * (std::fabs(cx[i]) + std::fabs(cy[i]) + std::fabs(cz[i]) + std::fabs(w));
        const float px = cx[i] / w * halfWidth, py = cy[i] / w * halfHeight;
        // Facing is only plain for corners in front of the eye, at a finite place.
        const bool placed = (w > 0.0f) & (std::fabs(px) <= 3.4e38f) & (std::fabs(py) <= 3.4e38f);
        outside[i] = SidesBeyond(cx[i], cy[i], cz[i], w, margin) | !placed << 6;
        x[i] = placed ? px : 0.0f;
        y[i] = placed ? py : 0.0f;
        reach[i] = placed ? std::max(std::fabs(px), std::fabs(py)) : 0.0f;
    }
}

void Place(const CullSetup& setup, const uint8_t* vertices, int32_t vertexCount, int32_t stride, int32_t positionOffset,
           Corners& corners)
{
    ToClipSpace(setup.worldViewProj, vertices + positionOffset, vertexCount, stride, corners.cx.data(),
                corners.cy.data(), corners.cz.data(), corners.cw.data());
    Classify(vertexCount, 0.5f * setup.viewportWidth, 0.5f * setup.viewportHeight, corners.cx.data(), corners.cy.data(),
             corners.cz.data(), corners.cw.data(), corners.outside.data(), corners.x.data(), corners.y.data(),
             corners.reach.data());
}

// Which triangles may show a pixel (1) and which can't (0), without a branch, so that the
// loop runs as vector code too.
TESK_WIDE_LOOP void Judge(const CullSetup& setup, const Corners& corners, const uint16_t* __restrict indices,
                          int32_t triangles, uint8_t* __restrict keep)
{
    const int32_t* __restrict outside = corners.outside.data();
    const float* __restrict x = corners.x.data();
    const float* __restrict y = corners.y.data();
    const float* __restrict reach = corners.reach.data();
    const float winding = static_cast<float>(setup.dropWinding);
    for (int32_t t = 0; t < triangles; ++t)
    {
        const int32_t a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
        const int32_t beyond = outside[a] & outside[b] & outside[c] & kSides;
        // Facing is only plain when every corner is placed (unplaced ones sit at 0, 0).
        const int32_t unplaced = (outside[a] | outside[b] | outside[c]) & kUnplaced;
        const float ex1 = x[b] - x[a], ey1 = y[b] - y[a];
        const float ex2 = x[c] - x[a], ey2 = y[c] - y[a];
        const float area = ex1 * ey2 - ex2 * ey1; // positive: counter-clockwise
        // Each corner may be off by the margin (plus the float rounding of far corners, which
        // also covers the rounding of this test's own products).
        const float d = 2.0f * (kPixelMargin + std::max(std::max(reach[a], reach[b]), reach[c]) * 1e-5f);
        const float error = d * (std::fabs(ex1) + std::fabs(ey1) + std::fabs(ex2) + std::fabs(ey2)) + 2.0f * d * d;
        const bool away = (unplaced == 0) & (area * winding > error);
        keep[t] = static_cast<uint8_t>((beyond == 0) & !away);
    }
}

// Only the view volume's sides: with no winding dropped, facing needs no test at all.
TESK_WIDE_LOOP void JudgeSides(const Corners& corners, const uint16_t* __restrict indices, int32_t triangles,
                               uint8_t* __restrict keep)
{
    const int32_t* __restrict outside = corners.outside.data();
    for (int32_t t = 0; t < triangles; ++t)
    {
        const int32_t beyond = outside[indices[3 * t]] & outside[indices[3 * t + 1]] & outside[indices[3 * t + 2]];
        keep[t] = static_cast<uint8_t>((beyond & kSides) == 0);
    }
}
} // namespace

void KeepVisibleTriangles(const CullSetup& setup, const uint8_t* vertices, int32_t vertexCount, int32_t stride,
                          int32_t positionOffset, const uint16_t* indices, int32_t cornerCount,
                          std::vector<uint16_t>& kept)
{
    thread_local Corners corners;
    thread_local std::vector<uint16_t> inOrder;
    thread_local std::vector<uint8_t> keep;
    corners.Resize(static_cast<size_t>(vertexCount));
    Place(setup, vertices, vertexCount, stride, positionOffset, corners);
    const int32_t triangles = cornerCount / 3;
    if (!indices)
    {
        inOrder.resize(static_cast<size_t>(triangles) * 3);
        for (size_t i = 0; i < inOrder.size(); ++i)
            inOrder[i] = static_cast<uint16_t>(i);
        indices = inOrder.data();
    }
    keep.resize(static_cast<size_t>(triangles));
    if (setup.dropWinding == 0)
        JudgeSides(corners, indices, triangles, keep.data());
    else
        Judge(setup, corners, indices, triangles, keep.data());
    const size_t start = kept.size();
    kept.resize(start + static_cast<size_t>(triangles) * 3);
    uint16_t* out = kept.data() + start;
    for (int32_t t = 0; t < triangles; ++t)
    {
        out[0] = indices[3 * t];
        out[1] = indices[3 * t + 1];
        out[2] = indices[3 * t + 2];
        out += 3 * keep[t];
    }
    kept.resize(static_cast<size_t>(out - kept.data()));
}

bool BeyondViewVolume(const CullSetup& setup, const uint8_t* vertices, int32_t vertexCount, int32_t stride,
                      int32_t positionOffset)
{
    if (vertexCount <= 0)
        return true;
    float low[4] = {}, high[4] = {};
    std::memcpy(low, vertices + positionOffset, 3 * sizeof(float));
    std::memcpy(high, low, 3 * sizeof(float));
    bool nan = false;
    int32_t i = 1;
#if defined(__SSE2__)
    // Four floats a load, the fourth one past the position ignored: read while it still lies
    // within its vertex.
    if (positionOffset + 16 <= stride)
    {
        __m128 lowest = _mm_loadu_ps(low), highest = lowest, unordered = _mm_setzero_ps();
        for (; i < vertexCount; ++i)
        {
            const __m128 p = _mm_loadu_ps(
                reinterpret_cast<const float*>(vertices + static_cast<std::ptrdiff_t>(i) * stride + positionOffset));
            lowest = _mm_min_ps(lowest, p);
            highest = _mm_max_ps(highest, p);
            unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(p, p));
        }
        _mm_storeu_ps(low, lowest);
        _mm_storeu_ps(high, highest);
        // Only the three position lanes count.
        nan = (_mm_movemask_ps(unordered) & 7) != 0;
    }
#endif
    for (; i < vertexCount; ++i)
    {
        float p[3];
        std::memcpy(p, vertices + static_cast<std::ptrdiff_t>(i) * stride + positionOffset, sizeof(p));
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
            nan = nan || std::isnan(p[k]);
        }
    }
    // A position that is not a finite number leaves the box unjudged: it is not known to lie
    // beyond, and the rasteriser decides what such a draw shows.
    for (int k = 0; k < 3; ++k)
        nan = nan || !std::isfinite(low[k]) || !std::isfinite(high[k]);
    if (nan)
        return false;
    // The sides are half-spaces of clip space, where the box's corners land by a linear map:
    // the box lies beyond a side when all eight corners do.
    const float* m = setup.worldViewProj;
    int32_t beyond = kSides;
    for (int corner = 0; corner < 8 && beyond != 0; ++corner)
    {
        const float x = corner & 1 ? high[0] : low[0];
        const float y = corner & 2 ? high[1] : low[1];
        const float z = corner & 4 ? high[2] : low[2];
        const float cx = x * m[0] + y * m[4] + z * m[8] + m[12];
        const float cy = x * m[1] + y * m[5] + z * m[9] + m[13];
        const float cz = x * m[2] + y * m[6] + z * m[10] + m[14];
        const float cw = x * m[3] + y * m[7] + z * m[11] + m[15];
        const float margin = kVolumeMargin * (std::fabs(cx) + std::fabs(cy) + std::fabs(cz) + std::fabs(cw));
        beyond &= SidesBeyond(cx, cy, cz, cw, margin);
    }
    return beyond != 0;
}
