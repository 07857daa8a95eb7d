#include "game/shell/ChallengeHubScreen.h"

#include "pack/PackFile.h"

#include <cstdio>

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

int32_t ChallengeHubScreen::CountMissions()
{
    PackSetExtension(".za");
    int32_t count = 0;
    while (count < kMaxMissions)
    {
        char path[64];
        std::snprintf(path, sizeof path, "GameData/Missions/m%d.txt", count + 1);
        PackFile* file = PackOpen(path, "rt");
        if (file == nullptr)
            break;
        PackClose(file);
        ++count;
    }
    return count;
}
