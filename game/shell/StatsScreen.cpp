#include "game/shell/StatsScreen.h"

StatsScreen* gStatsScreen = nullptr;

StatsScreen::StatsScreen()
{
    click = 1;
}

StatsScreen::~StatsScreen()
{
    Unload();
}

void StatsScreen::Load() {}

void StatsScreen::Unload() {}
