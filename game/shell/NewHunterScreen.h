#pragma once

#include "game/shell/Screen.h"

//! A new hunter profile and its kind.
class NewHunterScreen : public Screen
{
public:
    NewHunterScreen();
    ~NewHunterScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one NewHunterScreen, made by GameApp::Init.
extern NewHunterScreen* gNewHunterScreen;
