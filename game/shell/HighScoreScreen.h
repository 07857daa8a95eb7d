#pragma once

#include "game/shell/Screen.h"

//! The high-score lists.
class HighScoreScreen : public Screen
{
public:
    HighScoreScreen();
    ~HighScoreScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one HighScoreScreen, made by GameApp::Init.
extern HighScoreScreen* gHighScoreScreen;
