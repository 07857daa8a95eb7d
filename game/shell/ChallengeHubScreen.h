#pragma once

#include "game/shell/Screen.h"

#include <cstdint>

//! The challenge hub: mission hunts.
class ChallengeHubScreen : public Screen
{
public:
    ChallengeHubScreen();
    ~ChallengeHubScreen() override;
    void Load() override;
    void Unload() override;

    //! The number of consecutive mission files "GameData/Missions/m%d.txt" from m1 that open,
    //! at most kMaxMissions.
    static int32_t CountMissions();
    static constexpr int32_t kMaxMissions = 50;

    //! Where the hub's way back leads.
    Screen* returnScreen = nullptr;
};

//! The one ChallengeHubScreen, made by GameApp::Init.
extern ChallengeHubScreen* gChallengeHubScreen;
