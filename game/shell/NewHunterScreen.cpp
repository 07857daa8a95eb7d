#include "game/shell/NewHunterScreen.h"

NewHunterScreen* gNewHunterScreen = nullptr;

NewHunterScreen::NewHunterScreen()
{
    click = 1;
}

NewHunterScreen::~NewHunterScreen()
{
    Unload();
}

void NewHunterScreen::Load() {}

void NewHunterScreen::Unload() {}
