// The spawners on the creatures' terrain (x and z from -1024 to 1024, water over x 0..256,
// z 0..-512): the population's counts, log lines and places, and the scenery animals' spawn;
// then the scenery animal's own life.
#include "CreatureFixture.h"
#include "core/Random.h"
#include "game/hunt/AmbientAnimal.h"
#include "game/hunt/AnimalSpawning.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/qMorph.h"
#include "tools/morph/MorphShapes.h"

#include <cmath>
#include <cstring>
#include <set>

namespace
{
//! The creatures' hunt with the spawners reachable.
class SpawningHunt : public KillCountingHunt
{
public:
    using HuntSession::SpawnAnimals;
    using HuntSession::TrySpawnAmbient;
    using HuntSession::DeleteAmbientModels;
};

//! Dry ground: the flat top of the hill, 200 ahead of it still on top.
constexpr float kHillX = -192.0f, kHillZ = 300.0f;

// Height is left out, so an animal set on sloping ground still measures its plain distance from
// the waypoint.
float HorizontalDistance(const Vector3& a, const float b[3])
{
    const float dx = a.x - b[0], dz = a.z - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The third row of the matrix is the heading, so an unrotated animal faces along +z.
Vector3 Forward(const Matrix3& m)
{
    return Vector3{m[6], m[7], m[8]};
}

// The rows bracket each branch: a difficulty of 2 or more gives the minimum and reports a scaled
// range of 0 to 0, 1 uses the range as it is, and 0 or less raises it by half and truncates. For 3
// to 5 at easy that is 4.5 and 7.5, hence 4 to 7. Four and four stays unscaled at both ends, and a
// maximum below the minimum yields the scaled minimum alone.
TEST(SpawnCountTest, TheDifficultyScalesTheRangeAndMinIsTheFloor)
{
    const struct
    {
        const char* name;
        int32_t min, max, difficulty;
        std::set<int32_t> counts;
        int32_t scaledMin, scaledMax;
        bool skipped;
    } cases[] = {
        {"hard gives min", 3, 8, 2, {3}, 0, 0, false},
        {"hard past the end", 3, 8, 9, {3}, 0, 0, false},
        {"normal", 2, 4, 1, {2, 3, 4}, 2, 4, false},
        {"easy, truncated", 3, 5, 0, {4, 5, 6, 7}, 4, 7, false},
        {"easy below the end", 3, 5, -4, {4, 5, 6, 7}, 4, 7, false},
        {"four and four, easy", 4, 4, 0, {4}, 4, 4, false},
        {"four and four, hard", 4, 4, 2, {4}, 4, 4, false},
        {"none", 0, 0, 1, {0}, 0, 0, true},
        {"no max at normal", 5, 0, 1, {5}, 5, 0, false},
        {"no max at easy", 5, 0, 0, {7}, 7, 0, false},
        {"range one short", 3, 2, 1, {3}, 3, 2, false},
        {"only a max", 0, 3, 1, {0, 1, 2, 3}, 0, 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reseeding for each row makes its draws repeatable and independent of the rows before it.
        SeedRand(5);
        std::set<int32_t> seen;
        for (int draw = 0; draw < 200; ++draw)
        {
            const SpawnCount count = DrawSpawnCount(c.min, c.max, c.difficulty);
            seen.insert(count.count);
            EXPECT_EQ(count.scaledMin, c.scaledMin);
            EXPECT_EQ(count.scaledMax, c.scaledMax);
            EXPECT_EQ(count.skipped, c.skipped);
        }
        // Equality of the sets checks both directions: no draw falls outside the range, and both
        // ends are reached. With at most four values, 200 draws leave practically no chance of
        // missing one.
        EXPECT_EQ(seen, c.counts);
    }
}

// With a half-size of 1024 the band starts 500 from the edge, at 524, which itself is left alone.
// Beyond it the result no longer depends on the input: -525 and -2000 both become -474, while 544
// and 2000 both become 574. The two sides are not mirror images, so each needs its own rows.
TEST(SpawnCountTest, TheBorderPushesLowSidesInAndHighSidesOut)
{
    const struct
    {
        float value, placed;
    } cases[] = {{-1024 + 480, -1024 + 550}, {1024 - 480, 1024 - 450}, {-524, -524}, {524, 524},
                 {-525, -474},               {0, 0},                   {-2000, -474}, {2000, 574}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampSpawnCoordinate(c.value, 1024.0f), c.placed) << c.value;
}

// Puts a SpawningHunt in place of the fixture's session, sharing its hunter and terrain, with four
// species that differ in whether they have a model and a range. Creatures and scenery animals in
// the spawner's lists are heap objects that TearDown deletes; the species are only linked there
// and belong to the fixture.
class SpawningTest : public CreatureTest
{
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its failure has
        // to be checked here before its objects are used.
        if (HasFatalFailure())
            return;
        spawner.hunter = hunter;
        spawner.terrain = terrain->terrain.get();
        // Code that reaches the hunt through the global now works on this spawner and its lists.
        gHuntSession = &spawner;
        std::strcpy(other.name, "Other");
        other.id = 2;
        other.index = 2;
        other.spawnMin = other.spawnMax = 2;
        other.templateModel = std::make_unique<GrannyModel>();
        // Has a model but keeps its default range, and the log expected of a whole population has
        // no line for it.
        none.id = 3;
        none.templateModel = std::make_unique<GrannyModel>();
        // A species without a model in this area is skipped without a line.
        absent.id = 1;
        // A minimum of 9 would show up at once in the counts and the total if this species were
        // not passed over.
        absent.spawnMin = 9;
        // Each AddHead goes in front of the last, so the spawner meets deer first, then other,
        // none and absent. The expected log depends on that order.
        for (SpeciesInfo* kind : {&absent, &none, &other, &deer})
            spawner.species.AddHead(kind);
        // Drops what the setup itself logged, so that a test sees only the spawner's lines.
        host.device.debugLines.clear();
    }
    void TearDown() override
    {
        // Unlinked but not deleted, because these species are members of the fixture and not heap
        // objects.
        while (spawner.species.head)
            spawner.species.Unlink(spawner.species.head);
        spawner.DeleteAmbientModels();
        while (spawner.creatures.head)
        {
            // The item is fetched before the unlink, since head no longer names this node
            // afterwards.
            Creature* creature = spawner.creatures.head->item;
            spawner.creatures.Unlink(spawner.creatures.head);
            delete creature;
        }
        while (spawner.ambientAnimals.head)
        {
            AmbientAnimal* animal = spawner.ambientAnimals.head->item;
            spawner.ambientAnimals.Unlink(spawner.ambientAnimals.head);
            delete animal;
        }
        // Released here because the members themselves are destroyed only after TearDown, the base
        // class's part included, has finished.
        other.templateModel.reset();
        none.templateModel.reset();
        // The hunter and terrain are borrowed from the base fixture, so the spawner lets go of
        // them before that fixture is torn down.
        spawner.hunter = nullptr;
        spawner.terrain = nullptr;
        CreatureTest::TearDown();
    }
    //! A scenery model of three animations (idle, moving, dying) for each kind.
    void MakeAmbientModels()
    {
        // The flag brings the first two animations, and the one pushed here becomes the third,
        // which the animal plays when it dies.
        MorphModel shape = WavingFlag(4);
        shape.animations.push_back({"die", {{1, 4.0f, {}}, {2, 4.0f, {}}, {3, 4.0f, {}}}});
        ASSERT_TRUE(shape.File().Save("ambient.qmf"));
        // The reference lets the loop fill the spawner's own array. Each kind gets a separate
        // model, released by DeleteAmbientModels in TearDown.
        for (qMorph*& model : spawner.ambientModels)
        {
            model = new qMorph;
            model->Load(&host.device, "ambient.qmf", 1.0f);
        }
    }
    //! The number of lines the log holds that equal text.
    size_t LogCount(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : host.device.debugLines)
            count += line == text ? 1 : 0;
        return count;
    }
    //! The scenery spawn tried once with the generator seeded.
    AmbientAnimal* TryAmbient(uint32_t seed)
    {
        // The same seed repeats the same draws, so a test can try an attempt again under changed
        // conditions and know that only those conditions differ.
        SeedRand(seed);
        const int32_t before = spawner.ambientAnimals.count;
        spawner.TrySpawnAmbient();
        // An attempt may be refused, so a grown count is the sign of success; the newcomer is then
        // at the head of the list. The list keeps it, and a caller who deletes it must take it out
        // first.
        return spawner.ambientAnimals.count > before ? spawner.ambientAnimals.head->item : nullptr;
    }

    SpawningHunt spawner;
    SpeciesInfo other, none, absent;
};

TEST_F(SpawningTest, APopulationFansOutFromItsWaypointsWithItsLogLines)
{
    // Equal ends fix the count, leaving only the waypoint and the heading to chance.
    deer.spawnMin = deer.spawnMax = 3;
    WaypointProp* point = AddWaypoint(100.0f, 300.0f);
    // This waypoint differs from the first in its third argument. All deer must still end up on
    // the first one, so the spawner has to pass this one over.
    AddWaypoint(-300.0f, 300.0f, 9);
    // The clock supplies the seed, as the first expected log line shows.
    host.device.time = 4321;
    spawner.SpawnAnimals();

    // The order matters: a species' complaint about missing spawn points comes before its count
    // line. That line shows the animals really placed beside the range asked for, so Other reads 0
    // against a minimum of 2, and the total stays at 3.
    const std::vector<std::string> expected = {
        "Animal Spawn Seed: 4321",
        "  Number Test Deer Spawned: 3 (min 3, max 3) (Actual min 3, max 3)",
        "  No spawn points for Other",
        "  Number Other Spawned: 0 (min 2, max 2) (Actual min 2, max 2)",
        "Total Animals Spawned: 3",
    };
    // Lines that begin with Warning are left out of the comparison; rfind with position 0 tests
    // for a prefix only.
    std::vector<std::string> lines;
    for (const std::string& line : host.device.debugLines)
        if (line.rfind("Warning", 0) != 0)
            lines.push_back(line);
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(spawner.creatures.count, 3);
    std::set<int> distances;
    for (qListNode<Creature>* node = spawner.creatures.head; node; node = node->next)
    {
        Creature* creature = node->item;
        EXPECT_EQ(creature->species, &deer);
        EXPECT_EQ(creature->waypoint, point);
        EXPECT_EQ(creature->borderHit, 1);
        EXPECT_EQ(creature->GetState(), Creature::kTravelling);
        // Pushed out along its own heading by its place in the count.
        const Vector3 offset{creature->position.x - 100.0f, 0.0f, creature->position.z - 300.0f};
        const float distance = HorizontalDistance(creature->position, point->position);
        // The dot product equals the full length of the offset only when the two directions agree,
        // so this proves that the animal was pushed straight ahead and not sideways or back.
        EXPECT_NEAR(Dot(offset, Forward(creature->orientation)), distance, 1e-3f);
        // Rounding keeps float noise from making two entries of one distance.
        distances.insert(static_cast<int>(std::lround(distance)));
        EXPECT_EQ(creature->position.y, 0.0f);
    }
    // Five units for each place in the count: the first animal stands at 5, the second at 10 and
    // the third at 15.
    EXPECT_EQ(distances, (std::set<int>{5, 10, 15}));
}

// The place is counted over the whole species and not per waypoint. The farthest animal is pushed
// 40 * 5 = 200, which from a waypoint coordinate of 200 reaches 400 at most, short of the 524
// where the border clamp would spoil the distances.
TEST_F(SpawningTest, AnimalsShareWaypointsEachPushedOutByItsPlaceInTheCount)
{
    deer.spawnMin = deer.spawnMax = 40;
    AddWaypoint(-200.0f, 100.0f);
    AddWaypoint(200.0f, -100.0f);
    spawner.SpawnAnimals();
    ASSERT_EQ(spawner.creatures.count, 40);
    std::set<int> distances;
    int atFirst = 0;
    for (qListNode<Creature>* node = spawner.creatures.head; node; node = node->next)
    {
        const float distance = HorizontalDistance(node->item->position, node->item->waypoint->position);
        distances.insert(static_cast<int>(std::lround(distance)));
        atFirst += node->item->waypoint->position[0] < 0.0f ? 1 : 0;
    }
    std::set<int> steps;
    for (int step = 1; step <= 40; ++step)
        steps.insert(step * 5);
    // Forty animals and forty different steps, so no place in the count was used twice or left
    // out.
    EXPECT_EQ(distances, steps);
    // Strictly between 0 and 40 means that both waypoints were used.
    EXPECT_GT(atFirst, 0);
    EXPECT_LT(atFirst, 40);
}

// The single animal is pushed 5 from -544 and 544, so each coordinate stays beyond 524 whatever
// its heading. The clamp then gives the same exact result for each seed.
TEST_F(SpawningTest, AnimalsNearTheBorderMoveInOnTheLowSideAndOutOnTheHigh)
{
    deer.spawnMin = deer.spawnMax = 1;
    // 480 from the low x edge and from the high z edge.
    AddWaypoint(-1024.0f + 480.0f, 1024.0f - 480.0f);
    // Each clock value gives another seed. The count staying at 1 also shows that a new population
    // replaces the previous one.
    for (uint32_t time : {100u, 2000u, 30000u})
    {
        host.device.time = time;
        spawner.SpawnAnimals();
        ASSERT_EQ(spawner.creatures.count, 1);
        const Vector3& at = spawner.creatures.head->item->position;
        EXPECT_EQ(at.x, -1024.0f + 550.0f);
        EXPECT_EQ(at.z, 1024.0f - 450.0f);
    }
}

TEST_F(SpawningTest, ARespawnKeepsPeopleAndLeavesUnclaimedCarcassesToBeFined)
{
    SpeciesInfo person;
    person.status = kSpeciesProtected;
    // Allocated on the heap because emptying the list deletes its creatures. The carcass must not
    // be touched once SpawnAnimals has run.
    auto* warden = new Creature;
    warden->species = &person;
    auto* carcass = new Creature;
    carcass->species = &deer;
    carcass->state = Creature::kDead;
    spawner.creatures.AddHead(warden);
    spawner.creatures.AddHead(carcass);
    spawner.claimableCount = 1;
    // No deer are due and there is no waypoint for Other, so what remains in the list can only
    // have survived the clearing.
    deer.spawnMin = deer.spawnMax = 0;
    spawner.SpawnAnimals();
    ASSERT_EQ(spawner.creatures.count, 1);
    EXPECT_EQ(spawner.creatures.head->item, warden);
    EXPECT_EQ(spawner.unclaimedCheckPending, 1);
    // Without claimable kills nothing is pending.
    spawner.unclaimedCheckPending = 0;
    spawner.claimableCount = 0;
    spawner.SpawnAnimals();
    EXPECT_EQ(spawner.unclaimedCheckPending, 0);
    // A range of 0 to 0 is skipped before the count line is written.
    EXPECT_EQ(LogCount("  Number Test Deer Spawned: 0 (min 0, max 0) (Actual min 0, max 0)"), 0u);
}

// A successful attempt puts the animal either exactly 200 ahead or 20 to the left of that point.
// The chosen hill is flat there, which lets the height be compared exactly.
TEST_F(SpawningTest, AScenerySpawnComesAheadOfTheHunterOnDryUncrowdedGround)
{
    MakeAmbientModels();
    for (uint8_t& allowed : spawner.ambientAllowed)
        allowed = 1;
    Place(kHillX, kHillZ, 0.0f);
    const Vector3 ahead = hunter->position + Forward(hunter->orientation) * 200.0f;
    const Vector3 right{hunter->world[0], hunter->world[1], hunter->world[2]};
    int spawned = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        AmbientAnimal* animal = TryAmbient(seed);
        if (!animal)
            continue;
        ++spawned;
        const Vector3 at = animal->position;
        const bool centred = std::fabs(at.x - ahead.x) < 1e-3f && std::fabs(at.z - ahead.z) < 1e-3f;
        const Vector3 left = ahead - right * 20.0f;
        const bool aside = std::fabs(at.x - left.x) < 1e-3f && std::fabs(at.z - left.z) < 1e-3f;
        EXPECT_TRUE(centred || aside) << at.x << " " << at.z;
        EXPECT_EQ(at.y, ahead.y);
        ASSERT_NE(animal->model, nullptr);
        EXPECT_EQ(animal->model->parent, animal);
        EXPECT_EQ(animal->removable, 1);
        // The spawned animal crowds every later attempt; take it away again.
        EXPECT_EQ(TryAmbient(seed), nullptr);
        // The repeated seed draws the same numbers as the attempt that just succeeded, so only
        // crowding explains its refusal. As it added nothing, the head is still this animal.
        spawner.ambientAnimals.Unlink(spawner.ambientAnimals.head);
        delete animal;
    }
    // Seven in ten attempts try.
    EXPECT_GT(spawned, 15);
    // About 28 of the 40 seeds should spawn. The loose bounds require many successes and at least
    // one refusal without depending on the exact sequence.
    EXPECT_LT(spawned, 40);
}

// For the wet row the hunter stands on dry ground at z -600, and 200 ahead is z -400, inside the
// water; 20 units to the side is still wet. The crowding rows bracket a radius of 800.
TEST_F(SpawningTest, NoSceneryAnimalWhereWetCrowdedOrNoKindAllowed)
{
    MakeAmbientModels();
    const struct
    {
        const char* name;
        float hunterX, hunterZ;
        float otherDistance; // 0: no other animal
        int allowedKind;     // -1: none
        bool spawns;
    } cases[] = {
        {"dry, alone", kHillX, kHillZ, 0, 2, true},
        {"water ahead", 128, -600, 0, 2, false},
        {"crowded at 799", kHillX, kHillZ, 799, 2, false},
        {"neighbour at 801", kHillX, kHillZ, 801, 2, true},
        {"no kind allowed", kHillX, kHillZ, 0, -1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The flags outlast a row, so the previous row's kind has to be cleared first.
        for (uint8_t& allowed : spawner.ambientAllowed)
            allowed = 0;
        if (c.allowedKind >= 0)
            spawner.ambientAllowed[c.allowedKind] = 1;
        Place(c.hunterX, c.hunterZ, 0.0f);
        const Vector3 ahead = hunter->position + Forward(hunter->orientation) * 200.0f;
        AmbientAnimal* neighbour = nullptr;
        if (c.otherDistance > 0)
        {
            // Only its position counts here, so it needs no model. At 799 the candidate 20 to the
            // side is about 799.25 away, so it is crowded too and cannot slip through.
            neighbour = new AmbientAnimal;
            // Beside the centred candidate, away from the one 20 units to the side.
            neighbour->position = ahead + Vector3{0.0f, 0.0f, c.otherDistance};
            spawner.ambientAnimals.AddHead(neighbour);
        }
        int spawned = 0;
        for (uint32_t seed = 1; seed <= 20; ++seed)
            if (AmbientAnimal* animal = TryAmbient(seed))
            {
                ++spawned;
                // Taken out at once, or it would crowd the remaining seeds. It is removed by item
                // because the neighbour may share the list.
                spawner.ambientAnimals.Remove(animal);
                delete animal;
            }
        // A row that forbids spawning must refuse all twenty seeds, while one success is enough
        // for the others.
        EXPECT_EQ(spawned > 0, c.spawns);
        if (neighbour)
        {
            spawner.ambientAnimals.Remove(neighbour);
            delete neighbour;
        }
    }
}

TEST_F(SpawningTest, OnlyTheBirdsStandStill)
{
    MakeAmbientModels();
    Place(kHillX, kHillZ, 0.0f);
    // With a single kind allowed at a time, the animal that appears is known to be of that kind.
    // Kind 5 stands still, kind 2 reacts.
    for (int kind : {5, 2})
    {
        for (uint8_t& allowed : spawner.ambientAllowed)
            allowed = 0;
        spawner.ambientAllowed[kind] = 1;
        AmbientAnimal* animal = nullptr;
        // A seed can be refused by the chance roll, so the next one is tried until an animal
        // appears.
        for (uint32_t seed = 1; !animal && seed < 20; ++seed)
            animal = TryAmbient(seed);
        ASSERT_NE(animal, nullptr);
        EXPECT_EQ(animal->reacts, kind == 5 ? 0 : 1);
        spawner.ambientAnimals.Remove(animal);
        delete animal;
    }
}

TEST_F(SpawningTest, TheSceneryCheatPutsAnAllowedKind50AheadWithoutTheSpawnersChecks)
{
    MakeAmbientModels();
    // Puts the session in the state in which the cheat key is expected to act.
    spawner.areaLoaded = 1;
    spawner.cheatMode = 1;
    // The turn gives the heading both an x and a z part, so swapped or ignored axes would show in
    // the position.
    Place(kHillX, kHillZ, 0.7f);
    // The last row of the world matrix is the position and the third row is the heading, here as
    // four-wide rows.
    const Vector3 at{hunter->world[12], hunter->world[13], hunter->world[14]};
    const Vector3 ahead = at + Vector3{hunter->world[8], hunter->world[9], hunter->world[10]} * 50.0f;
    struct Case
    {
        const char* what;
        int allowedKind; // -1: none
        bool ctrl;
        int added;
        uint8_t reacts;
    };
    // Animals stay in the list from row to row. The second one therefore lands on top of the
    // first, which the ordinary spawner would refuse as crowded.
    const Case cases[] = {
        {"the birds, standing still", 5, true, 1, 0},
        {"a kind that wanders, again on the same spot", 2, true, 1, 1},
        {"no kind allowed gives up", -1, true, 0, 0},
        {"Z without Ctrl", 2, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        for (uint8_t& allowed : spawner.ambientAllowed)
            allowed = 0;
        if (c.allowedKind >= 0)
            spawner.ambientAllowed[c.allowedKind] = 1;
        // The count grows over the rows, so each is judged by its difference. TearDown deletes the
        // animals.
        const int32_t before = spawner.ambientAnimals.count;
        // Set in each row, as the key's state would otherwise carry over from the row before.
        Hold(29, c.ctrl);
        spawner.KeyDown('Z');
        ASSERT_EQ(spawner.ambientAnimals.count - before, c.added) << c.what;
        if (!c.added)
            continue;
        AmbientAnimal* animal = spawner.ambientAnimals.head->item;
        EXPECT_EQ(animal->position.x, ahead.x) << c.what;
        EXPECT_EQ(animal->position.y, ahead.y) << c.what;
        EXPECT_EQ(animal->position.z, ahead.z) << c.what;
        EXPECT_EQ(animal->reacts, c.reacts) << c.what;
        ASSERT_NE(animal->model, nullptr) << c.what;
    }
    Hold(29, false);
}

//! A scenery animal standing 'distance' ahead of the hunter, drawn, with a creature in the hunt.
class SceneryAnimalTest : public SpawningTest
{
protected:
    void SetUp() override
    {
        SpawningTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeAmbientModels();
        Place(-600.0f, 600.0f, 0.0f);
        // Animals startle only while the hunt has a creature, so an empty list would make the
        // flight tests fail. TearDown deletes this one with the list.
        spawner.creatures.AddHead(new Creature);
    }
    // The fixture owns the animal and it is not in the spawner's list. Each call destroys the
    // previous one, so an earlier pointer must not be used again.
    AmbientAnimal* Standing(float distance)
    {
        animal = std::make_unique<AmbientAnimal>();
        animal->Load(spawner.ambientModels[0]);
        animal->position = hunter->position + Vector3{0.0f, 0.0f, distance};
        animal->drawn = 1;
        return animal.get();
    }
    std::unique_ptr<AmbientAnimal> animal;
};

// Silence startles at 20 units but not at 26. Noise must exceed 100, and its reach does not follow
// its level: 101 is enough at 400 units, while 500 fails at 501. Being undrawn, being a standing
// kind or an invisible hunter each suppresses a flight that the first row shows would otherwise
// happen.
TEST_F(SceneryAnimalTest, ItStartlesNearbyOrAtANoiseAndFleesStraightAway)
{
    const struct
    {
        const char* name;
        float distance;
        int32_t noise;
        bool drawn, reacts, invisible;
        bool flees;
    } cases[] = {
        {"20 units, silent", 20, 0, true, true, false, true},
        {"26 units, silent", 26, 0, true, true, false, false},
        {"400 units at 100", 400, 100, true, true, false, false},
        {"400 units at 101", 400, 101, true, true, false, true},
        {"501 units at 500", 501, 500, true, true, false, false},
        {"not drawn", 20, 0, false, true, false, false},
        {"standing kind", 20, 0, true, false, false, false},
        {"invisible hunter", 20, 0, true, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new animal for each row, so that a flight begun in one cannot be mistaken for a
        // reaction in the next.
        AmbientAnimal* a = Standing(c.distance);
        a->drawn = c.drawn ? 1 : 0;
        a->reacts = c.reacts ? 1 : 0;
        Creature::SetNoiseLevel(c.noise);
        Creature::HunterInvisible = c.invisible ? 1 : 0;
        // With no time passing the animal decides but does not travel, so the distance in the
        // table holds exactly.
        a->Update(0.0f);
        EXPECT_EQ(a->fleeing, c.flees ? 1 : 0);
        EXPECT_EQ(a->model->currentAnimation, c.flees ? AmbientAnimal::kMoving : AmbientAnimal::kIdle);
        if (c.flees)
        {
            // The hunter is behind the animal on the z axis, so straight away means +z.
            const Vector3 forward = Forward(a->orientation);
            EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
            EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
        }
    }
    // The flag is static and would otherwise stay set for whatever runs next.
    Creature::HunterInvisible = 0;
    // With no creature in the hunt nothing startles.
    Creature* creature = spawner.creatures.head->item;
    spawner.creatures.Unlink(spawner.creatures.head);
    delete creature;
    // The last row left the noise at 0, so this repeats the first row's conditions with the
    // creature list as the only difference.
    AmbientAnimal* a = Standing(20);
    a->Update(0.0f);
    EXPECT_EQ(a->fleeing, 0);
}

TEST_F(SceneryAnimalTest, AFleeingAnimalRunsAndTurnsAwayFromTheHunter)
{
    AmbientAnimal* a = Standing(20);
    Creature::SetNoiseLevel(0);
    a->Update(0.0f);
    ASSERT_EQ(a->fleeing, 1);
    const float startZ = a->position.z;
    a->Update(0.5f);
    // Fifteen units in half a second is a flight speed of 30 a second.
    EXPECT_NEAR(a->position.z - startZ, 15.0f, 1e-3f);
    EXPECT_EQ(a->fleeTurnTimer, 500);
    // Heading straight away, either 45-degree turn points equally away; from a sideways
    // heading the turn away from the hunter is taken.
    a->fleeTurnTimer = 0;
    // A quarter turn puts the hunter square to the heading, so one 45-degree turn leads towards it
    // and the other away.
    EulerMatrix3(a->orientation, 0.0f, 1.5707964f, 0.0f);
    const Vector3 before = Forward(a->orientation);
    a->Update(0.01f);
    const Vector3 after = Forward(a->orientation);
    // This is the cosine of 45 degrees, which is the same for a turn to either side; the
    // comparison with the hunter's direction settles which one was taken.
    EXPECT_NEAR(Dot(before, after), 0.70710677f, 1e-4f);
    const Vector3 toHunter = hunter->position - a->position;
    EXPECT_LT(Dot(after, toHunter), Dot(before, toHunter));
    EXPECT_GE(a->fleeTurnTimer, 250);
    EXPECT_LT(a->fleeTurnTimer, 1500);
}

// Ground following depends on distance alone and ends between 301 and 2001 units. Animation needs
// both being drawn and being nearer, ending between 200 and 301.
TEST_F(SceneryAnimalTest, ItFollowsTheGroundAndIsAnimatedOnlyWhenDrawnAndNear)
{
    const struct
    {
        const char* name;
        float distance;
        bool drawn;
        bool snapped, animated;
    } cases[] = {
        {"near and drawn", 200, true, true, true},
        {"near, not drawn", 200, false, true, false},
        {"beyond 300", 301, true, true, false},
        {"beyond 2000", 2001, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AmbientAnimal* a = Standing(0);
        // The height of 77 is a marker: an animal too far away to follow the ground must keep it
        // exactly.
        a->position = Vector3{hunter->position.x - c.distance, 77.0f, hunter->position.z};
        a->drawn = c.drawn ? 1 : 0;
        // A change in the blend is the evidence that the model was animated, so the value is taken
        // before the update.
        const float blend = a->model->blend;
        a->Update(0.05f);
        EXPECT_EQ(a->position.y, c.snapped ? terrain->terrain->GetHeightAt(a->position) : 77.0f);
        EXPECT_EQ(a->model->blend != blend, c.animated);
    }
}

TEST_F(SceneryAnimalTest, AShotAnimalDiesOnceAndLiesStill)
{
    AmbientAnimal* a = Standing(20);
    // Death has to end a walk already under way, and at 20 units a living animal would also take
    // flight.
    a->walking = 1;
    a->Die();
    const Vector3 at = a->position;
    const Matrix3 facing = a->orientation;
    // Two hundred frames of 0.05 make 10 seconds, longer than a walk lasts, so any movement still
    // running would show.
    for (int frame = 0; frame < 200; ++frame)
        a->Update(0.05f);
    EXPECT_EQ(a->model->currentAnimation, AmbientAnimal::kDying);
    EXPECT_EQ(a->model->stopped, 1);
    EXPECT_EQ(a->fleeing, 0);
    // Only x and z are compared, since following the ground may still change the height.
    EXPECT_EQ(a->position.x, at.x);
    EXPECT_EQ(a->position.z, at.z);
    EXPECT_EQ(std::memcmp(a->orientation.m, facing.m, sizeof facing.m), 0);
}

TEST_F(SceneryAnimalTest, RestAndWalkAlternateAndTheWalkTurnsAtMostAStepAFrame)
{
    AmbientAnimal* a = Standing(100);
    // An expired timer switches between rest and walk on the next update, which also draws the new
    // duration in milliseconds.
    a->walkTimer = 0;
    a->Update(0.01f);
    ASSERT_EQ(a->walking, 1);
    EXPECT_EQ(a->model->currentAnimation, AmbientAnimal::kMoving);
    EXPECT_GE(a->walkTimer, 3000);
    EXPECT_LT(a->walkTimer, 5000);
    // 25 frames of 0.1 take 2.5 seconds, less than the shortest walk of 3, so the animal cannot
    // stop midway. At 5 units a second it covers 12.5, and from 100 away it stays well outside the
    // silent startling distance.
    for (int frame = 0; frame < 25; ++frame)
    {
        const Vector3 before = Forward(a->orientation), from = a->position;
        a->Update(0.1f);
        // The limit is a 64th of a half turn, about 2.8 degrees, per frame. A smaller angle has a
        // larger cosine, hence the lower bound.
        EXPECT_GE(Dot(before, Forward(a->orientation)), std::cos(3.14159265f / 64.0f) - 1e-5f);
        const float dx = a->position.x - from.x, dz = a->position.z - from.z;
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 0.5f, 1e-3f);
    }
    a->walkTimer = 0;
    a->Update(0.01f);
    EXPECT_EQ(a->walking, 0);
    EXPECT_EQ(a->model->currentAnimation, AmbientAnimal::kIdle);
    EXPECT_GE(a->walkTimer, 3000);
    EXPECT_LT(a->walkTimer, 10000);
}

TEST_F(SceneryAnimalTest, ARayFindsTheModelInItsPlace)
{
    AmbientAnimal* a = Standing(100);
    // Brings the model to the animal's position first, since the ray is tested against the model
    // and not against the position.
    a->UpdateTree(0.0f);
    RayHit ray;
    ray.origin = a->position + Vector3{0.5f, 0.3f, -10.0f};
    ray.direction = Vector3{0.0f, 0.0f, 1.0f};
    ray.distance = 0.0f;
    ASSERT_TRUE(a->RayIntersect(&ray));
    // The tolerance leaves room for the waves of the flag, whose surface is not flat.
    EXPECT_NEAR(ray.hitPoint.z, a->position.z, 0.2f);
    ray.origin = a->position + Vector3{5.0f, 0.3f, -10.0f};
    EXPECT_FALSE(a->RayIntersect(&ray));
    // The same record is reused after a hit, so the miss itself has to leave kNoHit in the
    // distance.
    EXPECT_EQ(ray.distance, kNoHit);
}
} // namespace
