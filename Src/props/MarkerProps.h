#pragma once

// Marker and registry properties. Each class is registered under its keywords;
// its own behaviour is still to come.

#include "props/qTerrainProp.h"

class WaypointProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class EnemySpawnProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class VehicleProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class EnemyProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

//! Lives on the heap, not in the property pool, and its destruction frees it.
class SpoorProp : public PendingProp
{
public:
    static qTerrainProp* Create();
    static void* operator new(size_t bytes) { return ::operator new(bytes); }
    static void operator delete(void* memory) noexcept { ::operator delete(memory); }
};

class TruckStopProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

#if !defined(TESK_BUILD_GAME)
class DuckSpawnProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
#endif

class NeutralProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class TriggerProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class StationaryProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class DestroyedProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class InactiveProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class MineFieldProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class EnemyVehicleProp : public VehicleProp
{
public:
    static qTerrainProp* Create();
};

class LooseItemProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

class SkillsProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};

#if !defined(TESK_BUILD_GAME)
class MultiStartProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
#endif

#if !defined(TESK_BUILD_GAME)
class PullAlarmProp : public PendingProp
{
public:
    static qTerrainProp* Create();
};
#endif
