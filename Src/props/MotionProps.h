#pragma once

// Motion properties: turning, bobbing, moving, swaying and the physics registry. Each class is registered under its
// keywords; its own behaviour is still to come.

#include "props/qTerrainProp.h"

class RotateProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class YBobProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

#if !defined(TESK_BUILD_GAME)
class MoveProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
#endif

class SwayProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

#if !defined(TESK_BUILD_GAME)
class PhysicsProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
#endif

class SwayProxProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
