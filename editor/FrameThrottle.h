#pragma once

#include <cstdint>

//! Milliseconds the idle handler sleeps before a frame, given what the last frame took:
//! frames take at least 10 ms.
constexpr int32_t IdleSleepMilliseconds(int32_t lastFrameMilliseconds)
{
    constexpr int32_t kFloor = 10;
    if (lastFrameMilliseconds < 0)
        return kFloor;
    return lastFrameMilliseconds < kFloor ? kFloor - lastFrameMilliseconds : 0;
}
