#include "game/shell/NewGameScreen.h"

NewGameScreen* gNewGameScreen = nullptr;

NewGameScreen::NewGameScreen()
{
    click = 1;
}

NewGameScreen::~NewGameScreen()
{
    Unload();
}

void NewGameScreen::Load() {}

void NewGameScreen::Unload() {}
