/*
 * Stores a picture in its layout and gives access to it as 0xAARRGGBB colours. ReadArgb and
 * WriteArgb are the common route: they go pixel by pixel for plain layouts and through whole 4x4
 * blocks for block layouts, and GetPixel and ConvertTo build on them. Rectangles are not checked
 * here, so callers must keep them inside the picture.
 */
#include "platform/renderer/pixels/PixelImage.h"

#include "platform/renderer/pixels/BlockCompression.h"

#include <algorithm>
#include <new>

bool PixelImage::Fits(int width, int height, PixelLayout layout)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || layout == PixelLayout::Unknown)
        return false;
    // The stored bytes count, not the pixels: 16384x16384 needs 1 GiB as A8R8G8B8 and is refused,
    // but only 128 MiB as Bc1, which fits.
    return RowBytes(layout, width) * size_t(StoredRows(layout, height)) <= kMaxBytes;
}

bool PixelImage::Allocate(int width, int height, PixelLayout layout)
{
    if (!Fits(width, height, layout))
        return false;
    // Filled aside and swapped in last, so running out of memory leaves the old picture whole.
    // Both buffers exist for a moment.
    std::vector<uint8_t> pixels;
    try
    {
        pixels.assign(RowBytes(layout, width) * size_t(StoredRows(layout, height)), 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    layout_ = layout;
    return true;
}

void PixelImage::Reset()
{
    pixels_.clear();
    // clear alone would keep the memory reserved.
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
    layout_ = PixelLayout::Unknown;
}

uint32_t PixelImage::GetPixel(int x, int y) const
{
    uint32_t argb = 0;
    ReadArgb(x, y, 1, 1, &argb);
    return argb;
}

void PixelImage::ReadArgb(int x, int y, int w, int h, uint32_t* out) const
{
    LayoutTraits t = TraitsOf(layout_);
    if (!t.bytesPerBlock)
    {
        for (int row = 0; row < h; ++row)
        {
            const uint8_t* p = Row(y + row) + size_t(x) * t.bytesPerPixel;
            for (int col = 0; col < w; ++col, p += t.bytesPerPixel)
                *out++ = DecodePixel(layout_, p);
        }
        return;
    }
    uint32_t block[16];
    // Remembers which block is decoded, so neighbouring pixels share one decode; -1 matches no
    // block and forces the first. Pixel (5, 6) lies in block column 1, row 1, at index 2 * 4 + 1 =
    // 9.
    int lastBlockRow = -1, lastBlockCol = -1;
    for (int row = 0; row < h; ++row)
    {
        for (int col = 0; col < w; ++col)
        {
            int px = x + col, py = y + row;
            if (px / 4 != lastBlockCol || py / 4 != lastBlockRow)
            {
                lastBlockCol = px / 4;
                lastBlockRow = py / 4;
                DecodeBlock(layout_, Row(lastBlockRow) + size_t(lastBlockCol) * t.bytesPerBlock, block);
            }
            *out++ = block[(py % 4) * 4 + px % 4];
        }
    }
}

void PixelImage::WriteArgb(int x, int y, int w, int h, const uint32_t* in)
{
    LayoutTraits t = TraitsOf(layout_);
    if (!t.bytesPerBlock)
    {
        for (int row = 0; row < h; ++row)
        {
            uint8_t* p = Row(y + row) + size_t(x) * t.bytesPerPixel;
            for (int col = 0; col < w; ++col, p += t.bytesPerPixel)
                EncodePixel(layout_, p, *in++);
        }
        return;
    }
    uint32_t block[16];
    // The last block comes from the last pixel inside: x = 3 with w = 2 covers pixels 3 and 4, so
    // block columns 0 and 1.
    for (int by = y / 4; by <= (y + h - 1) / 4; ++by)
    {
        for (int bx = x / 4; bx <= (x + w - 1) / 4; ++bx)
        {
            uint8_t* stored = Row(by) + size_t(bx) * t.bytesPerBlock;
            // A block can only be stored whole, so its texels outside the rectangle are decoded
            // first and encoded again with the new ones.
            DecodeBlock(layout_, stored, block);
            for (int i = 0; i < 16; ++i)
            {
                int px = bx * 4 + i % 4, py = by * 4 + i / 4;
                if (px >= x && px < x + w && py >= y && py < y + h)
                    block[i] = in[size_t(py - y) * w + (px - x)];
            }
            // Texels past the picture's edge repeat the last real ones, so they do not pull
            // the block's end colours away from what is shown.
            for (int i = 0; i < 16; ++i)
            {
                int px = bx * 4 + i % 4, py = by * 4 + i / 4;
                // In a picture 6 wide, columns 6 and 7 of the second block copy column 5, at index
                // 1 of the block's row.
                if (px >= width_ || py >= height_)
                    block[i] = block[std::min(py, height_ - 1) % 4 * 4 + std::min(px, width_ - 1) % 4];
            }
            EncodeBlock(layout_, block, stored);
        }
    }
}

// An empty image has no size to allocate, so converting it to a real layout returns false.
bool PixelImage::ConvertTo(PixelLayout layout)
{
    if (layout == layout_)
        return true;
    PixelImage out;
    if (!out.Allocate(width_, height_, layout))
        return false;
    if (!IsBlockLayout(layout_) && !IsBlockLayout(layout))
    {
        for (int row = 0; row < height_; ++row)
            ConvertPixels(layout_, Row(row), layout, out.Row(row), width_);
    }
    else
    {
        // One band of four rows at a time keeps the scratch small for big pictures.
        std::vector<uint32_t> band(size_t(width_) * 4);
        // Bands start at multiples of 4, so each block of the new image is encoded just once, from
        // all its rows.
        for (int y = 0; y < height_; y += 4)
        {
            int rows = std::min(4, height_ - y);
            ReadArgb(0, y, width_, rows, band.data());
            out.WriteArgb(0, y, width_, rows, band.data());
        }
    }
    *this = std::move(out);
    return true;
}
