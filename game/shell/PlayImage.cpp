#include "game/shell/PlayImage.h"

PlayImage* gPlayImage = nullptr;

PlayImage::PlayImage()
{
    click = 0;
}

PlayImage::~PlayImage()
{
    Unload();
}

void PlayImage::Load() {}

void PlayImage::Unload() {}
