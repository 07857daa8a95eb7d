#pragma once

#include "game/shell/Screen.h"

//! The lodge: the hunter profiles.
class LodgeScreen : public Screen
{
public:
    LodgeScreen();
    ~LodgeScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one LodgeScreen, made by GameApp::Init.
extern LodgeScreen* gLodgeScreen;
