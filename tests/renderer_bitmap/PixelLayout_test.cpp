/*
 * Checks how pixels are packed into bytes and unpacked again, with 32-bit ARGB as the common form
 * between layouts. Fixed byte tables pin the encoding of each format code, round trips then run
 * over ranges of values, and ConvertPixels is tried on a short run. The tables are the anchor,
 * because a round trip alone would also pass with two channels swapped both ways.
 */
#include "platform/renderer/pixels/FormatCodes.h"
#include "platform/renderer/pixels/PixelLayout.h"

#include "driver/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{

const PixelLayout kPixelLayouts[] = {PixelLayout::B8G8R8,   PixelLayout::A8R8G8B8, PixelLayout::X8R8G8B8,
                                     PixelLayout::R5G6B5,   PixelLayout::X1R5G5B5, PixelLayout::A1R5G5B5,
                                     PixelLayout::A4R4G4B4, PixelLayout::A8};

int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

} // namespace

// Lightmap, octree and exported map files store pixels in these layouts, so the bytes are fixed.
TEST(PixelLayout, EncodesTheFixedByteLayoutOfEachFormatCode)
{
    struct Case
    {
        int32_t format;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {kFormatRGB24, {0x40, 0x80, 0xFF}},        {kFormatARGB32, {0x40, 0x80, 0xFF, 0x40}},
        {kFormatXRGB32, {0x40, 0x80, 0xFF, 0xFF}}, {kFormatRGB565, {0x08, 0xFC}},
        {kFormatXRGB1555, {0x08, 0xFE}},           {kFormatARGB1555, {0x08, 0x7E}},
        {kFormatARGB4444, {0x84, 0x4F}},           {kFormatA8, {0x40}},
    };
    for (const Case& c : cases)
    {
        PixelLayout layout = LayoutOfFormat(c.format);
        ASSERT_EQ(TraitsOf(layout).bytesPerPixel, int(c.bytes.size())) << c.format;
        uint8_t pixel[4] = {};
        // The colour has alpha 0x40, red 0xFF, green 0x80 and blue 0x40. In 5:6:5 that is 31, 32
        // and 8, the word 0xFC08, stored as 0x08, 0xFC. X1R5G5B5 sets its unused bit (0xFE08),
        // while A1R5G5B5 takes alpha 0x40 down to 0 (0x7E08).
        EncodePixel(layout, pixel, 0x40FF8040);
        EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + c.bytes.size()), c.bytes) << c.format;
        EXPECT_EQ(FormatOfLayout(layout), c.format);
    }
    EXPECT_EQ(LayoutOfFormat(0), PixelLayout::Unknown);
    EXPECT_EQ(LayoutOfFormat(9), PixelLayout::Unknown);
    EXPECT_EQ(LayoutOfFormat(-1), PixelLayout::Unknown);
    EXPECT_EQ(TraitsOf(LayoutOfFormat(kFormatBC1)).bytesPerBlock, 8);
    EXPECT_EQ(TraitsOf(LayoutOfFormat(kFormatBC3)).bytesPerBlock, 16);
}

TEST(PixelLayout, SixteenBitWordsSurviveDecodeAndEncode)
{
    for (PixelLayout layout :
         {PixelLayout::R5G6B5, PixelLayout::X1R5G5B5, PixelLayout::A1R5G5B5, PixelLayout::A4R4G4B4})
    {
        LayoutTraits traits = TraitsOf(layout);
        // X1R5G5B5 decodes with a fixed alpha, so its top bit is lost and left out here; where a
        // layout has alpha, the bits outside the colour mask must survive too.
        uint32_t kept = traits.colourMask | (traits.hasAlpha ? ~traits.colourMask & 0xFFFF : 0);
        // The counter is wider than the word, as a 16-bit one would wrap to 0 and never reach
        // 0x10000.
        for (uint32_t word = 0; word < 0x10000; ++word)
        {
            uint8_t in[2] = {uint8_t(word), uint8_t(word >> 8)}, out[2];
            EncodePixel(layout, out, DecodePixel(layout, in));
            uint32_t back = out[0] | out[1] << 8;
            ASSERT_EQ(back & kept, word & kept) << int(layout) << " word " << word;
        }
    }
}

TEST(PixelLayout, ColoursComeBackWithinTheLayoutsPrecision)
{
    struct Case
    {
        PixelLayout layout;
        // The limits are half the gap between storable levels: 255 / 31 is about 8.2, so 5 bits
        // are off by at most 4. Levels of 4 bits lie 17 apart, giving 8. One alpha bit holds just
        // 0 or 255, so 127 can be off by 127.
        int red, green, blue, alpha; // largest error per channel, -1 where the channel reads fixed
    } cases[] = {
        {PixelLayout::B8G8R8, 0, 0, 0, -1},   {PixelLayout::A8R8G8B8, 0, 0, 0, 0},
        {PixelLayout::X8R8G8B8, 0, 0, 0, -1}, {PixelLayout::R5G6B5, 4, 2, 4, -1},
        {PixelLayout::X1R5G5B5, 4, 4, 4, -1}, {PixelLayout::A1R5G5B5, 4, 4, 4, 127},
        {PixelLayout::A4R4G4B4, 8, 8, 8, 8},  {PixelLayout::A8, -1, -1, -1, 0},
    };
    for (const Case& c : cases)
    {
        for (uint32_t v = 0; v < 256; v += 3)
        {
            uint32_t argb = (v ^ 0x5A) << 24 | v << 16 | (255 - v) << 8 | (v * 7 & 0xFF);
            uint32_t back = QuantizeColour(c.layout, argb);
            // Ordered from the lowest byte up, so that entry k belongs to shift 8 * k.
            int limits[4] = {c.blue, c.green, c.red, c.alpha};
            for (int k = 0; k < 4; ++k)
            {
                int shift = 8 * k;
                if (limits[k] < 0)
                    EXPECT_EQ(Channel(back, shift), 0xFF) << int(c.layout);
                else
                    EXPECT_LE(std::abs(Channel(back, shift) - Channel(argb, shift)), limits[k])
                        << int(c.layout) << " channel " << k << " value " << v;
            }
        }
    }
}

TEST(PixelLayout, ConvertPixelsCopiesEqualLayoutsUnchanged)
{
    // The unused top bit of a 5:5:5 word carries data (16-bit map samples) and must survive.
    const uint8_t words[4] = {0x34, 0x92, 0xFF, 0xFF};
    uint8_t out[4] = {};
    // The words are 0x9234 and 0xFFFF. Going through ARGB would drop the top bit, so equal layouts
    // need a plain copy.
    ConvertPixels(PixelLayout::X1R5G5B5, words, PixelLayout::X1R5G5B5, out, 2);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(words, words + 4));

    uint8_t wide[6];
    ConvertPixels(PixelLayout::X1R5G5B5, words, PixelLayout::B8G8R8, wide, 2);
    EXPECT_EQ(DecodePixel(PixelLayout::B8G8R8, wide), DecodePixel(PixelLayout::X1R5G5B5, words));
    EXPECT_EQ(DecodePixel(PixelLayout::B8G8R8, wide + 3), 0xFFFFFFFFu);
}
