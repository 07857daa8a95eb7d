#pragma once

#include <cstdint>

// The device's millisecond clock and frame statistics.
class FrameClock
{
public:
    FrameClock();

    // Milliseconds since the clock was made.
    uint32_t Now() const;

    // A frame starts: counts it and measures the time since the previous one.
    void BeginFrame();
    // The frame ended with this many polygons and alpha triangles drawn.
    void EndFrame(uint32_t polygons, int32_t alphaTriangles);
    // The next frame time does not count the time until then.
    void Reset();

    int32_t GetFrameCount() const { return frameCount_; }
    int32_t GetFrameTime() const { return frameTime_; }
    int32_t GetFPS() const { return fps_; }
    uint32_t GetPolygonCount() const { return polygons_; }
    int32_t GetAlphaTriangleCount() const { return alphaTriangles_; }

private:
    int64_t start_;
    int32_t frameCount_ = 0;
    int32_t frameTime_ = 0;
    int32_t fps_ = 0;
    bool hasLastFrame_ = false;
    uint32_t lastFrameStart_ = 0;
    uint32_t fpsWindowStart_ = 0;
    int32_t fpsWindowFrames_ = 0;
    uint32_t polygons_ = 0;
    int32_t alphaTriangles_ = 0;
};
