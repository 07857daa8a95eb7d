/*
 * Checks how a font is cut out of a picture in which the characters stand side by side as runs of
 * columns, packed into a square texture and drawn as quads. A test puts a made-up strip on the
 * recording device, Load fetches it from there by name, and the results are read from the glyph
 * table, the device's log and its recorded draws. Load must succeed before widths or drawing mean
 * anything, which is why those tests first assert that Build returned an empty text. Most expected
 * numbers follow from the run widths, the row count and the texture's side.
 */
#include "game/platform/BitmapFont.h"

#include "core/TeskError.h"
#include "render/qSprite.h"
#include "support/FontStrip.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The device is declared before the font and so is destroyed after it, because the font gives its
// texture back when it goes.
class BitmapFontTest : public ::testing::Test
{
protected:
    //! Loads the picture under a name and builds the font; the error text, or "" when it built.
    std::string Build(const StripPicture& picture, const char* glyphString, int32_t space = 6, int32_t spacing = 0)
    {
        // The picture has to be on the device before Load asks for it by name.
        AddPicture(device, "font.tga", picture);
        try
        {
            font.Load(&device, "font.tga", glyphString, space, spacing);
        }
        catch (const TeskError& error)
        {
            // Only a TeskError becomes text; another kind of exception leaves the function and
            // fails the test.
            return error.what();
        }
        return "";
    }

    //! The x and y of the first vertex of each quad drawn.
    std::vector<std::pair<float, float>> QuadCorners() const
    {
        std::vector<std::pair<float, float>> corners;
        for (const DrawnArrays& draw : device.draws)
        {
            // The font issues one draw per character, so the first vertex of a draw is the corner
            // where the pen stood.
            const ScreenVertex first = draw.VertexAt<ScreenVertex>(0);
            corners.emplace_back(first.x, first.y);
        }
        return corners;
    }

    RecordingDevice device;
    BitmapFont font;
};

TEST_F(BitmapFontTest, FaintGapsRaiseTheThresholdUntilEachCharacterHasItsRun)
{
    // The gaps have alpha 40 instead of 0, so at a low threshold the whole strip looks like a
    // single run.
    ASSERT_EQ(Build(FontStripPicture({4, 5, 6}, 10, 40), "ABC"), "");
    // Found at threshold 41, the first above the gaps' alpha; each width loses its last column.
    EXPECT_EQ(font.glyphs['A'].width, 3);
    EXPECT_EQ(font.glyphs['B'].width, 4);
    EXPECT_EQ(font.glyphs['C'].width, 5);
    // A width of 0 marks a character that the font does not have.
    EXPECT_EQ(font.glyphs['D'].width, 0);
    EXPECT_EQ(font.lineHeight, 10);
    EXPECT_EQ(font.GetLineHeight(), 10);
    ASSERT_NE(font.sprite, nullptr);
    // Only the glyph columns were copied: 15 columns of 10 rows.
    RecordingBitmap* packed = device.FindBitmap("tempfontbm");
    ASSERT_NE(packed, nullptr);
    int copied = 0;
    // Looks at the alpha byte of each four-byte pixel. Had the gaps been copied too, their alpha
    // of 40 would be counted and the sum would exceed 150.
    for (size_t i = 3; i < packed->pixels.size(); i += 4)
        copied += packed->pixels[i] != 0;
    EXPECT_EQ(copied, 150);
    EXPECT_TRUE(packed->Freed());
    EXPECT_TRUE(device.FindBitmap("font.tga")->Freed()) << "the loaded picture is released";
}

TEST_F(BitmapFontTest, PicturesThatMakeNoFontAreRefusedWithTheirReason)
{
    StripPicture rgb = FontStripFor("AB", 4, 8);
    rgb.file.format = kFormatRGB24;
    // There are two runs for two characters here, yet the second is not counted because a run ends
    // only at a column below the threshold.
    StripPicture touching = FontStripPicture({4, 4}, 8);
    // The last run reaches the right edge with no closing column.
    for (int32_t row = 0; row < touching.file.height; ++row)
        touching.Alpha(touching.file.width - 1, row) = 255;
    struct Case
    {
        const char* name;
        StripPicture picture;
        const char* glyphs;
        std::string error;
    };
    // The texts are compared whole, so they also show which check refused the picture. The last
    // strip has enough runs but fails on size: 2400 columns by 100 rows.
    const Case cases[] = {
        {"24 bits", rgb, "AB", "Invalid font bitmap font.tga: not 32bits"},
        {"too few runs", FontStripFor("ABC", 4, 8), "ABCD",
         "Font font.tga not suitable: Not enough distinct letters found in Verify"},
        {"last run open", touching, "AB", "Font font.tga not suitable: Not enough distinct letters found in Verify"},
        {"area 240000", FontStripPicture({2400}, 100), "A",
         "Font font.tga not suitable: Resultant font texture too large"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Build(c.picture, c.glyphs), c.error);
        // A refused picture leaves no half-built sprite behind, and the loaded picture is released
        // on the error path as well.
        EXPECT_EQ(font.sprite, nullptr);
        EXPECT_TRUE(device.FindBitmap("font.tga")->Freed());
    }
}

TEST(BitmapFontLoad, MissingFileNamesTheFileAndTheReason)
{
    RecordingDevice device;
    BitmapFont font;
    try
    {
        font.Load(&device, "GameData/nofont.tga", "AB", 6, 0);
        FAIL() << "no error";
    }
    catch (const TeskError& error)
    {
        // The text has two parts: the font's own prefix with the file name, then the reason passed
        // on from the failed loading.
        EXPECT_STREQ(error.what(), "Error loading font bitmap GameData/nofont.tga: Can't open GameData/nofont.tga");
    }
}

TEST_F(BitmapFontTest, ExtraRunsAfterTheLastCharacterAreIgnored)
{
    ASSERT_EQ(Build(FontStripFor("ABC", 4, 8), "AB"), "");
    EXPECT_EQ(font.glyphs['A'].width, 3);
    EXPECT_EQ(font.glyphs['B'].width, 3);
    EXPECT_EQ(font.glyphs['C'].width, 0);
}

TEST_F(BitmapFontTest, TextureSideIsThePowerOfTwoAboveTheAreaWithItsMargin)
{
    // Ten glyphs 10 wide and 30 high: area 3000, c = 57, a 64 by 64 texture in two rows.
    ASSERT_EQ(Build(FontStripPicture(std::vector<int32_t>(10, 10), 30), "ABCDEFGHIJ"), "");
    // The side is the first power of two that holds c: 57 leads to 64.
    EXPECT_EQ(device.log.Texts("Create"), (std::vector<std::string>{"bitmap#1.Create(tempfontbm, 64, 64, 2, 8)"}));
    ASSERT_NE(device.log.Last("CreateFromBitmap"), nullptr);
    EXPECT_EQ(device.log.Last("CreateFromBitmap")->Text(), "bitmap#2.CreateFromBitmap(font.tga, tempfontbm, 10, 50)");
    EXPECT_EQ(font.sprite->material.texture->GetWidth(), 64);
    // The seventh glyph no longer fits beside the first six and starts the second row.
    EXPECT_FLOAT_EQ(font.glyphs['F'].left, 50.5f / 64);
    // Six glyphs take 60 of the 64 columns and a seventh would need 70. The second row begins at y
    // = 30, and the top edge lies one texel inside it, at 31.
    EXPECT_FLOAT_EQ(font.glyphs['G'].left, 0.5f / 64);
    EXPECT_FLOAT_EQ(font.glyphs['G'].top, 31.0f / 64);
    EXPECT_FLOAT_EQ(font.glyphs['G'].bottom, 60.0f / 64);
}

TEST_F(BitmapFontTest, GlyphRectanglesAreInsetByHalfATexel)
{
    // Runs of 11 and 10 columns, 8 rows: area 168, c = 13, a 16 by 16 texture.
    ASSERT_EQ(Build(FontStripPicture({11, 10}, 8), "AB"), "");
    const FontGlyph& a = font.glyphs['A'];
    // In texels of the 16 wide texture, A spans 0.5 to 10.5 across and 1 to 8 down. The sides are
    // drawn in by half a texel, the top by a whole one and the bottom not at all.
    EXPECT_FLOAT_EQ(a.left, 0.03125f);
    EXPECT_FLOAT_EQ(a.top, 0.0625f);
    EXPECT_FLOAT_EQ(a.right, 0.65625f);
    EXPECT_FLOAT_EQ(a.bottom, 0.5f);
    EXPECT_EQ(a.width, 10);
    const FontGlyph& b = font.glyphs['B'];
    // The runs of 11 and 10 columns do not fit side by side in 16, so B starts a second row at y =
    // 8.
    EXPECT_FLOAT_EQ(b.left, 0.03125f);
    EXPECT_FLOAT_EQ(b.top, 0.5625f);
    EXPECT_FLOAT_EQ(b.right, 0.59375f);
    EXPECT_FLOAT_EQ(b.bottom, 1.0f);
    EXPECT_EQ(b.width, 9);
}

TEST_F(BitmapFontTest, PenAdvancesByWidthAndSpacingAndSkipsUnknownCharacters)
{
    ASSERT_EQ(Build(FontStripPicture({11, 10}, 8), "AB", 6, -3), "");
    // The glyph widths are 10 and 9 and the spacing is -3: 10 - 3 + 9 - 3 = 13. The spacing is
    // added after the last character too.
    EXPECT_EQ(font.GetTextWidth("AB"), 13);
    // An unknown character adds the spacing to the width but never moves the pen.
    EXPECT_EQ(font.GetTextWidth("AxB"), 10);
    // A space counts as its 6 without the spacing: 7 + 6 + 6 = 19.
    EXPECT_EQ(font.GetTextWidth("A B"), 19);
    EXPECT_EQ(font.GetTextWidth(""), 0);

    EXPECT_EQ(font.DrawText(&device, 100, 50, 1.0f, "AxB"), 1);
    // B stands at 100 + 10 - 3 = 107, as if the unknown character were not there.
    EXPECT_EQ(QuadCorners(), (std::vector<std::pair<float, float>>{{100, 50}, {107, 50}}));
    device.draws.clear();
    font.DrawText(&device, 100, 50, 2.0f, "A B");
    // The scale applies to the advance as well: 100 + 2 * (7 + 6) = 126.
    EXPECT_EQ(QuadCorners(), (std::vector<std::pair<float, float>>{{100, 50}, {126, 50}}));

    // Without a device or a text nothing is drawn and the result is 0, where a drawn text gives 1.
    EXPECT_EQ(font.DrawText(nullptr, 0, 0, 1.0f, "A"), 0);
    EXPECT_EQ(font.DrawText(&device, 0, 0, 1.0f, nullptr), 0);
}

TEST_F(BitmapFontTest, LineFeedStartsTheNextLineAtTheStartingX)
{
    ASSERT_EQ(Build(FontStripPicture({11, 10}, 8), "AB", 6, -3), "");
    // The width of a text is that of its widest line, whichever comes first: BB gives 6 + 6 = 12
    // against 7 for A.
    EXPECT_EQ(font.GetTextWidth("A\nBB"), 12);
    EXPECT_EQ(font.GetTextWidth("BB\nA"), 12);
    font.red = 0.5f;
    font.vOffset = 0.25f;
    font.DrawText(&device, 20, 30, 1.0f, "A\nBB");
    // The second line returns to x = 20 and goes down by the line height of 8.
    EXPECT_EQ(QuadCorners(), (std::vector<std::pair<float, float>>{{20, 30}, {20, 38}, {26, 38}}));
    const ScreenVertex corner = device.draws.back().VertexAt<ScreenVertex>(0);
    // The colour is packed as alpha, red, green, blue; 0.5 times 255 is 127.5, cut to 0x7F.
    EXPECT_EQ(corner.color, 0xFF7FFFFFu);
    EXPECT_FLOAT_EQ(corner.v, 0.25f + 0.5625f);

    device.draws.clear();
    // The formatted text is B7. The font has no glyph for 7, so one quad is drawn.
    font.PrintF(&device, 0, 0, "%s%d", "B", 7);
    EXPECT_EQ(device.draws.size(), 1u);
}

TEST_F(BitmapFontTest, TheSpriteAndItsTextureGoWithTheFont)
{
    // Declared outside the block so that it can be checked after the font is gone. The device
    // keeps its record of a bitmap after release, which is what lets Freed be asked then.
    RecordingBitmap* texture = nullptr;
    {
        BitmapFont local;
        AddPicture(device, "font.tga", FontStripFor("AB", 4, 8));
        local.Load(&device, "font.tga", "AB", 6, 0);
        texture = static_cast<RecordingBitmap*>(local.sprite->material.texture);
        EXPECT_FALSE(texture->Freed());
        // Building again gives back the texture of the first build.
        local.Load(&device, "font.tga", "AB", 6, 0);
        EXPECT_TRUE(texture->Freed());
        // The pointer is fetched again because the second Load made a new texture; the old one
        // would pass the last check without testing the destructor.
        texture = static_cast<RecordingBitmap*>(local.sprite->material.texture);
    }
    EXPECT_TRUE(texture->Freed());
}
} // namespace
