#pragma once

#include "Picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

//! A TrueType font file drawn at a pixel height: glyph coverage and metrics for the game's
//! font strips and the captions of its pictures.
class TrueTypeFont
{
public:
    //! Reads the font file; throws std::runtime_error when it cannot be read or parsed.
    TrueTypeFont(const std::string& path, float pixelHeight);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    //! One character drawn: coverage (0..255) row by row, its offset from the pen on the
    //! baseline, and the pen's advance, all in pixels.
    struct Glyph
    {
        int width = 0, height = 0, left = 0, top = 0, advance = 0;
        std::vector<uint8_t> coverage;
    };
    Glyph Render(char c) const;
    //! Distance from the top of a line to its baseline.
    int Ascent() const;
    //! Width of a text drawn on one line.
    int TextWidth(const std::string& text) const;
    //! Draws the text with its baseline at y, blending the colour by coverage.
    void Draw(Picture& picture, int x, int y, const std::string& text, uint32_t colour) const;

private:
    struct Data;
    std::unique_ptr<Data> data;
};

//! Where the fonts of the data set come from (the package fonts-dejavu-core).
namespace DejaVu
{
inline constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline constexpr const char* kSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
} // namespace DejaVu
