/*
 * Checks how qSprite loads its texture and what its Draw sends to a RecordingDevice. Tables of
 * cases set the sprite's public fields, draw once on a new device and compare the four recorded
 * vertices with corners, texture coordinates and colours worked out beforehand. Other tests cover
 * the error text and state after a failed load, the return of textures by the destructor, and the
 * order of the state changes around the quad.
 */
#include "render/qSprite.h"

#include "core/TeskError.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
//! The calls of the named operations, in order.
std::vector<std::string> CallsOf(const CallLog& log, const std::vector<std::string>& names)
{
    std::vector<std::string> texts;
    // The outer loop runs over the log, so the result keeps the order of the calls and not that of
    // names. A name listed twice would give its calls twice.
    for (const RecordedCall& call : log.calls)
        for (const std::string& name : names)
            if (call.name == name)
                texts.push_back(call.Text());
    return texts;
}
} // namespace

TEST(Sprite, StartsUnlitAlphaBlendedAndLoadsWithoutMipLevels)
{
    // Declared outside the block below so that it outlives the sprite: the destructor must have
    // run before the bitmaps are checked.
    RecordingDevice device;
    device.files["cursor.tga"] = PictureFile{32, 16, kFormatARGB32, true};
    {
        qSprite sprite;
        EXPECT_EQ(sprite.material.srcBlend, 5);
        EXPECT_EQ(sprite.material.dstBlend, 6);
        EXPECT_EQ(sprite.material.lighting, 0);
        EXPECT_EQ(sprite.loaded, 0);
        // Written out instead of EXPECT_THROW because the message is checked too: the sprite puts
        // its own prefix before the device's reason.
        try
        {
            sprite.Load(&device, "missing.tga");
            ADD_FAILURE() << "loaded";
        }
        catch (const TeskError& error)
        {
            EXPECT_STREQ(error.text, "Error loading missing.tga for sprite: Can't open missing.tga");
        }
        // After the failure the sprite is still unloaded and without a texture, and the same
        // object can load again below.
        EXPECT_EQ(sprite.loaded, 0);
        EXPECT_EQ(sprite.material.texture, nullptr);

        sprite.Load(&device, "cursor.tga");
        EXPECT_EQ(device.log.Last("Load")->args, (std::vector<std::string>{"cursor.tga", "0", "2"}));
        EXPECT_EQ(sprite.loaded, 1);
    }
    // The destructor of a loaded sprite gives its texture back.
    for (const auto& bitmap : device.bitmaps)
        EXPECT_TRUE(bitmap->Freed()) << bitmap->Label();
}

TEST(Sprite, DrawCoversTheTextureRectangleTimesTheScale)
{
    struct Case
    {
        const char* what;
        bool textured;
        int32_t width;
        Vector2 topLeft, bottomRight;
        float scale;
        int32_t x, y;
        float left, top, right, bottom; // pixels drawn
    };
    // A width of -1 takes the size from the texture: 256 * 0.5 * 2 = 256, so the right edge is 10
    // + 256 = 266. A given width leaves the height at the texture's 128. Edges are cut to whole
    // texels before subtracting: 0.1 and 0.9 of 256 give 25 and 230, hence 205, where 0.8 * 256
    // would give 204. Without a texture the -1 itself is the size, so 5 - 1 = 4.
    const Case cases[] = {
        {"half the texture, doubled", true, -1, {0, 0}, {0.5f, 1}, 2, 10, 20, 10, 20, 266, 276},
        {"width given", true, 100, {0, 0}, {1, 1}, 1, 0, 0, 0, 0, 100, 128},
        {"truncated rectangle", true, -1, {0.1f, 0.1f}, {0.9f, 0.9f}, 1, 0, 0, 0, 0, 205, 103},
        {"no texture", false, -1, {0, 0}, {1, 1}, 1, 5, 5, 5, 5, 4, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingDevice device;
        qSprite sprite;
        if (c.textured)
            sprite.material.texture = device.MakeTexture("picture.tga", 256, 128, kFormatRGB24);
        sprite.width = c.width;
        sprite.texTopLeft = c.topLeft;
        sprite.texBottomRight = c.bottomRight;
        sprite.scale = c.scale;
        sprite.x = c.x;
        sprite.y = c.y;
        sprite.depth = 0.25f;
        sprite.rhw = 0.5f;
        EXPECT_TRUE(sprite.Draw(&device));
        sprite.Release();

        ASSERT_EQ(device.draws.size(), 1u);
        const DrawnArrays& drawn = device.draws[0];
        EXPECT_EQ(drawn.type, kTriangleList);
        EXPECT_EQ(drawn.vertexCount, 4);
        EXPECT_EQ(drawn.format.stride, static_cast<int32_t>(sizeof(ScreenVertex)));
        EXPECT_EQ(drawn.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(drawn.material, &sprite.material);
        // Corners run from top left through top right and bottom right to bottom left, the order
        // the two indexed triangles rely on.
        const float xs[4] = {c.left, c.right, c.right, c.left};
        const float ys[4] = {c.top, c.top, c.bottom, c.bottom};
        // The coordinates stay exactly as set, even where the quad's size was cut to whole texels.
        const float us[4] = {c.topLeft.u, c.bottomRight.u, c.bottomRight.u, c.topLeft.u};
        const float vs[4] = {c.topLeft.v, c.topLeft.v, c.bottomRight.v, c.bottomRight.v};
        for (int k = 0; k < 4; ++k)
        {
            const ScreenVertex v = drawn.VertexAt<ScreenVertex>(k);
            EXPECT_FLOAT_EQ(v.x, xs[k]) << k;
            EXPECT_FLOAT_EQ(v.y, ys[k]) << k;
            EXPECT_EQ(v.u, us[k]) << k;
            EXPECT_EQ(v.v, vs[k]) << k;
            EXPECT_EQ(v.z, 0.25f);
            EXPECT_EQ(v.rhw, 0.5f);
        }
    }
}

TEST(Sprite, DrawColourComesFromTheFieldsOrFromTheLitMaterial)
{
    struct Case
    {
        int32_t lighting;
        ARGB materialColor, ambient;
        float red, green, blue, alpha;
        ARGB expected;
    };
    // With lighting 0 the fields are clamped to 0..1, multiplied by 255 and cut: 0.25 gives 63, or
    // 0x3F. Otherwise the material's colour is multiplied by the ambient light and red, green and
    // blue are ignored: 128 * 128 / 255 = 64, or 0x40. Alpha comes from the field in both modes:
    // 0.75 gives 191, or 0xBF.
    const Case cases[] = {
        {0, 0xFFFFFFFF, 0xFF000000, 1.0f, 0.5f, 0.25f, 0.5f, 0x7FFF7F3F},
        {0, 0xFFFFFFFF, 0xFF000000, 1.5f, -0.5f, 0.0f, 1.0f, 0xFFFF0000},
        {2, 0xFF808080, 0xFF808080, 1.0f, 1.0f, 1.0f, 0.75f, 0xBF404040},
        {1, 0xFFFF8000, 0xFFFFFFFF, 0.0f, 0.0f, 0.0f, 1.0f, 0xFFFF8000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        RecordingDevice device;
        device.ambient = c.ambient;
        qSprite sprite;
        sprite.material.lighting = c.lighting;
        sprite.material.color = c.materialColor;
        sprite.red = c.red;
        sprite.green = c.green;
        sprite.blue = c.blue;
        sprite.alpha = c.alpha;
        sprite.Draw(&device);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(device.draws.at(0).VertexAt<ScreenVertex>(k).color, c.expected);
    }
}

TEST(Sprite, DrawTurnsLightingAndFogOffAroundTheQuad)
{
    for (bool fog : {true, false})
    {
        RecordingDevice device;
        device.fogEnable = fog;
        qSprite sprite;
        sprite.Draw(&device);
        const std::string fogText = fog ? "true" : "false";
        // Fog has to be read before it is turned off, or the old value would be lost. It is set
        // back to that value afterwards, even when it was off already, while lighting ends as true
        // in both rounds.
        EXPECT_EQ(CallsOf(device.log, {"SetLighting", "SetFogEnable", "GetFogEnable", "DrawIndexed"}),
                  (std::vector<std::string>{"SetLighting(false)", "GetFogEnable()", "SetFogEnable(false)",
                                            "DrawIndexed(4, 4, 6, Material)", "SetLighting(true)",
                                            "SetFogEnable(" + fogText + ")"}));
    }
}
