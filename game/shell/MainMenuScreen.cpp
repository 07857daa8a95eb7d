#include "game/shell/MainMenuScreen.h"

MainMenuScreen* gMainMenuScreen = nullptr;

MainMenuScreen::MainMenuScreen()
{
    click = 1;
}

MainMenuScreen::~MainMenuScreen()
{
    Unload();
}

void MainMenuScreen::Load() {}

void MainMenuScreen::Unload() {}
