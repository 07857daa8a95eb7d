#pragma once

#include "game/shell/Screen.h"

//! The saved games.
class LoadGameScreen : public Screen
{
public:
    LoadGameScreen();
    ~LoadGameScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one LoadGameScreen, made by GameApp::Init.
extern LoadGameScreen* gLoadGameScreen;
