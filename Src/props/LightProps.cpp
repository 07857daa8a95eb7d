#include "props/LightProps.h"

qTerrainProp* LightProp::Create()
{
    return Make<LightProp>(&Create);
}

qTerrainProp* DynLightProp::Create()
{
    return Make<DynLightProp>(&Create);
}

qTerrainProp* FullbrightProp::Create()
{
    return Make<FullbrightProp>(&Create);
}

qTerrainProp* ZAlphaProp::Create()
{
    return Make<ZAlphaProp>(&Create);
}

qTerrainProp* IndoorShadeProp::Create()
{
    return Make<IndoorShadeProp>(&Create);
}

qTerrainProp* IgnoreShadowProp::Create()
{
    return Make<IgnoreShadowProp>(&Create);
}

qTerrainProp* GlowProp::Create()
{
    return Make<GlowProp>(&Create);
}

qTerrainProp* AmbOnlyProp::Create()
{
    return Make<AmbOnlyProp>(&Create);
}
