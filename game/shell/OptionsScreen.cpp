#include "game/shell/OptionsScreen.h"

OptionsScreen* gOptionsScreen = nullptr;

OptionsScreen::OptionsScreen()
{
    click = 1;
}

OptionsScreen::~OptionsScreen()
{
    Unload();
}

void OptionsScreen::Load() {}

void OptionsScreen::Unload() {}
