#include "game/shell/HighScoreScreen.h"

HighScoreScreen* gHighScoreScreen = nullptr;

HighScoreScreen::HighScoreScreen()
{
    click = 1;
}

HighScoreScreen::~HighScoreScreen()
{
    Unload();
}

void HighScoreScreen::Load() {}

void HighScoreScreen::Unload() {}
