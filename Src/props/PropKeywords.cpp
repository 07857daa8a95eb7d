/*
 * Maps a property keyword to the function that creates the property. A lookup walks the table in
 * use from the top and returns the first match, or null once it reaches the record without a
 * creator. Which table that is depends on one file-wide pointer: it starts at the built-in table,
 * and UsePropKeywords redirects it for the lookups that follow.
 */
#include "props/PropKeywords.h"

#include "props/LightProps.h"
#include "props/MarkerProps.h"
#include "props/MotionProps.h"
#include "props/ParticleProps.h"
#include "props/ShadowProps.h"
#include "props/SoundProps.h"
#include "props/VisibilityProps.h"

#include <strings.h>

// Keywords may share a creator, as INACTIVE and REINFORCE do, so the creator alone does not tell
// which word a line used. A property class declared for one build only, such as MoveProp, needs
// its record under the same condition. The record with the null creator has to stay last, since it
// is what stops the search.
const PropKeyword kPropKeywords[] = {
    {"LIGHT", LightProp::Create},
    {"DYNLIGHT", DynLightProp::Create},
    {"INVISIBLE", InvisibleProp::Create},
    {"FULLBRIGHT", FullbrightProp::Create},
    {"DRAWDIST", DrawDistProp::Create},
    {"LOD", LODProp::Create},
    {"ROTATE", RotateProp::Create},
    {"STRUCTURE", StructureProp::Create},
    {"WAYPOINT", WaypointProp::Create},
    {"YBOB", YBobProp::Create},
    {"SOUNDLOOP", SoundLoopProp::Create},
    {"SOUNDRAND", SoundRandProp::Create},
    {"SOUNDPROX", SoundProxProp::Create},
    {"ZALPHA", ZAlphaProp::Create},
    {"DYNSHADOW", DynShadowProp::Create},
    {"INDOORSHADE", IndoorShadeProp::Create},
    {"IGNORESHADOW", IgnoreShadowProp::Create},
    {"PARTICLE", ParticleProp::Create},
    {"GLOW", GlowProp::Create},
    {"NOCOLLISION", NoCollisionProp::Create},
    {"AMBONLY", AmbOnlyProp::Create},
    {"ENEMYSPAWN", EnemySpawnProp::Create},
#if defined(TESK_BUILD_GAME)
    {"VEHICLES", VehicleProp::Create},
    {"INFANTRY", EnemyProp::Create},
    {"ANIMAL", EnemyProp::Create},
    {"COLMESH", ColMeshProp::Create},
    {"NOCOLLISIONALPHA", NoCollisionAlphaProp::Create},
    {"COLLISIONALPHA", CollisionAlphaProp::Create},
#else
    {"VEHICLE", VehicleProp::Create},
    {"TANK", VehicleProp::Create},
    {"ENEMY", EnemyProp::Create},
    {"ANIMAL", EnemyProp::Create},
    {"COLMESH", ColMeshProp::Create},
    {"NOCOLLISIONALPHA", NoCollisionAlphaProp::Create},
#endif
    {"DETAIL", DetailProp::Create},
    {"DENSITY", DensityProp::Create},
    {"SPOOR", SpoorProp::Create},
    {"COLLISION", CollisionProp::Create},
    {"TRUCKSTOP", TruckStopProp::Create},
#if !defined(TESK_BUILD_GAME)
    {"DUCKSPAWN", DuckSpawnProp::Create},
#endif
    {"NEUTRAL", NeutralProp::Create},
    {"TRIGGER", TriggerProp::Create},
    {"STATIONARY", StationaryProp::Create},
    {"SHADOWTEX", ShadowTexProp::Create},
    {"DESTROYED", DestroyedProp::Create},
    {"INACTIVE", InactiveProp::Create},
    {"REINFORCE", InactiveProp::Create},
    {"MINEFIELD", MineFieldProp::Create},
    {"ENEMYVEHICLE", EnemyVehicleProp::Create},
#if !defined(TESK_BUILD_GAME)
    {"ENEMYTANK", EnemyVehicleProp::Create},
#endif
    {"LOOSEITEM", LooseItemProp::Create},
    {"SKILLS", SkillsProp::Create},
#if !defined(TESK_BUILD_GAME)
    {"MOVE", MoveProp::Create},
#endif
    {"SWAY", SwayProp::Create},
#if !defined(TESK_BUILD_GAME)
    {"DISTSCALE", DistScaleProp::Create},
    {"PHYSICS", PhysicsProp::Create},
    {"MULTISTART", MultiStartProp::Create},
    {"PULLALARM", PullAlarmProp::Create},
#endif
    {"SWAYPROX", SwayProxProp::Create},
    {"", nullptr},
};

namespace
{
// Only the address is kept, so a table handed in must outlive its use here.
const PropKeyword* activeTable = kPropKeywords;
} // namespace

const PropKeyword* FindPropKeyword(const char* word)
{
    // The end test looks at the creator, not the keyword: a record with a null creator hides those
    // after it.
    for (const PropKeyword* record = activeTable; record->create != nullptr; ++record)
        if (strcasecmp(record->keyword, word) == 0)
            return record;
    return nullptr;
}

void UsePropKeywords(const PropKeyword* table)
{
    activeTable = table != nullptr ? table : kPropKeywords;
}
