#pragma once

#include "game/shell/Screen.h"

//! The choice of a quick hunt or a campaign and its difficulty.
class NewGameScreen : public Screen
{
public:
    NewGameScreen();
    ~NewGameScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one NewGameScreen, made by GameApp::Init.
extern NewGameScreen* gNewGameScreen;
