#include "game/shell/HuntHubScreen.h"

HuntHubScreen* gHuntHubScreen = nullptr;

HuntHubScreen::HuntHubScreen()
{
    click = 1;
}

HuntHubScreen::~HuntHubScreen()
{
    Unload();
}

void HuntHubScreen::Load() {}

void HuntHubScreen::Unload() {}
