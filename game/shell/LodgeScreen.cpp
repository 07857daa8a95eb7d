#include "game/shell/LodgeScreen.h"

LodgeScreen* gLodgeScreen = nullptr;

LodgeScreen::LodgeScreen()
{
    click = 1;
}

LodgeScreen::~LodgeScreen()
{
    Unload();
}

void LodgeScreen::Load() {}

void LodgeScreen::Unload() {}
