#include "props/MarkerProps.h"

qTerrainProp* WaypointProp::Create()
{
    return Make<WaypointProp>(&Create);
}

qTerrainProp* EnemySpawnProp::Create()
{
    return Make<EnemySpawnProp>(&Create);
}

qTerrainProp* VehicleProp::Create()
{
    return Make<VehicleProp>(&Create);
}

qTerrainProp* EnemyProp::Create()
{
    return Make<EnemyProp>(&Create);
}

qTerrainProp* SpoorProp::Create()
{
    return Make<SpoorProp>(&Create);
}

qTerrainProp* TruckStopProp::Create()
{
    return Make<TruckStopProp>(&Create);
}

#if !defined(TESK_BUILD_GAME)
qTerrainProp* DuckSpawnProp::Create()
{
    return Make<DuckSpawnProp>(&Create);
}
#endif

qTerrainProp* NeutralProp::Create()
{
    return Make<NeutralProp>(&Create);
}

qTerrainProp* TriggerProp::Create()
{
    return Make<TriggerProp>(&Create);
}

qTerrainProp* StationaryProp::Create()
{
    return Make<StationaryProp>(&Create);
}

qTerrainProp* DestroyedProp::Create()
{
    return Make<DestroyedProp>(&Create);
}

qTerrainProp* InactiveProp::Create()
{
    return Make<InactiveProp>(&Create);
}

qTerrainProp* MineFieldProp::Create()
{
    return Make<MineFieldProp>(&Create);
}

qTerrainProp* EnemyVehicleProp::Create()
{
    return Make<EnemyVehicleProp>(&Create);
}

qTerrainProp* LooseItemProp::Create()
{
    return Make<LooseItemProp>(&Create);
}

qTerrainProp* SkillsProp::Create()
{
    return Make<SkillsProp>(&Create);
}

#if !defined(TESK_BUILD_GAME)
qTerrainProp* MultiStartProp::Create()
{
    return Make<MultiStartProp>(&Create);
}
#endif

#if !defined(TESK_BUILD_GAME)
qTerrainProp* PullAlarmProp::Create()
{
    return Make<PullAlarmProp>(&Create);
}
#endif
