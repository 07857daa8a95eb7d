/*
 * Prepares texts for the screens and draws them with the application's bitmap fonts. A font index
 * that is out of range or has no font loaded is tolerated: its text is not drawn and counts as
 * having no width.
 */
#include "game/shell/ScreenText.h"

#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "render/qSprite.h"

ScreenText MakeText(int32_t font, int32_t x, int32_t y, float scale, std::string text, const float* colour)
{
    ScreenText shown;
    shown.font = font;
    shown.x = x;
    shown.y = y;
    shown.scale = scale;
    if (colour != nullptr)
    {
        // A given colour must point to at least three floats.
        shown.red = colour[0];
        shown.green = colour[1];
        shown.blue = colour[2];
    }
    shown.text = std::move(text);
    return shown;
}

void DrawScreenTexts(const std::vector<ScreenText>& texts)
{
    GameApp& app = *gGameApp;
    for (const ScreenText& text : texts)
    {
        BitmapFont* font = text.font >= 0 && text.font < GameApp::kFontCount ? app.fonts[text.font] : nullptr;
        if (font == nullptr)
            continue;
        // The colour belongs to the shared font, not to the draw call, so it is set anew for each
        // text.
        font->red = text.red;
        font->green = text.green;
        font->blue = text.blue;
        font->DrawText(app.device, text.x, text.y, text.scale, text.text.c_str());
    }
}

int32_t CentredLeft(int32_t font, int32_t x, float scale, const std::string& text)
{
    BitmapFont* drawing = font >= 0 && font < GameApp::kFontCount ? gGameApp->fonts[font] : nullptr;
    const int32_t width = drawing != nullptr ? drawing->GetTextWidth(text.c_str()) : 0;
    // The font's width is unscaled: 100 at scale 1.5 gives 150, so centring on 400 starts at 325.
    return x - TruncateToInt(static_cast<float>(width) * scale) / 2;
}
