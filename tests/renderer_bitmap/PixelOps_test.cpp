/*
 * Exercises PixelImage (size limits, storage, conversion) and the operations that draw on it. Make
 * fills a picture from a colour function, an operation runs, and GetPixel reads the result back as
 * ARGB. The expected values come from a simpler calculation in the test or are written out by
 * hand. Much of the weight lies on edges: rectangles partly or wholly outside, sizes near INT_MAX,
 * and block images whose size doesn't line up with 4x4 blocks.
 */
#include "platform/renderer/pixels/PixelOps.h"

#include "renderer_bitmap/ColourCompare.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace
{

// Calls colour once per pixel, row by row, and WriteArgb converts to the layout, so a 16-bit
// picture holds rounded colours. EXPECT is used because ASSERT returns without a value and can't
// stand in a function that returns an image.
PixelImage Make(int w, int h, PixelLayout layout, const std::function<uint32_t(int, int)>& colour)
{
    PixelImage image;
    EXPECT_TRUE(image.Allocate(w, h, layout));
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(colour(x, y));
    image.WriteArgb(0, 0, w, h, pixels.data());
    return image;
}

// Red tells the column and green the row, so a pixel taken from the wrong place shows: (3, 1)
// gives 0xFF783280. Both products fit a byte up to x = 6 and y = 5.
uint32_t Pattern(int x, int y)
{
    return 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 50) << 8 | 0x80;
}

// Its blue 0x30 differs from the 0x80 in Pattern, so an untouched pixel can't pass for a copied
// one.
const uint32_t kBackground = 0xFF102030;

} // namespace

TEST(PixelImage, RefusesEmptyAndOversizedImages)
{
    struct Case
    {
        int w, h;
        PixelLayout layout;
        bool fits;
    } cases[] = {
        {1, 1, PixelLayout::B8G8R8, true},         {0, 5, PixelLayout::B8G8R8, false},
        {5, -1, PixelLayout::B8G8R8, false},       {PixelImage::kMaxSide + 1, 1, PixelLayout::A8, false},
        {8192, 8192, PixelLayout::A8R8G8B8, true}, {8192, 8193, PixelLayout::A8R8G8B8, false},
        {16384, 16384, PixelLayout::Bc1, true},    {INT_MAX, INT_MAX, PixelLayout::Bc1, false},
        {4, 4, PixelLayout::Unknown, false},
    };
    // 8192 * 8192 * 4 bytes is 256 MiB and still fits; one more row does not. Bc1 takes half a
    // byte a texel, so 16384 * 16384 needs only 128 MiB. The single A8 row tests the side limit,
    // and INT_MAX squared must not overflow into a size that seems to fit.
    for (const Case& c : cases)
        EXPECT_EQ(PixelImage::Fits(c.w, c.h, c.layout), c.fits) << c.w << "x" << c.h;

    PixelImage image = Make(2, 2, PixelLayout::B8G8R8, Pattern);
    EXPECT_FALSE(image.Allocate(0, 0, PixelLayout::B8G8R8));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.GetPixel(1, 1), Pattern(1, 1));
}

TEST(PixelImage, StoresBlockLayoutsAsRowsOfBlocks)
{
    PixelImage image;
    ASSERT_TRUE(image.Allocate(6, 5, PixelLayout::Bc1));
    // 6x5 texels round up to 2x2 blocks of 8 bytes, so a row of blocks takes 16 bytes and there
    // are two rows.
    EXPECT_EQ(image.Pitch(), 16u);
    EXPECT_EQ(image.Size(), 32u);
    ASSERT_TRUE(image.Allocate(128, 128, PixelLayout::Bc1));
    EXPECT_EQ(image.Size(), 128u * 128u / 2u); // half a byte a texel, as lightmap files store it
}

TEST(PixelImage, ConvertsThroughEveryLayoutWithinItsPrecision)
{
    struct Case
    {
        PixelLayout layout;
        int tolerance;
    } cases[] = {{PixelLayout::B8G8R8, 0},
                 {PixelLayout::X8R8G8B8, 0},
                 {PixelLayout::R5G6B5, 4},
                 {PixelLayout::X1R5G5B5, 4},
                 {PixelLayout::Bc1, 24}};
    // A smooth picture whose size is not a multiple of the 4x4 blocks.
    auto smooth = [](int x, int y)
    { return 0xFF000000u | uint32_t(100 + x * 6) << 16 | uint32_t(60 + y * 5) << 8 | 90; };
    for (const Case& c : cases)
    {
        // Bc1 stores two colours a block and blends between them, so the picture must be gentle to
        // stay within 24: inside a block red varies by at most 18 and green by 15.
        PixelImage image = Make(7, 6, PixelLayout::A8R8G8B8, smooth);
        ASSERT_TRUE(image.ConvertTo(c.layout));
        EXPECT_EQ(image.Layout(), c.layout);
        ASSERT_TRUE(image.ConvertTo(PixelLayout::A8R8G8B8));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_LE(WorstChannelError(image.GetPixel(x, y), smooth(x, y)), c.tolerance)
                    << int(c.layout) << " at " << x << "," << y;
    }
}

TEST(PixelOps, CopyConvertsAndClipsAtEveryEdge)
{
    struct Case
    {
        int x, y;
    } cases[] = {{0, 0}, {-2, -1}, {3, 3}, {4, -2}, {-4, 0}, {5, 5}};
    const PixelImage source = Make(4, 3, PixelLayout::B8G8R8, Pattern);
    // (3, 3) leaves a 2x2 corner and (4, -2) a single pixel, while (-4, 0) and (5, 5) lie just
    // outside and must change nothing.
    for (const Case& c : cases)
    {
        PixelImage target = Make(5, 5, PixelLayout::R5G6B5, [](int, int) { return kBackground; });
        CopyPixels(source, target, c.x, c.y, std::nullopt);
        for (int y = 0; y < 5; ++y)
        {
            for (int x = 0; x < 5; ++x)
            {
                // Maps a target pixel back to the source: with the copy at (-2, -1), target (0, 0)
                // shows source (2, 1).
                int sx = x - c.x, sy = y - c.y;
                bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                uint32_t expected = QuantizeColour(PixelLayout::R5G6B5, inside ? Pattern(sx, sy) : kBackground);
                EXPECT_EQ(target.GetPixel(x, y), expected)
                    << "copy at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(PixelOps, ColourKeySkipsMatchingPixelsAtTheSourcesPrecision)
{
    // A picture converted to 5:6:5 turns near-magenta into exact magenta, as the game's
    // pictures are reformatted to the screen's format before keying.
    auto colours = [](int x, int) -> uint32_t
    {
        const uint32_t row[4] = {0xFFFF00FF, 0xFFFC02FC, 0xFF00FF00, 0xFFFF00FE};
        return row[x];
    };
    PixelImage source = Make(4, 1, PixelLayout::B8G8R8, colours);
    // In 5:6:5 red and blue of 0xFC or 0xFE become 31 and green 0x02 becomes 0, so pixels 0, 1 and
    // 3 all end up as the word 0xF81F.
    ASSERT_TRUE(source.ConvertTo(PixelLayout::R5G6B5));
    // The keys differ in alpha alone, which must play no part in the match.
    for (uint32_t key : {0xFFFF00FFu, 0x00FF00FFu})
    {
        PixelImage target = Make(4, 1, PixelLayout::X8R8G8B8, [](int, int) { return kBackground; });
        CopyPixels(source, target, 0, 0, key);
        EXPECT_EQ(target.GetPixel(0, 0), kBackground);
        EXPECT_EQ(target.GetPixel(1, 0), kBackground);
        EXPECT_EQ(target.GetPixel(2, 0), 0xFF00FF00u);
        EXPECT_EQ(target.GetPixel(3, 0), kBackground);
    }
    // Without the key every pixel is copied.
    PixelImage target = Make(4, 1, PixelLayout::X8R8G8B8, [](int, int) { return kBackground; });
    CopyPixels(source, target, 0, 0, std::nullopt);
    EXPECT_EQ(target.GetPixel(0, 0), 0xFFFF00FFu);
}

TEST(PixelOps, BlitScalesToTheNearestPixel)
{
    const PixelImage source = Make(4, 4, PixelLayout::A8R8G8B8, Pattern);
    struct Case
    {
        PixelRect from, to;
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> samples; // target pixel, source pixel
    } cases[] = {
        // Doubling: each source pixel covers two by two target pixels.
        {{0, 0, 2, 2}, {0, 0, 4, 4}, {{{0, 0}, {0, 0}}, {{1, 1}, {0, 0}}, {{2, 1}, {1, 0}}, {{3, 3}, {1, 1}}}},
        // Halving picks every second pixel.
        {{0, 0, 4, 4}, {1, 1, 2, 2}, {{{1, 1}, {1, 1}}, {{2, 1}, {3, 1}}, {{2, 2}, {3, 3}}}},
        // Equal sizes copy a sub-rectangle unchanged.
        {{2, 1, 2, 3}, {0, 0, 2, 3}, {{{0, 0}, {2, 1}}, {{1, 2}, {3, 3}}}},
        // A source rectangle reaching past the picture leaves those target pixels alone.
        {{2, 2, 4, 4}, {0, 0, 4, 4}, {{{1, 1}, {3, 3}}}},
    };
    for (const Case& c : cases)
    {
        PixelImage target = Make(4, 4, PixelLayout::A8R8G8B8, [](int, int) { return kBackground; });
        // The samples agree with reading at pixel centres. When halving, the first two target
        // columns read source (0 + 0.5) * 2 = 1 and (1 + 0.5) * 2 = 3; when doubling, column 1
        // reads (1 + 0.5) / 2 = 0.75, which is source column 0.
        BlitPixels(source, c.from, target, c.to, std::nullopt);
        for (const auto& [at, from] : c.samples)
            EXPECT_EQ(target.GetPixel(at.first, at.second), Pattern(from.first, from.second))
                << "target " << at.first << "," << at.second;
    }
    PixelImage target = Make(4, 4, PixelLayout::A8R8G8B8, [](int, int) { return kBackground; });
    BlitPixels(source, {2, 2, 4, 4}, target, {0, 0, 4, 4}, std::nullopt);
    EXPECT_EQ(target.GetPixel(2, 2), kBackground);
    EXPECT_EQ(target.GetPixel(3, 3), kBackground);
}

TEST(PixelOps, EditsOfBlockImagesKeepUntouchedBlocks)
{
    PixelImage image = Make(8, 8, PixelLayout::A8R8G8B8, Pattern);
    ASSERT_TRUE(image.ConvertTo(PixelLayout::Bc1));
    // Four blocks of 8 bytes: top left, top right, bottom left, bottom right. Encoding is lossy,
    // so re-encoding a block without need could shift its colours; comparing the bytes catches
    // that.
    const std::vector<uint8_t> before(image.Data(), image.Data() + image.Size());

    // A fill inside one block re-encodes that block alone.
    FillPixels(image, 1, 1, 2, 2, 0xFFFF0000);
    EXPECT_EQ(std::vector<uint8_t>(image.Data() + 8, image.Data() + image.Size()),
              std::vector<uint8_t>(before.begin() + 8, before.end()));
    // A fill covering a whole block gives exactly the colour (one 5:6:5 can hold).
    FillPixels(image, 4, 4, 4, 4, 0xFF00FF00);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            EXPECT_EQ(image.GetPixel(x, y), 0xFF00FF00u);
    // Bytes 8 to 23 are the two blocks that neither fill touches; the second fill changed 24 to
    // 31.
    EXPECT_EQ(std::vector<uint8_t>(image.Data() + 8, image.Data() + 24),
              std::vector<uint8_t>(before.begin() + 8, before.begin() + 24));

    // A block picture as a source reads as its decoded texels.
    PixelImage copy;
    ASSERT_TRUE(copy.Allocate(8, 8, PixelLayout::A8R8G8B8));
    CopyPixels(image, copy, 0, 0, std::nullopt);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(copy.GetPixel(x, y), image.GetPixel(x, y));
}

TEST(PixelOps, FillClipsToTheImage)
{
    struct Case
    {
        int x, y, w, h;
        int filled;
    } cases[] = {{1, 1, 2, 3, 6},
                 {-2, -2, 4, 4, 4},
                 {3, 3, 10, 10, 4},
                 {0, 0, INT_MAX, INT_MAX, 25},
                 {INT_MAX, 0, INT_MAX, 1, 0},
                 {-5, 0, 5, 5, 0},
                 {0, 0, 0, 5, 0},
                 {0, 0, -3, 5, 0}};
    for (const Case& c : cases)
    {
        PixelImage image = Make(5, 5, PixelLayout::B8G8R8, [](int, int) { return kBackground; });
        FillPixels(image, c.x, c.y, c.w, c.h, 0xFFFFFFFF);
        int filled = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
            {
                // Subtracts instead of testing x < c.x + c.w, a sum that overflows when both are
                // INT_MAX.
                bool inside = x >= c.x && y >= c.y && x - c.x < c.w && y - c.y < c.h;
                EXPECT_EQ(image.GetPixel(x, y), inside ? 0xFFFFFFFFu : kBackground);
                filled += inside;
            }
        // The hand-counted total checks the inside formula itself: a 4x4 fill at (-2, -2) leaves 2
        // * 2 = 4 pixels, and width 5 at x = -5 ends just before column 0.
        EXPECT_EQ(filled, c.filled) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(PixelOps, LinesCoverBothEndsAndStayInsideTheImage)
{
    using Points = std::set<std::pair<int, int>>;
    struct Case
    {
        float x1, y1, x2, y2;
        Points expected;
    } cases[] = {
        {1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {2, 4, 2, 2, {{2, 2}, {2, 3}, {2, 4}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0.4f, 0.6f, 0.4f, 0.6f, {{0, 1}}},
        {-3, 2, 2, 2, {{0, 2}, {1, 2}, {2, 2}}},
        {-1e30f, 3, 1e30f, 3, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {-10, -10, -2, -2, {}},
        {std::nanf(""), 0, 2, 2, {}},
    };
    // Ends round to the nearest pixel, so (0.4, 0.6) marks (0, 1). The 1e30 line has to be cut to
    // the image before its coordinates become ints, since such values don't fit one. A NaN
    // coordinate draws nothing.
    for (const Case& c : cases)
    {
        PixelImage image = Make(5, 5, PixelLayout::R5G6B5, [](int, int) { return 0xFF000000u; });
        DrawLinePixels(image, c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF);
        Points drawn;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (image.GetPixel(x, y) == 0xFFFFFFFFu)
                    drawn.insert({x, y});
        EXPECT_EQ(drawn, c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST(PixelOps, HalvingAveragesTwoByTwoPixels)
{
    // 3x2 halves to 1x1 from the top-left two by two pixels; 1x1 stays 1x1.
    const uint32_t colours[6] = {0xFF000000, 0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, 0xFF0000FF, 0x00FF0000};
    PixelImage image = Make(3, 2, PixelLayout::A8R8G8B8, [&](int x, int y) { return colours[y * 3 + x]; });
    // Colours 0, 1, 3 and 4 are averaged. The odd third column is red with low alpha, so if it
    // leaked in, alpha would fall below 0xFF.
    PixelImage half = HalveImage(image);
    ASSERT_EQ(half.Width(), 1);
    ASSERT_EQ(half.Height(), 1);
    // Each channel the rounded mean: red and green (0 + 0 + 255 + 0) / 4, blue 3 x 255 / 4.
    EXPECT_EQ(half.GetPixel(0, 0), 0xFF4040BFu);
    // Plain halving would give a side of 0, which Allocate refuses, so a side stops at 1.
    PixelImage one = HalveImage(half);
    EXPECT_EQ(one.Width(), 1);
    EXPECT_EQ(one.GetPixel(0, 0), half.GetPixel(0, 0));
}
