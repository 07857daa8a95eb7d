#include "props/ParticleProps.h"

qTerrainProp* ParticleProp::Create()
{
    return Make<ParticleProp>(&Create);
}
