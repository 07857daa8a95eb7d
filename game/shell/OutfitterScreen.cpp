#include "game/shell/OutfitterScreen.h"

OutfitterScreen* gOutfitterScreen = nullptr;

OutfitterScreen::OutfitterScreen()
{
    click = 1;
}

OutfitterScreen::~OutfitterScreen()
{
    Unload();
}

void OutfitterScreen::Load() {}

void OutfitterScreen::Unload() {}
