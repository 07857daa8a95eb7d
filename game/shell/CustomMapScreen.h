#pragma once

#include "game/shell/Screen.h"

//! The custom areas.
class CustomMapScreen : public Screen
{
public:
    CustomMapScreen();
    ~CustomMapScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one CustomMapScreen, made by GameApp::Init.
extern CustomMapScreen* gCustomMapScreen;
