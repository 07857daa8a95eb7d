/*
 * Draws a message box with its buttons and turns a mouse position into an answer. Draw and HitTest
 * place the buttons from the box's corner with the same offsets and judge them with the same
 * InsidePicture, so the button that lights up under the mouse is the one a click hits. The kind
 * decides which buttons take part in both. HitTest overwrites the answer on each call, so read it
 * right after the test that reported the hit.
 */
#include "game/shell/MessageDialog.h"

#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "render/qSprite.h"

namespace
{
// Where the buttons lie in the box.
constexpr int32_t kButtonTop = 163;
constexpr int32_t kYesLeft = 157;
constexpr int32_t kNoLeft = 210;
constexpr int32_t kOkLeft = 110;

//! Strictly inside the picture drawn at (left, top).
bool InsidePicture(qBitmap* picture, int32_t left, int32_t top, int32_t px, int32_t py)
{
    // The edges do not count: a picture 40 wide at left 157 is hit from 158 to 196.
    return picture != nullptr && left < px && px < left + picture->GetWidth() && top < py &&
           py < top + picture->GetHeight();
}
} // namespace

MessageDialog::MessageDialog(BitmapFont* font) : font(font) {}

MessageDialog::~MessageDialog()
{
    for (qBitmap* picture : {background, yes, yesPressed, yesHover, no, noPressed, noHover, ok, okPressed, okHover})
        if (picture != nullptr)
            picture->Release();
}

void MessageDialog::DrawButton(qBitmap* normal, qBitmap* pressed, qBitmap* hover, int32_t left, int32_t top)
{
    int32_t mouseX = 0, mouseY = 0;
    gGameApp->GetMousePos(&mouseX, &mouseY);
    qBitmap* shown = normal;
    // The normal picture sets the hot area for all three looks, so a button without it neither
    // reacts nor appears.
    if (InsidePicture(normal, left, top, mouseX, mouseY))
        shown = gGameApp->LeftButtonDown() ? pressed : hover;
    if (shown != nullptr)
        shown->Blit(left, top, gGameApp->device->GetBackBuffer());
}

void MessageDialog::Draw()
{
    qDevice* device = gGameApp->device;
    if (background != nullptr)
        background->Blit(x, y, device->GetBackBuffer());
    if (kind == kYesNo)
    {
        DrawButton(yes, yesPressed, yesHover, x + kYesLeft, y + kButtonTop);
        DrawButton(no, noPressed, noHover, x + kNoLeft, y + kButtonTop);
    }
    else
        DrawButton(ok, okPressed, okHover, x + kOkLeft, y + kButtonTop);

    if (font == nullptr || (textAlignment != 0 && textAlignment != 1))
        return;
    int32_t left = 0, top = 0;
    if (textAlignment == 1)
    {
        // A text 200 wide at scale 0.5, in a box 320 wide at x 160 with offset -4, starts at -4 +
        // 160 + 160 - 50 = 266.
        const int32_t backgroundWidth = background != nullptr ? background->GetWidth() : 0;
        left = textOffsetX + backgroundWidth / 2 + x -
               TruncateToInt(static_cast<float>(font->GetTextWidth(text)) * textScale) / 2;
        top = textOffsetY + y + 68;
    }
    else
    {
        left = textOffsetX + x + 20;
        top = textOffsetY + y + 48;
    }
    // The font is handed in from outside, so its colour is put back after the white text.
    const float saved[3] = {font->red, font->green, font->blue};
    font->red = font->green = font->blue = 1.0f;
    font->DrawText(device, left, top, textScale, text);
    font->red = saved[0];
    font->green = saved[1];
    font->blue = saved[2];
}

bool MessageDialog::HitTest(int32_t px, int32_t py)
{
    if (kind == kYesNo)
    {
        if (InsidePicture(yes, x + kYesLeft, y + kButtonTop, px, py))
        {
            answer = 1;
            return true;
        }
        if (InsidePicture(no, x + kNoLeft, y + kButtonTop, px, py))
        {
            answer = 0;
            return true;
        }
    }
    else if (InsidePicture(ok, x + kOkLeft, y + kButtonTop, px, py))
    {
        answer = 1;
        return true;
    }
    answer = 0;
    return false;
}
