#pragma once

#include "game/shell/Screen.h"

class qBitmap;

//! The won campaign; no path of the game enters it, but its picture is loaded with the others.
class CampaignWonScreen : public Screen
{
public:
    CampaignWonScreen();
    ~CampaignWonScreen() override;
    //! Loads "GameData/Menus/JXWin/jxwin.tga" into the image registry.
    void Load() override;
    void Unload() override;

    qBitmap* picture = nullptr;
};

//! The one CampaignWonScreen, made by GameApp::Init.
extern CampaignWonScreen* gCampaignWonScreen;
