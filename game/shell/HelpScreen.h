#pragma once

#include "game/shell/Screen.h"

//! The hunting guide's pages.
class HelpScreen : public Screen
{
public:
    HelpScreen();
    ~HelpScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one HelpScreen, made by GameApp::Init.
extern HelpScreen* gHelpScreen;
