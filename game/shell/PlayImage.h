#pragma once

#include "game/shell/Screen.h"

class qBitmap;
class qSprite;

//! Shows one picture for a while with a fade from and to black, then hands over to its next
//! screen. A key press or a mouse-button release skips it.
class PlayImage : public Screen
{
public:
    PlayImage();
    ~PlayImage() override;
    void Load() override;
    //! Runs Leave.
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Update() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! The picture, how long it shows and how long each fade takes, in milliseconds.
    void Set(const char* path, int32_t showMilliseconds, int32_t fadeMilliseconds);

    Screen* nextScreen = nullptr;
    char picturePath[256] = "";
    //! A slot of the image registry.
    qBitmap* picture = nullptr;
    //! Black, over the whole screen; its alpha fades.
    qSprite* overlay = nullptr;
    //! The device clock when the picture appeared, ms.
    uint32_t startTime = 0;
    int32_t showTime = 0;
    int32_t fadeTime = 0;
    uint8_t done = 0;
};

//! The one PlayImage, made by GameApp::Init.
extern PlayImage* gPlayImage;
