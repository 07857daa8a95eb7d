/*
 * Builds pictures of font strips in memory, with solid columns for glyphs and gaps between them,
 * and registers them as files of a RecordingDevice.
 */
#include "support/FontStrip.h"

#include <cstring>

// Starts with one transparent column, then adds each run and its gap: runs {3, 3} with a gap of 1
// give 1 + 4 + 4 = 9 columns. Every row is the same.
StripPicture FontStripPicture(const std::vector<int32_t>& runWidths, int32_t height, uint8_t gapAlpha, int32_t gapWidth)
{
    std::vector<uint8_t> columnAlpha(1, 0);
    // Kept apart from the alpha, because a gapAlpha of 255 would make gaps look like glyphs. Gap
    // pixels stay black whatever their alpha.
    std::vector<bool> glyphColumn(1, false);
    for (int32_t run : runWidths)
    {
        columnAlpha.insert(columnAlpha.end(), static_cast<size_t>(run), 255);
        glyphColumn.insert(glyphColumn.end(), static_cast<size_t>(run), true);
        columnAlpha.insert(columnAlpha.end(), static_cast<size_t>(gapWidth), gapAlpha);
        glyphColumn.insert(glyphColumn.end(), static_cast<size_t>(gapWidth), false);
    }
    StripPicture picture;
    picture.file.width = static_cast<int32_t>(columnAlpha.size());
    picture.file.height = height;
    picture.file.format = kFormatARGB32;
    picture.file.hasAlpha = true;
    picture.pixels.assign(static_cast<size_t>(picture.file.width) * height * 4, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < picture.file.width; ++x)
        {
            uint8_t* pixel = &picture.pixels[(static_cast<size_t>(y) * picture.file.width + x) * 4];
            const uint8_t colour = glyphColumn[x] ? 255 : 0;
            pixel[0] = pixel[1] = pixel[2] = colour;
            pixel[3] = columnAlpha[x];
        }
    return picture;
}

// Only the number of bytes in glyphs counts, one run for each.
StripPicture FontStripFor(const char* glyphs, int32_t runWidth, int32_t height)
{
    return FontStripPicture(std::vector<int32_t>(std::strlen(glyphs), runWidth), height);
}

// Both maps need the same path, since one holds the size and format and the other the pixels. An
// earlier picture under that path is replaced.
void AddPicture(RecordingDevice& device, const std::string& path, const StripPicture& picture)
{
    device.files[path] = picture.file;
    device.filePixels[path] = picture.pixels;
}
