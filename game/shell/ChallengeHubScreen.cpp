#include "game/shell/ChallengeHubScreen.h"

ChallengeHubScreen* gChallengeHubScreen = nullptr;

ChallengeHubScreen::ChallengeHubScreen()
{
    click = 1;
}

ChallengeHubScreen::~ChallengeHubScreen()
{
    Unload();
}

void ChallengeHubScreen::Load() {}

void ChallengeHubScreen::Unload() {}
