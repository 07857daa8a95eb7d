/*
 * Draws a screen sprite and a camera-facing billboard on the harness's device and checks the
 * pixels of the presented frame. Each test builds its sprite by hand around a one-colour texture,
 * draws between BeginScene and Present, then compares the coloured area with the place worked out
 * for it. The flat background set in SetUp is what tells drawn pixels from untouched ones.
 */
#include "model/ScreenCoverage.h"

#include "render/qSprite.h"
#include "render/qSprite3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr uint32_t kBackground = 0x000040;

//! A texture of one colour (0x00RRGGBB), made on the device.
qBitmap* FlatTexture(qDevice* device, int size, uint32_t rgb)
{
    // The checks here are non-fatal because GoogleTest's ASSERT macros need a function returning
    // void.
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    EXPECT_GE(texture->Create("flat", size, size, kFormatRGB24, kBitmapNoMipMaps), 0);
    auto* pixels = static_cast<uint8_t*>(texture->Lock(2));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Rows are stepped by the pitch, which may exceed 3 * size. The bytes go blue, green,
            // red, so 0xFF0000 is stored as 0, 0, 255.
            uint8_t* p = pixels + y * texture->GetPitch() + 3 * x;
            p[0] = rgb & 0xFF;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = (rgb >> 16) & 0xFF;
        }
    texture->Unlock();
    return texture;
}

class SpriteOnScreen : public ::testing::Test
{
protected:
    DriverHarness harness{64, 48};
    qDevice* device = nullptr;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests use device
        // without checking it.
        ASSERT_TRUE(harness.Start()) << harness.Error();
        device = harness.Device();
        device->SetBackgroundColor(0xFF000000 | kBackground);
        device->SetFogEnable(false);
    }
};

TEST_F(SpriteOnScreen, ScreenSpriteLandsOnItsPixels)
{
    qSprite sprite;
    sprite.material.texture = FlatTexture(device, 8, 0xFF0000);
    sprite.loaded = 1;
    sprite.x = 10;
    sprite.y = 12;
    device->BeginScene(1);
    sprite.Draw(device);
    const Frame frame = harness.Present();
    EXPECT_EQ(frame.Count(0xFF0000, 10, 12, 18, 20), 64);
    // The same 8 * 8 = 64 over the whole frame shows that no red pixel lies outside the rectangle.
    EXPECT_EQ(frame.Count(0xFF0000), 64);
}

TEST_F(SpriteOnScreen, BillboardFacesTheCameraAtItsOwnSize)
{
    // The camera looks along +x; the billboard's frame is turned away and scaled (2, 1, 1).
    qCamera camera(device);
    camera.SetNearClip(1.0f);
    camera.orientation = Matrix3{{0, 0, -1, 0, 1, 0, 1, 0, 0}};
    camera.Update(0);
    qSprite3D billboard;
    billboard.sprite = new qSprite;
    // Assembled without LoadSprite, so the pointer to the sprite's own material has to be set
    // here.
    billboard.material = &billboard.sprite->material;
    billboard.material->texture = FlatTexture(device, 4, 0xFFFFFF);
    billboard.sprite->loaded = 1;
    billboard.orientation = Matrix3{{std::cos(1.0f), 0, -std::sin(1.0f), 0, 1, 0, std::sin(1.0f), 0, std::cos(1.0f)}};
    billboard.position = {6, 0.5f, 0.5f};
    billboard.scale = {2, 1, 1};
    billboard.Update(0);

    device->BeginScene(1);
    ASSERT_TRUE(billboard.Render(device));
    const Frame frame = harness.Present();

    // Its corners lie one unit along the camera's right (-z) and half a unit along its up.
    const Vector3 topLeft = ProjectToPixels({6, 1, 1.5f}, camera, frame.width, frame.height);
    // From the centre z = 0.5, one unit each way gives 1.5 and -0.5: the width is the x scale of
    // 2, and the billboard's own turn has no effect.
    const Vector3 bottomRight = ProjectToPixels({6, 0, -0.5f}, camera, frame.width, frame.height);
    const Coverage covered = CoveredPixels(frame, kBackground);
    ASSERT_GT(covered.x1, 0) << "nothing drawn";
    EXPECT_NEAR(covered.x0, topLeft.x, 1.0f);
    EXPECT_NEAR(covered.y0, topLeft.y, 1.0f);
    EXPECT_NEAR(covered.x1, bottomRight.x, 1.0f);
    EXPECT_NEAR(covered.y1, bottomRight.y, 1.0f);
    // The bounds alone would also fit an outline, so the middle is checked for the texture's
    // white.
    EXPECT_EQ(frame.At(int((topLeft.x + bottomRight.x) / 2), int((topLeft.y + bottomRight.y) / 2)), 0xFFFFFFu);
}
} // namespace
