// Frame statistics, the millisecond clock and the debug log.
#include "StateFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using FrameStats = StateTest;

void Sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A line list of count lines across the window, in window pixels.
void Lines(qDevice* device, int count)
{
    std::vector<ScreenVertex> v(static_cast<size_t>(count) * 2);
    for (size_t i = 0; i < v.size(); ++i)
    {
        v[i].x = (i % 2) ? 60.0f : 4.0f;
        v[i].y = 4.0f + static_cast<float>(i / 2) * 4.0f;
        v[i].z = 0.5f;
        v[i].color = 0xFFFFFFFF;
    }
    static constexpr VertexFormat format = ScreenVertexFormat();
    device->DrawIndexed(kLineList, v.data(), static_cast<int32_t>(v.size()), &format, nullptr, 0, nullptr);
}
} // namespace

TEST_F(FrameStats, CountWhatTheLastFrameDrew)
{
    qMaterial blended;
    blended.srcBlend = 5;
    blended.dstBlend = 6;
    device->BeginScene(1);
    TestDraw::ScreenQuad(device, 0, 0, 10, 10, 0.5f, 0xFFFFFFFF);            // 2 triangles
    TestDraw::ScreenQuad(device, 10, 0, 20, 10, 0.5f, 0xFFFFFFFF);           // 2 triangles
    TestDraw::ScreenQuad(device, 20, 0, 30, 10, 0.5f, 0x80FFFFFF, &blended); // 2 alpha triangles
    Lines(device, 3);
    harness.Present();
    EXPECT_EQ(device->GetPolygonCount(), 9u);
#if defined(TESK_DRIVER_1_31)
    EXPECT_EQ(device->GetAlphaTriangleCount(), 2);
#endif

    // While a frame is drawn the figures are still the last frame's.
    device->BeginScene(1);
    TestDraw::ScreenQuad(device, 20, 0, 30, 10, 0.5f, 0x80FFFFFF, &blended);
    EXPECT_EQ(device->GetPolygonCount(), 9u);
    harness.Present();
    EXPECT_EQ(device->GetPolygonCount(), 2u);
#if defined(TESK_DRIVER_1_31)
    EXPECT_EQ(device->GetAlphaTriangleCount(), 2);
#endif

    device->BeginScene(1);
    harness.Present();
    EXPECT_EQ(device->GetPolygonCount(), 0u);
#if defined(TESK_DRIVER_1_31)
    EXPECT_EQ(device->GetAlphaTriangleCount(), 0);
#endif
}

TEST_F(FrameStats, FrameCountChangesOncePerFrameAndTimesFollowTheClock)
{
    device->BeginScene(1);
    const int32_t first = device->GetFrameCount();
    TestDraw::ScreenQuad(device, 0, 0, 10, 10, 0.5f, 0xFFFFFFFF);
    device->FlushScene();
    EXPECT_EQ(device->GetFrameCount(), first);
    harness.Present();
    EXPECT_EQ(device->GetFrameCount(), first);

    const uint32_t before = device->GetTime();
    Sleep(60);
    device->BeginScene(1);
    const uint32_t after = device->GetTime();
    EXPECT_EQ(device->GetFrameCount(), first + 1);
    EXPECT_GE(after - before, 60u);
    EXPECT_GE(device->GetFrameTime(), 60);
    harness.Present();
}

TEST_F(FrameStats, FramesPerSecondComeFromTheFramesOfTheLastSecond)
{
    // Frames at least 20 ms apart for over a second: some, and at most about 50 a second.
    // They are not read back, so a busy machine still draws several in that second; the
    // first frame, which may take long on such a machine, comes before the timed second.
    device->BeginScene(1);
    device->EndScene();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1100))
    {
        device->BeginScene(1);
        device->EndScene();
        Sleep(20);
    }
    device->BeginScene(1);
    EXPECT_GT(device->GetFPS(), 0);
    EXPECT_LE(device->GetFPS(), 52);
    harness.Present();
}

TEST_F(FrameStats, DebugLogLinesReachTheLogFileInTheCurrentFolder)
{
    char pattern[] = "/tmp/renderer-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    device->DebugLog("Warning: %s %d", "first", 1);
    device->DebugLog("second line");
    std::filesystem::current_path(previous);

    std::ifstream log(folder / "renderer.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"Warning: first 1", "second line"}));
    std::filesystem::remove_all(folder);
}
