#include "game/shell/LoadGameScreen.h"

LoadGameScreen* gLoadGameScreen = nullptr;

LoadGameScreen::LoadGameScreen()
{
    click = 1;
}

LoadGameScreen::~LoadGameScreen()
{
    Unload();
}

void LoadGameScreen::Load() {}

void LoadGameScreen::Unload() {}
