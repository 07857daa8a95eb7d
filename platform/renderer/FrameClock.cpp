/*
 * Measures frame times and the frame rate from a monotonic clock counted from the object's
 * construction.
 */
#include "FrameClock.h"

#include <time.h>

namespace
{
int64_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
} // namespace

FrameClock::FrameClock() : start_(MonotonicMilliseconds()) {}

uint32_t FrameClock::Now() const
{
    return static_cast<uint32_t>(MonotonicMilliseconds() - start_);
}

void FrameClock::BeginFrame()
{
    const uint32_t now = Now();
    ++frameCount_;
    // Unsigned subtraction stays right when the 32-bit clock wraps, after about 49.7 days.
    frameTime_ = hasLastFrame_ ? static_cast<int32_t>(now - lastFrameStart_) : 0;
    if (!hasLastFrame_)
        fpsWindowStart_ = now;
    hasLastFrame_ = true;
    lastFrameStart_ = now;
    // Frames per second over whole seconds, so the figure is steady enough to read.
    ++fpsWindowFrames_;
    const uint32_t window = now - fpsWindowStart_;
    if (window >= 1000)
    {
        // 30 frames over a window of 1200 ms give 30 * 1000 / 1200 = 25.
        fps_ = static_cast<int32_t>(static_cast<int64_t>(fpsWindowFrames_) * 1000 / window);
        fpsWindowFrames_ = 0;
        fpsWindowStart_ = now;
    }
}

void FrameClock::EndFrame(uint32_t polygons, int32_t alphaTriangles)
{
    polygons_ = polygons;
    alphaTriangles_ = alphaTriangles;
}

// fps_ keeps its last value; the next BeginFrame restarts the window.
void FrameClock::Reset()
{
    hasLastFrame_ = false;
    fpsWindowFrames_ = 0;
}
