/*
 * Turns a one-row picture of glyphs into a packed texture plus a table of rectangles and widths,
 * then draws and measures text from that table. Load and Create both end in Build, which searches
 * for an alpha threshold with Verify, sizes a square bitmap from the area found, and lets
 * Calculate fill it. Verify and Calculate must split the picture into the same runs, so they share
 * the column alphas and the same start and end tests. Drawing needs the sprite that a successful
 * Build leaves behind.
 */
#include "game/platform/BitmapFont.h"

#include "core/TeskError.h"
#include "model/DataPath.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
//! Bitmap flags of the loaded font picture and of the packing bitmap.
constexpr int32_t kPictureFlags = 8;
//! Format and flags of the glyph texture: 4-bit alpha, no mip levels, one row and column.
constexpr int32_t kTextureFormat = kFormatARGB4444;
constexpr int32_t kTextureFlags = 50;
//! Largest side of the glyph texture.
constexpr int64_t kMaxSide = 512;
//! Size of the formatting buffer of the Print calls.
constexpr size_t kPrintBufferSize = 4096;

//! The locked 32-bit pixels of a bitmap, unlocked again when it goes.
class LockedPixels
{
public:
    // Locks nothing unless the bitmap has four bytes per pixel, a positive size and a pitch that
    // covers a full row. In the other cases data stays null, so callers must check Valid before
    // they use Pixel.
    explicit LockedPixels(qBitmap* bitmap) : bitmap(bitmap)
    {
        if (bitmap == nullptr || bitmap->GetBytesPerPixel() != 4)
            return;
        width = bitmap->GetWidth();
        height = bitmap->GetHeight();
        pitch = bitmap->GetPitch();
        if (width <= 0 || height <= 0 || pitch < width * 4)
            return;
        data = static_cast<uint8_t*>(bitmap->Lock(2));
    }
    ~LockedPixels()
    {
        // A null data means that no lock was obtained, so there is nothing to undo.
        if (data != nullptr)
            bitmap->Unlock();
    }
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    bool Valid() const { return data != nullptr; }
    uint8_t* Pixel(int32_t x, int32_t y) const { return data + static_cast<size_t>(y) * pitch + x * 4; }

    qBitmap* bitmap;
    uint8_t* data = nullptr;
    int32_t width = 0, height = 0, pitch = 0;
};

//! The highest alpha of each column; empty when the pixels cannot be read.
std::vector<uint8_t> ColumnAlphas(const LockedPixels& pixels)
{
    std::vector<uint8_t> columns;
    if (!pixels.Valid())
        return columns;
    columns.assign(static_cast<size_t>(pixels.width), 0);
    for (int32_t y = 0; y < pixels.height; ++y)
        for (int32_t x = 0; x < pixels.width; ++x)
            columns[x] = std::max(columns[x], pixels.Pixel(x, y)[3]);
    return columns;
}

FontGlyph& GlyphOf(FontGlyph* glyphs, char c)
{
    // The cast keeps bytes from 128 up from becoming negative indices where char is signed.
    return glyphs[static_cast<uint8_t>(c)];
}
} // namespace

BitmapFont::~BitmapFont()
{
    ReleaseSprite();
}

void BitmapFont::ReleaseSprite()
{
    if (sprite == nullptr)
        return;
    if (sprite->material.texture != nullptr)
        sprite->material.texture->Release();
    // The released texture is detached first, so the sprite is never deleted while still pointing
    // at it.
    sprite->material.texture = nullptr;
    delete sprite;
    sprite = nullptr;
}

int32_t BitmapFont::Load(qDevice* device, const char* file, const char* glyphString, int32_t newSpaceWidth,
                         int32_t newSpacing)
{
    alpha = red = green = blue = 1.0f;
    qBitmap* picture = nullptr;
    device->CreateBitmap(&picture);
    if (picture->Load(DataFilePath(file).c_str(), 0, kPictureFlags) < 0)
    {
        const char* reason = picture->GetErrorString(0);
        // The message is formatted before the release because reason was obtained from the
        // picture.
        TeskError error("Error loading font bitmap %s: %s", file, reason != nullptr ? reason : "");
        picture->Release();
        throw error;
    }
    try
    {
        Build(device, picture, glyphString, newSpaceWidth, newSpacing);
    }
    catch (...)
    {
        // The loaded picture goes whether or not it made a font.
        picture->Release();
        throw;
    }
    picture->Release();
    return 0;
}

int32_t BitmapFont::Create(qDevice* device, qBitmap* bitmap, const char* glyphString, int32_t newSpaceWidth,
                           int32_t newSpacing)
{
    alpha = red = green = blue = 1.0f;
    Build(device, bitmap, glyphString, newSpaceWidth, newSpacing);
    return 0;
}

// Picks the threshold, packs the glyphs and makes the texture, and throws when any of these fails.
// The previous sprite is kept until the packing has succeeded, and the temporary bitmap is
// released on each way out after its creation.
void BitmapFont::Build(qDevice* device, qBitmap* bitmap, const char* glyphString, int32_t newSpaceWidth,
                       int32_t newSpacing)
{
    spaceWidth = newSpaceWidth;
    spacing = newSpacing;
    alpha = red = green = blue = 1.0f;
    uOffset = vOffset = 0;
    lineHeight = bitmap->GetHeight();
    const char* name = bitmap->GetName() != nullptr ? bitmap->GetName() : "";
    if (bitmap->GetFormat() != kFormatARGB32)
        throw TeskError("Invalid font bitmap %s: not 32bits", name);

    // The threshold rises until the faint columns between glyphs no longer join them.
    int64_t area = 0;
    int32_t threshold = 1;
    for (; threshold <= 254; ++threshold)
    {
        // Verify adds to the widths, so counts from a failed threshold must be cleared before the
        // next try. Characters outside the glyph string keep width 0, which DrawText takes as
        // having no glyph.
        for (FontGlyph& glyph : glyphs)
            glyph.width = 0;
        area = Verify(bitmap, glyphs, glyphString, threshold);
        if (area != 0)
            break;
    }
    if (area == 0)
        throw TeskError("Font %s not suitable: Not enough distinct letters found in Verify", name);

    // The area gets ten percent of slack for the space lost at row ends, and the side becomes the
    // smallest power of two above its root. An area of 20000 gives 22000, a root of 148 and a side
    // of 256. A root of 511 still fits a side of 512, while 512 is refused.
    const int64_t c = static_cast<int64_t>(std::sqrt(static_cast<double>(area) * 1.1));
    if (c >= kMaxSide)
        throw TeskError("Font %s not suitable: Resultant font texture too large", name);
    int32_t side = 2;
    while (side <= c)
        side *= 2;

    qBitmap* packed = nullptr;
    device->CreateBitmap(&packed);
    if (packed->Create("tempfontbm", side, side, kFormatARGB32, kPictureFlags) < 0)
    {
        const char* reason = packed->GetErrorString(0);
        TeskError error("Error creating font %s bitmap: %s", name, reason != nullptr ? reason : "");
        packed->Release();
        throw error;
    }
    {
        // The block ends this lock before Calculate locks the same bitmap. Calculate writes only
        // the pixels it copies, so the rest must already be zero to stay transparent. Clearing
        // goes row by row because the pitch may be larger than the pixels of a row.
        LockedPixels pixels(packed);
        if (pixels.Valid())
            for (int32_t y = 0; y < pixels.height; ++y)
                std::memset(pixels.Pixel(0, y), 0, static_cast<size_t>(pixels.width) * 4);
    }
    // The threshold must be the one Verify succeeded with, since the widths it measured decide
    // where Calculate starts a new row.
    if (!Calculate(bitmap, packed, glyphs, glyphString, threshold))
    {
        packed->Release();
        throw TeskError("Font %s not suitable: Not enough distinct letters found in Calculate", name);
    }

    ReleaseSprite();
    sprite = new qSprite;
    device->CreateTexture(&sprite->material.texture);
    const int32_t status = sprite->material.texture->CreateFromBitmap(name, packed, kTextureFormat, kTextureFlags);
    packed->Release();
    if (status < 0)
    {
        const char* reason = sprite->material.texture->GetErrorString(0);
        // Formatted before ReleaseSprite, which lets go of the texture that supplied the reason.
        TeskError error("Error creating font texture from bitmap: %s", reason != nullptr ? reason : "");
        ReleaseSprite();
        throw error;
    }
}

// Splits the columns into runs, one for each character in string order. A run starts above the
// threshold and ends below it, so a column equal to the threshold continues a run but cannot start
// one. At threshold 1 the alphas 0, 1, 5, 1, 0 give one run of width 2. The caller must have
// zeroed the widths.
int64_t BitmapFont::Verify(qBitmap* bitmap, FontGlyph* found, const char* glyphString, int32_t threshold)
{
    const size_t length = glyphString != nullptr ? std::strlen(glyphString) : 0;
    const LockedPixels pixels(bitmap);
    const std::vector<uint8_t> columns = ColumnAlphas(pixels);
    if (length == 0 || columns.empty())
        return 0;

    size_t index = 0;
    bool inside = false;
    int64_t area = 0;
    for (uint8_t columnAlpha : columns)
    {
        if (!inside)
        {
            if (columnAlpha <= threshold)
                continue;
            inside = true;
        }
        if (columnAlpha < threshold)
        {
            inside = false;
            // Counting stops once the last character has its run, so anything further right is
            // ignored. A run counts only when a fainter column closes it; one that touches the
            // right edge of the picture stays open.
            if (++index == length)
                break;
            continue;
        }
        ++GlyphOf(found, glyphString[index]).width;
        // Each column is charged the full picture height, because Calculate copies glyphs at that
        // height without trimming them.
        area += pixels.height;
    }
    return index == length ? area : 0;
}

// Packs the runs left to right in rows as high as the source picture, with no gap between
// neighbours. Expects the widths Verify measured at the same threshold, and reduces each by one as
// its glyph is finished.
bool BitmapFont::Calculate(qBitmap* source, qBitmap* target, FontGlyph* found, const char* glyphString,
                           int32_t threshold)
{
    const size_t length = glyphString != nullptr ? std::strlen(glyphString) : 0;
    const LockedPixels from(source);
    const std::vector<uint8_t> columns = ColumnAlphas(from);
    const LockedPixels to(target);
    if (length == 0 || columns.empty() || !to.Valid())
        return false;

    const float width = static_cast<float>(to.width);
    const float height = static_cast<float>(to.height);
    // Pixels fainter than the threshold but above half of it are kept, which preserves soft glyph
    // edges. At threshold 1 this is 0, so every pixel with some alpha is copied.
    const int32_t copyAbove = threshold / 2;
    int32_t x = 0, y = 0, x0 = 0, y0 = 0;
    size_t index = 0;
    bool inside = false;
    for (int32_t column = 0; column < from.width; ++column)
    {
        const uint8_t columnAlpha = columns[column];
        FontGlyph& glyph = GlyphOf(found, glyphString[index]);
        if (!inside)
        {
            if (columnAlpha <= threshold)
                continue;
            inside = true;
            // A glyph is never split between rows. With a side of 256, a glyph of width 16 at x
            // 240 already moves to the next row, since reaching the edge exactly counts as not
            // fitting.
            if (glyph.width + x >= to.width)
            {
                y += from.height;
                x = 0;
            }
            x0 = x;
            y0 = y;
        }
        if (columnAlpha < threshold)
        {
            // x is now one past the last copied column, so left and right lie on the centres of
            // the first and last columns and filtering does not pull in the adjoining glyph.
            // Twelve columns from x0 = 10 end at x = 22, giving 10.5 and 21.5, a span of 11
            // texels. The width drops from 12 to 11 to match. The top edge skips the first row.
            glyph.left = static_cast<float>(x0) / width + 0.5f / width;
            glyph.top = static_cast<float>(y0 + 1) / height;
            glyph.right = static_cast<float>(x) / width - 0.5f / width;
            glyph.bottom = static_cast<float>(y0 + from.height) / height;
            --glyph.width;
            inside = false;
            if (++index == length)
                break;
            continue;
        }
        // The slack in the area does not guarantee that whole rows fit, so the bounds are checked
        // before each column is written. The sum is 64-bit to rule out overflow.
        if (x >= to.width || static_cast<int64_t>(y) + from.height > to.height)
            return false;
        for (int32_t row = 0; row < from.height; ++row)
        {
            const uint8_t* pixel = from.Pixel(column, row);
            if (pixel[3] > copyAbove)
                std::memcpy(to.Pixel(x, y + row), pixel, 4);
        }
        ++x;
    }
    return index == length;
}

// Moves a pen in floating point and converts it to whole pixels only for each sprite, so fractions
// of scaled advances add up instead of being lost at each glyph. Colours and texture offsets are
// copied from the font for each glyph, so changes take effect at the next call.
int32_t BitmapFont::DrawText(qDevice* device, int32_t x, int32_t y, float scale, const char* text)
{
    if (device == nullptr || text == nullptr)
        return 0;
    float penX = static_cast<float>(x);
    float penY = static_cast<float>(y);
    for (const char* c = text; *c != '\0'; ++c)
    {
        const uint8_t code = static_cast<uint8_t>(*c);
        if (code == ' ')
        {
            // A blank advances by a whole number of pixels and gets no extra spacing.
            penX += static_cast<float>(TruncateToInt(scale * static_cast<float>(spaceWidth)));
            continue;
        }
        if (code == '\n')
        {
            penX = static_cast<float>(x);
            penY += scale * static_cast<float>(lineHeight);
            continue;
        }
        const FontGlyph& glyph = glyphs[code];
        // A character without a glyph is skipped and does not move the pen.
        if (glyph.width == 0 || sprite == nullptr)
            continue;
        sprite->x = TruncateToInt(penX);
        sprite->y = TruncateToInt(penY);
        sprite->texTopLeft = {uOffset + glyph.left, vOffset + glyph.top};
        sprite->texBottomRight = {uOffset + glyph.right, vOffset + glyph.bottom};
        sprite->scale = scale;
        sprite->red = red;
        sprite->green = green;
        sprite->blue = blue;
        sprite->alpha = alpha;
        sprite->Draw(device);
        // With width 11, spacing 1 and scale 1.5 the pen moves by 16.5 + 1.5 = 18 pixels.
        penX += static_cast<float>(glyph.width) * scale + scale * static_cast<float>(spacing);
    }
    return 1;
}

int32_t BitmapFont::PrintScaledF(qDevice* device, int32_t x, int32_t y, float scale, const char* format, ...)
{
    char text[kPrintBufferSize];
    va_list arguments;
    va_start(arguments, format);
    // Text that is too long is cut but still terminated, which the loop in DrawText relies on to
    // stop.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return DrawText(device, x, y, scale, text);
}

int32_t BitmapFont::PrintF(qDevice* device, int32_t x, int32_t y, const char* format, ...)
{
    char text[kPrintBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return DrawText(device, x, y, 1.0f, text);
}

// Adds up unscaled advances and keeps the largest line. The spacing after the last glyph of a line
// is included: widths 11 and 9 with spacing 1 give 22.
int32_t BitmapFont::GetTextWidth(const char* text)
{
    if (text == nullptr)
        return 0;
    int32_t widest = 0, line = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        const uint8_t code = static_cast<uint8_t>(*c);
        if (code == '\n')
        {
            widest = std::max(widest, line);
            line = 0;
        }
        else if (code == ' ')
            line += spaceWidth;
        else
            line += glyphs[code].width + spacing;
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, line);
}

int32_t BitmapFont::GetLineHeight()
{
    return lineHeight;
}
