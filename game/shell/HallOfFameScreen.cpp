/*
 * Ties the screen's one picture to the app's images: Load asks for it, and Unload, which the
 * destructor also runs, gives it back.
 */
#include "game/shell/HallOfFameScreen.h"

#include "game/shell/GameApp.h"

HallOfFameScreen* gHallOfFameScreen = nullptr;

HallOfFameScreen::HallOfFameScreen()
{
    click = 1;
}

HallOfFameScreen::~HallOfFameScreen()
{
    Unload();
}

void HallOfFameScreen::Load()
{
    gGameApp->LoadImage("GameData/Menus/JXHOF/HOF.tga", &picture);
}

void HallOfFameScreen::Unload()
{
    if (picture != nullptr)
        gGameApp->FreeImage(&picture);
}
