/*
 * Draws the game's basic pictures from code and lists them with their paths. Panel is the base of
 * Button, and Button the base of the button faces, while Knob and Backdrop stand alone; these
 * helpers also serve the menu screens. FontStrip renders a font into one long picture in which
 * runs of columns mark the characters. GamePictures calls the helpers with fixed sizes and
 * colours, and loads its caption and title fonts once for all the buttons and backdrops.
 */
#include "GamePictures.h"

#include "TrueTypeFont.h"

#include <algorithm>

namespace
{
//! Columns a glyph run needs beyond its advance: the font takes one off every width.
constexpr int kRunExtra = 1;
//! The faintest alpha that still belongs to a run (a run starts above threshold 1).
constexpr uint32_t kRunAlpha = 2;

} // namespace

// The light test comes first, so the top right and bottom left corners are light. A rim of 0
// leaves the plain fill.
Picture Panel(int width, int height, uint32_t fill, int rim)
{
    Picture picture(width, height, fill);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (x < rim || y < rim)
                picture.Set(x, y, ShadeColour(fill, 1.5f));
            else if (x >= width - rim || y >= height - rim)
                picture.Set(x, y, ShadeColour(fill, 0.5f));
        }
    return picture;
}

Picture Button(int width, int height, uint32_t fill, const std::string& caption, const TrueTypeFont& font)
{
    Picture picture = Panel(width, height, fill);
    const int x = (width - font.TextWidth(caption)) / 2;
    // Half the ascent below the middle, less one: at height 24 and an ascent of 14 the text is
    // drawn at y = 12 + 7 - 1 = 18.
    font.Draw(picture, x, height / 2 + font.Ascent() / 2 - 1, caption, 0xFFFFFFFF);
    return picture;
}

namespace
{
//! A 16 by 16 pointer with a black rim: the arrow, or the text-entry bar.
Picture Pointer(bool textEntry)
{
    Picture picture(16, 16, 0x00000000);
    // Tells whether a point belongs to the shape. It is plain arithmetic and reads no pixel, so
    // the rim test may ask about points just off the picture.
    auto inside = [&](int x, int y)
    {
        // A stem two columns wide, with a bar across columns 4 to 11 at its top and bottom.
        if (textEntry)
            return (x >= 7 && x <= 8 && y >= 1 && y <= 14) || ((y <= 1 || y >= 14) && x >= 4 && x <= 11);
        // The arrow's tip is the top left corner. Rows widen along the diagonal up to columns 0 to
        // 7 at row 7, then x + y / 2 narrows them to columns 0 to 4 at row 14.
        return x <= y && x + y / 2 <= 11 && y <= 14;
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            if (inside(x, y))
            {
                // A pixel of the shape with a neighbour outside it, above, below or to either
                // side, becomes black; the others are white.
                const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                picture.Set(x, y, rim ? 0xFF000000 : 0xFFFFFFFF);
            }
        }
    return picture;
}

} // namespace

void AddButtonFaces(std::vector<NamedPicture>& pictures, const std::string& stem, int width, int height, uint32_t fill,
                    const std::string& caption, const TrueTypeFont& font)
{
    struct Face
    {
        const char* suffix;
        float shade;
    };
    // The shade goes to the fill alone, so the caption stays white on all three faces. The suffix
    // follows the stem directly: a stem ending in "create" gives "createB.tga", "createD.tga" and
    // "createO.tga".
    for (const Face& face : {Face{"B", 1.0f}, Face{"D", 0.6f}, Face{"O", 1.4f}})
        pictures.push_back(
            {stem + face.suffix + ".tga", false, Button(width, height, ShadeColour(fill, face.shade), caption, font)});
}

// The outermost pixels stay clear, so a knob of 16 by 24 has a body of 14 by 22.
Picture Knob(int width, int height, uint32_t edge, uint32_t fill)
{
    Picture knob(width, height, 0x00000000);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            knob.Set(x, y, x == 1 || y == 1 ? edge : fill);
    return knob;
}

Picture Backdrop(uint32_t top, uint32_t bottom, const std::string& title, const TrueTypeFont& font, int width,
                 int height)
{
    Picture picture(width, height);
    picture.Fill([&](float, float v) { return MixColour(top, bottom, v); });
    // The title's height is fixed at 80 for any picture size; its x alone follows the width.
    font.Draw(picture, (width - font.TextWidth(title)) / 2, 80, title, 0xFFF0E0B0);
    return picture;
}

// Works in two passes, because the strip's width must be known before it can be drawn: the first
// renders the glyphs and adds up their runs, the second copies them in.
Picture FontStrip(const char* fontFile, float pixelHeight, int lineHeight, const std::string& glyphs)
{
    const TrueTypeFont font(fontFile, pixelHeight);
    // The spare rows of the line are split above and below the text: 20 pixels in a line of 24
    // move the baseline down by 2. The limit keeps the baseline inside the strip.
    const int baseline = std::min(lineHeight - 1, font.Ascent() + (lineHeight - static_cast<int>(pixelHeight)) / 2);
    std::vector<TrueTypeFont::Glyph> rendered;
    int width = 1; // a clear column before the first run
    for (char c : glyphs)
    {
        rendered.push_back(font.Render(c));
        const TrueTypeFont::Glyph& glyph = rendered.back();
        // A run is as wide as the advance or the ink, whichever reaches further. Advance 8, left 1
        // and width 6 give max(8, 7) + 1 = 9, and two clear columns make it 11. The drawing pass
        // repeats this sum, and the two must agree or the last glyphs would not fit the strip.
        width += std::max(glyph.advance, std::max(0, glyph.left) + glyph.width) + kRunExtra + 2;
    }
    Picture strip(width, lineHeight, 0x00000000);
    int x = 1;
    for (const TrueTypeFont::Glyph& glyph : rendered)
    {
        const int run = std::max(glyph.advance, std::max(0, glyph.left) + glyph.width) + kRunExtra;
        // A glyph that starts left of its origin is moved right to the run's first column, so its
        // ink can't touch the run before it.
        const int left = x + std::max(0, glyph.left);
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
            {
                const int py = baseline + glyph.top + row;
                // Ink above or below the line is cut off, since the strip is exactly one line
                // high.
                if (py < 0 || py >= lineHeight)
                    continue;
                const uint32_t cover = glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
                strip.Set(left + column, py, cover << 24 | 0x00FFFFFF);
            }
        // Columns of the run without ink (bearings, the gap inside '"') keep it one run.
        for (int column = x; column < x + run; ++column)
        {
            // The column's strongest alpha decides: a column at 0 or 1 would end the run, so it
            // gets one faint pixel in the bottom row, where it shows least.
            uint32_t highest = 0;
            for (int row = 0; row < lineHeight; ++row)
                highest = std::max(highest, strip.Get(column, row) >> 24);
            if (highest < kRunAlpha)
                strip.Set(column, lineHeight - 1, kRunAlpha << 24 | 0x00FFFFFF);
        }
        // The two columns skipped here are never drawn on, and so part this run from the next.
        x += run + 2;
    }
    return strip;
}

std::vector<NamedPicture> GamePictures()
{
    const std::string all = kGameFontGlyphs;
    // Drops the last character, which relies on the question mark staying at the end of
    // kGameFontGlyphs.
    const std::string noQuestion = all.substr(0, all.size() - 1);
    const TrueTypeFont caption(DejaVu::kSansBold, 14);
    const TrueTypeFont title(DejaVu::kSerif, 36);

    std::vector<NamedPicture> pictures;
    pictures.push_back({"GameData/arial.tga", true, FontStrip(DejaVu::kSans, 14, 16, all)});
    pictures.push_back({"GameData/arial2.tga", true, FontStrip(DejaVu::kSans, 11, 13, all)});
    pictures.push_back({"GameData/gara.tga", true, FontStrip(DejaVu::kSerif, 20, 24, noQuestion)});
    pictures.push_back({"GameData/digital.tga", true, FontStrip(DejaVu::kSansMono, 14, 16, noQuestion)});
    pictures.push_back({"GameData/Cursor.tga", true, Pointer(false)});
    pictures.push_back({"GameData/ICursor.tga", true, Pointer(true)});

    // The slider's knob on the colour key, which the options screens leave out.
    Picture slider(12, 20, 0xFFFF00FF);
    // The body covers columns 1 to 10 and rows 2 to 17. The picture is listed without alpha, so
    // the key colour left around it has to mark the cut-out, where Knob uses clear pixels.
    for (int y = 2; y < 18; ++y)
        for (int x = 1; x < 11; ++x)
            slider.Set(x, y, x == 1 || y == 2 ? 0xFFE0D8C0 : 0xFF807860);
    pictures.push_back({"GameData/Menus/slider.tga", false, slider});

    pictures.push_back({"GameData/Menus/dialog.tga", false, Panel(320, 200, 0xFF4A3A28, 3)});
    struct Face
    {
        const char* suffix;
        float shade;
    };
    // Normal, pressed and hover faces, named as the game asks for them.
    const Face yesNo[] = {{"", 1.0f}, {"d", 0.6f}, {"O", 1.4f}};
    // The hover suffix differs in case from the one above, "oko.tga" against "yesO.tga", so the
    // two lists can't be merged.
    const Face ok[] = {{"", 1.0f}, {"d", 0.6f}, {"o", 1.4f}};
    for (const Face& face : yesNo)
    {
        pictures.push_back({std::string("GameData/Menus/yes") + face.suffix + ".tga", false,
                            Button(48, 24, ShadeColour(0xFF2E6A30, face.shade), "Yes", caption)});
        pictures.push_back({std::string("GameData/Menus/no") + face.suffix + ".tga", false,
                            Button(48, 24, ShadeColour(0xFF7A2E26, face.shade), "No", caption)});
    }
    for (const Face& face : ok)
        pictures.push_back({std::string("GameData/Menus/ok") + face.suffix + ".tga", false,
                            Button(100, 24, ShadeColour(0xFF2E4A7A, face.shade), "OK", caption)});

    // The loading screens at each screen width: a frame round the place of the progress bar,
    // which moves with the centred 640 x 480 layout.
    const struct
    {
        const char* suffix;
        int width, height;
    } loadingSizes[] = {{"", 640, 480}, {"800", 800, 600}, {"1024", 1024, 768}};
    for (const auto& size : loadingSizes)
    {
        // Half of the extra size on each axis: 0 and 0 at 640 by 480, 80 and 60 at 800 by 600, 192
        // and 144 at 1024 by 768.
        const int dx = (size.width - 640) / 2, dy = (size.height - 480) / 2;
        auto withBarFrame = [&](Picture picture)
        {
            for (int y = 371 + dy; y < 383 + dy; ++y)
                for (int x = 299 + dx; x < 511 + dx; ++x)
                {
                    // The frame is two pixels thick and leaves a black field of 208 by 8 inside,
                    // from 301, 373 to 508, 380 before the offset.
                    const bool edge = y < 373 + dy || y > 380 + dy || x < 301 + dx || x > 508 + dx;
                    picture.Set(x, y, edge ? 0xFFC0B080 : 0xFF000000);
                }
            return picture;
        };
        pictures.push_back({std::string("GameData/Menus/Loading/LoadMenu") + size.suffix + ".tga", false,
                            withBarFrame(Backdrop(0xFF203040, 0xFF101820, "Loading", title, size.width, size.height))});
        // The smallest size has an empty suffix for "LoadMenu.tga", but its partner is named
        // "loading640.tga", hence the test for an empty string.
        pictures.push_back({std::string("GameData/Menus/Loading/loading") + (*size.suffix ? size.suffix : "640") + ".tga",
                            false,
                            withBarFrame(Backdrop(0xFF304020, 0xFF101808, "Entering the area", title, size.width,
                                                  size.height))});
    }
    // The ranges' target buttons (normal, pressed, hover) and their exit notes.
    const struct
    {
        const char* stem;
        const char* caption;
        uint32_t colour;
    } targets[] = {{"artarget", "Archery target", 0xFF6A4A2A},
                   {"rtarget", "Rifle target", 0xFF3A5A3A},
                   {"ctarget", "Clay target", 0xFF7A5A2A}};
    for (const auto& target : targets)
        for (const auto& [suffix, shade] : {std::pair{"b", 1.0f}, std::pair{"d", 0.6f}, std::pair{"o", 1.4f}})
            pictures.push_back({std::string("GameData/IntFace/") + target.stem + suffix + ".tga", false,
                                Button(128, 28, ShadeColour(target.colour, shade), target.caption, caption)});
    // The notes are drawn with Button for its centred caption; they have a single face, as nothing
    // presses them.
    pictures.push_back(
        {"GameData/MSG/exitarchery.tga", false, Button(200, 28, 0xFF303030, "ESC leaves the archery range", caption)});
    pictures.push_back(
        {"GameData/MSG/exitshoot.tga", false, Button(200, 28, 0xFF303030, "ESC leaves the rifle range", caption)});
    pictures.push_back({"GameData/Menus/startup.tga", false, Backdrop(0xFF3A5A30, 0xFF142010, "Huntplay", title)});
    pictures.push_back(
        {"GameData/Menus/JXHOF/HOF.tga", false, Backdrop(0xFF302010, 0xFF100800, "Hall of Fame", title)});
    pictures.push_back(
        {"GameData/Menus/JXWin/jxwin.tga", false, Backdrop(0xFF103018, 0xFF081008, "Campaign Won", title)});
    return pictures;
}
