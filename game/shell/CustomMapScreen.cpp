#include "game/shell/CustomMapScreen.h"

CustomMapScreen* gCustomMapScreen = nullptr;

CustomMapScreen::CustomMapScreen()
{
    click = 1;
}

CustomMapScreen::~CustomMapScreen()
{
    Unload();
}

void CustomMapScreen::Load() {}

void CustomMapScreen::Unload() {}
