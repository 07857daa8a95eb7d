#pragma once

#include "game/shell/Screen.h"

//! Shows one picture with a fade from and to black, then hands over to its next screen.
class PlayImage : public Screen
{
public:
    PlayImage();
    ~PlayImage() override;
    void Load() override;
    void Unload() override;
};

//! The one PlayImage, made by GameApp::Init.
extern PlayImage* gPlayImage;
