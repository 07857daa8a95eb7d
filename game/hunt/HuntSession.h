#pragma once

#include "game/shell/Screen.h"

//! The screen on which a hunt runs, and the owner of everything that exists only during a hunt.
class HuntSession : public virtual Screen
{
public:
    HuntSession();
    ~HuntSession() override;
    void Load() override;
    void Unload() override;
};

//! The one HuntSession, made by GameApp::Init.
extern HuntSession* gHuntSession;
