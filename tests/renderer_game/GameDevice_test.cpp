/*
 * Checks what the driver tells the game about devices, modes, memory and frame time. Modes can be
 * listed with the driver merely bound, while the current device and texture memory are looked at
 * after starts in a small test window. Expected values come from the system itself: the X screen's
 * size bounds the modes, and the physical memory is the measure for the memory figures. The frame
 * timer test runs on a harness of its own.
 */
#include "DriverHarness.h"
#include "render/RendererDriver.h"

// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace
{
// Returns false and leaves both outputs untouched when no connection opens after five tries.
bool ScreenSize(int* width, int* height)
{
    Display* display = nullptr;
    for (int attempt = 0; attempt < 5 && !display; ++attempt)
    {
        if (attempt > 0)
            usleep(20000);
        display = XOpenDisplay(nullptr);
    }
    if (!display)
        return false;
    *width = DisplayWidth(display, DefaultScreen(display));
    *height = DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);
    return true;
}

// Both factors are widened before the product, which can pass 32 bits: 2097152 pages of 4096 bytes
// are 8589934592 bytes.
uint64_t PhysicalMemory()
{
    return static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGE_SIZE));
}

// The driver bound without a start, as the configuration tool lists what it offers.
class UnstartedDevice : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_THROW(LoadRendererDriver(RendererDriverPath().c_str(), &device)); }
    void TearDown() override
    {
        // There is no Shutdown here: tests that start the device call it themselves, because their
        // window is a local that is gone before TearDown runs.
        if (device)
            UnloadRendererDriver(&device);
    }

    qDevice* device = nullptr;
};
} // namespace

TEST_F(UnstartedDevice, EachDeviceListsTheModesThatFitTheScreenInBothDepths)
{
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(ScreenSize(&screenWidth, &screenHeight));
    for (int32_t index = 0; index < device->GetDeviceCount(); ++index)
    {
        const int32_t count = device->GetModeCount(index);
        ASSERT_GT(count, 0) << "device " << index;
        // Slot 0 stands for 640 by 480 in 16 bits and slot 1 for 32 bits; both must be found for
        // each device.
        bool menuModes[2] = {false, false}, screenMode = false;
        for (int32_t m = 0; m < count; ++m)
        {
            ModeInfo info;
            device->GetModeInfo(index, m, &info);
            EXPECT_STRNE(info.text, "");
            EXPECT_GT(info.width, 0);
            EXPECT_LE(info.width, screenWidth) << info.text;
            EXPECT_LE(info.height, screenHeight) << info.text;
            EXPECT_TRUE(info.bits == 16 || info.bits == 32) << info.text;
            // The game starts in 640 by 480 by 16 and detects 32 bits on its first run.
            if (info.width == 640 && info.height == 480)
                menuModes[info.bits == 32] = true;
            // Only the size is compared, so a mode of the screen's size in either depth will do.
            screenMode |= info.width == screenWidth && info.height == screenHeight;
        }
        EXPECT_TRUE(menuModes[0] && menuModes[1]) << "device " << index;
        EXPECT_TRUE(screenMode) << "device " << index;
    }

    const int32_t count = device->GetModeCount(0);
    EXPECT_EQ(device->GetModeCount(-1), 0);
    EXPECT_EQ(device->GetModeCount(2), 0);
    struct Case
    {
        int32_t device, mode;
    };
    // Covers both sides of each range; the mode equal to count is the first one past the end.
    const Case outside[] = {{2, 0}, {-1, 0}, {0, -1}, {0, count}};
    for (const Case& c : outside)
    {
        ModeInfo info;
        // Filled with a pattern so that the zeros checked below must have been written by
        // GetModeInfo; an untouched text would begin with 'U'.
        std::memset(&info, 0x55, sizeof(info));
        device->GetModeInfo(c.device, c.mode, &info);
        EXPECT_EQ(info.text[0], '\0') << c.device << " " << c.mode;
        EXPECT_EQ(info.width, 0);
        EXPECT_EQ(info.height, 0);
        EXPECT_EQ(info.bits, 0);
    }
}

TEST_F(UnstartedDevice, CurrentDeviceIsTheOneTheLastStartChose)
{
    TestWindow window(32, 24);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(device->GetCurrentDevice(), -1);
    struct Case
    {
        int32_t asked, expected;
    };
    // The starts follow each other without a Shutdown. -1 picks device 0, and the refused device 2
    // comes last, so it must also drop device 0, which was running until then.
    const Case cases[] = {{-1, 0}, {1, 1}, {0, 0}, {2, -1}};
    for (const Case& c : cases)
    {
        const int32_t status = device->Init(window.GetHandle(), c.asked);
        EXPECT_EQ(status >= 0, c.expected >= 0) << device->GetErrorString();
        EXPECT_EQ(device->GetCurrentDevice(), c.expected) << "asked " << c.asked;
        EXPECT_EQ(device->GetWindowHandle(), c.expected >= 0 ? window.GetHandle() : 0ul);
    }
    // Starts again on a real device, so that the -1 after Shutdown is not just left over from the
    // refused start.
    ASSERT_GE(device->Init(window.GetHandle(), 1), 0);
    device->Shutdown();
    EXPECT_EQ(device->GetCurrentDevice(), -1);
}

TEST_F(UnstartedDevice, MemoryFiguresAreBytesSaturatedToThirtyTwoBits)
{
    EXPECT_TRUE(device->SupportsAutoDetect());
    const uint64_t physical = PhysicalMemory();
    // With 8 GB the figure stops at 0xFFFFFFFF instead of wrapping to 0; with 2 GB it stays
    // 2147483648.
    const uint32_t expected = physical > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(physical);
    EXPECT_EQ(device->GetSystemMemory(), expected);

    TestWindow window(32, 24);
    ASSERT_TRUE(window.IsOpen());
    for (int32_t index : {0, 1})
    {
        ASSERT_GE(device->Init(window.GetHandle(), index), 0) << device->GetErrorString();
        // The game's detection ranks texture detail by these; both must be real figures.
        EXPECT_GT(device->GetTextureMemory(), 7000000u) << "device " << index;
        EXPECT_GT(device->GetVideoMemory(), 1800000u) << "device " << index;
        if (index == 1)
        {
            // The software rasteriser keeps textures in system memory.
            EXPECT_EQ(device->GetTextureMemory(), expected);
        }
    }
    // Has to come before the end of the test, where the window is destroyed.
    device->Shutdown();
}

TEST(GameFrameTimer, ResetLeavesThePauseOutOfTheNextFrameTime)
{
    using namespace std::chrono_literals;
    DriverHarness harness;
    ASSERT_TRUE(harness.Start()) << harness.Error();
    qDevice* device = harness.Device();
    device->BeginScene(1);
    harness.Present();
    std::this_thread::sleep_for(300ms);
    device->BeginScene(1);
    // Shows that a 300 ms pause is counted when nothing resets the timer. Without this half, a
    // timer stuck at 0 would pass the check after the reset.
    EXPECT_GE(device->GetFrameTime(), 300);
    harness.Present();

    std::this_thread::sleep_for(300ms);
    // The reset comes after the second pause and before BeginScene, so the next frame time covers
    // only the moment between the two calls.
    device->ResetFrameTimer();
    device->BeginScene(1);
    EXPECT_LT(device->GetFrameTime(), 300);
    harness.Present();
}
