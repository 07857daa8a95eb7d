#pragma once

#include "game/shell/Screen.h"

//! The player's statistics.
class StatsScreen : public Screen
{
public:
    StatsScreen();
    ~StatsScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one StatsScreen, made by GameApp::Init.
extern StatsScreen* gStatsScreen;
