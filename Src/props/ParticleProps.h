#pragma once

// The particle property. Each class is registered under its keywords;
// its own behaviour is still to come.

#include "props/qTerrainProp.h"

class ParticleProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
