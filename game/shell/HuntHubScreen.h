#pragma once

#include "game/shell/Screen.h"

#include <cstdint>

//! Rows of the area tables: the eight hunting areas and the custom map's row.
constexpr int kAreaRows = 9;
//! The areas' names by area number; row 8 (the custom map) is empty.
extern char AreaNames[kAreaRows][32];

//! The hunt hub: area, season and tags before a hunt.
class HuntHubScreen : public Screen
{
public:
    HuntHubScreen();
    ~HuntHubScreen() override;
    void Load() override;
    void Unload() override;

    //! The area the hub offers next: 0..7, 8 for the custom map. 0 also tells the new game
    //! screen that a campaign starts fresh; a campaign going on to its next area sets more.
    int32_t areaNumber = 0;
};

//! The one HuntHubScreen, made by GameApp::Init.
extern HuntHubScreen* gHuntHubScreen;
