#pragma once

// Shadow properties: shadow volumes and shadow textures. Each class is registered under its keywords;
// its own behaviour is still to come.

#include "props/qTerrainProp.h"

class DynShadowProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class ShadowTexProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
