#pragma once

#include "game/shell/Widget.h"

class BitmapFont;

//! A line (or lines) of text drawn with a bitmap font, left, centre or right aligned on x.
class TextLabel : public Widget
{
public:
    //! Longest text held, with its terminator.
    static constexpr int kTextSize = 512;

    explicit TextLabel(BitmapFont* font);

    BitmapFont* font;
    //! Draw in the highlight colour.
    uint8_t highlighted = 0;
    //! Draw in the highlight colour while the mouse is over the text.
    uint8_t hoverHighlight = 0;
    float scale = 1.0f;
    //! 0 left (x is the left edge), 1 centre, 2 right (x is the right edge).
    int32_t alignment = 0;
    float normalColor[3] = {1.0f, 1.0f, 1.0f};
    float highlightColor[3] = {252.0f / 255.0f, 220.0f / 255.0f, 42.0f / 255.0f};
    char text[kTextSize] = "";

    //! Shrinks the scale from 1 by steps of 1 % until the text, truncated to whole pixels, is
    //! at most maxWidth wide.
    void FitWidth(int32_t maxWidth);

    void Draw() override;
    //! False unless enabled; true strictly inside the text's rectangle.
    bool HitTest(int32_t px, int32_t py) override;

private:
    //! The left edge and the width of the text as drawn.
    void Extent(int32_t* left, int32_t* width) const;
    bool Inside(int32_t px, int32_t py) const;
};
