// The keyword registry of each build: its keywords in order, matched without regard to
// case, and nothing of the other build's set.
#include "props/LightProps.h"
#include "props/MarkerProps.h"
#include "props/PropKeywords.h"
#include "props/VisibilityProps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Walks the table until the record whose create is null, so that end record is never copied and a
// table without one would be read past its end.
std::vector<std::string> RegistryKeywords()
{
    std::vector<std::string> keywords;
    for (const PropKeyword* record = kPropKeywords; record->create != nullptr; ++record)
        keywords.emplace_back(record->keyword);
    return keywords;
}
} // namespace

TEST(PropKeywords, HoldsThisBuildsKeywordsInTableOrder)
{
#if defined(TESK_BUILD_GAME)
    // The whole vectors are compared, so a missing, doubled, misspelt or moved keyword fails the
    // test. A change to the game's table needs the same change here, at the same position.
    const std::vector<std::string> expected = {
        "LIGHT",       "DYNLIGHT",         "INVISIBLE",      "FULLBRIGHT", "DRAWDIST",
        "LOD",         "ROTATE",           "STRUCTURE",      "WAYPOINT",   "YBOB",
        "SOUNDLOOP",   "SOUNDRAND",        "SOUNDPROX",      "ZALPHA",     "DYNSHADOW",
        "INDOORSHADE", "IGNORESHADOW",     "PARTICLE",       "GLOW",       "NOCOLLISION",
        "AMBONLY",     "ENEMYSPAWN",       "VEHICLES",       "INFANTRY",   "ANIMAL",
        "COLMESH",     "NOCOLLISIONALPHA", "COLLISIONALPHA", "DETAIL",     "DENSITY",
        "SPOOR",       "COLLISION",        "TRUCKSTOP",      "NEUTRAL",    "TRIGGER",
        "STATIONARY",  "SHADOWTEX",        "DESTROYED",      "INACTIVE",   "REINFORCE",
        "MINEFIELD",   "ENEMYVEHICLE",     "LOOSEITEM",      "SKILLS",     "SWAY",
        "SWAYPROX"};
#else
    // The editor's list is kept apart from the game's because both names and order differ: ENEMY
    // stands here where the game has INFANTRY, and MOVE comes between SKILLS and SWAY.
    const std::vector<std::string> expected = {
        "LIGHT",        "DYNLIGHT",    "INVISIBLE",    "FULLBRIGHT", "DRAWDIST",  "LOD",         "ROTATE",
        "STRUCTURE",    "WAYPOINT",    "YBOB",         "SOUNDLOOP",  "SOUNDRAND", "SOUNDPROX",   "ZALPHA",
        "DYNSHADOW",    "INDOORSHADE", "IGNORESHADOW", "PARTICLE",   "GLOW",      "NOCOLLISION", "AMBONLY",
        "ENEMYSPAWN",   "VEHICLE",     "TANK",         "ENEMY",      "ANIMAL",    "COLMESH",     "NOCOLLISIONALPHA",
        "DETAIL",       "DENSITY",     "SPOOR",        "COLLISION",  "TRUCKSTOP", "DUCKSPAWN",   "NEUTRAL",
        "TRIGGER",      "STATIONARY",  "SHADOWTEX",    "DESTROYED",  "INACTIVE",  "REINFORCE",   "MINEFIELD",
        "ENEMYVEHICLE", "ENEMYTANK",   "LOOSEITEM",    "SKILLS",     "MOVE",      "SWAY",        "DISTSCALE",
        "PHYSICS",      "MULTISTART",  "PULLALARM",    "SWAYPROX"};
#endif
    EXPECT_EQ(RegistryKeywords(), expected);
}

TEST(PropKeywords, MatchesWithoutRegardToCase)
{
    // The record's address is kept so that the loop can show that each spelling leads to the very
    // same record, not just to one with an equal creator.
    const PropKeyword* upper = FindPropKeyword("LIGHT");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->create, &LightProp::Create);
    for (const char* spelling : {"light", "Light", "lIgHt"})
        EXPECT_EQ(FindPropKeyword(spelling), upper) << spelling;
    EXPECT_EQ(FindPropKeyword("dynLight")->create, &DynLightProp::Create);
    // A keyword must match as a whole: one letter too many, a mere beginning, nothing at all and a
    // leading blank each give null. The look-up itself does not trim.
    for (const char* notKeyword : {"LIGHTS", "LIG", "", " LIGHT"})
        EXPECT_EQ(FindPropKeyword(notKeyword), nullptr) << '"' << notKeyword << '"';
}

TEST(PropKeywords, KeywordsOfOneClassShareItsCreator)
{
    // A creator's address stands for the class it makes, so equal addresses mean that both
    // keywords make the same kind of property.
    EXPECT_EQ(FindPropKeyword("INACTIVE")->create, FindPropKeyword("REINFORCE")->create);
    EXPECT_EQ(FindPropKeyword("ANIMAL")->create, &EnemyProp::Create);
#if defined(TESK_BUILD_GAME)
    EXPECT_EQ(FindPropKeyword("INFANTRY")->create, &EnemyProp::Create);
    EXPECT_EQ(FindPropKeyword("VEHICLES")->create, &VehicleProp::Create);
    EXPECT_EQ(FindPropKeyword("COLLISIONALPHA")->create, &CollisionAlphaProp::Create);
#else
    EXPECT_EQ(FindPropKeyword("TANK")->create, &VehicleProp::Create);
    EXPECT_EQ(FindPropKeyword("ENEMYTANK")->create, &EnemyVehicleProp::Create);
#endif
    // Keywords that begin alike may still belong to different classes.
    EXPECT_NE(FindPropKeyword("ENEMYVEHICLE")->create, FindPropKeyword("ENEMYSPAWN")->create);
}

TEST(PropKeywords, TheOtherBuildsKeywordsAreNoKeywords)
{
#if defined(TESK_BUILD_GAME)
    // VEHICLE is also the beginning of this build's VEHICLES, and ENEMY that of ENEMYSPAWN, so a
    // look-up by prefix would fail here too.
    const char* others[] = {"VEHICLE", "TANK",      "ENEMY",   "DUCKSPAWN",  "ENEMYTANK",
                            "MOVE",    "DISTSCALE", "PHYSICS", "MULTISTART", "PULLALARM"};
#else
    const char* others[] = {"VEHICLES", "INFANTRY", "COLLISIONALPHA"};
#endif
    for (const char* keyword : others)
        EXPECT_EQ(FindPropKeyword(keyword), nullptr) << keyword;
}
