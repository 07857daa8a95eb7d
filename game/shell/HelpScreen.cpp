#include "game/shell/HelpScreen.h"

HelpScreen* gHelpScreen = nullptr;

HelpScreen::HelpScreen()
{
    click = 1;
}

HelpScreen::~HelpScreen()
{
    Unload();
}

void HelpScreen::Load() {}

void HelpScreen::Unload() {}
