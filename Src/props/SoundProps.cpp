#include "props/SoundProps.h"

qTerrainProp* SoundLoopProp::Create()
{
    return Make<SoundLoopProp>(&Create);
}

qTerrainProp* SoundRandProp::Create()
{
    return Make<SoundRandProp>(&Create);
}

qTerrainProp* SoundProxProp::Create()
{
    return Make<SoundProxProp>(&Create);
}
