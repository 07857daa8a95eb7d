#include "props/ShadowProps.h"

qTerrainProp* DynShadowProp::Create()
{
    return Make<DynShadowProp>(&Create);
}

qTerrainProp* ShadowTexProp::Create()
{
    return Make<ShadowTexProp>(&Create);
}
