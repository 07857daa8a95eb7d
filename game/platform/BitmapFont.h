#pragma once

#include "driver/qDevice.h"

#include <cstdint>

class qSprite;

//! One character of a font: its rectangle in the glyph texture and its advance.
struct FontGlyph
{
    float left = 0, top = 0, right = 0, bottom = 0; //!< texture coordinates
    int32_t width = 0;                              //!< pixels; 0 = no glyph
};

//! Text drawn with glyphs cut out of a picture. The picture holds the glyphs side by side
//! in one row, in the order of the glyph string, on a transparent background; the font
//! finds them by the picture's alpha, column by column, packs them into a small square
//! texture and draws each character as one quad of a single sprite.
class BitmapFont final
{
public:
    //! Added to every glyph's texture coordinates when drawing.
    float uOffset = 0, vOffset = 0;
    //! Text colour; callers set red, green and blue directly before drawing.
    float alpha = 1, red = 1, green = 1, blue = 1;
    //! Indexed by the character's byte value.
    FontGlyph glyphs[256];
    //! Advance of a blank at scale 1.
    int32_t spaceWidth = 0;
    //! Extra advance after every drawn glyph at scale 1 (negative tightens).
    int32_t spacing = 0;
    //! Height of the source picture.
    int32_t lineHeight = 0;
    //! Made by a successful build; its texture is the packed glyph texture.
    qSprite* sprite = nullptr;

    BitmapFont() = default;
    //! Releases the sprite's texture, then deletes the sprite.
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    //! Loads the picture file and builds the font from it. Throws TeskError.
    virtual int32_t Load(qDevice* device, const char* file, const char* glyphString, int32_t spaceWidth,
                         int32_t spacing);
    //! Builds the font from a picture the caller has loaded and keeps. Throws TeskError.
    virtual int32_t Create(qDevice* device, qBitmap* bitmap, const char* glyphString, int32_t spaceWidth,
                           int32_t spacing);
    //! Draws the text with its top-left corner at pixel (x, y); 0 without a device or text.
    virtual int32_t DrawText(qDevice* device, int32_t x, int32_t y, float scale, const char* text);
    //! Formats (printf rules, at most 4095 characters) and draws.
    virtual int32_t PrintScaledF(qDevice* device, int32_t x, int32_t y, float scale, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    //! PrintScaledF at scale 1.
    virtual int32_t PrintF(qDevice* device, int32_t x, int32_t y, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    //! Width in pixels at scale 1 of the widest line of the text.
    virtual int32_t GetTextWidth(const char* text);
    virtual int32_t GetLineHeight();

    //! Walks the picture's columns at alpha threshold t and adds each glyph run's width to
    //! the glyph of its character. The glyph area (columns × height) when exactly as many
    //! runs as characters were found before the picture ends, else 0.
    static int64_t Verify(qBitmap* bitmap, FontGlyph* glyphs, const char* glyphString, int32_t threshold);
    //! Copies the glyph runs found at threshold t into the target row by row and sets each
    //! glyph's texture rectangle. False when a glyph does not fit or a character got none.
    static bool Calculate(qBitmap* source, qBitmap* target, FontGlyph* glyphs, const char* glyphString,
                          int32_t threshold);

private:
    void Build(qDevice* device, qBitmap* bitmap, const char* glyphString, int32_t spaceWidth, int32_t spacing);
    void ReleaseSprite();
};
