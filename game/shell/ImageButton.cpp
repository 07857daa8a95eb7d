/*
 * Draws a button from up to three pictures and tells whether a point hits it. Draw and HitTest
 * share one rectangle test, measured on the normal picture, so a change of picture doesn't move
 * the clickable area. The mouse is polled on each Draw, so no hover state is kept between frames.
 */
#include "game/shell/ImageButton.h"

#include "game/shell/GameApp.h"

ImageButton::~ImageButton()
{
    for (qBitmap* picture : {normal, hover, pressed})
        if (picture != nullptr)
            picture->Release();
}

bool ImageButton::Inside(int32_t px, int32_t py) const
{
    if (normal == nullptr)
        return false;
    // Both edges are excluded: at x 10, a picture 101 wide with divisor 2 counts as 50 wide, so 11
    // to 59 hit.
    return x < px && px < x + normal->GetWidth() / Divisor() && y < py && py < y + normal->GetHeight() / Divisor();
}

void ImageButton::Draw()
{
    // Later tests override earlier ones: the mouse, then forced pressed, then forced hover, and
    // last disabled, which goes back to the normal picture.
    qBitmap* shown = normal;
    int32_t mouseX = 0, mouseY = 0;
    gGameApp->GetMousePos(&mouseX, &mouseY);
    if (Inside(mouseX, mouseY))
    {
        if (pressed != nullptr && gGameApp->LeftButtonDown())
            shown = pressed;
        else if (hover != nullptr)
            shown = hover;
    }
    if (forcedPressed && pressed != nullptr)
        shown = pressed;
    if (forcedHover && hover != nullptr)
        shown = hover;
    if (!enabled)
        shown = normal;
    if (shown == nullptr)
        return;
    const float width = static_cast<float>(shown->GetWidth());
    const float height = static_cast<float>(shown->GetHeight());
    const float source[4] = {0, 0, width, height};
    const float destination[4] = {static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(shown->GetWidth() / Divisor()),
                                  static_cast<float>(shown->GetHeight() / Divisor())};
    shown->BlitRect(source, destination, gGameApp->device->GetBackBuffer());
}

bool ImageButton::HitTest(int32_t px, int32_t py)
{
    return enabled && Inside(px, py);
}

ImageButton* AddStemButton(int32_t x, int32_t y, const std::string& stem)
{
    return gGameApp->AddButton(x, y, (stem + "B.tga").c_str(), (stem + "D.tga").c_str(), (stem + "O.tga").c_str());
}
