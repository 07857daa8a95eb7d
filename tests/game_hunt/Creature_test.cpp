// Creatures on a generated terrain with the real animated-model layer: the senses' exact
// alarms, the decisions they lead to, wounds and death, the states' timers and the way to
// the next waypoint.
#include "CreatureFixture.h"

#include "core/Random.h"
#include "model/qParticleSystem.h"
#include "game/hunt/Steering.h"
#include "game/platform/GrannyModel.h"
#include "props/MarkerProps.h"
#include "sound/Sound3D.h"
#include "support/HuntDataFiles.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

namespace
{
constexpr float kPi = 3.14159265358979f;

//! The hunter's eye at the creature's height, at the angle (radians) from its forward and 100 away.
void PutHunterAt(Hunter* hunter, const Creature& creature, float angle)
{
    // Elements 12 to 14 are the matrix's translation. Angle 0 lies along +z, the way a spawned
    // creature faces, and a positive angle swings toward +x.
    hunter->world[12] = creature.position.x + std::sin(angle) * 100.0f;
    hunter->world[13] = creature.position.y;
    hunter->world[14] = creature.position.z + std::cos(angle) * 100.0f;
}

// Sense takes the squared distance as an argument, so the table varies it freely while the
// hunter's real place, 100 away, gives only the direction. Rows for one sense zero the inputs of
// the others, which makes the alarm that sense's share alone. Sight falls off linearly: 40 x (1 -
// 45000 / 90000) = 20. Hearing falls off with the squared distance: 1000 x 3 x 6400 / 640000 = 30.
// Smell reaches 400, so at 80000 of 160000 half of 1000 is left.
TEST_F(CreatureTest, SensesGiveTheExactAlarm)
{
    struct Case
    {
        const char* what;
        // Squared distance: 6400 stands for 80 units, 640000 for 800.
        float d2;
        uint8_t visible;
        bool crouched;
        float angle;
        int32_t noise, scent;
        float hearing, wind;
        int32_t alarm;
    };
    // The cosine 0.4 lies below the species' view cone of 0.5 but above half of it, 0.25. One
    // angle therefore tells a standing hunter's cone from a crouching one's.
    const float cone04 = std::acos(0.4f);
    // In the row across the wind, 1001 x 0.8 is 800.8 and the alarm is 800: the fraction is
    // dropped, not rounded.
    const Case cases[] = {
        {"sight close by", 0, 1, false, 0, 0, 0, 1, 0, 40},
        {"sight at half range", 45000, 1, false, 0, 0, 0, 1, 0, 20},
        {"no sight at d2 90000", 90000, 1, false, 0, 0, 0, 1, 0, 0},
        {"sight needs the hunter visible", 0, 0, false, 0, 0, 0, 1, 0, 0},
        {"outside the cone", 0, 1, false, cone04, 0, 0, 1, 0, 0},
        {"crouching halves the cone", 0, 1, true, cone04, 0, 0, 1, 0, 40},
        {"full noise under 6400 whatever the hearing", 6399, 0, false, 0, 1000, 0, 3, 0, 1000},
        {"hearing at 6400", 6400, 0, false, 0, 1000, 0, 3, 0, 3000},
        {"hearing at 640000", 640000, 0, false, 0, 1000, 0, 3, 0, 30},
        {"no hearing at 1000000", 1000000, 0, false, 0, 1000, 0, 3, 0, 0},
        {"smell downwind counts fully", 0, 0, false, 0, 0, 1000, 1, 0, 1000},
        {"smell upwind counts 0.6", 0, 0, false, 0, 0, 1000, 1, kPi, 600},
        {"smell across the wind 0.8", 0, 0, false, 0, 0, 1001, 1, kPi / 2, 800},
        {"smell fades with distance", 80000, 0, false, 0, 0, 1000, 1, 0, 500},
        {"no smell at the range", 160000, 0, false, 0, 0, 1000, 1, 0, 0},
    };
    Creature* deerAnimal = Spawn(-600.0f, -400.0f, Creature::kFeeding);
    // High enough that no alarm in the table makes the animal react, and divided by ten so that
    // the flight limit of ten times the threshold still fits an int.
    deer.alarmThreshold = std::numeric_limits<int32_t>::max() / 10;
    for (const Case& c : cases)
    {
        PutHunterAt(hunter, *deerAnimal, c.angle);
        hunter->crouched = c.crouched ? 1 : 0;
        Creature::SetHunterVisible(c.visible);
        Creature::SetNoiseLevel(c.noise);
        Creature::SetScentLevel(c.scent);
        deer.hearing = c.hearing;
        // The hunter stands at angle 0 in the smell rows, so the wind's direction alone decides
        // the factor: 0 gives 1, a quarter turn 0.8 and a half turn 0.6.
        counting.windDirection = c.wind;
        deerAnimal->Sense(c.d2);
        EXPECT_EQ(deerAnimal->GetAlarm(), c.alarm) << c.what;
    }
}

// Both limits are strict. With a threshold of 30, an alarm of 30 does nothing, 31 to 300 alerts
// and 301 starts a flight. The loud mark is a separate matter: 8000 sets it even where, with a
// threshold of 1000, the animal is only alerted. No Step runs here, so the checks read the state
// Sense requests and not one already entered.
TEST_F(CreatureTest, AlarmDecidesAlertOrFlight)
{
    struct Case
    {
        const char* what;
        int32_t threshold, noise, state;
        uint8_t invisible;
        int32_t requested;
        uint8_t loud;
    };
    const Case cases[] = {
        {"exactly the threshold does nothing", 30, 30, Creature::kTravelling, 0, Creature::kTravelling, 0},
        {"above the threshold alerts", 30, 31, Creature::kTravelling, 0, Creature::kAlert, 0},
        {"exactly ten times the threshold alerts", 30, 300, Creature::kFeeding, 0, Creature::kAlert, 0},
        {"above ten times flees", 30, 301, Creature::kBedded, 0, Creature::kFleeing, 0},
        {"an alert animal stays alert", 30, 31, Creature::kAlert, 0, Creature::kAlert, 0},
        {"a loud start is remembered", 1000, 8000, Creature::kTravelling, 0, Creature::kAlert, 1},
        {"just below loud", 1000, 7999, Creature::kTravelling, 0, Creature::kAlert, 0},
        {"the invisible hunter alarms nobody", 30, 100000, Creature::kTravelling, 1, Creature::kTravelling, 0},
        // A rival's shot: a million times a keen hearing would overflow an int.
        {"huge noise caps at the int range", 30, 1000000, Creature::kTravelling, 0, Creature::kFleeing, 0},
    };
    Creature* animal = Spawn(-600.0f, -400.0f);
    for (const Case& c : cases)
    {
        deer.alarmThreshold = c.threshold;
        // Matters only in the last row, the one sensed at 6400, where hearing multiplies the
        // noise: 1000000 x 5000 is 5000000000, past the int limit of 2147483647. The other rows
        // are sensed at 100, where the plain noise counts.
        deer.hearing = 5000.0f;
        // One animal serves the whole table, so its state, request and loud mark are put back
        // before each row; otherwise a flight asked for in one row would decide the next.
        animal->state = animal->requestedState = c.state;
        animal->loudNoise = 0;
        Creature::HunterInvisible = c.invisible;
        Creature::SetNoiseLevel(c.noise);
        // Under 6400 the full noise counts, so the alarm is the noise.
        animal->Sense(c.noise == 1000000 ? 6400.0f : 100.0f);
        EXPECT_EQ(animal->GetAlarm(), c.noise == 1000000 ? std::numeric_limits<int32_t>::max() : c.noise) << c.what;
        EXPECT_EQ(animal->requestedState, c.requested) << c.what;
        EXPECT_EQ(animal->loudNoise, c.loud) << c.what;
    }
}

// Full health is 100, so three quarters is 75, and only a value below it bleeds. The loss comes
// when 24000 clock units have passed in total: two steps of 12000 show that the time is carried
// over between frames, with 74 still there after the first and 73 after the second.
TEST_F(CreatureTest, WoundedAnimalsBleedBelowThreeQuartersAwayFromTheBorder)
{
    struct Case
    {
        const char* what;
        float x;
        int32_t health;
        int32_t after12000, after24000;
    };
    // The map runs from -1024 to 1024: 500 inside the border is -524.
    const Case cases[] = {
        {"exactly 75% does not bleed", -400, 75, 75, 75},
        {"one below loses 1 per 24000", -400, 74, 74, 73},
        {"at 500 from the border it bleeds", -524, 74, 74, 73},
        {"within 500 of the border it does not", -525 - 0.5f, 74, 74, 74},
    };
    for (const Case& c : cases)
    {
        Creature* animal = Spawn(c.x, -400.0f, Creature::kFeeding);
        // SetHealth also restarts the bleeding clock at 24000 for a value under 100, so both steps
        // count from a known start.
        animal->SetHealth(c.health);
        Step(animal, 12000);
        EXPECT_EQ(animal->GetHealth(), c.after12000) << c.what;
        Step(animal, 12000);
        EXPECT_EQ(animal->GetHealth(), c.after24000) << c.what;
    }
    EXPECT_TRUE(counting.killed.empty());
}

// With one point left, a single step of 24000 uses up the bleeding clock, takes the last point and
// kills. The three further steps would report the death again if a dead animal still went through
// dying. No bone was struck, so the fall is a generic one, 3 to 6, or 16 to 17 for an animal that
// was running.
TEST_F(CreatureTest, BledOutAnimalDiesOnceWithAGenericFall)
{
    Creature* walker = Spawn(-400.0f, -400.0f, Creature::kFeeding);
    Creature* runner = Spawn(-450.0f, -400.0f, Creature::kFleeing);
    // Spawn starts no animation, so the run is set by hand; the choice of fall depends on it.
    runner->animation = Creature::kRun;
    for (Creature* animal : {walker, runner})
    {
        animal->SetHealth(1);
        Step(animal, 24000);
        EXPECT_EQ(animal->GetHealth(), 0);
        EXPECT_EQ(animal->GetState(), Creature::kDead);
        for (int frame = 0; frame < 3; ++frame)
            Step(animal, 24000);
    }
    EXPECT_GE(walker->animation, 3);
    EXPECT_LE(walker->animation, 6);
    EXPECT_GE(runner->animation, 16);
    EXPECT_LE(runner->animation, 17);
    // Reports come in the order of the deaths, one for each animal.
    ASSERT_EQ(counting.killed.size(), 2u);
    EXPECT_EQ(counting.killed[0], walker);
    EXPECT_EQ(counting.killed[1], runner);
}

// For a varmint the loss of a single point is fatal: 99 of 100 becomes 0 in the next step. The
// rest follows the body through its time on the ground, its sinking and its removal.
TEST_F(CreatureTest, AHitVarmintDiesOnceAndSinks)
{
    deer.status = kSpeciesVarmint;
    Creature* varmint = Spawn(-600.0f, -400.0f);
    // Written to the field directly, so it is the next Step that finds the wound and turns it into
    // a death.
    varmint->health = varmint->GetMaxHealth() - 1;
    Step(varmint, 1000);
    EXPECT_EQ(varmint->GetHealth(), 0);
    EXPECT_EQ(varmint->GetState(), Creature::kDead);
    for (int frame = 0; frame < 10; ++frame)
        Step(varmint, 14400);
    ASSERT_EQ(counting.killed.size(), 1u);
    EXPECT_EQ(counting.killed[0], varmint);
    // 144000 clock units lying still, then 1/96000 unit per unit: 6 units after 576000 more.
    EXPECT_FALSE(varmint->IsRemoved());
    // Ten steps of 14400 make exactly the 144000 units of lying still, so the sinking has not
    // begun. The 1000 units of the step that killed it do not count toward them.
    EXPECT_FLOAT_EQ(varmint->sinkOffset, 0.0f);
    for (int frame = 0; frame < 39; ++frame)
        Step(varmint, 14400);
    // 49 steps are 705600 units; less 144000 that leaves 561600, and over 96000 a depth of 5.85,
    // still short of 6.
    EXPECT_NEAR(varmint->sinkOffset, -(49 * 14400 - 144000) / 96000.0f, 1e-4f);
    EXPECT_FALSE(varmint->IsRemoved());
    Step(varmint, 14400);
    Step(varmint, 14400);
    // The 50th step reaches a depth of exactly 6 and the 51st 6.15, so the check for removal does
    // not hang on the exact limit.
    EXPECT_NEAR(varmint->sinkOffset, -(51 * 14400 - 144000) / 96000.0f, 1e-4f);
    EXPECT_TRUE(varmint->IsRemoved());
}

// A struck bone picks the startle and, in the vital zones, the death as well. The death id kept
// for the bone stands for a small group: 26 allows 26 or 27, 28 allows 28 to 30, and 32 stands
// alone. A bone whose death is -1, such as the calf, still has its own startle but falls in a
// generic way. Since the death is drawn at random, each row runs six times and accepts any member
// of its set.
TEST_F(CreatureTest, HitsStartleAndKillByTheStruckBone)
{
    struct Case
    {
        const char* bone;
        bool running;
        std::set<int32_t> startle;
        std::set<int32_t> death;
    };
    const std::set<int32_t> generic{3, 4, 5, 6}, runningGeneric{16, 17};
    const Case cases[] = {
        {"Bip01 Head", false, {20}, {26, 27}},
        {"Bip01 Neck1", false, {20}, {32}},
        {"Bip01 Spine4", false, {21}, {28, 29, 30}},
        {"Bip01 R UpperArm", false, {22}, {28, 29, 30}},
        {"Bip01 L UpperArm", true, {23}, {28, 29, 30}},
        {"Bip01 R Calf", false, {24}, generic},
        {"Bip01 L Foot", true, {25}, runningGeneric},
        {"Bip01 Spine", false, {21}, generic},
        {nullptr, false, {13}, generic},
        {nullptr, true, {14}, runningGeneric},
    };
    for (const Case& c : cases)
    {
        const char* what = c.bone ? c.bone : "no bone";
        for (int trial = 0; trial < 6; ++trial)
        {
            Creature* animal = Spawn(-600.0f, -400.0f);
            // Index 0 is the root, which is in no hit zone, and serves here as "no bone". A name
            // that is not found gives -1, so the check for at least 1 catches both.
            const int32_t bone = c.bone ? animal->GetAnimator()->GetBoneIndex(c.bone) : 0;
            if (c.bone)
                ASSERT_GE(bone, 1) << what;
            const int32_t before = c.running ? Creature::kRun : Creature::kWalk1;
            animal->animation = before;
            animal->SetState(Creature::kFleeing, bone);
            EXPECT_EQ(animal->GetState(), Creature::kFleeing);
            // A flight brings the next spoor close, to 5000 clock units from now.
            EXPECT_EQ(animal->spoorTimer, 5000);
            // The startle plays once, then the run takes over for good.
            EXPECT_EQ(animal->animation, Creature::kRun) << what;
            // The creature's own field already names the run while the startle is still playing,
            // so the startle can only be seen in the animator.
            bool startled = false;
            for (int32_t id : c.startle)
                startled = startled || animal->GetAnimator()->IsAnimationActive(id);
            EXPECT_TRUE(startled) << what;
            // The flight has just set the run, so the earlier animation is put back; otherwise a
            // standing animal would take a running fall.
            animal->animation = before;
            animal->SetState(Creature::kDead, bone);
            EXPECT_EQ(c.death.count(animal->animation), 1u) << what << " died with " << animal->animation;
            EXPECT_EQ(animal->previousState, Creature::kFleeing);
        }
    }
    // A bone past the skeleton counts as none.
    Creature* animal = Spawn(-600.0f, -400.0f);
    animal->animation = Creature::kWalk1;
    // The hit tables hold one entry more than the bone count, for the root, so count + 1 is the
    // first index past their end. It must lead to the default startle and not to a read beyond the
    // table.
    animal->SetState(Creature::kFleeing, animal->GetAnimator()->GetBoneCount() + 1);
    EXPECT_TRUE(animal->GetAnimator()->IsAnimationActive(Creature::kPainIdle));
}

// For a protected species SetState changes nothing, whichever state is asked for. Spawn writes the
// state directly, so the animal still starts out travelling, and the animation staying at -1 shows
// that no death or startle was begun either.
TEST_F(CreatureTest, ProtectedSpeciesIgnoreSetState)
{
    deer.status = kSpeciesProtected;
    Creature* eagle = Spawn(-600.0f, -400.0f);
    const int32_t head = eagle->GetAnimator()->GetBoneIndex("Bip01 Head");
    for (int32_t state : {Creature::kDead, Creature::kFleeing, Creature::kFeeding})
    {
        eagle->SetState(state, head);
        EXPECT_EQ(eagle->GetState(), Creature::kTravelling);
        EXPECT_EQ(eagle->animation, -1);
    }
}

// A flight ends early only when the animal is more than 2000 away and has a waypoint to go to; one
// condition alone is not enough. Going back to travel also sets the flee timer to -1, while an
// animal that keeps fleeing has time left on it.
TEST_F(CreatureTest, FarFleeingAnimalWithAWaypointTravelsAgain)
{
    WaypointProp* waypoint = AddWaypoint(-300.0f, 300.0f);
    Place(-600.0f, -600.0f);
    struct Case
    {
        const char* what;
        float z;
        bool waypointSet;
        int32_t state;
    };
    const Case cases[] = {
        {"more than 2000 away with a waypoint", 1000.0f, true, Creature::kTravelling},
        {"without a waypoint it keeps fleeing", 1000.0f, false, Creature::kFleeing},
        {"close by it keeps fleeing", -400.0f, true, Creature::kFleeing},
    };
    for (const Case& c : cases)
    {
        // The camera at z -1200: 2200 from z 1000, 800 from z -400.
        Creature* animal = Spawn(-600.0f, c.z, Creature::kFleeing);
        animal->waypoint = c.waypointSet ? waypoint : nullptr;
        // Only the camera moves. The hunter stays at z -600, just 1600 from the animal at z 1000,
        // so the first row passes only if the distance is taken from the camera.
        hunter->camera->world[12] = -600.0f;
        hunter->camera->world[13] = 0.0f;
        hunter->camera->world[14] = -1200.0f;
        Step(animal, 100);
        EXPECT_EQ(animal->GetState(), c.state) << c.what;
        if (c.state == Creature::kTravelling)
            EXPECT_EQ(animal->fleeTimer, -1) << c.what;
        else
            EXPECT_GT(animal->fleeTimer, 0) << c.what;
    }
}

// The clamp spans two frames. The first moves the animal back to 30 inside the edge, -1024 + 30 =
// -994, marks the border hit and makes it travel; the second answers the mark by choosing another
// waypoint and clears it. An animal 4 from the edge is clamped and one 6 from it is not, so being
// put back at 30 keeps it from being clamped again at once.
TEST_F(CreatureTest, BorderClampPicksANewWaypoint)
{
    WaypointProp* near = AddWaypoint(-700.0f, -400.0f);
    WaypointProp* other = AddWaypoint(-800.0f, 600.0f);
    struct Case
    {
        const char* what;
        float x, z;
        float clampedX, clampedZ;
    };
    const Case cases[] = {
        {"past the low x side", -1020.0f, -400.0f, -994.0f, -400.0f},
        {"past the high z side", -600.0f, 1020.0f, -600.0f, 994.0f},
        {"inside stays", -1018.0f, -400.0f, -1018.0f, -400.0f},
    };
    for (const Case& c : cases)
    {
        Creature* animal = Spawn(c.x, c.z, Creature::kFleeing);
        // The current waypoint is the one to be given up, so the new choice must be the only other
        // one.
        animal->waypoint = near;
        Step(animal, 100);
        EXPECT_FLOAT_EQ(animal->position.x, c.clampedX) << c.what;
        EXPECT_FLOAT_EQ(animal->position.z, c.clampedZ) << c.what;
        const bool clamped = c.clampedX != c.x || c.clampedZ != c.z;
        EXPECT_EQ(animal->borderHit, clamped ? 1 : 0) << c.what;
        if (!clamped)
            continue;
        EXPECT_EQ(animal->GetState(), Creature::kTravelling) << c.what;
        Step(animal, 100);
        EXPECT_EQ(animal->borderHit, 0) << c.what;
        EXPECT_EQ(animal->waypoint, other) << c.what;
    }
}

// The border mark is still set when the shot lands, and answering it would send the animal
// travelling again. Death has to win over the pending mark in the frames that follow.
TEST_F(CreatureTest, AnAnimalShotRightAfterTheBorderPushedItStaysDead)
{
    Creature* animal = Spawn(-1020.0f, -400.0f, Creature::kFleeing);
    Step(animal, 100);
    ASSERT_EQ(animal->borderHit, 1);
    animal->SetState(Creature::kDead, 0);
    animal->health = 0;
    for (int frame = 0; frame < 3; ++frame)
        Step(animal, 100);
    EXPECT_EQ(animal->GetState(), Creature::kDead);
    // The state was set to dead from outside, so Step finds nothing new to report; only a death
    // that Step itself brings about reaches the hunt.
    EXPECT_TRUE(counting.killed.empty());
}

// The limit is on the squared distance and is rolled anew in each call, between 700 and 1300. So
// 699 arrives in every call and 1301 in none, while 1000 gives both results within 200 calls.
TEST_F(CreatureTest, ArrivalRadiusLiesBetweenRoot700AndRoot1300)
{
    WaypointProp* waypoint = AddWaypoint(-600.0f, -400.0f);
    Creature* animal = Spawn(-600.0f, -400.0f);
    struct Case
    {
        float d2;
        bool alwaysArrives, neverArrives;
    };
    for (const Case& c : {Case{699.0f, true, false}, Case{1301.0f, false, true}, Case{1000.0f, false, false}})
    {
        int arrivals = 0;
        for (int call = 0; call < 200; ++call)
        {
            // An arrival may change the waypoint and the request, so the whole starting position
            // is restored before the next call.
            animal->waypoint = waypoint;
            animal->position = Vector3{-600.0f + std::sqrt(c.d2), 0.0f, -400.0f};
            animal->requestedState = Creature::kTravelling;
            animal->idleTimer = 0;
            const bool walkOn = animal->ReachedWaypoint();
            // An arrival shows in one of two ways: true means the animal walks on to another
            // waypoint, and a request to feed means it stays to rest. At the fixture's hour, 10,
            // it does not bed down.
            arrivals += walkOn || animal->requestedState == Creature::kFeeding;
        }
        if (c.alwaysArrives)
            EXPECT_EQ(arrivals, 200) << c.d2;
        else if (c.neverArrives)
            EXPECT_EQ(arrivals, 0) << c.d2;
        else
        {
            EXPECT_GT(arrivals, 0) << c.d2;
            EXPECT_LT(arrivals, 200) << c.d2;
        }
    }
}

// In the middle of the day, 7 to 16, one arrival in five leads to a rest; at 5 and 19 it is four
// in five. At 20 and at 4 the animal beds down without fail. A rest lasts 30 to 60 times 24000
// clock units, while a bed has no timer, because the hour ends it.
TEST_F(CreatureTest, ArrivalRestsByTheHour)
{
    WaypointProp* waypoint = AddWaypoint(-600.0f, -400.0f);
    Creature* animal = Spawn(-600.0f, -400.0f);
    struct Case
    {
        int32_t hour;
        int stayPercent;
    };
    for (const Case& c : {Case{7, 20}, Case{16, 20}, Case{5, 80}, Case{19, 80}, Case{20, 100}, Case{4, 100}})
    {
        // Three whole days are added, so the hour has to be reduced to the time of day before it
        // is compared.
        counting.hour = c.hour + 24 * 3;
        int rests = 0, beds = 0;
        for (int call = 0; call < 400; ++call)
        {
            animal->waypoint = waypoint;
            animal->requestedState = Creature::kTravelling;
            // Neither a valid rest time nor zero, so a timer left untouched fails the checks
            // below.
            animal->idleTimer = 5;
            if (animal->ReachedWaypoint())
                continue;
            if (animal->requestedState == Creature::kFeeding)
            {
                ++rests;
                EXPECT_GE(animal->idleTimer, 30 * 24000);
                EXPECT_LE(animal->idleTimer, 60 * 24000);
            }
            else if (animal->requestedState == Creature::kBedded)
            {
                ++beds;
                EXPECT_EQ(animal->idleTimer, 0);
            }
        }
        if (c.stayPercent == 100)
            EXPECT_EQ(beds, 400) << c.hour;
        else
        {
            EXPECT_EQ(beds, 0) << c.hour;
            // Of 400 calls, a quarter of the count is the percentage. Its standard deviation is
            // about 2 points, so a margin of 9 leaves room for chance.
            EXPECT_NEAR(rests / 4.0, c.stayPercent, 9.0) << c.hour;
        }
    }
}

TEST_F(CreatureTest, IsPathClearFailsOnlyOnAnAllWetCell)
{
    // Deep water lies on the patch of columns 64..79 and rows 64..79, shallow water on rows
    // 80..95 below it; a cell is all wet when its four corners lie on those patches.
    Creature* animal = Spawn(-600.0f, -400.0f);
    // Cells are 16 wide, and rows count down from the high z edge: x 0 is column (0 + 1024) / 16 =
    // 64, and z 0 is row 64. Cell 63 has only its far corners on the water, and cell 79 has its
    // last corners on column 80, which is dry, so both count as passable.
    struct Case
    {
        const char* what;
        int32_t fromColumn, fromRow, toColumn, toRow;
        bool clear;
    };
    const Case cases[] = {
        {"a dry row", 40, 50, 100, 50, true},
        {"straight across the deep water", 40, 70, 100, 70, false},
        {"one wet cell", 70, 70, 70, 70, false},
        {"a cell half on the water's edge", 63, 70, 63, 70, true},
        {"a cell with its last corners on dry ground", 79, 70, 79, 70, true},
        {"along the shallow water", 70, 82, 70, 90, false},
        {"a steep line ending before the water", 60, 20, 62, 60, true},
        {"a diagonal grazing the corner", 40, 40, 63, 63, true},
        {"a diagonal entering it", 40, 40, 70, 70, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(animal->IsPathClear(c.fromColumn, c.fromRow, c.toColumn, c.toRow), c.clear) << c.what;
        // The way back must give the same answer, so the walk over the cells may not depend on
        // which end it starts from.
        EXPECT_EQ(animal->IsPathClear(c.toColumn, c.toRow, c.fromColumn, c.fromRow), c.clear) << c.what;
    }
}

// Waypoints belong to a species through their path number, which has to equal the species' id.
// From (-100, -100) the straight way to (400, -100) crosses the water, which leaves the one at
// (-200, 600). The pick is repeated on twenty fresh animals, so that a choice made by chance would
// show.
TEST_F(CreatureTest, PickDestinationPrefersADryWayAndCopesWithFewWaypoints)
{
    // West of the water: one waypoint across it, one on dry ground, one of another species.
    AddWaypoint(400.0f, -100.0f);
    WaypointProp* dry = AddWaypoint(-200.0f, 600.0f);
    AddWaypoint(-700.0f, -700.0f, 2);
    for (int trial = 0; trial < 20; ++trial)
    {
        Creature* animal = Spawn(-100.0f, -100.0f);
        EXPECT_TRUE(animal->PickDestination());
        EXPECT_EQ(animal->waypoint, dry);
        EXPECT_EQ(animal->legStart.x, -100.0f);
    }

    // Only its current waypoint: it keeps it. None at all: it rests.
    deer.id = 3;
    // A new species id hides the earlier waypoints, which stay in the registry under ids 1 and 2.
    WaypointProp* lone = AddWaypoint(-500.0f, -500.0f, 3);
    Creature* single = Spawn(-600.0f, -400.0f);
    single->waypoint = lone;
    EXPECT_TRUE(single->PickDestination());
    EXPECT_EQ(single->waypoint, lone);
    deer.id = 4;
    Creature* none = Spawn(-600.0f, -400.0f);
    none->requestedState = Creature::kTravelling;
    // With nowhere to go the result is false and the animal asks to rest instead: feeding by day,
    // and bedding down at hour 23.
    EXPECT_FALSE(none->PickDestination());
    EXPECT_EQ(none->waypoint, nullptr);
    EXPECT_EQ(none->requestedState, Creature::kFeeding);
    counting.hour = 23;
    none->requestedState = Creature::kTravelling;
    EXPECT_FALSE(none->PickDestination());
    EXPECT_EQ(none->requestedState, Creature::kBedded);
    // And its travel goes on without a division by zero or a null waypoint.
    counting.hour = 10;
    // The border mark makes the next step look for a new waypoint, here with none to be found.
    none->borderHit = 1;
    Step(none, 100);
    EXPECT_EQ(none->waypoint, nullptr);
}

// UpdateResting only asks for a state, so the checks read the request. Night overrides the rest
// timer: at 22 or 4 a feeding animal beds down and its 50000 units are dropped to 0. By day the
// timer runs down with the clock, 50000 - 1000 = 49000, and the animal rises once it is used up. A
// bedded animal looks at the hour alone.
TEST_F(CreatureTest, RestingBedsAtNightAndRisesByDay)
{
    struct Case
    {
        const char* what;
        int32_t hour, state, idle;
        int32_t requested, idleAfter, animation;
    };
    const Case cases[] = {
        {"feeding at night beds down", 22, Creature::kFeeding, 50000, Creature::kBedded, 0, Creature::kIdle1},
        {"feeding before five beds down", 4, Creature::kFeeding, 50000, Creature::kBedded, 0, Creature::kIdle1},
        {"feeding by day waits", 10, Creature::kFeeding, 50000, Creature::kFeeding, 50000 - 1000, Creature::kIdle1},
        {"feeding by day, rest over, rises", 10, Creature::kFeeding, 0, Creature::kRising, 0, Creature::kIdle1},
        {"bedded at night sleeps on", 2, Creature::kBedded, 0, Creature::kBedded, 0, Creature::kSleep},
        {"bedded by day rises", 6, Creature::kBedded, 0, Creature::kRising, 0, Creature::kSleep},
    };
    for (const Case& c : cases)
    {
        counting.hour = c.hour;
        Creature* animal = Spawn(-600.0f, -400.0f, c.state);
        animal->idleTimer = c.idle;
        // Set directly, because UpdateResting is called without Step, which would otherwise
        // publish the clock.
        gClockDifference = 1000;
        animal->requestedState = c.state;
        animal->UpdateResting(1e9f);
        EXPECT_EQ(animal->requestedState, c.requested) << c.what;
        EXPECT_EQ(animal->idleTimer, c.idleAfter) << c.what;
        EXPECT_EQ(animal->animation, c.animation) << c.what;
        EXPECT_EQ(animal->firstAnimation, 0) << c.what;
    }
    // Rising: the get-up plays, and once it runs the animal sets off at once.
    Creature* riser = Spawn(-600.0f, -400.0f, Creature::kRising);
    riser->UpdateRising(0);
    EXPECT_EQ(riser->animation, Creature::kGetUp);
    EXPECT_EQ(riser->requestedState, Creature::kRising);
    // The second call finds the get-up already started and moves on without waiting for its end;
    // the idle timer of -1 marks that no rest is running.
    riser->UpdateRising(0);
    EXPECT_EQ(riser->requestedState, Creature::kTravelling);
    EXPECT_EQ(riser->idleTimer, -1);
}

// The first call to UpdateAlert rolls the two deadlines and keeps the alarm as it was at the
// start; the second compares the later alarm with it. The elapsed times lie outside the rolled
// ranges: 40000 comes before any decision, 80000 after any decision but before any give-up, and
// 200000 after both. The outcome therefore does not depend on the roll.
TEST_F(CreatureTest, AlertDecidesAfterItsTime)
{
    struct Case
    {
        const char* what;
        int32_t startAlarm, laterAlarm;
        uint8_t loud;
        int32_t elapsed;
        int32_t requested;
    };
    // Threshold 30: 3/4 of it is 22 (integer); under it is 21 or less. The decision comes after 2 to 3 x 24000,
    // the give-up after 6 to 8 x 24000.
    const Case cases[] = {
        {"a loud start flees", 100, 100, 1, 80000, Creature::kFleeing},
        {"a rising alarm flees", 100, 150, 0, 80000, Creature::kFleeing},
        {"a quiet hunter lets it travel", 100, 21, 0, 80000, Creature::kTravelling},
        {"at 3/4 it waits", 100, 22, 0, 80000, Creature::kAlert},
        {"before the decision it waits", 100, 21, 0, 40000, Creature::kAlert},
        {"after the give-up it flees", 100, 22, 0, 200000, Creature::kFleeing},
    };
    for (const Case& c : cases)
    {
        Creature* animal = Spawn(-600.0f, -400.0f, Creature::kAlert);
        animal->alarm = c.startAlarm;
        animal->loudNoise = c.loud;
        // No time passes in the first call, so the deadlines can be checked as they were rolled.
        gClockDifference = 0;
        animal->UpdateAlert(0);
        EXPECT_TRUE(animal->animation == Creature::kAlertIdle1 || animal->animation == Creature::kAlertIdle2);
        EXPECT_GE(animal->alertDecideTime, 48000);
        EXPECT_LT(animal->alertDecideTime, 72000);
        EXPECT_GE(animal->alertGiveUpTime, 144000);
        EXPECT_LT(animal->alertGiveUpTime, 192000);
        animal->alarm = c.laterAlarm;
        animal->requestedState = Creature::kAlert;
        gClockDifference = c.elapsed;
        animal->UpdateAlert(0);
        EXPECT_EQ(animal->requestedState, c.requested) << c.what;
        // The loud mark is used up by the decision, so one loud noise does not make a later alert
        // end in flight.
        if (c.loud)
            EXPECT_EQ(animal->loudNoise, 0) << c.what;
    }
}

// The time to the next spoor is rolled between 570000 and 629999, and a wounded animal in flight
// gets an eighth of that, 71250 to 78749. Only that animal leaves blood, one piece for each of the
// twenty drops; the other two rows must leave none.
TEST_F(CreatureTest, WoundedFlightDropsBloodEightTimesAsOften)
{
    // The spoor goes into the terrain's library entry of that name.
    const int16_t blood = terrain->AddModel(0.2f, 0.05f);
    std::strcpy(terrain->terrain->library[blood]->entry->name, "BloodSpoor");
    const int16_t track = terrain->AddModel(0.2f, 0.05f);
    std::strcpy(terrain->terrain->library[track]->entry->name, "TrackSpoor");
    auto bloodSpoor = [&]
    {
        int32_t count = 0;
        for (const qTerrainObject* object = terrain->terrain->objects; object; object = object->next)
            count += object->instance && object->instance->entry == blood;
        return count;
    };
    struct Case
    {
        const char* what;
        int32_t state, health;
        int32_t low, high;
        int32_t blood;
    };
    const Case cases[] = {
        {"walking", Creature::kTravelling, 100, 570000, 629999, 0},
        {"fleeing unhurt", Creature::kFleeing, 100, 570000, 629999, 0},
        {"fleeing wounded", Creature::kFleeing, 90, 570000 / 8, 629999 / 8, 20},
    };
    for (const Case& c : cases)
    {
        Creature* animal = Spawn(-600.0f, -400.0f, c.state);
        animal->animation = Creature::kPainIdle;
        // 90 is under full health, which is enough to count as wounded here, yet above 75, so no
        // bleeding mixes in.
        animal->health = c.health;
        // Spoor from earlier rows stays on the terrain, so only the difference is counted.
        const int32_t before = bloodSpoor();
        for (int drop = 0; drop < 20; ++drop)
        {
            // An expired timer makes the next step drop at once. The state is restored as well,
            // since a step may have changed it, and zero seconds keep the animal from moving on.
            animal->spoorTimer = 0;
            animal->state = c.state;
            Step(animal, 1, 0.0f);
            EXPECT_GE(animal->spoorTimer, c.low) << c.what;
            EXPECT_LE(animal->spoorTimer, c.high) << c.what;
        }
        EXPECT_EQ(bloodSpoor() - before, c.blood) << c.what;
    }
}

// An animal of 350 or more is big, and that flag is also the index of its footstep sound: 1 for
// the heavy one, 0 for the light. Equal weight limits give exactly that weight, so the two rows
// sit on either side of the limit.
TEST_F(CreatureTest, HeavyAnimalsTakeTheHeavyFootstep)
{
    for (int k = 0; k < 2; ++k)
    {
        const std::string name = "Sound/walk0" + std::to_string(k + 1) + ".wav";
        WriteSilentWav(name);
        counting.footstepSounds[k] = new Sound3D;
        ASSERT_EQ(counting.footstepSounds[k]->Create(app.soundSystem, name.c_str()), 0);
    }
    struct Case
    {
        int32_t weight;
        int32_t big;
    };
    for (const Case& c : {Case{350, 1}, Case{349, 0}})
    {
        deer.weightMin = deer.weightMax = c.weight;
        Creature* animal = Spawn(-600.0f, -560.0f);
        EXPECT_EQ(animal->GetWeight(), c.weight);
        EXPECT_EQ(animal->big, c.big);
        Step(animal, 100);
        ASSERT_GE(animal->runSoundChannel, 0) << c.weight;
        // The sample played was set up at the animal; the other one was not touched.
        EXPECT_EQ(counting.footstepSounds[c.big]->IsPlaying(animal->runSoundChannel), 1) << c.weight;
        EXPECT_EQ(counting.footstepSounds[c.big]->position[0], animal->position.x) << c.weight;
        // The order of the rows matters. In the first, the light sound has not been used and is
        // still at 0; in the second, the heavy one still holds the -600 it was given in the first.
        EXPECT_EQ(counting.footstepSounds[1 - c.big]->position[0], c.big ? 0.0f : -600.0f) << c.weight;
        EXPECT_EQ(counting.footstepSounds[c.big]->minDistance, 40.0f);
        EXPECT_EQ(counting.footstepSounds[c.big]->maxDistance, 1000.0f);
        EXPECT_EQ(counting.footstepSounds[c.big]->playbackRate, 22050);
        animal->state = Creature::kDead;
        Step(animal, 100);
        // A dead animal takes no more steps, so it gives up its channel.
        EXPECT_EQ(animal->runSoundChannel, -1);
    }
    // The creatures go before the sounds they play. The test made the sounds itself, so it deletes
    // them and clears the hunt's pointers to them.
    spawned.clear();
    for (Sound3D*& sound : counting.footstepSounds)
    {
        delete sound;
        sound = nullptr;
    }
}
// One animal goes through the rows in order, because the changes are what is tested: kind 1 is
// dirt, 2 is snow and 0 is no emitter. Moving onto snow must replace the emitter, and coming back
// must bring the dirt one again. The emitter hangs on the animal, 2 behind its origin, so it
// follows the flight.
TEST_F(CreatureTest, FleeingKicksUpDirtOrSnow)
{
    std::filesystem::create_directories("fx");
    // A header and an empty body are enough for an emitter to load, and with no particles in the
    // air it can go as soon as the flight ends.
    std::ofstream("fx/DeerDirtKick.par") << "qParticle File Version 0.7\nNone\n";
    std::ofstream("fx/DeerSnowKick.par") << "qParticle File Version 0.7\nNone\n";
    Creature* animal = Spawn(-400.0f, -400.0f, Creature::kFleeing);
    struct Case
    {
        const char* what;
        int32_t state;
        uint8_t snow;
        int32_t kind;
    };
    const Case cases[] = {
        {"flight on dirt", Creature::kFleeing, 0, 1},
        {"flight onto snow", Creature::kFleeing, 1, 2},
        {"back on dirt", Creature::kFleeing, 0, 1},
        {"calm again: no particle left, no emitter", Creature::kTravelling, 0, 0},
    };
    for (const Case& c : cases)
    {
        counting.snowGround = c.snow;
        animal->state = c.state;
        Step(animal, 100);
        EXPECT_EQ(animal->kickKind, c.kind) << c.what;
        EXPECT_EQ(animal->kickEmitter != nullptr, c.kind != 0) << c.what;
        if (!animal->kickEmitter)
            continue;
        EXPECT_EQ(animal->kickEmitter->parent, animal) << c.what;
        EXPECT_EQ(animal->kickEmitter->position, (Vector3{0.0f, 0.0f, -2.0f})) << c.what;
        EXPECT_EQ(animal->kickEmitter->stopped, 0) << c.what;
    }
    // Without the file the flight goes on without dust, and says why once.
    std::filesystem::remove("fx/DeerDirtKick.par");
    // A fresh animal has no emitter yet, so it has to look for the file that was just removed.
    Creature* other = Spawn(-450.0f, -400.0f, Creature::kFleeing);
    const size_t logged = host.device.debugLines.size();
    Step(other, 100);
    Step(other, 100);
    EXPECT_EQ(other->kickEmitter, nullptr);
    // Two steps in flight give one line in the log, so a failed load is not tried or reported
    // again in each frame.
    ASSERT_EQ(host.device.debugLines.size(), logged + 1);
    EXPECT_NE(host.device.debugLines.back().find("Warning: "), std::string::npos);
}
} // namespace
