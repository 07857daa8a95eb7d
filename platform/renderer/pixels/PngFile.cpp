/*
 * Turns PNG bytes into a bitmap with libspng. The limits are set before the data is handed over,
 * then the header decides the layout and the size, and only then are pixels decoded. They go into
 * a local image that is moved to the caller as the last step, and the context is freed on every
 * return by its unique_ptr.
 */
#include "platform/renderer/pixels/PngFile.h"

#include <spng.h>

#include <memory>
#include <utility>

namespace
{
//! Ancillary chunks (texts, profiles) the decoder keeps: each at most this large, all of
//! them together at most the cache size.
constexpr size_t kChunkLimit = size_t(16) << 20;
constexpr size_t kChunkCacheLimit = size_t(64) << 20;

struct ContextFree
{
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Returns false so that a caller can set the reason and leave in one statement.
bool Fail(std::string& error, const char* what, int code)
{
    error = std::string(what) + " (" + spng_strerror(code) + ")";
    return false;
}
} // namespace

bool DecodePng(const uint8_t* data, size_t size, PixelImage& out, std::string& error)
{
    std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(0));
    if (!context)
    {
        error = "Out of memory for a PNG decoder";
        return false;
    }
    spng_ctx* png = context.get();
    spng_set_image_limits(png, PixelImage::kMaxSide, PixelImage::kMaxSide);
    spng_set_chunk_limits(png, kChunkLimit, kChunkCacheLimit);
    // The buffer is only read; the decoder's interface is not const.
    if (int code = spng_set_png_buffer(png, const_cast<uint8_t*>(data), size))
        return Fail(error, "Corrupt picture", code);

    spng_ihdr header{};
    if (int code = spng_get_ihdr(png, &header))
        return Fail(error, "Unknown or corrupt picture", code);
    spng_trns transparency{};
    // A palette, grey or RGB picture has alpha only through its transparency chunk; spng_get_trns
    // returns 0 when there is one.
    const bool alpha = header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                       header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || spng_get_trns(png, &transparency) == 0;
    const PixelLayout layout = alpha ? PixelLayout::A8R8G8B8 : PixelLayout::B8G8R8;
    const int format = alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    PixelImage image;
    if (!PixelImage::Fits(width, height, layout) || !image.Allocate(width, height, layout))
    {
        error = "Picture too large: " + std::to_string(header.width) + "x" + std::to_string(header.height);
        return false;
    }
    size_t needed = 0;
    if (int code = spng_decoded_image_size(png, format, &needed))
        return Fail(error, "Corrupt picture", code);
    // The decoder fills the buffer as one run of rows, so its size has to match the bitmap
    // exactly.
    if (needed != image.Size())
    {
        error = "Corrupt picture (unexpected decoded size)";
        return false;
    }
    // Without SPNG_DECODE_TRNS a picture whose only alpha is the transparency chunk would come out
    // opaque.
    if (int code = spng_decode_image(png, image.Data(), image.Size(), format, SPNG_DECODE_TRNS))
        return Fail(error, "Corrupt picture", code);

    // The decoder writes red first; the layouts keep blue first.
    const size_t step = alpha ? 4 : 3;
    // Alpha stays in the fourth byte: 10 20 30 FF becomes 30 20 10 FF, the word 0xFF102030.
    for (uint8_t *pixel = image.Data(), *end = image.Data() + image.Size(); pixel < end; pixel += step)
        std::swap(pixel[0], pixel[2]);
    out = std::move(image);
    return true;
}
