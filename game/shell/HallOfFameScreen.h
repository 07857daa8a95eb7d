#pragma once

#include "game/shell/Screen.h"

class qBitmap;

//! The hall of fame; no path of the game enters it, but its picture is loaded with the others.
class HallOfFameScreen : public Screen
{
public:
    HallOfFameScreen();
    ~HallOfFameScreen() override;
    //! Loads "GameData/Menus/JXHOF/HOF.tga" into the image registry.
    void Load() override;
    void Unload() override;

    qBitmap* picture = nullptr;
};

//! The one HallOfFameScreen, made by GameApp::Init.
extern HallOfFameScreen* gHallOfFameScreen;
