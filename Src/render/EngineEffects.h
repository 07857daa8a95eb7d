#pragma once

#include "driver/qShader.h"

//! One render effect the engine offers the driver.
struct EngineEffect
{
    const char* name;
    EffectFactory factory;
};

//! Number of engine effects.
constexpr int kEngineEffectCount = 5;

//! The engine's effects in the order the binding registers (and unregisters) them:
//! "uvscroll", "uvswirl", "texanim", "alpharef", "nomipmap".
extern const EngineEffect kEngineEffects[kEngineEffectCount];
