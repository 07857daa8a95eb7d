#include "game/shell/HuntHubScreen.h"

HuntHubScreen* gHuntHubScreen = nullptr;

char AreaNames[kAreaRows][32] = {"Appalachia",       "Desert Southwest",      "Grand Teton",
                                 "British Columbia", "Pacific Northwest",     "Colorado",
                                 "Iiliamna, AK",     "Northwest Territories", ""};

HuntHubScreen::HuntHubScreen()
{
    click = 1;
}

HuntHubScreen::~HuntHubScreen()
{
    Unload();
}

void HuntHubScreen::Load() {}

void HuntHubScreen::Unload() {}
