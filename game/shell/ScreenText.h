#pragma once

#include <cstdint>
#include <string>
#include <vector>

//! One text a screen draws with one of the application's fonts: the screens work out what
//! they show as a list of these, which Draw then draws.
struct ScreenText
{
    //! GameApp::FontIndex.
    int32_t font = 0;
    int32_t x = 0;
    int32_t y = 0;
    float scale = 1.0f;
    float red = 1.0f, green = 1.0f, blue = 1.0f;
    std::string text;

    bool operator==(const ScreenText&) const = default;
};

//! The highlight colour of the menus' lists.
inline constexpr float kListHighlight[3] = {1.0f, 1.0f, 0.278f};

//! A text in white, or in the colour (red, green, blue) when one is given.
ScreenText MakeText(int32_t font, int32_t x, int32_t y, float scale, std::string text, const float* colour = nullptr);

//! Draws each text in its font's colour and scale.
void DrawScreenTexts(const std::vector<ScreenText>& texts);

//! The left edge that centres the text of the font at the scale on x.
int32_t CentredLeft(int32_t font, int32_t x, float scale, const std::string& text);
