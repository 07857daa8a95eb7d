/*
 * Loads a single picture into its slot and frees it, if the slot is filled, on Unload and on
 * destruction.
 */
#include "game/shell/CampaignWonScreen.h"

#include "game/shell/GameApp.h"

CampaignWonScreen* gCampaignWonScreen = nullptr;

CampaignWonScreen::CampaignWonScreen()
{
    click = 1;
}

CampaignWonScreen::~CampaignWonScreen()
{
    Unload();
}

void CampaignWonScreen::Load()
{
    gGameApp->LoadImage("GameData/Menus/JXWin/jxwin.tga", &picture);
}

void CampaignWonScreen::Unload()
{
    if (picture != nullptr)
        gGameApp->FreeImage(&picture);
}
