#pragma once

#include "game/shell/Screen.h"

//! The main menu.
class MainMenuScreen : public Screen
{
public:
    MainMenuScreen();
    ~MainMenuScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one MainMenuScreen, made by GameApp::Init.
extern MainMenuScreen* gMainMenuScreen;
