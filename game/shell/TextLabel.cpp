/*
 * Places, fits and draws text in a bitmap font. Extent gives drawing and mouse tests the same
 * rectangle, so a click matches what is seen. It needs a font, which Draw and HitTest check before
 * they reach it.
 */
#include "game/shell/TextLabel.h"

#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "render/qSprite.h"

TextLabel::TextLabel(BitmapFont* font) : font(font) {}

void TextLabel::Extent(int32_t* left, int32_t* width) const
{
    *width = TruncateToInt(static_cast<float>(font->GetTextWidth(text)) * scale);
    *left = x;
    // Centred on x 320, a text 101 pixels wide starts at 320 - 50 = 270.
    if (alignment == 1)
        *left = x - *width / 2;
    else if (alignment == 2)
        *left = x - *width;
}

bool TextLabel::Inside(int32_t px, int32_t py) const
{
    int32_t left = 0, width = 0;
    Extent(&left, &width);
    return left < px && px < left + width && y < py &&
           static_cast<float>(py) < static_cast<float>(y) + static_cast<float>(font->GetLineHeight()) * scale;
}

void TextLabel::FitWidth(int32_t maxWidth)
{
    // Starting from 1 keeps repeated calls from shrinking further. A width of 104 with a limit of
    // 100 takes three steps: 102.96, 101.93, 100.91, which truncates to 100. The one-pixel floor
    // ends the loop for a negative limit.
    scale = 1.0f;
    if (font == nullptr)
        return;
    const float width = static_cast<float>(font->GetTextWidth(text));
    while (TruncateToInt(width * scale) > maxWidth && width * scale >= 1.0f)
        scale *= 0.99f;
}

void TextLabel::Draw()
{
    if (font == nullptr)
        return;
    int32_t left = 0, width = 0;
    Extent(&left, &width);
    const float* colour = normalColor;
    if (highlighted)
        colour = highlightColor;
    else if (hoverHighlight && enabled)
    {
        int32_t mouseX = 0, mouseY = 0;
        gGameApp->GetMousePos(&mouseX, &mouseY);
        if (Inside(mouseX, mouseY))
            colour = highlightColor;
    }
    // The font object holds the colour, so it is put back for others drawing with the same font.
    const float saved[3] = {font->red, font->green, font->blue};
    font->red = colour[0];
    font->green = colour[1];
    font->blue = colour[2];
    font->DrawText(gGameApp->device, left, y, scale, text);
    font->red = saved[0];
    font->green = saved[1];
    font->blue = saved[2];
}

bool TextLabel::HitTest(int32_t px, int32_t py)
{
    return enabled && font != nullptr && Inside(px, py);
}
