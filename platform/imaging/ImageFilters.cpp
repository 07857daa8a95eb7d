/*
 * Scales and blurs 8-bit three-channel images. Resize picks one of four routines by the two sizes
 * and the mode: a plain copy, block means in integers, area means in floating point, or bilinear
 * sampling. Those routines check nothing themselves and rely on Resize having refused images
 * without data. BoxBlur3x3 stands apart and rewrites its image in place from a temporary copy.
 */
#include "platform/imaging/ImageFilters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
int Clamp(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

void CopyPixels(const RgbImage& source, RgbImage& target)
{
    // Only pixel bytes are copied; the padding at the end of a target row keeps whatever it held.
    const size_t bytes = static_cast<size_t>(source.Width()) * 3;
    for (int32_t row = 0; row < source.Height(); ++row)
        std::memcpy(target.Row(row), source.Row(row), bytes);
}

//! Whole-factor shrink: the mean of each factorX × factorY block.
void BlockMeans(const RgbImage& source, RgbImage& target, int factorX, int factorY)
{
    // The source must measure exactly the target's size times the factors, or the block reads
    // would miss pixels or leave the image.
    const uint32_t count = static_cast<uint32_t>(factorX) * static_cast<uint32_t>(factorY);
    for (int32_t row = 0; row < target.Height(); ++row)
    {
        uint8_t* out = target.Row(row);
        for (int32_t column = 0; column < target.Width(); ++column)
            for (int c = 0; c < 3; ++c)
            {
                uint32_t sum = 0;
                for (int y = 0; y < factorY; ++y)
                {
                    const uint8_t* in = source.Row(row * factorY + y) + static_cast<size_t>(column) * factorX * 3 + c;
                    for (int x = 0; x < factorX; ++x)
                        sum += in[x * 3];
                }
                // Adding half the count rounds to nearest: a 2 × 2 block summing to 10 gives (10 +
                // 2) / 4 = 3.
                out[column * 3 + c] = static_cast<uint8_t>((sum + count / 2) / count);
            }
    }
}

//! Area-weighted mean for any shrink or growth.
void AreaMeans(const RgbImage& source, RgbImage& target)
{
    // Source pixels per target pixel. Going from 5 columns to 2 gives 2.5: target column 0 takes
    // source columns 0 and 1 whole and half of column 2, and target column 1 takes the other half
    // with columns 3 and 4.
    const double sx = double(source.Width()) / target.Width();
    const double sy = double(source.Height()) / target.Height();
    for (int32_t row = 0; row < target.Height(); ++row)
    {
        const double y0 = row * sy, y1 = y0 + sy;
        uint8_t* out = target.Row(row);
        for (int32_t column = 0; column < target.Width(); ++column)
        {
            const double x0 = column * sx, x1 = x0 + sx;
            double sum[3] = {0, 0, 0};
            double area = 0;
            // The limit to the source height matters because rounding can put y1 slightly past the
            // last row, and ceil would then name a row that does not exist.
            for (int y = int(std::floor(y0)); y < std::min(int(std::ceil(y1)), source.Height()); ++y)
            {
                // The height of the overlap between this source row and the target pixel's span,
                // from 0 to 1.
                const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
                for (int x = int(std::floor(x0)); x < std::min(int(std::ceil(x1)), source.Width()); ++x)
                {
                    const double w = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                    const uint8_t* in = source.Row(y) + static_cast<size_t>(x) * 3;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * in[c];
                    area += w;
                }
            }
            // Dividing by the area actually gathered keeps the weights summing to one even where
            // the span was cut at the border.
            for (int c = 0; c < 3; ++c)
                out[column * 3 + c] = static_cast<uint8_t>(Clamp(int(sum[c] / area + 0.5), 0, 255));
        }
    }
}

//! Bilinear between pixel centres, edges repeated.
void LinearScale(const RgbImage& source, RgbImage& target)
{
    const double sx = double(source.Width()) / target.Width();
    const double sy = double(source.Height()) / target.Height();
    for (int32_t row = 0; row < target.Height(); ++row)
    {
        // Maps the target pixel's centre into the source. Shrinking 4 rows to 2 puts row 0 at 0.5,
        // an even mix of rows 0 and 1; growing 2 rows to 4 puts it at -0.25, which is raised to 0.
        const double fy = std::max((row + 0.5) * sy - 0.5, 0.0);
        const int y0 = std::min(int(fy), source.Height() - 1);
        // On the last row y1 equals y0, so the two weights fall on the same pixels and the edge is
        // repeated.
        const int y1 = std::min(y0 + 1, source.Height() - 1);
        const double wy = fy - y0;
        uint8_t* out = target.Row(row);
        for (int32_t column = 0; column < target.Width(); ++column)
        {
            const double fx = std::max((column + 0.5) * sx - 0.5, 0.0);
            const int x0 = std::min(int(fx), source.Width() - 1);
            const int x1 = std::min(x0 + 1, source.Width() - 1);
            const double wx = fx - x0;
            for (int c = 0; c < 3; ++c)
            {
                const double top = source.Row(y0)[x0 * 3 + c] * (1 - wx) + source.Row(y0)[x1 * 3 + c] * wx;
                const double bottom = source.Row(y1)[x0 * 3 + c] * (1 - wx) + source.Row(y1)[x1 * 3 + c] * wx;
                out[column * 3 + c] = static_cast<uint8_t>(Clamp(int(top * (1 - wy) + bottom * wy + 0.5), 0, 255));
            }
        }
    }
}
} // namespace

void BoxBlur3x3(RgbImage& image)
{
    const int32_t width = image.Width(), height = image.Height();
    if (image.Data() == nullptr)
        return;
    // Source and target are one image: read from a copy of the rows.
    const size_t bytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> copy(bytes * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&copy[row * bytes], image.Row(row), bytes);
    for (int32_t row = 0; row < height; ++row)
    {
        // The rows above, at and below this one, taken from the unblurred copy. Row 0 uses rows 0,
        // 0 and 1; in an image one row high all three are the same.
        const uint8_t* rows[3];
        for (int k = 0; k < 3; ++k)
            rows[k] = &copy[static_cast<size_t>(Clamp(row + k - 1, 0, height - 1)) * bytes];
        uint8_t* out = image.Row(row);
        for (int32_t column = 0; column < width; ++column)
        {
            const int left = Clamp(column - 1, 0, width - 1) * 3, mid = column * 3,
                      right = Clamp(column + 1, 0, width - 1) * 3;
            for (int c = 0; c < 3; ++c)
            {
                uint32_t sum = 0;
                for (const uint8_t* in : rows)
                    sum += in[left + c] + in[mid + c] + in[right + c];
                // Nine bytes sum to at most 2295, and (2295 + 4) / 9 is 255, so no clamp is
                // needed.
                out[mid + c] = static_cast<uint8_t>((sum + 4) / 9);
            }
        }
    }
}

bool Resize(const RgbImage& source, RgbImage& target, ResizeMode mode)
{
    // An image with data has positive sides, so this check also rules out division by zero below.
    if (source.Data() == nullptr || target.Data() == nullptr)
        return false;
    const int32_t sw = source.Width(), sh = source.Height(), tw = target.Width(), th = target.Height();
    // In Super mode 6 × 4 to 3 × 2 averages 2 × 2 blocks, while 6 × 4 to 3 × 3 leaves a remainder
    // and goes to AreaMeans, as does any growth.
    if (sw == tw && sh == th)
        CopyPixels(source, target);
    else if (mode == ResizeMode::Super && sw % tw == 0 && sh % th == 0)
        BlockMeans(source, target, sw / tw, sh / th);
    else if (mode == ResizeMode::Super)
        AreaMeans(source, target);
    else
        LinearScale(source, target);
    return true;
}
