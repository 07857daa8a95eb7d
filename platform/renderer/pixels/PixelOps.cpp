/*
 * Copies, scales, fills, draws lines on and halves pixel images in the layouts they are stored in.
 * The drawing calls cut their target to the image first, then open a Canvas on what is left and
 * write through the addresses it gives; a blit also reads its source through SourcePixels. For
 * pixel layouts both point straight into the image. For block layouts both work on decoded
 * 0xAARRGGBB words, and the changes reach the target only when the Canvas is destroyed. HalveImage
 * uses neither and moves whole rows of decoded words.
 */
#include "platform/renderer/pixels/PixelOps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "scratch pixels are 0xAARRGGBB words in memory");

namespace
{

struct IntRect
{
    int x0, y0, x1, y1; // x1, y1 exclusive
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// A rectangle wholly outside comes back with crossed ends (x 10..20 against a width of 8 gives
// 10..8), so Empty() has to be tested before its size is used.
IntRect Clip(IntRect r, const PixelImage& image)
{
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, image.Width()), std::min(r.y1, image.Height())};
}

// Nearest pixel; values far outside any image are held where int arithmetic stays safe.
int Round(double v)
{
    // The negated test is also true for NaN, which must not reach the cast to int.
    if (!(v > -1e9))
        return -1000000000;
    if (!(v < 1e9))
        return 1000000000;
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int>(std::floor(v + 0.5));
}

// Cuts the segment to the box (Cohen-Sutherland); false when nothing of it lies inside.
// Each cut uses the slope, which keeps precision even for ends very far outside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double x0, double y0, double xEnd, double yEnd)
{
    // One bit for each side the point lies beyond; a point exactly on an edge counts as inside.
    auto code = [&](double x, double y)
    { return (x < x0 ? 1 : 0) | (x > xEnd ? 2 : 0) | (y < y0 ? 4 : 0) | (y > yEnd ? 8 : 0); };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    for (int pass = 0; pass < 8 && (c1 | c2); ++pass)
    {
        // A shared bit means both ends lie beyond the same side. Past this test the two ends
        // differ in the coordinate being cut, so the divisions below never have a zero divisor.
        if (c1 & c2)
            return false;
        const bool first = c1 != 0;
        const int c = first ? c1 : c2;
        double x = 0, y = 0;
        // With x0 = -0.5, the segment (-10.5, 0) to (9.5, 10) is cut at (-0.5 + 10.5) / 20 = 0.5
        // of its length, which gives y = 5.
        if (c & 1)
            x = x0, y = y1 + (y2 - y1) * ((x0 - x1) / (x2 - x1));
        else if (c & 2)
            x = xEnd, y = y1 + (y2 - y1) * ((xEnd - x1) / (x2 - x1));
        else if (c & 4)
            y = y0, x = x1 + (x2 - x1) * ((y0 - y1) / (y2 - y1));
        else
            y = yEnd, x = x1 + (x2 - x1) * ((yEnd - y1) / (y2 - y1));
        if (first)
            x1 = x, y1 = y, c1 = code(x, y);
        else
            x2 = x, y2 = y, c2 = code(x, y);
    }
    // Still false if the passes ran out with an end outside the box.
    return (c1 | c2) == 0;
}

// Addressable pixels of an image region. Block layouts are edited through a scratch copy
// of the region in A8R8G8B8, written back (re-encoding only the blocks touched) at the end.
class Canvas
{
public:
    // The region has to be clipped and not empty: its size is multiplied as size_t, and At()
    // checks no coordinates.
    Canvas(PixelImage& image, IntRect region) : image_(image), region_(region)
    {
        if (IsBlockLayout(image.Layout()))
        {
            scratch_.resize(size_t(Width()) * Height());
            image.ReadArgb(region.x0, region.y0, Width(), Height(), scratch_.data());
            // Callers must encode for Layout(), which for a block image is that of the scratch
            // words and not the image's own.
            layout_ = PixelLayout::A8R8G8B8;
            data_ = reinterpret_cast<uint8_t*>(scratch_.data());
            pitch_ = size_t(Width()) * 4;
            // The scratch copy starts at the region's corner, so At() subtracts it. Pixel layouts
            // keep an origin of 0 and address the whole image.
            originX_ = region.x0;
            originY_ = region.y0;
        }
        else
        {
            layout_ = image.Layout();
            data_ = image.Data();
            pitch_ = image.Pitch();
        }
        bytesPerPixel_ = TraitsOf(layout_).bytesPerPixel;
    }
    // For pixel layouts scratch_ is empty and the pixels have already been written in place.
    ~Canvas()
    {
        if (!scratch_.empty())
            image_.WriteArgb(region_.x0, region_.y0, Width(), Height(), scratch_.data());
    }
    // A copy would write the region back a second time, and its data_ would point into the
    // scratch_ of the other object.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    PixelLayout Layout() const { return layout_; }
    int BytesPerPixel() const { return bytesPerPixel_; }
    uint8_t* At(int x, int y) { return data_ + size_t(y - originY_) * pitch_ + size_t(x - originX_) * bytesPerPixel_; }

private:
    int Width() const { return region_.x1 - region_.x0; }
    int Height() const { return region_.y1 - region_.y0; }

    PixelImage& image_;
    IntRect region_;
    std::vector<uint32_t> scratch_;
    PixelLayout layout_ = PixelLayout::Unknown;
    uint8_t* data_ = nullptr;
    size_t pitch_ = 0;
    int bytesPerPixel_ = 0;
    int originX_ = 0;
    int originY_ = 0;
};

// Readable pixels of a whole image; block layouts are decoded once into A8R8G8B8.
class SourcePixels
{
public:
    // Pixel layouts are read in place, so the image has to outlive this object.
    explicit SourcePixels(const PixelImage& image)
    {
        if (IsBlockLayout(image.Layout()))
        {
            decoded_.resize(size_t(image.Width()) * image.Height());
            image.ReadArgb(0, 0, image.Width(), image.Height(), decoded_.data());
            layout_ = PixelLayout::A8R8G8B8;
            data_ = reinterpret_cast<const uint8_t*>(decoded_.data());
            pitch_ = size_t(image.Width()) * 4;
        }
        else
        {
            layout_ = image.Layout();
            data_ = image.Data();
            pitch_ = image.Pitch();
        }
        bytesPerPixel_ = TraitsOf(layout_).bytesPerPixel;
    }

    PixelLayout Layout() const { return layout_; }
    const uint8_t* At(int x, int y) const { return data_ + size_t(y) * pitch_ + size_t(x) * bytesPerPixel_; }

private:
    std::vector<uint32_t> decoded_;
    PixelLayout layout_ = PixelLayout::Unknown;
    const uint8_t* data_ = nullptr;
    size_t pitch_ = 0;
    int bytesPerPixel_ = 0;
};

// Sets the pixels that walk names (through the put function it is given) to one colour;
// walk must name pixels inside area only.
template <typename Walk> void Paint(PixelImage& dst, IntRect area, uint32_t argb, Walk&& walk)
{
    // Keeps a region with crossed ends away from Canvas.
    if (area.Empty())
        return;
    Canvas canvas(dst, area);
    uint8_t pixel[4];
    // The colour is encoded once, so each put only copies the finished bytes, four at most.
    EncodePixel(canvas.Layout(), pixel, argb);
    const size_t size = size_t(canvas.BytesPerPixel());
    walk([&](int x, int y) { std::memcpy(canvas.At(x, y), pixel, size); });
}

} // namespace

void BlitPixels(const PixelImage& src, const PixelRect& from, PixelImage& dst, const PixelRect& to,
                std::optional<uint32_t> key)
{
    // The negated comparisons refuse a NaN width or height as well.
    if (src.Empty() || dst.Empty() || !(from.w > 0) || !(from.h > 0))
        return;
    // The edges are rounded, not the size, so neighbouring rectangles meet without a gap: x = 0.4
    // with w = 1.3 covers columns 0 and 1, and one starting at 1.7 begins at column 2.
    IntRect target{Round(to.x), Round(to.y), Round(double(to.x) + to.w), Round(double(to.y) + to.h)};
    if (target.Empty())
        return;
    IntRect area = Clip(target, dst);
    if (area.Empty())
        return;
    // Taken from the unclipped target, so that cutting part of it off does not change what the
    // rest shows.
    const double scaleX = double(from.w) / (target.x1 - target.x0);
    const double scaleY = double(from.h) / (target.y1 - target.y0);

    // Source column of every target column of the clipped area; -1 where it falls outside.
    std::vector<int> columns(size_t(area.x1 - area.x0));
    for (int x = area.x0; x < area.x1; ++x)
    {
        // Samples at the middle of the target pixel: 4 columns shrunk to 2 read columns 1 and 3,
        // and 2 columns widened to 4 read 0, 0, 1, 1.
        double s = std::floor(from.x + (x - target.x0 + 0.5) * scaleX);
        columns[size_t(x - area.x0)] = s >= 0 && s < src.Width() ? int(s) : -1;
    }

    SourcePixels source(src);
    Canvas canvas(dst, area);
    // Also true between two different block layouts, since both sides are then A8R8G8B8 words.
    const bool raw = source.Layout() == canvas.Layout();
    const int size = canvas.BytesPerPixel();
    // Rounded with the image's own layout, not source.Layout(): decoded blocks report A8R8G8B8,
    // which would leave the key at full precision and miss pixels that were rounded.
    const uint32_t keyColour = key ? QuantizeColour(src.Layout(), *key) & 0xFFFFFF : 0;
    for (int y = area.y0; y < area.y1; ++y)
    {
        double sy = std::floor(from.y + (y - target.y0 + 0.5) * scaleY);
        if (sy < 0 || sy >= src.Height())
            continue;
        for (int x = area.x0; x < area.x1; ++x)
        {
            int sx = columns[size_t(x - area.x0)];
            if (sx < 0)
                continue;
            const uint8_t* in = source.At(sx, int(sy));
            // A raw copy without a key never looks at the colour, so decoding is skipped.
            uint32_t colour = raw && !key ? 0 : DecodePixel(source.Layout(), in);
            if (key && (colour & 0xFFFFFF) == keyColour)
                continue;
            // Copying the bytes keeps unused bits, which EncodePixel would set.
            if (raw)
                std::memcpy(canvas.At(x, y), in, size_t(size));
            else
                EncodePixel(canvas.Layout(), canvas.At(x, y), colour);
        }
    }
}

void CopyPixels(const PixelImage& src, PixelImage& dst, int x, int y, std::optional<uint32_t> key)
{
    // Equal sizes make both scales 1, so the offset i samples at i + 0.5 and reads source pixel i.
    float w = float(src.Width()), h = float(src.Height());
    BlitPixels(src, {0, 0, w, h}, dst, {float(x), float(y), w, h}, key);
}

void FillPixels(PixelImage& dst, int x, int y, int w, int h, uint32_t argb)
{
    if (dst.Empty() || w <= 0 || h <= 0)
        return;
    // x + w can exceed an int (10 + 2147483647), so it is summed in 64 bits and cut to the image
    // before it is narrowed.
    IntRect area = Clip({x, y, int(std::min<long long>((long long)x + w, dst.Width())),
                         int(std::min<long long>((long long)y + h, dst.Height()))},
                        dst);
    Paint(dst, area, argb,
          [&](auto put)
          {
              for (int py = area.y0; py < area.y1; ++py)
                  for (int px = area.x0; px < area.x1; ++px)
                      put(px, py);
          });
}

void DrawLinePixels(PixelImage& dst, float x1, float y1, float x2, float y2, uint32_t argb)
{
    // An infinite end could make ClipSegment compute inf / inf, which is NaN.
    if (dst.Empty() || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
    // Only the part that can round onto the image is walked.
    if (!ClipSegment(fx1, fy1, fx2, fy2, -0.5, -0.5, dst.Width() - 0.5, dst.Height() - 0.5))
        return;
    int ax = Round(fx1), ay = Round(fy1), bx = Round(fx2), by = Round(fy2);
    // The ends of an IntRect are exclusive, so the + 1 keeps the last pixel and gives a level line
    // a height of 1.
    IntRect area = Clip({std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1}, dst);
    Paint(dst, area, argb,
          [&](auto put)
          {
              // Bresenham's method with dy negated, so one error term serves every slope. From (0,
              // 0) to (3, 1) the error starts at 3 - 1 = 2 and the pixels are (0, 0), (1, 0), (2,
              // 1), (3, 1).
              int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
              int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
              int error = dx + dy;
              for (;;)
              {
                  // An end on the far edge of the clip box, Width() - 0.5, rounds to Width(), one
                  // past the image.
                  if (ax >= area.x0 && ax < area.x1 && ay >= area.y0 && ay < area.y1)
                      put(ax, ay);
                  // Tested after the put, so a line whose ends coincide still draws its pixel.
                  if (ax == bx && ay == by)
                      break;
                  int twice = 2 * error;
                  if (twice >= dy)
                  {
                      error += dy;
                      ax += stepX;
                  }
                  if (twice <= dx)
                  {
                      error += dx;
                      ay += stepY;
                  }
              }
          });
}

PixelImage HalveImage(const PixelImage& image)
{
    PixelImage half;
    if (image.Empty())
        return half;
    const int w = image.Width(), h = image.Height();
    const int halfW = std::max(1, w / 2), halfH = std::max(1, h / 2);
    if (!half.Allocate(halfW, halfH, PixelLayout::A8R8G8B8))
        return half;
    std::vector<uint32_t> rows(size_t(w) * 2);
    std::vector<uint32_t> out(static_cast<size_t>(halfW));
    for (int y = 0; y < halfH; ++y)
    {
        // The clamp matters only for a side of 1, where the single row counts twice. With an odd
        // side above 1 the last row or column is not read: 5 columns give 2, made from columns 0
        // to 3.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        image.ReadArgb(0, y0, w, 1, rows.data());
        image.ReadArgb(0, y1, w, 1, rows.data() + w);
        for (int x = 0; x < halfW; ++x)
        {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const uint32_t quad[4] = {rows[size_t(x0)], rows[size_t(x1)], rows[size_t(w + x0)], rows[size_t(w + x1)]};
            uint32_t mean = 0;
            for (int shift = 0; shift < 32; shift += 8)
            {
                uint32_t sum = 2; // rounds to the nearest
                for (uint32_t p : quad)
                    sum += (p >> shift) & 0xFF;
                // The sum is at most 4 * 255 + 2 = 1022, which gives 255, so no channel spills
                // into the next. Alpha is averaged like the colours and does not weight them.
                mean |= (sum / 4) << shift;
            }
            out[size_t(x)] = mean;
        }
        half.WriteArgb(0, y, halfW, 1, out.data());
    }
    return half;
}
