#pragma once

// Creatures on the hunter's generated terrain (HunterFixture: water over x 0..256, z 0..-512,
// a hill at x -384..-224): a deer-like species whose template holds the four-legged body
// with every hit-zone bone and 32 animations, creatures loaded from it, waypoints of the
// species, and a hunt that counts the kills it is told of.

#include "HunterFixture.h"
#include "game/hunt/Creature.h"
#include "game/hunt/SpeciesInfo.h"
#include "props/MarkerProps.h"

#include <memory>
#include <vector>

//! The hunt the creatures report to while a test runs: it counts the kills and hands out
//! the fixture's hunter, clock and terrain.
class KillCountingHunt : public HuntSession
{
public:
    void OnCreatureKilled(Creature* creature) override { killed.push_back(creature); }
    void StartRescue() override { ++rescues; }
    uint8_t IsSnowAt(const Vector3&) override { return snowGround; }
    std::vector<Creature*> killed;
    int rescues = 0;
    uint8_t snowGround = 0;
};

class CreatureTest : public HunterTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! A creature of the species standing at (x, z) on the ground, facing +z, in the state.
    Creature* Spawn(float x, float z, int32_t state = Creature::kTravelling);
    //! A waypoint of the species id at (x, z).
    WaypointProp* AddWaypoint(float x, float z, int32_t speciesId = 1);
    //! One frame: the clock advance and real seconds the hunt publishes, then the creature's update.
    void Step(Creature* creature, int32_t clock, float seconds = 0.05f);

    SpeciesInfo deer;
    KillCountingHunt counting;
    HuntSession* loadedHunt = nullptr;
    std::vector<std::unique_ptr<Creature>> spawned;
    std::vector<std::unique_ptr<WaypointProp>> waypoints;
};
