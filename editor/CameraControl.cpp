/*
 * Computes the camera's speed, heights and map limits, places the overview marker, and repairs
 * coordinates, angles and clip distances. The functions keep no state, so each result depends on
 * the arguments alone. A height of kNoHit or more means that no terrain was found.
 */
#include "CameraControl.h"

#include "core/RayHit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace
{
constexpr float kWalkSpeed = 150.0f;
constexpr float kRunSpeed = 400.0f;
constexpr float kEyeHeight = 6.0f;
constexpr float kMaxFallSpeed = 100.0f;
constexpr float kMapMargin = 15.0f;
constexpr float kOverviewScale = 0.975f;
} // namespace

float CameraKeySpeed(bool shiftDown, bool controlDown)
{
    if (controlDown)
        return 0.0f;
    return shiftDown ? kRunSpeed : kWalkSpeed;
}

float WalkingHeight(float cameraY, float floor, float frameTime)
{
    float maxFall = frameTime * kMaxFallSpeed;
    float above = cameraY - floor;
    // With camera 50, floor 10 and a frame of 0.1, the fall limit is 10, so above becomes 16 and
    // the result is 40.02. With camera 15 the limit does not apply and the result is 16.02.
    if (floor >= kNoHit || above - kEyeHeight > maxFall)
        above = maxFall + kEyeHeight;
    return cameraY - (above - 0.02f) + kEyeHeight;
}

float ClampToMap(float value, int32_t samples, float cellSize)
{
    float half = static_cast<float>(samples) * cellSize / 2.0f;
    // A map narrower than the margins pins the camera to its centre.
    if (half < kMapMargin)
        return 0.0f;
    return std::clamp(value, -half + kMapMargin, half - kMapMargin);
}

OverviewFraction OverviewMarkerFraction(float x, float z, int32_t width, int32_t height, float cellSize)
{
    float sideX = static_cast<float>(width) * cellSize;
    float sideZ = static_cast<float>(height) * cellSize;
    if (sideX <= 0.0f || sideZ <= 0.0f)
        return {0.0f, 0.0f};
    // z is flipped because the picture's rows run downwards: on a side of 100, z = 50 gives 0 and
    // z = -50 gives 0.975.
    return {(sideX / 2.0f + x) / sideX * kOverviewScale, (1.0f - (sideZ / 2.0f + z) / sideZ) * kOverviewScale};
}

float JumpHeight(float requested, float terrainHeight)
{
    if (terrainHeight >= kNoHit)
        return requested;
    return terrainHeight > requested ? terrainHeight + kEyeHeight : requested;
}

float SaneCoordinate(float value)
{
    // NaN compares false with both limits, so clamp alone would let it through.
    if (!std::isfinite(value))
        return 0.0f;
    return std::clamp(value, -kFarthestCoordinate, kFarthestCoordinate);
}

float SaneAngle(float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    // Subtracts the nearest whole number of turns: 4.0 becomes about -2.28, the same direction.
    return std::remainder(value, 2.0f * std::numbers::pi_v<float>);
}

float SaneFarClip(float clip, float nearClip)
{
    return std::isfinite(clip) && clip > nearClip ? clip : kDefaultFarClip;
}

float ReadCoordinate(const std::string& text)
{
    return SaneCoordinate(std::strtof(text.c_str(), nullptr));
}
