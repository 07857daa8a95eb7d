// The hunt's people and the rival hunter on the creatures' generated terrain: the people idle
// and talk on the ground and ignore the hunter; the rival's skill table, whom it shoots, its
// aim and shot, what becomes of its kill, and its rest when no waypoint can be reached.
#include "CreatureFixture.h"

#include "core/Random.h"
#include "game/hunt/PersonNpc.h"
#include "game/hunt/RivalHunter.h"
#include "game/platform/GrannyModel.h"
#include "qFrame/qCamera.h"
#include "sound/Sound3D.h"
#include "support/HuntDataFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
// Adds two species and an owned creature list to the base fixture. Creatures made through the
// three-argument Listed go into counting.creatures, and TearDown deletes what is still listed, so
// a test that deletes one itself has to take it off the list first.
class PeopleTest : public CreatureTest
{
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the device and the deer's model path are used.
        if (HasFatalFailure())
            return;
        Kind(rivalKind, kRivalId, kRivalIndex, "Rival Hunter", 5);
        rivalKind.walkSpeed = 3.5f;
        Kind(wardenKind, 25, 25, "Warden", 2);
        wardenKind.status = kSpeciesProtected;
        // A fixed seed makes the random choices in these tests repeat from run to run.
        SeedRand(52);
    }

    void TearDown() override
    {
        // Creatures hold pointers to the species, so they go before the species' models are
        // released. The item is read out before its node is unlinked, and the loop takes the head
        // until the list is empty.
        while (counting.creatures.head)
        {
            Creature* creature = counting.creatures.head->item;
            counting.creatures.Unlink(counting.creatures.head);
            delete creature;
        }
        // The models were loaded with the host's device, so they are released before the base
        // fixture is torn down.
        rivalKind.templateModel.reset();
        wardenKind.templateModel.reset();
        CreatureTest::TearDown();
    }

    //! A species on the test body whose template holds the walk clip count times.
    void Kind(SpeciesInfo& kind, int32_t id, int32_t index, const char* name, int count)
    {
        kind.id = id;
        kind.index = index;
        std::strcpy(kind.name, name);
        std::strcpy(kind.modelPath, deer.modelPath);
        kind.health = 100;
        kind.templateModel = std::make_unique<GrannyModel>();
        kind.templateModel->LoadModel(&host.device, kind.modelPath, nullptr);
        for (int id2 = 1; id2 <= count; ++id2)
            kind.templateModel->OpenAnimation("GameData/Animals/Test/Anims/Walk.grn");
    }

    Vector3 Ground(float x, float z) { return Vector3{x, terrain->terrain->GetHeightAt(Vector3{x, 0.0f, z}), z}; }

    //! A creature of the hunt's list (which owns it), made by the call.
    template <class T> T* Listed(T* creature, float x, float z)
    {
        creature->position = Ground(x, z);
        // The qualified call runs only the base frame update and not the creature's own Update, so
        // placing a creature does not run its behaviour. Zero time is enough for the new position
        // to take effect, and the children are then updated by hand.
        creature->qFrame::Update(0.0f);
        for (qListNode<qFrame>* child = creature->children.head; child; child = child->next)
            child->item->UpdateTree(0.0f);
        // The newest creature becomes the head of the list, which matters to tests where the rival
        // takes the first match.
        counting.creatures.AddHead(creature);
        return creature;
    }

    RivalHunter* Rival(float x, float z, int32_t level)
    {
        auto* rival = new RivalHunter;
        // An EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(rival->Load(&rivalKind));
        // State and requested state are set alike, so no change of state is pending at the first
        // step.
        rival->state = rival->requestedState = Creature::kTravelling;
        rival->SetSkill(level);
        return Listed(rival, x, z);
    }

    //! A bare animal (no body) of the kind at (x, z), alive.
    Creature* Animal(SpeciesInfo* kind, float x, float z)
    {
        auto* animal = new Creature;
        // Nothing is loaded for this creature, so the species and health that the rival's checks
        // and shot rely on are set by hand.
        animal->species = kind;
        animal->health = animal->maxHealth = 100;
        return Listed(animal, x, z);
    }

    // Tells whether the creature is still in the hunt's list. Only the address is handed on and
    // nothing is read through it here.
    bool Listed(const Creature* creature) const
    {
        return counting.creatures.Find(const_cast<Creature*>(creature)) != nullptr;
    }

    SpeciesInfo rivalKind;
    SpeciesInfo wardenKind;
};

TEST_F(PeopleTest, PeopleIdleOnTheGroundAndNeverReactToTheHunter)
{
    auto* warden = Listed(new PersonNpc, -100.0f, 300.0f);
    ASSERT_TRUE(warden->Load(&wardenKind));
    warden->SetMode(PersonNpc::kIdle);
    // Lifted 30 units off the ground, so the height check below passes only if stepping him puts
    // him back on the terrain.
    warden->position.y += 30.0f;
    // The hunter right beside him, loud, smelly and in sight.
    Place(-100.0f, 305.0f);
    Creature::SetNoiseLevel(1000000);
    Creature::SetScentLevel(1000000);
    Creature::SetHunterVisible(1);
    for (int frame = 0; frame < 3; ++frame)
        Step(warden, 2400);
    EXPECT_EQ(warden->state, PersonNpc::kIdle);
    EXPECT_EQ(warden->animation, PersonNpc::kIdleAnimation);
    EXPECT_FLOAT_EQ(warden->position.y, Ground(-100.0f, 300.0f).y);
    EXPECT_FLOAT_EQ(warden->position.x, -100.0f);
    EXPECT_FLOAT_EQ(warden->position.z, 300.0f);
    // A shot's state change does not reach a protected person.
    warden->SetState(Creature::kDead, -1);
    // Both requests have to be ignored: he is still idle after being told to die and to flee.
    warden->SetState(Creature::kFleeing, -1);
    EXPECT_EQ(warden->state, PersonNpc::kIdle);

    warden->SetMode(PersonNpc::kTalking);
    Step(warden, 2400);
    EXPECT_EQ(warden->state, PersonNpc::kTalking);
    EXPECT_EQ(warden->animation, PersonNpc::kTalkingAnimation);
    // Each of these modes has to end as idle, by two routes: SetMode replaces it at once, and a
    // value written straight into state is put right by the next step.
    for (int32_t mode : {-1, 0, 2, 3, 4, 5, 6, 8, 99})
    {
        warden->SetMode(mode);
        EXPECT_EQ(warden->state, PersonNpc::kIdle) << mode;
        warden->state = mode;
        Step(warden, 2400);
        EXPECT_EQ(warden->state, PersonNpc::kIdle) << mode;
    }
    // The animation is checked after one further step, since the last pass of the loop began with
    // a bad state.
    Step(warden, 2400);
    EXPECT_EQ(warden->animation, PersonNpc::kIdleAnimation);
}

TEST_F(PeopleTest, SkillTableByLevel)
{
    struct Case
    {
        int32_t level;
        float speed;
        int32_t hitChance;
        float range;
        uint8_t runs, bow;
    };
    // Levels outside 1..7 keep the construction's values and take only the walk speed.
    const Case cases[] = {
        {1, 4.0f, 30, 100, 0, 0},  {2, 4.4f, 35, 150, 0, 0},  {3, 4.8f, 50, 250, 0, 0},
        {4, 5.2f, 60, 200, 0, 0},  {5, 18.2f, 80, 300, 1, 1}, {6, 17.0f, 80, 400, 1, 0},
        {7, 19.2f, 90, 500, 1, 1}, {0, 3.5f, 50, 100, 0, 0},  {8, 3.5f, 50, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new rival, because levels 0 and 8 leave the earlier values alone. One
        // reused after level 7 would still show a hit chance of 90 and a range of 500 instead of
        // 50 and 100.
        RivalHunter* rival = Rival(-100.0f, 300.0f, c.level);
        EXPECT_FLOAT_EQ(rival->speed, c.speed) << c.level;
        EXPECT_EQ(rival->hitChance, c.hitChance) << c.level;
        EXPECT_FLOAT_EQ(rival->range, c.range) << c.level;
        EXPECT_EQ(rival->runs, c.runs) << c.level;
        EXPECT_EQ(rival->bow, c.bow) << c.level;
    }
}

TEST_F(PeopleTest, TheRivalShootsOnlyLivingAnimalsOfAnotherSpeciesWithAnOpenSeasonInRange)
{
    // One species is ruled out by its value of -1, the other by its status. Both are tried at 20
    // units, well inside the range of 100 of a level 1 rival, so distance cannot be the reason for
    // the refusal.
    SpeciesInfo closed, shielded;
    closed.index = 2;
    closed.value = -1;
    shielded.index = 25;
    shielded.status = kSpeciesProtected;
    RivalHunter* rival = Rival(-100.0f, 300.0f, 1);
    struct Case
    {
        const char* what;
        SpeciesInfo* kind;
        float dz;
        int32_t state;
        bool shot;
    };
    // The distances 99 and 100.5 lie on either side of the level 1 range of 100.
    const Case cases[] = {
        {"a deer in range", &deer, 99.0f, Creature::kFeeding, true},
        {"a fleeing deer in range", &deer, 50.0f, Creature::kFleeing, true},
        {"out of range", &deer, 100.5f, Creature::kFeeding, false},
        {"dead", &deer, 20.0f, Creature::kDead, false},
        {"the rival's own species", &rivalKind, 20.0f, Creature::kTravelling, false},
        {"no open season", &closed, 20.0f, Creature::kFeeding, false},
        {"protected", &shielded, 20.0f, Creature::kFeeding, false},
    };
    for (const Case& c : cases)
    {
        Creature* animal = Animal(c.kind, -100.0f, 300.0f + c.dz);
        animal->state = c.state;
        EXPECT_EQ(rival->IsTarget(animal), c.shot) << c.what;
    }
    EXPECT_FALSE(rival->IsTarget(rival));

    // Searching while travelling: the first shootable creature of the list is taken and faced.
    AddWaypoint(-100.0f, 900.0f);
    // It is added last and so heads the list, ahead of the earlier deer that are also shootable.
    // Its offset from the rival's starting point is 40 by 30, a distance of 50.
    Creature* first = Animal(&deer, -60.0f, 330.0f);
    Step(rival, 2400);
    EXPECT_EQ(rival->target, first);
    EXPECT_EQ(rival->state, RivalHunter::kShooting);
    const Vector3 to = first->position - rival->position;
    const float length = std::sqrt(to.x * to.x + to.z * to.z);
    // Elements 6 and 8 are taken as the x and z of the facing direction. Only the offset is
    // divided by its length, so the result is 1 when that direction is level, of unit length and
    // points at the animal.
    EXPECT_NEAR((rival->orientation[6] * to.x + rival->orientation[8] * to.z) / length, 1.0f, 1e-4f);
}

TEST_F(PeopleTest, AimShotAndKillOfTheRival)
{
    struct Case
    {
        int32_t level;
        int32_t hitChance;
        int32_t aim;
        bool hit;
    };
    // The level decides between rifle and bow, while the hit chance is overwritten with 100 or 0
    // so that the outcome does not depend on luck.
    const Case cases[] = {{3, 100, RivalHunter::kRifleAim, true},
                          {7, 100, RivalHunter::kBowAim, true},
                          {6, 0, RivalHunter::kRifleAim, false}};
    for (const Case& c : cases)
    {
        // All cases run in one fixture, so the counters of the case before are cleared.
        counting.career.rivalKills[deer.index] = 0;
        counting.extraNoise = 0;
        RivalHunter* rival = Rival(-100.0f, 300.0f, c.level);
        rival->hitChance = c.hitChance;
        Creature* deerShot = Animal(&deer, -100.0f, 320.0f);
        rival->target = deerShot;
        // Target and state are set directly, which skips the search and starts the test at the
        // aim.
        rival->state = rival->requestedState = RivalHunter::kShooting;

        // The first step starts the animation and sets the aim timer. Its own 1000 does not count
        // towards the aim, as the timer still holds the full value afterwards.
        Step(rival, 1000);
        EXPECT_EQ(rival->animation, RivalHunter::kShootAnimation) << c.level;
        EXPECT_EQ(rival->aimTimer, c.aim) << c.level;
        // Stops one unit short of the aim time, so the next step of 1 shows that the shot falls
        // exactly when the timer runs out.
        Step(rival, c.aim - 1);
        EXPECT_EQ(rival->shotFired, 0) << c.level;
        EXPECT_EQ(counting.extraNoise, 0) << c.level;
        Step(rival, 1);
        EXPECT_EQ(rival->shotFired, 1) << c.level;
        // Hit or miss the shot is a noise of a million for the hunt's frame.
        EXPECT_EQ(counting.extraNoise, RivalHunter::kShotNoise) << c.level;
        EXPECT_EQ(counting.career.rivalKills[deer.index], c.hit ? 1 : 0) << c.level;
        EXPECT_EQ(deerShot->health, c.hit ? 0 : 100) << c.level;
        EXPECT_EQ(deerShot->state, c.hit ? Creature::kDead : Creature::kFeeding) << c.level;
        EXPECT_EQ(deerShot->deathHour, c.hit ? RivalHunter::kKillDeathHour : 0) << c.level;
        // No second shot while the animation plays on.
        Step(rival, 50000);
        EXPECT_EQ(counting.extraNoise, RivalHunter::kShotNoise) << c.level;
        EXPECT_EQ(counting.career.rivalKills[deer.index], c.hit ? 1 : 0) << c.level;
        EXPECT_EQ(rival->state, RivalHunter::kShooting) << c.level;

        // The shoot animation ends: the kill leaves the area, a missed animal lives on.
        rival->model->StopAnimation(0.0, RivalHunter::kShootAnimation);
        Step(rival, 100);
        EXPECT_EQ(rival->state, Creature::kTravelling) << c.level;
        EXPECT_EQ(rival->shotFired, 0) << c.level;
        EXPECT_EQ(rival->target, nullptr) << c.level;
        // After a hit the deer may already be deleted, so only its address is used from here on.
        EXPECT_EQ(Listed(deerShot), !c.hit) << c.level;
        // The rival's kill counts in rivalKills and adds nothing to the killed list.
        EXPECT_TRUE(counting.killed.empty()) << c.level;
    }
}

TEST_F(PeopleTest, ATargetDeletedElsewhereIsNoLongerTheRivals)
{
    RivalHunter* rival = Rival(-100.0f, 300.0f, 2);
    Creature* deerShot = Animal(&deer, -100.0f, 320.0f);
    rival->target = deerShot;
    rival->state = rival->requestedState = RivalHunter::kShooting;
    Step(rival, 1000);
    // Claimed, respawned or unloaded: however the hunt deletes it.
    counting.RemoveCreature(deerShot);
    // The removal itself has to clear the rival's target, before its next step, or the rival would
    // aim at a deleted creature.
    EXPECT_EQ(rival->target, nullptr);
    // With a certain hit, only the lost target can keep the kill count at 0. The shot is still
    // fired and the rival still goes back to travelling.
    rival->hitChance = 100;
    Step(rival, RivalHunter::kRifleAim);
    EXPECT_EQ(rival->shotFired, 1);
    EXPECT_EQ(counting.career.rivalKills[deer.index], 0);
    rival->model->StopAnimation(0.0, RivalHunter::kShootAnimation);
    Step(rival, 100);
    EXPECT_EQ(rival->state, Creature::kTravelling);
}

TEST_F(PeopleTest, NoReachableWaypointRestsTheRivalForThreeGameHours)
{
    RivalHunter* rival = Rival(-100.0f, 300.0f, 1);
    // No waypoint at all.
    EXPECT_FALSE(rival->PickDestination());
    EXPECT_EQ(rival->idleTimer, RivalHunter::kFailedPickRest);
    EXPECT_EQ(rival->requestedState, Creature::kFeeding);

    // Only waypoints under deep water, of any species.
    AddWaypoint(128.0f, -128.0f, 7);
    AddWaypoint(200.0f, -64.0f, 1);
    // The first failure left both values set, so they are reset. Otherwise the checks below would
    // pass even if the second failure changed nothing.
    rival->idleTimer = 0;
    rival->requestedState = Creature::kTravelling;
    EXPECT_FALSE(rival->PickDestination());
    EXPECT_EQ(rival->idleTimer, RivalHunter::kFailedPickRest);
    EXPECT_EQ(rival->requestedState, Creature::kFeeding);
    EXPECT_EQ(rival->waypoint, nullptr);

    // A travelling rival rests from its next frame on, and gets up after the three hours.
    rival->requestedState = Creature::kTravelling;
    Step(rival, 100);
    EXPECT_EQ(rival->state, Creature::kFeeding);
    Step(rival, RivalHunter::kFailedPickRest);
    // The step before uses up the rest, and this further one lets the rival take up travelling
    // again.
    Step(rival, 100);
    EXPECT_EQ(rival->state, Creature::kTravelling);

    // A dry waypoint of another species is taken.
    WaypointProp* dry = AddWaypoint(-100.0f, 700.0f, 33);
    // One pick is not certain to land on the single dry waypoint among the three, so up to twenty
    // are made, stopping at the first success.
    for (int attempt = 0; attempt < 20 && rival->waypoint != dry; ++attempt)
        rival->PickDestination();
    EXPECT_EQ(rival->waypoint, dry);
}

TEST_F(PeopleTest, TheRivalsSharedSoundsLiveFromItsLoadToItsRelease)
{
    // The files have to exist before the rival is loaded. Creating the inner directory also
    // creates Sound, which holds the other two.
    std::filesystem::create_directories("Sound/Rec_bow");
    for (const char* path : {"Sound/RivalWalk.wav", "Sound/RivalFire.wav", "Sound/Rec_bow/fire.wav"})
        WriteSilentWav(path);
    RivalHunter* rival = Rival(-100.0f, 300.0f, 5);
    for (const Sound3D* shared : {RivalHunter::walkSound, RivalHunter::rifleSound, RivalHunter::bowSound})
        EXPECT_NE(shared, nullptr);
    // Taken off the list before it is deleted, or TearDown would delete it a second time.
    counting.creatures.Remove(rival);
    delete rival;
    // The list copies the pointers as they are now, so the statics are read afresh after the
    // release.
    for (const Sound3D* shared : {RivalHunter::walkSound, RivalHunter::rifleSound, RivalHunter::bowSound})
        EXPECT_EQ(shared, nullptr);
}

TEST_F(PeopleTest, TheRivalsSequenceStopsBeyondTheNearClipAndItCannotBeHit)
{
    qCamera camera(&host.device);
    camera.nearClip = 50.0f;
    qCamera* before = host.device.GetCamera();
    host.device.SetCamera(&camera);
    // On the ground plane the two rivals stand about 22 and 316 units from the origin, on either
    // side of the near clip of 50.
    RivalHunter* near = Rival(-10.0f, 20.0f, 1);
    RivalHunter* far = Rival(-100.0f, 300.0f, 1);
    Step(near, 100);
    Step(far, 100);
    EXPECT_TRUE(near->model->IsSequenceEnabled());
    EXPECT_FALSE(far->model->IsSequenceEnabled());
    ::RayHit ray{};
    EXPECT_FALSE(far->RayHit(&ray));
    // The camera is local to this test, so the device gets its former one back before it goes out
    // of scope.
    host.device.SetCamera(before);
}
} // namespace
