#include "game/shell/SummaryScreen.h"

SummaryScreen* gSummaryScreen = nullptr;

SummaryScreen::SummaryScreen()
{
    click = 1;
}

SummaryScreen::~SummaryScreen()
{
    Unload();
}

void SummaryScreen::Load() {}

void SummaryScreen::Unload() {}
