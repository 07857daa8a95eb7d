#pragma once

#include "game/shell/Widget.h"

#include <cstdint>
#include <string>

class qBitmap;

//! A button drawn from pictures: the normal one, and optionally a hover and a pressed one.
class ImageButton : public Widget
{
public:
    ImageButton() = default;
    //! Releases the pictures.
    ~ImageButton() override;
    ImageButton(const ImageButton&) = delete;
    ImageButton& operator=(const ImageButton&) = delete;

    qBitmap* normal = nullptr;
    qBitmap* hover = nullptr;   //!< optional
    qBitmap* pressed = nullptr; //!< optional
    //! Show the pressed or the hover picture whatever the mouse does (hover wins).
    uint8_t forcedPressed = 0;
    uint8_t forcedHover = 0;
    //! The button is drawn and hit-tested at its picture size divided by this.
    int32_t sizeDivisor = 1;

    void Draw() override;
    //! False unless enabled; true strictly inside the normal picture's rectangle.
    bool HitTest(int32_t px, int32_t py) override;

private:
    bool Inside(int32_t px, int32_t py) const;
    int32_t Divisor() const { return sizeDivisor > 0 ? sizeDivisor : 1; }
};

//! GameApp::AddButton with the three pictures of a stem: "<stem>B.tga" normal, "<stem>D.tga"
//! pressed, "<stem>O.tga" hover.
ImageButton* AddStemButton(int32_t x, int32_t y, const std::string& stem);
