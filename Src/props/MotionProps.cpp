#include "props/MotionProps.h"

qTerrainProp* RotateProp::Create()
{
    return Make<RotateProp>(&Create);
}

qTerrainProp* YBobProp::Create()
{
    return Make<YBobProp>(&Create);
}

#if !defined(TESK_BUILD_GAME)
qTerrainProp* MoveProp::Create()
{
    return Make<MoveProp>(&Create);
}
#endif

qTerrainProp* SwayProp::Create()
{
    return Make<SwayProp>(&Create);
}

#if !defined(TESK_BUILD_GAME)
qTerrainProp* PhysicsProp::Create()
{
    return Make<PhysicsProp>(&Create);
}
#endif

qTerrainProp* SwayProxProp::Create()
{
    return Make<SwayProxProp>(&Create);
}
