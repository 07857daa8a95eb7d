#include "game/shell/ChallengeHubScreen.h"

#include "game/shell/MissionRecord.h"
#include "pack/PackFile.h"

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
        PackFile* file = PackOpen(MissionPath(count + 1).c_str(), "rt");
        if (file == nullptr)
            break;
        PackClose(file);
        ++count;
    }
    return count;
}
