#pragma once

#include "game/shell/Screen.h"

//! The challenge hub: mission hunts.
class ChallengeHubScreen : public Screen
{
public:
    ChallengeHubScreen();
    ~ChallengeHubScreen() override;
    void Load() override;
    void Unload() override;
};

//! The one ChallengeHubScreen, made by GameApp::Init.
extern ChallengeHubScreen* gChallengeHubScreen;
