#pragma once

#include "game/shell/Screen.h"

//! The outfitter: buying and selling equipment.
class OutfitterScreen : public Screen
{
public:
    OutfitterScreen();
    ~OutfitterScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one OutfitterScreen, made by GameApp::Init.
extern OutfitterScreen* gOutfitterScreen;
