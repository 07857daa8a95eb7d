/*
 * Translates between the driver's format codes and pixel layouts through one table, which both
 * functions search from the top, so a new pair is one entry and the two directions can't disagree.
 */
#include "platform/renderer/pixels/FormatCodes.h"

#include "driver/TextureFormat.h"

namespace
{

struct FormatEntry
{
    int32_t format;
    PixelLayout layout;
};

// Each code and each layout stands here once; with a duplicate, the first entry would win.
constexpr FormatEntry kFormats[] = {
    {kFormatRGB24, PixelLayout::B8G8R8},
    {kFormatARGB32, PixelLayout::A8R8G8B8},
    {kFormatXRGB32, PixelLayout::X8R8G8B8},
    {kFormatRGB565, PixelLayout::R5G6B5},
    {kFormatXRGB1555, PixelLayout::X1R5G5B5},
    {kFormatARGB1555, PixelLayout::A1R5G5B5},
    {kFormatARGB4444, PixelLayout::A4R4G4B4},
    {kFormatBC1, PixelLayout::Bc1},
    {kFormatBC2, PixelLayout::Bc2},
    {kFormatBC3, PixelLayout::Bc3},
    {kFormatA8, PixelLayout::A8},
};

} // namespace

PixelLayout LayoutOfFormat(int32_t format)
{
    for (const FormatEntry& entry : kFormats)
        if (entry.format == format)
            return entry.layout;
    return PixelLayout::Unknown;
}

int32_t FormatOfLayout(PixelLayout layout)
{
    for (const FormatEntry& entry : kFormats)
        if (entry.layout == layout)
            return entry.format;
    // Unknown has no entry, so it ends up here too.
    return 0;
}
