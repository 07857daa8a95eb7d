#include "props/VisibilityProps.h"

qTerrainProp* InvisibleProp::Create()
{
    return Make<InvisibleProp>(&Create);
}

qTerrainProp* DrawDistProp::Create()
{
    return Make<DrawDistProp>(&Create);
}

qTerrainProp* LODProp::Create()
{
    return Make<LODProp>(&Create);
}

qTerrainProp* StructureProp::Create()
{
    return Make<StructureProp>(&Create);
}

qTerrainProp* NoCollisionProp::Create()
{
    return Make<NoCollisionProp>(&Create);
}

qTerrainProp* ColMeshProp::Create()
{
    return Make<ColMeshProp>(&Create);
}

qTerrainProp* NoCollisionAlphaProp::Create()
{
    return Make<NoCollisionAlphaProp>(&Create);
}

qTerrainProp* DetailProp::Create()
{
    return Make<DetailProp>(&Create);
}

qTerrainProp* DensityProp::Create()
{
    return Make<DensityProp>(&Create);
}

qTerrainProp* CollisionProp::Create()
{
    return Make<CollisionProp>(&Create);
}

#if !defined(TESK_BUILD_GAME)
qTerrainProp* DistScaleProp::Create()
{
    return Make<DistScaleProp>(&Create);
}
#endif

#if defined(TESK_BUILD_GAME)
qTerrainProp* CollisionAlphaProp::Create()
{
    return Make<CollisionAlphaProp>(&Create);
}
#endif
