#include "game/hunt/AreaEdge.h"

#include <algorithm>

bool ClampToArea(Vector3& position, float halfWidth, float halfDepth)
{
    // Floored at 0: std::clamp with its bounds the wrong way round is undefined.
    const float xLimit = std::max(halfWidth - kAreaEdgeMargin, 0.0f);
    const float zLimit = std::max(halfDepth - kAreaEdgeMargin, 0.0f);
    const float x = std::clamp(position.x, -xLimit, xLimit);
    const float z = std::clamp(position.z, -zLimit, zLimit);
    const bool clamped = x != position.x || z != position.z;
    position.x = x;
    position.z = z;
    return clamped;
}
