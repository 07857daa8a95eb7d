#pragma once

#include <cstdint>

// Lights a draw can be lit by at once.
constexpr int32_t kMaxDrawLights = 8;

// One light as a draw sees it: colour 0..1, world-space position, the unit direction the
// light travels in (directional lights), and the range of a point light.
struct DrawLight
{
    int32_t type = 1;
    float color[3] = {1, 1, 1};
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 1};
    float range = 0.0f;
};
