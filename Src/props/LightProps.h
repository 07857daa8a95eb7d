#pragma once

// Light and shading properties: lights, full brightness, depth-sorted alpha, indoor shade, shadow exemption, glow and
// ambient-only lighting. Each class is registered under its keywords; its own behaviour is still to come.

#include "props/qTerrainProp.h"

class LightProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class DynLightProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class FullbrightProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class ZAlphaProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class IndoorShadeProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class IgnoreShadowProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class GlowProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class AmbOnlyProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
