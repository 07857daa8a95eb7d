/*
 * Runs the built renderer driver through its device interface: binding, start-up failures,
 * clearing, frame counters and stored state. The first two tests load and unload the driver
 * themselves, while the others take a started device from DriverHarness. A frame goes from
 * BeginScene through any drawing to Present, whose returned pixels or the device's counters are
 * then checked.
 */
#include "DriverHarness.h"
#include "core/TeskError.h"
#include "render/RendererDriver.h"

#include <gtest/gtest.h>

namespace
{
#if defined(TESK_BUILD_EDITOR)
const char* const kOtherDriver = TESK_BIN_DIR "/renderer-gl-1.281.so";
#else
const char* const kOtherDriver = TESK_BIN_DIR "/renderer-gl-1.31.so";
#endif
} // namespace

TEST(RendererDevice, BindsItsOwnVersionAndRefusesTheOtherBuildsLibrary)
{
    qDevice* device = nullptr;
    // The temporary path lives until the end of this full expression, so its c_str() stays valid
    // throughout the load.
    ASSERT_NO_THROW(LoadRendererDriver(RendererDriverPath().c_str(), &device));
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->GetDeviceCount(), 2);
    // The order matters: these positions are the indices Init takes, 0 for OpenGL and 1 for
    // software rendering.
    const char* const names[] = {"OpenGL", "Software Rendering"};
    for (int i = 0; i < 2; ++i)
    {
        DeviceInfo info;
        device->GetDeviceInfo(i, &info);
        EXPECT_STREQ(info.name, names[i]);
        EXPECT_NE(info.usable, 0);
    }
    EXPECT_EQ(device->GetDefaultDevice(), 0);
    ASSERT_NO_THROW(UnloadRendererDriver(&device));
    EXPECT_EQ(device, nullptr);

    qDevice* other = nullptr;
    // Caught by hand because the message is checked too; FAIL leaves the test at once if the load
    // succeeds.
    try
    {
        LoadRendererDriver(kOtherDriver, &other);
        FAIL() << "the other build's driver was bound";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.text, "DLL version mismatch");
    }
    EXPECT_EQ(other, nullptr);
}

TEST(RendererDevice, InitFailuresAreExplained)
{
    DriverHarness harness;
    qDevice* device = nullptr;
    ASSERT_NO_THROW(LoadRendererDriver(RendererDriverPath().c_str(), &device));
    struct Case
    {
        WindowHandle window;
        // With two devices, 2 is one past the last index. The live window is paired only with 2
        // and -2, so there the index alone has to cause the failure.
        int32_t device;
    };
    // A window that is gone fails like any other (the process goes on).
    const Case cases[] = {{0, -1},
                          {harness.Window().GetHandle(), 2},
                          {harness.Window().GetHandle(), -2},
                          {TestWindow::GoneWindow(), -1},
                          {TestWindow::GoneWindow(), 1}};
    // One device takes all the cases in turn, so a failed Init must leave it fit for another call
    // and with an error text to read.
    for (const Case& c : cases)
    {
        EXPECT_LT(device->Init(c.window, c.device), 0) << c.window << " " << c.device;
        EXPECT_STRNE(device->GetErrorString(), "");
    }
    // No Init has succeeded by now; Shutdown and the unbinding must cope with that.
    device->Shutdown();
    ASSERT_NO_THROW(UnloadRendererDriver(&device));
}

TEST(RendererDevice, BothDevicesClearTheFrameToTheBackgroundColour)
{
    for (int32_t index : {0, 1})
    {
        // Unequal sides make a swapped width and height show up.
        DriverHarness harness(40, 30);
        ASSERT_TRUE(harness.Start()) << harness.Error();
        qDevice* device = harness.Device();
        // Start already gives a device ready to draw; this further Init selects the device under
        // test on the same window.
        ASSERT_GE(device->Init(harness.Window().GetHandle(), index), 0) << device->GetErrorString();
        EXPECT_EQ(device->GetScreenWidth(), 40);
        EXPECT_EQ(device->GetScreenHeight(), 30);
        // Starting values that differ from the expected ones, so an output left unwritten fails.
        int32_t x = -1, y = -1, width = 0, height = 0;
        device->GetViewport(&x, &y, &width, &height);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(width, 40);
        EXPECT_EQ(height, 30);
        EXPECT_GE(device->GetStencilBits(), 8);

        // The colour carries alpha in its top byte, but frame pixels are compared without it:
        // 0xFF336699 is counted as 0x336699, over 40 * 30 = 1200 pixels.
        device->SetBackgroundColor(0xFF336699);
        device->BeginScene(1);
        Frame frame = harness.Present();
        EXPECT_EQ(frame.Count(0x336699), 40 * 30) << "device " << index;
    }
}

TEST(RendererDevice, FramesAreCountedAndTheirPolygonsReported)
{
    DriverHarness harness;
    ASSERT_TRUE(harness.Start()) << harness.Error();
    qDevice* device = harness.Device();
    // Only differences from this value are checked, so frames counted earlier do not matter.
    const int32_t before = device->GetFrameCount();
    const uint32_t startTime = device->GetTime();

    device->BeginScene(1);
    EXPECT_EQ(device->GetFrameCount(), before + 1);
    TestDraw::ScreenQuad(device, 0, 0, 10, 10, 0.5f, 0xFFFFFFFF); // 2 triangles
    harness.Present();
    // BeginScene advances the count and Present does not, so it is still before + 1 here.
    EXPECT_EQ(device->GetFrameCount(), before + 1);
    EXPECT_EQ(device->GetPolygonCount(), 2u);

    device->BeginScene(1);
    harness.Present();
    EXPECT_EQ(device->GetFrameCount(), before + 2);
    // The polygon count belongs to one frame: the 2 triangles of the previous frame are not
    // carried over.
    EXPECT_EQ(device->GetPolygonCount(), 0u);
    EXPECT_GE(device->GetFrameTime(), 0);
    EXPECT_GE(device->GetTime(), startTime);
}

TEST(RendererDevice, KeepsTheWorldMatrixAndCameraItWasGiven)
{
    DriverHarness harness;
    ASSERT_TRUE(harness.Start()) << harness.Error();
    qDevice* device = harness.Device();
    float world[16];
    // Sixteen different values, from -3 to 4.5, reveal a transposed or shifted copy. Halves are
    // exact in a float, so the comparison needs no tolerance.
    for (int i = 0; i < 16; ++i)
        world[i] = static_cast<float>(i) * 0.5f - 3.0f;
    device->SetWorldMatrix(world);
    float back[16] = {};
    device->GetWorldMatrix(back);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back[i], world[i]);

    EXPECT_EQ(device->GetCamera(), nullptr);
    qCamera* camera = reinterpret_cast<qCamera*>(&world); // never read by the driver
    device->SetCamera(camera);
    EXPECT_EQ(device->GetCamera(), camera);
}
