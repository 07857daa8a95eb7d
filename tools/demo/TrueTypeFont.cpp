/*
 * Loads a font with stb_truetype and draws its characters, either as coverage or straight onto a
 * picture. The constructor reads the file and fixes the scale; the other methods only read that
 * data. Draw and TextWidth both go through Render for each character, so a measured width adds up
 * the same rounded advances that move the pen. Kerning and line breaks play no part.
 */
#include "TrueTypeFont.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

// The generator's own copy of the rasteriser, kept out of every other file's way.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

struct TrueTypeFont::Data
{
    // The font info keeps a pointer into these bytes, so they must stay unchanged and live as long
    // as it does.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1;
};

TrueTypeFont::TrueTypeFont(const std::string& path, float pixelHeight) : data(std::make_unique<Data>())
{
    std::ifstream in(path, std::ios::binary);
    data->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that can't be opened leaves the buffer empty, which is tested before stb reads from
    // it.
    if (data->file.empty() ||
        !stbtt_InitFont(&data->info, data->file.data(), stbtt_GetFontOffsetForIndex(data->file.data(), 0)))
        throw std::runtime_error("Can't read the font " + path);
    data->scale = stbtt_ScaleForPixelHeight(&data->info, pixelHeight);
}

// Defaulted here, where Data is complete, because unique_ptr has to delete it.
TrueTypeFont::~TrueTypeFont() = default;

TrueTypeFont::Glyph TrueTypeFont::Render(char c) const
{
    Glyph glyph;
    // Going through unsigned char turns bytes above 127 into codepoints 128 to 255, not negative
    // numbers.
    const int codepoint = static_cast<unsigned char>(c);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&data->info, codepoint, &advance, &bearing);
    glyph.advance = static_cast<int>(std::lround(advance * data->scale));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&data->info, codepoint, data->scale, data->scale, &x0, &y0, &x1, &y1);
    glyph.left = x0;
    glyph.top = y0;
    glyph.width = std::max(0, x1 - x0);
    glyph.height = std::max(0, y1 - y0);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    // A space has an empty box, so it yields an advance without coverage.
    if (!glyph.coverage.empty())
        stbtt_MakeCodepointBitmap(&data->info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width,
                                  data->scale, data->scale, codepoint);
    return glyph;
}

int TrueTypeFont::Ascent() const
{
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&data->info, &ascent, &descent, &gap);
    return static_cast<int>(std::lround(ascent * data->scale));
}

int TrueTypeFont::TextWidth(const std::string& text) const
{
    int width = 0;
    for (char c : text)
        width += Render(c).advance;
    return width;
}

void TrueTypeFont::Draw(Picture& picture, int x, int y, const std::string& text, uint32_t colour) const
{
    for (char c : text)
    {
        const Glyph glyph = Render(c);
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
            {
                // Rows above the baseline have a negative offset; pixels outside the picture are
                // skipped, so text may overrun its edges.
                const int px = x + glyph.left + column, py = y + glyph.top + row;
                if (px < 0 || py < 0 || px >= picture.Width() || py >= picture.Height())
                    continue;
                const float cover = glyph.coverage[static_cast<size_t>(row) * glyph.width + column] / 255.0f;
                const uint32_t under = picture.Get(px, py);
                const uint32_t mixed = MixColour(under, colour, cover);
                // Where the picture was clear the text brings its own opacity.
                picture.Set(px, py,
                            (mixed & 0x00FFFFFF) | std::max(under & 0xFF000000, WithAlpha(0, cover) & 0xFF000000));
            }
        x += glyph.advance;
    }
}
