#include "game/hunt/HuntSession.h"

HuntSession* gHuntSession = nullptr;

HuntSession::HuntSession() = default;

HuntSession::~HuntSession()
{
    Unload();
}

void HuntSession::Load() {}

void HuntSession::Unload() {}
