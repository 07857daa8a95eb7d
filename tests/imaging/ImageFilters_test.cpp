// The lightmap generator's image layer: row steps, the 3 × 3 box mean and the resize.
#include "platform/imaging/ImageFilters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
//! An image of width × height pixels, every byte value.
RgbImage Filled(int32_t width, int32_t height, uint8_t value)
{
    // EXPECT is used because gtest's ASSERT macros need a function returning void. Only the width
    // * 3 pixel bytes of a row are filled, so the padding keeps whatever Allocate left there.
    RgbImage image;
    EXPECT_EQ(image.Allocate(width, height), ImageStatus::Ok);
    for (int32_t row = 0; row < height; ++row)
        std::fill(image.Row(row), image.Row(row) + width * 3, value);
    return image;
}

// Writes the same value to the three channels, which Values relies on when it reports channel 0
// for the whole pixel.
void Set(RgbImage& image, int32_t column, int32_t row, uint8_t value)
{
    for (int c = 0; c < 3; ++c)
        image.Row(row)[column * 3 + c] = value;
}

//! Channel 0 of every pixel, rows first.
std::vector<int> Values(const RgbImage& image)
{
    std::vector<int> values;
    for (int32_t row = 0; row < image.Height(); ++row)
        for (int32_t column = 0; column < image.Width(); ++column)
        {
            // Goes through Row for each line, so padding bytes never enter the result, and a
            // filter that treats the channels differently fails here.
            const uint8_t* at = image.Row(row) + column * 3;
            EXPECT_TRUE(at[0] == at[1] && at[1] == at[2]) << column << "," << row;
            values.push_back(at[0]);
        }
    return values;
}
} // namespace

TEST(RgbImage, RowsArePaddedToFourBytes)
{
    // The step is width * 3 rounded up to a multiple of 4: 5 pixels take 15 bytes and step 16, 33
    // take 99 and step 100, while 4 take exactly 12 and need no padding.
    const struct
    {
        int32_t width;
        size_t step;
    } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {16, 48}, {17, 52}, {33, 100}};
    for (const auto& c : cases)
    {
        RgbImage image;
        ASSERT_EQ(image.Allocate(c.width, 2), ImageStatus::Ok);
        EXPECT_EQ(image.Step(), c.step) << c.width;
        EXPECT_EQ(RgbImage::RowStep(c.width), c.step) << c.width;
        EXPECT_EQ(image.Row(1) - image.Row(0), static_cast<ptrdiff_t>(c.step));
    }
}

TEST(RgbImage, RefusedAllocationLeavesNoDataAndSaysWhy)
{
    const struct
    {
        // The last pair has valid positive sides but would need 3 * 2^40 bytes; it must be refused
        // as a bad size, not reported as lack of memory.
        int32_t width, height;
    } cases[] = {{0, 4}, {4, 0}, {-1, 4}, {1 << 20, 1 << 20}};
    for (const auto& c : cases)
    {
        // Starts from a valid 2 x 2 image, so the null Data below shows that a refused Allocate
        // also gives up the earlier pixels.
        RgbImage image = Filled(2, 2, 7);
        EXPECT_EQ(image.Allocate(c.width, c.height), ImageStatus::BadSize) << c.width << "x" << c.height;
        EXPECT_EQ(image.Data(), nullptr);
        EXPECT_EQ(image.Status(), ImageStatus::BadSize);
    }
    EXPECT_STREQ(ImageStatusText(ImageStatus::BadSize), "Image size out of range");
    EXPECT_STREQ(ImageStatusText(ImageStatus::NoMemory), "Not enough memory for the image");
}

TEST(BoxBlur3x3, FlatImageStaysFlat)
{
    // 255 is the overflow case: nine of them sum to 2295, which needs more than a byte before
    // dividing. Borders must hold too, which they would not if pixels beyond the edge counted as
    // 0.
    for (uint8_t value : {0, 1, 90, 255})
    {
        RgbImage image = Filled(5, 3, value);
        BoxBlur3x3(image);
        EXPECT_EQ(Values(image), std::vector<int>(15, value));
    }
}

TEST(BoxBlur3x3, OnePixelSpreadsOverItsNeighbourhoodWithEdgesRepeated)
{
    // 90 in the middle of 0: 90 / 9 around it.
    RgbImage middle = Filled(5, 5, 0);
    // The blur works in place, so its means must come from the original values; reading neighbours
    // already blurred would spoil the even block of 10s.
    Set(middle, 2, 2, 90);
    BoxBlur3x3(middle);
    EXPECT_EQ(Values(middle), (std::vector<int>{0, 0,  0,  0,  0, //
                                                0, 10, 10, 10, 0, //
                                                0, 10, 10, 10, 0, //
                                                0, 10, 10, 10, 0, //
                                                0, 0,  0,  0,  0}));
    // In the corner the repeated edge counts it four times, beside it twice.
    RgbImage corner = Filled(4, 3, 0);
    // At the corner, columns -1, 0, 1 clamp to 0, 0, 1 and the rows likewise, so the pixel counts
    // 2 * 2 times: 360 / 9 = 40. One step aside only one axis repeats, giving 20, and diagonally
    // it counts once, giving 10.
    Set(corner, 0, 0, 90);
    BoxBlur3x3(corner);
    EXPECT_EQ(Values(corner), (std::vector<int>{40, 20, 0, 0, //
                                                20, 10, 0, 0, //
                                                0, 0, 0, 0}));
    // Means round to nearest: 4 / 9 gives 0, 5 / 9 gives 1.
    for (int value : {4, 5})
    {
        RgbImage image = Filled(3, 3, 0);
        // In a 3 x 3 image every window, clamped or not, holds the centre exactly once, so all
        // nine results are equal.
        Set(image, 1, 1, static_cast<uint8_t>(value));
        BoxBlur3x3(image);
        EXPECT_EQ(Values(image), std::vector<int>(9, value == 5 ? 1 : 0)) << value;
    }
}

TEST(Resize, WholeFactorShrinkAveragesBlocksRoundingHalfUp)
{
    for (int factor : {2, 4, 8, 16})
    {
        // n is the number of source pixels per target pixel. Factor 16 is the largest power of two
        // that fits: n / 2 is 128 there, while factor 32 would need 512 in a byte.
        const int n = factor * factor;
        RgbImage source = Filled(3 * factor, factor, 0);
        // With factor 2, n is 4 and the three sums are 2, 1 and 797, so the means 0.5, 0.25 and
        // 199.25 give 1, 0 and 199. The first two pixels sit at touching ends of neighbouring
        // blocks, so a block boundary off by one would change the result.
        Set(source, factor - 1, factor - 1, static_cast<uint8_t>(n / 2)); // half a step: rounds up
        Set(source, factor, 0, static_cast<uint8_t>(n / 2 - 1));          // just under: rounds down
        for (int y = 0; y < factor; ++y)
            for (int x = 2 * factor; x < 3 * factor; ++x)
                Set(source, x, y, 200);
        // Must follow the loop that fills the block with 200, which would otherwise overwrite it.
        Set(source, 2 * factor, 0, static_cast<uint8_t>(200 - n / 2 - 1)); // 200 less just over half a step
        RgbImage target = Filled(3, 1, 0);
        ASSERT_TRUE(Resize(source, target, ResizeMode::Super));
        EXPECT_EQ(Values(target), (std::vector<int>{1, 0, 199})) << factor;
    }
}

TEST(Resize, EqualSizesCopyInEitherMode)
{
    RgbImage source = Filled(5, 3, 0);
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 5; ++column)
            Set(source, column, row, static_cast<uint8_t>(row * 50 + column * 7));
    // The fifteen source values are distinct and none is 9, the target's fill, so a pixel skipped
    // or copied from the wrong place shows up.
    for (ResizeMode mode : {ResizeMode::Linear, ResizeMode::Super})
    {
        RgbImage target = Filled(5, 3, 9);
        ASSERT_TRUE(Resize(source, target, mode));
        EXPECT_EQ(Values(target), Values(source));
    }
}

TEST(Resize, LinearGrowthBlendsBetweenPixelCentres)
{
    RgbImage source = Filled(2, 1, 0);
    Set(source, 1, 0, 100);
    RgbImage target = Filled(4, 1, 0);
    // Target pixel i samples the source at (i + 0.5) * 2 / 4 - 0.5, that is -0.25, 0.25, 0.75 and
    // 1.25. The outer two fall beyond the pixel centres and are held at 0 and 100.
    ASSERT_TRUE(Resize(source, target, ResizeMode::Linear));
    // Centres at 0.25 and 0.75 of the source pixels: edges held, inner pixels at 1/4 and 3/4.
    EXPECT_EQ(Values(target), (std::vector<int>{0, 25, 75, 100}));
    // An image that was never allocated has no pixels to sample, so Resize reports false even
    // though the target is valid.
    RgbImage empty;
    EXPECT_FALSE(Resize(empty, target, ResizeMode::Linear));
}
