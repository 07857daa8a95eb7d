#pragma once

#include "game/shell/Screen.h"

//! Plays the transition movies in turn, then hands over to its next screen.
class PlayMovie : public Screen
{
public:
    PlayMovie();
    ~PlayMovie() override;
    void Load() override;
    void Unload() override;
};

//! The one PlayMovie, made by GameApp::Init.
extern PlayMovie* gPlayMovie;
