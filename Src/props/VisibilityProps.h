#pragma once

// Visibility, level-of-detail and collision properties. Each class is registered under its keywords;
// its own behaviour is still to come.

#include "props/qTerrainProp.h"

class InvisibleProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class DrawDistProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class LODProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class StructureProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class NoCollisionProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class ColMeshProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class NoCollisionAlphaProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class DetailProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class DensityProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class CollisionProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

#if !defined(TESK_BUILD_GAME)
class DistScaleProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
#endif

#if defined(TESK_BUILD_GAME)
//! A marker the collision code looks for: alpha-tested parts of the object collide.
class CollisionAlphaProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override { return kPropMarker; }
    int Flags() override { return kPropMarker; }
};
#endif
