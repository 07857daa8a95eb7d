/*
 * Builds repeatable noise by hashing whole-number lattice points and blending the four corners
 * around a position. Interpolate does the blending and takes the corner lookup as an argument, so
 * the plain and the tiling noise differ only in whether lattice coordinates are wrapped first. The
 * fractal functions sum layers of either and divide by the total weight. No state is kept between
 * calls.
 */
#include "Noise.h"

#include <cmath>

namespace
{
//! A hash of a lattice point, 0..1.
float Lattice(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Fade(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

int32_t Wrap(int32_t value, int period)
{
    // The remainder takes the sign of value, so -1 with period 4 gives -1, and adding the period
    // makes it 3.
    const int32_t m = value % period;
    return m < 0 ? m + period : m;
}

template <class Corner> float Interpolate(float x, float y, Corner corner)
{
    // Rounding down, not towards zero, keeps cells even across the origin: -0.25 lies in cell -1
    // at fraction 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = Fade(x - fx), ty = Fade(y - fy);
    const float top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * tx;
    const float bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * tx;
    return (top + (bottom - top) * ty) * 2.0f - 1.0f;
}
} // namespace

float ValueNoise(float x, float y, uint32_t seed)
{
    return Interpolate(x, y, [seed](int32_t cx, int32_t cy) { return Lattice(cx, cy, seed); });
}

float FractalNoise(float x, float y, int octaves, uint32_t seed)
{
    float sum = 0, weight = 1, total = 0;
    for (int octave = 0; octave < octaves; ++octave)
    {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(octave) * 101u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    // Three octaves weigh 1.75 together; octaves must be at least 1, or this divides zero by zero.
    return sum / total;
}

float TilingNoise(float x, float y, int period, uint32_t seed)
{
    return Interpolate(
        x, y, [period, seed](int32_t cx, int32_t cy) { return Lattice(Wrap(cx, period), Wrap(cy, period), seed); });
}

float TilingFractal(float x, float y, int period, int octaves, uint32_t seed)
{
    float sum = 0, weight = 1, total = 0;
    for (int octave = 0; octave < octaves; ++octave)
    {
        sum += TilingNoise(x, y, period, seed + static_cast<uint32_t>(octave) * 101u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // Doubling the period with the coordinates keeps the wrap at the same place; otherwise the
        // second octave would repeat twice within one period.
        period *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

float SmoothStep(float edge0, float edge1, float x)
{
    float t = (x - edge0) / (edge1 - edge0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3.0f - 2.0f * t);
}
