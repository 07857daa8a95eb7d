/*
 * Checks that the recording device computes usable results as well as logging calls: points are
 * projected to pixels, registered pictures give a bitmap its size and format, a released bitmap
 * reports further use, and a new frame advances the counters.
 */
#include "support/RecordingDevice.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(RecordingDevice, ProjectsToViewportPixels)
{
    RecordingDevice device;
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetProjectionMatrix(scale);
    struct Case
    {
        float point[3];
        float expected[4];
    };
    // The expected pixels imply a 640 by 480 viewport with y pointing down. For the second point,
    // 0.5 is scaled to 1, so x = (1 + 1) * 320 = 640 and y = (1 - 1) * 240 = 0.
    const Case cases[] = {
        {{0, 0, 0.5f}, {320, 240, 0.5f, 1}},
        {{0.5f, 0.5f, 0}, {640, 0, 0, 1}},
        {{-0.25f, -0.5f, 1}, {160, 480, 1, 1}},
    };
    for (const Case& c : cases)
    {
        float out[4];
        device.ProjectPoint(out, c.point);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(out[i], c.expected[i]) << "component " << i;
    }
    EXPECT_EQ(device.log.Count("ProjectPoint"), 3);
}

TEST(RecordingDevice, LoadsKnownFilesAndCatchesUseAfterRelease)
{
    RecordingDevice device;
    device.files["grass.tga"] = PictureFile{16, 8, kFormatARGB32};
    qBitmap* texture = nullptr;
    device.CreateTexture(&texture);
    EXPECT_LT(texture->Load("absent.tga", 0, 0), 0);
    EXPECT_STREQ(texture->GetErrorString(0), "Can't open absent.tga");
    ASSERT_EQ(texture->Load("grass.tga", kFormatRGB565, kBitmapNoMipMaps), 0);
    EXPECT_EQ(texture->GetWidth(), 16);
    EXPECT_EQ(texture->GetPitch(), 32);
    EXPECT_FALSE(texture->HasMipMaps());
    EXPECT_EQ(texture->GetFlags(), kBitmapNoMipMaps) << "converted to 5:6:5, the alpha is gone";
    texture->Release();
    // The failure is the wanted result here, so the macro catches it and fails only if no such
    // message appears.
    EXPECT_NONFATAL_FAILURE(texture->GetWidth(), "after its last Release");
}

TEST(RecordingDevice, NextFrameMovesCountTimeAndClock)
{
    RecordingDevice device;
    int32_t frame = device.GetFrameCount();
    uint32_t time = device.GetTime();
    device.NextFrame(40);
    EXPECT_EQ(device.GetFrameCount(), frame + 1);
    EXPECT_EQ(device.GetFrameTime(), 40);
    EXPECT_EQ(device.GetTime(), time + 40);
}
