#pragma once

#include "game/shell/Screen.h"

//! Graphics, sound, control and game-play options.
class OptionsScreen : public Screen
{
public:
    OptionsScreen();
    ~OptionsScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one OptionsScreen, made by GameApp::Init.
extern OptionsScreen* gOptionsScreen;
