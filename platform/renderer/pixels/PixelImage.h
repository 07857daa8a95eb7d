#pragma once

#include "platform/renderer/pixels/PixelLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

//! Pixels of one bitmap in CPU memory: rows top first, tightly packed (the pitch is the
//! bytes of one row, or of one row of 4x4 blocks for the block layouts).
class PixelImage
{
public:
    //! Largest side and largest storage a bitmap may have; bigger requests fail cleanly
    //! instead of asking the allocator for more than a picture can sensibly need.
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxBytes = size_t(256) << 20;

    //! True when an image of that size and layout may be allocated.
    static bool Fits(int width, int height, PixelLayout layout);

    //! Replaces the pixels with zeroed storage of the size; false (image unchanged) when the
    //! size is empty, too large or the layout unknown.
    bool Allocate(int width, int height, PixelLayout layout);
    void Reset();

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelLayout Layout() const { return layout_; }
    size_t Pitch() const { return RowBytes(layout_, width_); }
    bool Empty() const { return pixels_.empty(); }

    uint8_t* Data() { return pixels_.data(); }
    const uint8_t* Data() const { return pixels_.data(); }
    size_t Size() const { return pixels_.size(); }
    uint8_t* Row(int storedRow) { return pixels_.data() + size_t(storedRow) * Pitch(); }
    const uint8_t* Row(int storedRow) const { return pixels_.data() + size_t(storedRow) * Pitch(); }

    //! The colour at (x, y) as 0xAARRGGBB; (x, y) must lie inside.
    uint32_t GetPixel(int x, int y) const;

    //! Reads the rectangle, which must lie inside, as 0xAARRGGBB colours row by row.
    void ReadArgb(int x, int y, int w, int h, uint32_t* out) const;

    //! Writes 0xAARRGGBB colours row by row into the rectangle, which must lie inside;
    //! block layouts re-encode only the blocks the rectangle touches.
    void WriteArgb(int x, int y, int w, int h, const uint32_t* in);

    //! Converts every pixel to another layout; false (image unchanged) when the converted
    //! image would not fit.
    bool ConvertTo(PixelLayout layout);

private:
    int width_ = 0;
    int height_ = 0;
    PixelLayout layout_ = PixelLayout::Unknown;
    std::vector<uint8_t> pixels_;
};
