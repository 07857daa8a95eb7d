#include "game/shell/PlayMovie.h"

PlayMovie* gPlayMovie = nullptr;

PlayMovie::PlayMovie()
{
    click = 0;
}

PlayMovie::~PlayMovie()
{
    Unload();
}

void PlayMovie::Load() {}

void PlayMovie::Unload() {}
