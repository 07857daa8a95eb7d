#include "platform/renderer/pixels/BlockCompression.h"

#include "renderer_bitmap/ColourCompare.h"

#include <gtest/gtest.h>

TEST(BlockCompression, DecodesBothColourModesOfBc1)
{
    // Red (0xF800) above blue (0x001F): four colours; indices 0, 1, 2, 3 along the first row.
    const uint8_t four[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    uint32_t out[16];
    DecodeBlock(PixelLayout::Bc1, four, out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[2], 0xFFAA0055u);
    EXPECT_EQ(out[3], 0xFF5500AAu);
    EXPECT_EQ(out[4], 0xFFFF0000u); // index 0 for the rest

    // Blue first, red second: three colours and transparent black.
    const uint8_t three[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
    DecodeBlock(PixelLayout::Bc1, three, out);
    EXPECT_EQ(out[2], 0xFF7F007Fu);
    EXPECT_EQ(out[3], 0x00000000u);
}

TEST(BlockCompression, DecodesExplicitAndInterpolatedAlpha)
{
    uint8_t bc2[16] = {0x10, 0xF0};
    bc2[8] = 0xFF; // white end colours, all indices 0
    bc2[9] = 0xFF;
    bc2[10] = 0xFF;
    bc2[11] = 0xFF;
    uint32_t out[16];
    DecodeBlock(PixelLayout::Bc2, bc2, out);
    EXPECT_EQ(out[0], 0x00FFFFFFu);
    EXPECT_EQ(out[1], 0x11FFFFFFu);
    EXPECT_EQ(out[3], 0xFFFFFFFFu);

    // Alpha end points 255 and 0: index 1 gives 0, index 2 the first step 255 * 6 / 7.
    uint8_t bc3[16] = {0xFF, 0x00, 0x11};
    DecodeBlock(PixelLayout::Bc3, bc3, out);
    EXPECT_EQ(out[0] >> 24, 0u);
    EXPECT_EQ(out[1] >> 24, 218u);
    // Six-step mode (first end not above the second) has fixed 0 and 255 at indices 6, 7.
    uint8_t six[16] = {0x10, 0x20, 0x06 | 0x07 << 3};
    DecodeBlock(PixelLayout::Bc3, six, out);
    EXPECT_EQ(out[0] >> 24, 0u);
    EXPECT_EQ(out[1] >> 24, 255u);
}

TEST(BlockCompression, EncodesCloseToTheSource)
{
    // A smooth gradient, a solid colour and two-colour hard edges, with alpha where the layout keeps it.
    uint32_t blocks[3][16];
    for (int i = 0; i < 16; ++i)
    {
        uint32_t v = uint32_t(i * 4);
        blocks[0][i] = (255 - v) << 24 | v << 16 | (v / 2 + 64) << 8 | (255 - v);
        blocks[1][i] = 0x80336699u;
        blocks[2][i] = (i % 4 < 2) ? 0xFF00FF00u : 0x00FF00FFu;
    }
    struct Case
    {
        PixelLayout layout;
        bool alpha;
    } cases[] = {{PixelLayout::Bc1, false}, {PixelLayout::Bc2, true}, {PixelLayout::Bc3, true}};
    for (const Case& c : cases)
    {
        for (const uint32_t* source : blocks)
        {
            uint8_t block[16];
            uint32_t back[16];
            EncodeBlock(c.layout, source, block);
            DecodeBlock(c.layout, block, back);
            for (int i = 0; i < 16; ++i)
            {
                uint32_t expected = c.alpha ? source[i] : source[i] | 0xFF000000u;
                EXPECT_LE(WorstChannelError(back[i], expected), 20) << int(c.layout) << " texel " << i;
            }
        }
    }
}
