// How creatures move on the generated terrain: walking and its clamped turn toward the leg,
// the lean into a slope, water blocking a flight, a charge's rescue, calls pulling a
// travelling animal, and the small rules around them.
#include "CreatureFixture.h"

#include "game/hunt/Steering.h"
#include "mesh/MeshBuilder.h"
#include "model/qVisual.h"
#include "props/qTerrainObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265358979f;

TEST_F(CreatureTest, WalkingMovesAtWalkSpeedAndTurnsNoFasterThanItsLimit)
{
    // The waypoint lies 200 along +x: the point 14 ahead is 14 off the leg, so the path
    // pulls toward +x, clamped to 14 x 0.05 x 0.05 x 1.3 a frame.
    Creature* animal = Spawn(-400.0f, -400.0f);
    animal->waypoint = AddWaypoint(-200.0f, -400.0f);
    animal->legStart = animal->position;
    animal->legLength = 200.0f;
    const float limit = 14.0f * 0.05f * 0.05f * 1.3f;
    Step(animal, 100, 0.05f);
    EXPECT_EQ(animal->animation, Creature::kWalk1);
    EXPECT_FLOAT_EQ(animal->position.x, -400.0f);
    EXPECT_FLOAT_EQ(animal->position.z, -400.0f);
    EXPECT_NEAR(animal->GetHeading(), limit, 1e-6f);
    Step(animal, 100, 0.05f);
    EXPECT_NEAR(animal->GetHeading(), 2.0f * limit, 1e-6f);
    // This frame's step went along the forward of the first turn.
    EXPECT_NEAR(animal->position.x, -400.0f + 0.7f * std::sin(limit), 1e-4f);
    EXPECT_NEAR(animal->position.z, -400.0f + 0.7f * std::cos(limit), 1e-4f);
    EXPECT_EQ(animal->GetState(), Creature::kTravelling);
    float x = 0, z = 0;
    EXPECT_TRUE(animal->GetWaypointPosition(&x, &z));
    EXPECT_EQ(x, -200.0f);
    EXPECT_EQ(z, -400.0f);
    animal->waypoint = nullptr;
    EXPECT_FALSE(animal->GetWaypointPosition(&x, &z));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(CreatureTest, LivingBodiesLeanIntoTheSlopeAHundredthOfARadianAFrame)
{
    // On the hill's side the ground rises 20 every 16 along x.
    Place(-450.0f, 500.0f);
    const Vector3 n = Vector3{-1.25f, 1.0f, 0.0f} * (1.0f / std::sqrt(1.25f * 1.25f + 1.0f));
    for (int32_t state : {Creature::kFeeding, Creature::kDead})
    {
        Creature* animal = Spawn(-300.0f, 500.0f, state);
        animal->health = state == Creature::kDead ? 0 : animal->health;
        for (int frame = 1; frame <= 3; ++frame)
        {
            Step(animal, 100);
            const Vector3 up{animal->orientation[3], animal->orientation[4], animal->orientation[5]};
            const float lean = state == Creature::kDead ? 0.0f : 0.01f * static_cast<float>(frame);
            EXPECT_NEAR(std::acos(std::clamp(Dot(up, n), -1.0f, 1.0f)), std::atan(1.25f) - lean, 2e-4f)
                << state << " frame " << frame;
            // Between the samples of 100 and 120, a quarter of the way.
            EXPECT_NEAR(animal->position.y, 105.0f, 1e-3f);
        }
    }
}

TEST_F(CreatureTest, WaterAheadBlocksAFlightAndPutsTheRunnerBack)
{
    // Deep water begins at x 0: a runner at x -10 facing +x would land in it.
    Place(-200.0f, -100.0f);
    Creature* runner = Spawn(-10.0f, -100.0f, Creature::kFleeing);
    runner->Turn(kPi / 2);
    runner->qFrame::Update(0.0f);
    runner->animation = Creature::kRun;
    Step(runner, 100, 0.5f);
    EXPECT_FLOAT_EQ(runner->position.x, -10.0f);
    EXPECT_FLOAT_EQ(runner->position.z, -100.0f);
    EXPECT_EQ(runner->blocked, 1);
    // On the hill's flat top, well above any water level, the same run goes on: 60 x 0.5
    // along its forward.
    Place(-450.0f, 500.0f);
    Creature* dry = Spawn(-180.0f, 400.0f, Creature::kFleeing);
    dry->animation = Creature::kRun;
    Step(dry, 100, 0.5f);
    EXPECT_NEAR(dry->position.z, 430.0f, 1e-3f);
    EXPECT_NEAR(dry->position.y, 200.0f, 1e-3f);
    EXPECT_EQ(dry->blocked, 0);
}

TEST_F(CreatureTest, AChargeOnTheHunterCallsTheRescueOncePerCharge)
{
    deer.index = 23;
    Place(-400.0f, -600.0f);
    Creature* bear = Spawn(-400.0f, -598.0f, Creature::kFleeing);
    bear->charging = 1;
    bear->animation = Creature::kPainIdle;
    for (int frame = 0; frame < 5; ++frame)
        Step(bear, 100);
    EXPECT_EQ(counting.rescues, 1);
    EXPECT_FLOAT_EQ(hunter->life, 50.0f);

    // A new charge may call it again.
    do
        bear->SetState(Creature::kFleeing, 0);
    while (!bear->IsCharging());
    bear->animation = Creature::kPainIdle;
    bear->position = Vector3{-400.0f, bear->position.y, -598.0f};
    for (int frame = 0; frame < 5; ++frame)
        Step(bear, 100);
    EXPECT_EQ(counting.rescues, 2);
    EXPECT_FLOAT_EQ(hunter->life, 25.0f);
}

TEST_F(CreatureTest, OnlySomeSpeciesChargeAndThenHalfTheTime)
{
    struct Case
    {
        int32_t index;
        bool charges;
    };
    for (const Case& c : {Case{23, true}, Case{24, true}, Case{33, true}, Case{34, true}, Case{22, false},
                          Case{25, false}, Case{1, false}})
    {
        deer.index = c.index;
        Creature* animal = Spawn(-400.0f, -400.0f);
        int charges = 0;
        for (int roll = 0; roll < 200; ++roll)
            charges += animal->ShouldCharge();
        if (c.charges)
            EXPECT_NEAR(charges, 100, 25) << c.index;
        else
            EXPECT_EQ(charges, 0) << c.index;
    }
}

TEST_F(CreatureTest, ACallPullsOnlyATravellingAnimalAndFades)
{
    Creature* animal = Spawn(-400.0f, -400.0f);
    animal->waypoint = AddWaypoint(-400.0f, 400.0f);
    animal->Attract(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(animal->approachDecay, 1.0f * 0.0014005603f * 2.0f);
    EXPECT_EQ(animal->attractPoint, Vector3{});
    EXPECT_FLOAT_EQ(animal->GetApproachSpeed(), 1.0f);
    Step(animal, 100, 0.5f);
    EXPECT_FLOAT_EQ(animal->GetApproachSpeed(), 1.0f - 0.5f * 0.0028011206f);
    // Seeking the hunter (south-west, at -600, -600) turns it toward -x.
    EXPECT_LT(animal->GetHeading(), 0.0f);

    // A decoy's point east pulls the other way.
    Creature* decoyed = Spawn(-400.0f, -400.0f);
    decoyed->Attract(1.0f, 1.0f);
    decoyed->SetAttractPoint(-200.0f, 0.0f, -380.0f);
    Step(decoyed, 100, 0.5f);
    EXPECT_GT(decoyed->GetHeading(), 0.0f);

    animal->state = Creature::kFeeding;
    Step(animal, 100, 0.5f);
    EXPECT_EQ(animal->GetApproachSpeed(), 0.0f);
}

TEST_F(CreatureTest, HealthBelowAHundredRestartsTheBleedingClock)
{
    Creature* animal = Spawn(-400.0f, -400.0f);
    struct Case
    {
        int32_t health, timer;
    };
    for (const Case& c : {Case{99, 24000}, Case{100, 7}, Case{0, 24000}})
    {
        animal->bleedTimer = 7;
        animal->SetHealth(c.health);
        EXPECT_EQ(animal->GetHealth(), c.health);
        EXPECT_EQ(animal->bleedTimer, c.timer) << c.health;
    }
}
TEST_F(CreatureTest, TravellersSteerAroundTallObjectsInTheirPatch)
{
    // A post 6 tall and 2 wide, and a flat plate (no height), placed in the creature's patch.
    std::vector<Face> faces = {MakeFace(Corner(-1, 0, 0), Corner(1, 0, 0), Corner(-1, 6, 0), NewMaterial("post")),
                               MakeFace(Corner(1, 0, 0), Corner(1, 6, 0), Corner(-1, 6, 0), nullptr)};
    auto part = std::make_unique<qVisual>();
    part->mesh = BuildMesh(terrain->device, faces).release();
    part->mesh->ComputeBounds();
    const int16_t postEntry = terrain->AddPart(std::move(part));
    const int16_t plateEntry = terrain->AddModel(2.0f, 0.0f);
    const float limit = 14.0f * 0.05f * 0.05f * 1.3f;
    struct Case
    {
        const char* what;
        int16_t entry;
        float side;
        bool avoided;
        float heading;
    };
    const Case cases[] = {
        {"a post ahead on the right turns it left", postEntry, 0.5f, true, -limit},
        {"a post ahead on the left turns it right", postEntry, -0.5f, true, limit},
        {"a flat plate is walked over", plateEntry, 0.5f, false, 0.0f},
        {"a post beside the way is passed", postEntry, 12.0f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        Creature* animal = Spawn(-400.0f, -400.0f);
        animal->waypoint = AddWaypoint(-400.0f, 400.0f);
        animal->legStart = animal->position;
        animal->legLength = 800.0f;
        qTerrainObject* object = terrain->Place(terrain->AddInstance(c.entry, -400.0f + c.side, 0.0f, -380.0f));
        ASSERT_NE(object, nullptr);
        Creature::ShowObstacles = 1;
        Step(animal, 100, 0.05f);
        Creature::ShowObstacles = 0;
        EXPECT_EQ(animal->avoidedObject == object, c.avoided) << c.what;
        EXPECT_EQ(object->selected, c.avoided ? 1 : 0) << c.what;
        EXPECT_NEAR(animal->GetHeading(), c.heading, 1e-6f) << c.what;
        terrain->Remove(object);
        spawned.clear();
    }
}
} // namespace
