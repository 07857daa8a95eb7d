#pragma once

#include "game/shell/Widget.h"

class BitmapFont;
class qBitmap;

//! A message box over the screen: a background with an OK button, or with Yes and No.
class MessageDialog : public Widget
{
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kYesNo = 4;
    //! Longest text held, with its terminator.
    static constexpr int kTextSize = 512;

    explicit MessageDialog(BitmapFont* font);
    //! Releases the background and the button pictures.
    ~MessageDialog() override;
    MessageDialog(const MessageDialog&) = delete;
    MessageDialog& operator=(const MessageDialog&) = delete;

    qBitmap* background = nullptr;
    qBitmap* yes = nullptr;
    qBitmap* yesPressed = nullptr;
    qBitmap* yesHover = nullptr;
    qBitmap* no = nullptr;
    qBitmap* noPressed = nullptr;
    qBitmap* noHover = nullptr;
    qBitmap* ok = nullptr;
    qBitmap* okPressed = nullptr;
    qBitmap* okHover = nullptr;
    BitmapFont* font;
    float textScale = 0.9f;
    char text[kTextSize] = "";
    //! kOk or kYesNo.
    int32_t kind = kOk;
    //! 1 for Yes or OK, 0 for No or no button hit; set by HitTest.
    int32_t answer = 0;
    //! 1 centred, 0 left; any other value draws no text.
    int32_t textAlignment = 0;
    int32_t textOffsetX = -4;
    int32_t textOffsetY = 0;

    void Draw() override;
    //! Inside a button (strictly) sets the answer and is a hit; elsewhere the answer is 0.
    bool HitTest(int32_t px, int32_t py) override;

private:
    //! Draws one button: pressed while the left button is down over it, hover while the
    //! mouse is over it, else normal.
    void DrawButton(qBitmap* normal, qBitmap* pressed, qBitmap* hover, int32_t left, int32_t top);
};
