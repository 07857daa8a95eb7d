#pragma once

#include "game/shell/Screen.h"

//! The summary of a finished hunt.
class SummaryScreen : public Screen
{
public:
    SummaryScreen();
    ~SummaryScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one SummaryScreen, made by GameApp::Init.
extern SummaryScreen* gSummaryScreen;
