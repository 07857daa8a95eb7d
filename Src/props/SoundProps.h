#pragma once

// Sound properties: looping, random and proximity sounds. Each class is registered under its keywords;
// its own behaviour is still to come.

#include "props/qTerrainProp.h"

class SoundLoopProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class SoundRandProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class SoundProxProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
