/*
 * Decodes PNG or JPEG bytes held in memory and packs them into 16-bit pixels, using a private copy
 * of stb_image built into this source. The size in the picture's header is checked before the full
 * decode, so an oversized picture is refused before its pixels are unpacked.
 */
#include "platform/anim/Picture.h"

#include <climits>
#include <memory>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace anim
{

namespace
{
//! An 8-bit channel scaled to bits bits, rounded.
uint16_t Scale(uint8_t value, int bits)
{
    // Adding 127 before dividing by 255 rounds to the nearest step: with 5 bits, 128 gives 4095 /
    // 255 = 16 and 255 gives 31.
    const unsigned top = (1u << bits) - 1;
    return static_cast<uint16_t>((value * top + 127) / 255);
}
} // namespace

bool DecodePicture(const uint8_t* bytes, size_t size, Picture& picture, std::string& error)
{
    // Cleared first, so a failed decode leaves no old pixels; the name stays for the messages.
    picture.width = picture.height = 0;
    picture.format = PixelFormat::None;
    picture.pixels.clear();
    // stb_image takes the length as an int.
    if (size == 0 || size > INT_MAX)
    {
        error = "picture " + picture.name + " is empty or too large";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels))
    {
        error = "picture " + picture.name + " is not a PNG or JPEG picture";
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    {
        error = "picture " + picture.name + " is " + std::to_string(width) + " by " + std::to_string(height) +
                " pixels; at most " + std::to_string(kMaxPictureSide) + " on a side are read";
        return false;
    }
    int decodedWidth = 0, decodedHeight = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(bytes, static_cast<int>(size), &decodedWidth, &decodedHeight, nullptr, 4),
        stbi_image_free);
    if (!rgba || decodedWidth != width || decodedHeight != height)
    {
        error = "picture " + picture.name + " does not decode: " + (stbi_failure_reason() ? stbi_failure_reason() : "");
        return false;
    }
    // Counts the file's own channels, 2 being grey with alpha; the decoded data has four
    // regardless.
    const bool alpha = channels == 2 || channels == 4;
    picture.width = width;
    picture.height = height;
    picture.format = alpha ? PixelFormat::Argb4444 : PixelFormat::Rgb565;
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const stbi_uc* source = rgba.get();
    for (uint16_t& pixel : picture.pixels)
    {
        const uint8_t r = source[0], g = source[1], b = source[2], a = source[3];
        source += 4;
        // Opaque red packs to 0xFF00 with alpha and to 0xF800 without.
        if (alpha)
            pixel = static_cast<uint16_t>(Scale(a, 4) << 12 | Scale(r, 4) << 8 | Scale(g, 4) << 4 | Scale(b, 4));
        else
            pixel = static_cast<uint16_t>(Scale(r, 5) << 11 | Scale(g, 6) << 5 | Scale(b, 5));
    }
    return true;
}

std::string PictureFileName(const std::string& uri)
{
    // Both slash kinds count: "textures/wall.png" gives "wall.png", and a URI ending in a slash
    // gives an empty name.
    const size_t slash = uri.find_last_of("/\\");
    return slash == std::string::npos ? uri : uri.substr(slash + 1);
}

} // namespace anim
