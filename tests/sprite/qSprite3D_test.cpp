/*
 * Checks qSprite3D against a RecordingDevice, which keeps the draws and calls it receives instead
 * of showing them. The fixture loads one 32 by 32 picture, and the tests then set the public
 * fields, call Update and Render, and read the recorded vertices. Both ways of drawing are
 * covered: a quad in screen pixels when billboard is 0, and otherwise a mesh quad that turns to
 * the camera. Loading, release and culling are checked through the sprite's pointers, the return
 * value of Render and the number of draws.
 */
#include "render/qSprite3D.h"

#include "core/Matrix4.h"
#include "core/TeskError.h"
#include "qFrame/qCamera.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class Sprite3DTest : public ::testing::Test
{
protected:
    RecordingDevice device;
    qSprite3D sprite;

    void SetUp() override
    {
        device.files["sun.tga"] = PictureFile{32, 32, kFormatARGB32, true};
        sprite.LoadSprite(&device, "sun.tga");
    }

    //! The corners of the last draw, through the world matrix it was drawn with.
    std::vector<Vector3> DrawnCorners() const
    {
        // Reads the device's current world matrix, so it must be called after a draw and before
        // anything else sets that matrix.
        Matrix4 world;
        std::copy(device.world, device.world + 16, world.m);
        std::vector<Vector3> corners;
        for (int k = 0; k < 4; ++k)
        {
            const MeshVertex v = device.draws.back().VertexAt<MeshVertex>(k);
            corners.push_back(TransformPoint({v.position[0], v.position[1], v.position[2]}, world));
        }
        return corners;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
} // namespace

TEST_F(Sprite3DTest, LoadingKeepsTheMaterialPointerAndFailuresKeepTheSprite)
{
    ASSERT_NE(sprite.sprite, nullptr);
    EXPECT_EQ(sprite.material, &sprite.sprite->material);
    qSprite* held = sprite.sprite;
    // No picture is registered as moon.tga, so loading throws. The old sprite must still be held
    // afterwards, which means it can't be given up before the new one has loaded.
    EXPECT_THROW(sprite.LoadSprite(&device, "moon.tga"), TeskError);
    EXPECT_EQ(sprite.sprite, held);

    sprite.ReleaseSprite();
    EXPECT_EQ(sprite.sprite, nullptr);
    EXPECT_EQ(sprite.material, nullptr);
    // Emptied so that the check below sees only what Render does: without a sprite it returns
    // false and makes no call on the device.
    device.log.Clear();
    EXPECT_FALSE(sprite.Render(&device));
    EXPECT_TRUE(device.log.calls.empty());
    for (const auto& bitmap : device.bitmaps)
        EXPECT_TRUE(bitmap->Freed());
}

TEST_F(Sprite3DTest, ScreenModeCentresThePictureOnTheProjectedOrigin)
{
    // With identity view and projection the device maps x -1..1 to 0..640 and y 1..-1 to 0..480.
    struct Case
    {
        Vector3 position;
        float depth;
    };
    // The x and y project to pixel (320.7, 240.2). Depths outside 0..1 are clamped, so 1.5 becomes
    // 1 and -0.5 becomes 0.
    const Case cases[] = {{{320.7f / 320 - 1, 1 - 240.2f / 240, 0.25f}, 0.25f},
                          {{320.7f / 320 - 1, 1 - 240.2f / 240, 1.5f}, 1.0f},
                          {{320.7f / 320 - 1, 1 - 240.2f / 240, -0.5f}, 0.0f}};
    for (const Case& c : cases)
    {
        sprite.billboard = 0;
        sprite.opacity = 0.5f;
        sprite.position = c.position;
        sprite.scale = {1.5f, 3, 3};
        sprite.Update(0);
        device.draws.clear();
        EXPECT_TRUE(sprite.Render(&device));
        // Half the unscaled picture is taken off and the fraction dropped: 320.7 - 16 = 304.7
        // gives 304, and 240.2 - 16 = 224.2 gives 224.
        EXPECT_EQ(sprite.sprite->x, 304);
        EXPECT_EQ(sprite.sprite->y, 224);
        ASSERT_EQ(device.draws.size(), 1u);
        const ScreenVertex first = device.draws[0].VertexAt<ScreenVertex>(0);
        const ScreenVertex third = device.draws[0].VertexAt<ScreenVertex>(2);
        EXPECT_EQ(first.x, 304);
        EXPECT_EQ(first.y, 224);
        // The x scale alone sizes both sides: 32 * 1.5 = 48. The y scale of 3 would have given 96.
        EXPECT_EQ(third.x, 304 + 48);
        EXPECT_EQ(third.y, 224 + 48);
        EXPECT_EQ(first.z, c.depth);
        EXPECT_EQ(first.rhw, 1.0f);
        // 0.5 * 255 = 127.5, cut to 127.
        EXPECT_EQ(first.color >> 24, 127u);
    }
}

TEST_F(Sprite3DTest, BillboardIsAsLargeAsItsScaleAndFacesTheCamera)
{
    // The camera looks along +x; the sprite's own frame is turned and scaled (2, 1, 1).
    qCamera camera(&device);
    camera.orientation = Matrix3{{0, 0, -1, 0, 1, 0, 1, 0, 0}};
    camera.Update(0);
    const float turn = 0.7f;
    sprite.orientation = Matrix3{{std::cos(turn), 0, -std::sin(turn), 0, 1, 0, std::sin(turn), 0, std::cos(turn)}};
    sprite.position = {10, 2, 0};
    sprite.scale = {2, 1, 1};
    sprite.opacity = 0.5f;
    sprite.Update(0);

    EXPECT_TRUE(sprite.Render(&device));
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].material, sprite.material);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(device.draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    const std::vector<Vector3> c = DrawnCorners();
    // Top left, top right, bottom right, bottom left as the camera sees them: its right is
    // -z and its up +y.
    ExpectNear(c[0], {10, 2.5f, 1});
    ExpectNear(c[1], {10, 2.5f, -1});
    ExpectNear(c[2], {10, 1.5f, -1});
    ExpectNear(c[3], {10, 1.5f, 1});
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k)
    {
        const MeshVertex v = device.draws[0].VertexAt<MeshVertex>(k);
        EXPECT_EQ(v.uv0[0], us[k]);
        EXPECT_EQ(v.uv0[1], vs[k]);
        // White with the opacity in the top byte: 0.5 * 255 cut to 127 is 0x7F.
        EXPECT_EQ(v.diffuse, 0x7FFFFFFFu);
        EXPECT_EQ(Vector3(v.normal[0], v.normal[1], v.normal[2]), Vector3());
    }

    // A lit material gives black vertices.
    sprite.material->lighting = 2;
    sprite.Render(&device);
    // The list now holds two draws, so back() picks the lit one. The opacity stays in the alpha
    // byte while the colour turns black.
    EXPECT_EQ(device.draws.back().VertexAt<MeshVertex>(0).diffuse, 0x7F000000u);
}

TEST_F(Sprite3DTest, BillboardIsCulledWithASphereOfItsLargerScale)
{
    // Behind the camera by 1.5: a radius of 2 still reaches into the view, 1 does not.
    qCamera camera(&device);
    camera.Update(0);
    sprite.position = {0, 0, -1.5f};
    // From z = -1.5 a radius of 2 reaches z = 0.5, in front of the camera, but a radius of 1 ends
    // at z = -0.5. The y scale is 1 in both rounds, so only the larger scale can explain the first
    // draw.
    for (float xScale : {2.0f, 1.0f})
    {
        sprite.scale = {xScale, 1, 1};
        sprite.Update(0);
        device.draws.clear();
        EXPECT_EQ(sprite.Render(&device), xScale == 2.0f);
        EXPECT_EQ(device.draws.size(), xScale == 2.0f ? 1u : 0u);
    }
    // Without a camera there is nothing to face.
    device.camera = nullptr;
    EXPECT_FALSE(sprite.Render(&device));
}
