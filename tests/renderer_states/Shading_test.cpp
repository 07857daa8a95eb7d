// How textures combine with the vertex colour on one or two stages, and the alpha test.
#include "StateFixture.h"

namespace
{
class Shading : public StateTest
{
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        PixelSpace();
        device->SetLighting(false);
        device->BeginScene(1);
    }

    qBitmap* Solid(ARGB color)
    {
        return MakeTexture(1, 1, [color](int, int) { return color; });
    }
};
} // namespace

TEST_F(Shading, TextureOperationsOnOneAndTwoStages)
{
    struct Case
    {
        const char* what;
        int32_t operation;
        ARGB texture;
        ARGB texture2; // 0: none
        uint32_t expect;
    };
    // The vertex colour is 0xFF406080 throughout.
    const Case cases[] = {
        {"modulate", 4, 0xFF808080, 0, 0x203040},
        {"add", 7, 0xFF30A0C0, 0, 0x70FFFF},
        {"blend by the texture's alpha", 13, 0x40FF0000, 0, 0x704860},
        {"opaque texture blends to itself", 13, 0xFF00FF00, 0, 0x00FF00},
        {"second stage modulates", 4, 0xFFFFFFFF, 0xFF808080, 0x203040},
        {"second stage adds", 7, 0xFF808080, 0xFF101010, 0x304050},
        {"second stage by its alpha", 13, 0xFFFFFFFF, 0x80FFFFFF, 0xA0B0C0},
        {"unknown operation modulates", 99, 0xFF808080, 0, 0x203040},
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        qMaterial material;
        material.texOp = c.operation;
        material.texture = Solid(c.texture);
        material.texture2 = c.texture2 ? Solid(c.texture2) : nullptr;
        PixelQuad(8, 8, 56, 40, 0, kTowardsCamera, 0xFF406080, &material);
        Frame frame = harness.Present();
        EXPECT_TRUE(NearColor(frame.At(32, 24), c.expect, 3)) << c.what << ": " << std::hex << frame.At(32, 24);
    }
}

TEST_F(Shading, AlphaTestCutsTexelsBelowTheReference)
{
    // Four columns of texels with rising alpha, red, green, blue and white.
    const ARGB texels[4] = {0x00FF0000, 0x6000FF00, 0xA00000FF, 0xFFFFFFFF};
    qBitmap* texture = MakeTexture(4, 1, [&](int x, int) { return texels[x]; });
    struct Case
    {
        bool tested;
        int32_t reference;
        bool drawn[4];
    };
    const Case cases[] = {
        {true, 0x80, {false, false, true, true}},
        {true, 0x60, {false, true, true, true}}, // equal to the reference passes
        {true, 0, {true, true, true, true}},
        {true, 255, {false, false, false, true}},
        {false, 0x80, {true, true, true, true}}, // the material does not ask for the test
    };
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        device->SetAlphaRef(c.reference);
        EXPECT_EQ(device->GetAlphaRef(), c.reference);
        qMaterial material;
        material.texture = texture;
        material.flags = c.tested ? kMaterialAlphaTest : 0;
        // Shifted half a pixel, so the sampled pixels fall on the texel centres.
        PixelQuad(0.5f, 8, 64.5f, 40, 0, kTowardsCamera, 0xFFFFFFFF, &material);
        Frame frame = harness.Present();
        for (int column = 0; column < 4; ++column)
        {
            const uint32_t seen = frame.At(column * 16 + 8, 24);
            EXPECT_TRUE(NearColor(seen, c.drawn[column] ? colours[column] : 0x000000, 8))
                << "reference " << c.reference << " column " << column << ": " << std::hex << seen;
        }
    }
}
