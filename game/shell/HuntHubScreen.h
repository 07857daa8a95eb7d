#pragma once

#include "game/shell/Screen.h"

//! The hunt hub: area, season and tags before a hunt.
class HuntHubScreen : public Screen
{
public:
    HuntHubScreen();
    ~HuntHubScreen() override;
    void Load() override;
    void Unload() override;

    //! The campaign's area now being played; 0 starts a fresh campaign.
    int32_t areaNumber = 0;
};

//! The one HuntHubScreen, made by GameApp::Init.
extern HuntHubScreen* gHuntHubScreen;
