// The calls, lures, cover scent and rattling bag, and the decoys and feeders, on the
// creatures' terrain with the game's object kinds, a silent sound output, a seeded generator
// and the device clock driven by the test: the two-second locks, whom each pulls, the wind,
// the deadly-lures cheat, placing and picking up, and the pulls of what stands.
#include "FieldItemsFixture.h"

#include "core/TeskError.h"
#include "game/equipment/CallsAndLures.h"
#include "game/equipment/DecoysAndFeeders.h"
#include "game/equipment/ItemTable.h"
#include "platform/audio/PannedVoice.h"
#include "props/qTerrainObject.h"
#include "sound/SoundSystem.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
//! A creature of the species at the offset from the source of a pull, in the state, and
//! whether the pull reaches it.
struct PullCase
{
    SpeciesInfo* species;
    // Measured from the hunter for a call and from the placed object for a decoy, so the same kind
    // of table serves both tests.
    Vector3 offset;
    int32_t state;
    bool pulled;
};

// Creatures are placed at known offsets from a source, an item is used or a standing attractor
// updated at a chosen clock time, and the creatures' approach fields then show whom the pull
// reached. A pull stays on a creature until something clears it, so tests that pull repeatedly
// call Unpull between rounds.
class CallsAndDecoysTest : public FieldItemsTest
{
protected:
    void SetUp() override
    {
        FieldItemsTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        Place(-600.0f, -600.0f);
        // A copy taken once: offsets built on it stay put when a test moves the hunter later.
        at = hunter->position;
    }
    int BusyVoices() const
    {
        int busy = 0;
        // Adds one for each 2D voice that is playing. Tests call StopAll first, so the sum counts
        // only the sounds started since then.
        for (audio::PannedVoice* handle : app.soundSystem->handles2D)
            busy += handle->Status() == audio::kVoicePlaying;
        return busy;
    }
    //! Uses the item of the id through the item factory's instance, as the HUD does.
    Tool* Use(int32_t id)
    {
        // A second use of an id gets the same tool back, which is why its lastUse lock and its
        // placed object carry over from one use to the next.
        Tool* tool = ProvideItemInstance(&host.device, id);
        EXPECT_NE(tool, nullptr) << id;
        if (tool)
            hunt->SetActiveTool(tool);
        // These items act while being activated and give up the active slot at once, so no tool
        // may be left active here.
        EXPECT_EQ(hunt->activeTool, nullptr);
        return tool;
    }
    static void Unpull(Creature* creature)
    {
        creature->approachFactor = creature->approachDecay = 0.0f;
        // A point none of the tests uses as a source, so PulledTo cannot succeed on a target left
        // over from an earlier pull.
        creature->attractPoint = Vector3(5.0f, 5.0f, 5.0f);
    }

    //! The placed object's position.
    static Vector3 PositionOf(const qTerrainObject* object)
    {
        return Vector3(object->instance->x, object->instance->y, object->instance->z);
    }
    // Compares exactly, without a tolerance: a pull sets the factor to 1 and the decay to 0 and
    // stores the source's coordinates unchanged. A creature pulled toward another source fails on
    // the point alone.
    static bool PulledTo(const Creature& creature, const Vector3& q)
    {
        return creature.approachFactor == 1.0f && creature.approachDecay == 0.0f && creature.attractPoint.x == q.x &&
               creature.attractPoint.y == q.y && creature.attractPoint.z == q.z;
    }
    // Walks the terrain's object list and compares addresses only, so it may be asked about an
    // object that has already been taken off the terrain.
    bool OnTerrain(const qTerrainObject* object) const
    {
        for (const qTerrainObject* o = terrain->terrain->objects; o; o = o->next)
            if (o == object)
                return true;
        return false;
    }
    // For tests that need the placing to succeed; the message on the HUD is printed on failure
    // because it tells why the item was refused. Tests that expect a refusal call Use instead.
    PlacedAttractor* PlaceItem(int32_t id)
    {
        auto* tool = static_cast<PlacedAttractor*>(Use(id));
        EXPECT_NE(tool->placed, nullptr) << id << " " << counting.hudMessage;
        return tool;
    }

    // The same session the tests reach as counting, so a setting made through one name is seen
    // through the other.
    HuntSession* hunt = &counting;
    Vector3 at;
};

// Three uses per item pin the lock from both sides: the first works, one 1999 ms later does
// nothing at all, and one 2000 ms after the first works again. A refused use must leave lastUse
// alone, otherwise repeated tries would keep pushing the end of the lock away.
TEST_F(CallsAndDecoysTest, EachCallAndLureWaitsTwoSecondsBetweenUses)
{
    // Each row: the item id, a species of its set, and where a pulled one stands (lures:
    // straight downwind, with the wind blowing along +z).
    const struct
    {
        int32_t id;
        int32_t species;
        uint8_t rattles;
        bool lure;
    } rows[] = {{22, 15, 0, false}, {23, 5, 1, false},  {24, 113, 0, true}, {25, 79, 0, true},
                {70, 99, 0, true},  {71, 121, 0, true}, {72, 52, 0, false}, {73, 123, 0, false},
                {74, 17, 0, false}, {75, 38, 0, false}, {76, 32, 0, false}};
    uint32_t now = kStartTime;
    for (const auto& row : rows)
    {
        // 500 units is inside the reach of every item in the table, the shortest being the
        // rattling bag's 750. Only the bag's row sets rattles, since the bag looks for that flag.
        Creature* creature = Bare(Species(row.species, kSpeciesGame, 100, row.rattles), at + Vector3(0, 0, 500));
        At(now);
        // Silences earlier sounds so that the count of one below belongs to this use.
        app.soundSystem->StopAll();
        auto* tool = static_cast<CallTool*>(Use(row.id));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->lastUse, static_cast<int32_t>(now)) << row.id;
        EXPECT_TRUE(PulledToHunter(*creature)) << row.id;
        EXPECT_EQ(BusyVoices(), 1) << row.id;

        Unpull(creature);
        app.soundSystem->StopAll();
        At(now + 1999);
        Use(row.id);
        EXPECT_EQ(tool->lastUse, static_cast<int32_t>(now)) << row.id;
        EXPECT_FALSE(PulledToHunter(*creature)) << row.id;
        EXPECT_EQ(BusyVoices(), 0) << row.id;

        At(now + 2000);
        Use(row.id);
        EXPECT_EQ(tool->lastUse, static_cast<int32_t>(now + 2000)) << row.id;
        EXPECT_TRUE(PulledToHunter(*creature)) << row.id;
        Unpull(creature);
        // Alert creatures are not pulled, so this row's creature stays out of the later rows.
        creature->state = Creature::kAlert;
        // The next row starts at now + 10, which is 1990 ms before this row's last use. That is no
        // obstacle, because each tool keeps its own lastUse; the shift also gives every row a
        // different time to check.
        now += 10;
    }
}

// The clock is an unsigned 32-bit count of milliseconds and lastUse its signed copy. From
// 0xFFFFFC00 (-1024 when signed), 2000 ms more wraps to 976, and 976 - (-1024) is still 2000, so
// the lock has to work on the difference and not compare the two times directly.
TEST_F(CallsAndDecoysTest, LocksBelongToEachToolAndSurviveTheClocksWrap)
{
    Creature* deer = Bare(Species(60), at + Vector3(0, 0, 100));
    At(0xFFFFFC00u); // 1024 ms before the wrap
    Use(22);
    EXPECT_TRUE(PulledToHunter(*deer));
    Unpull(deer);
    // Another call is not held by the first one's lock.
    Use(74);
    Use(72);
    EXPECT_EQ(static_cast<CallTool*>(GetItemInstance(74))->lastUse, static_cast<int32_t>(0xFFFFFC00u));
    // 1999 ms later, past the wrap: still locked; 2000 ms later it works.
    At(0xFFFFFC00u + 1999u);
    Use(22);
    EXPECT_FALSE(PulledToHunter(*deer));
    At(0xFFFFFC00u + 2000u);
    Use(22);
    EXPECT_TRUE(PulledToHunter(*deer));
    EXPECT_EQ(static_cast<CallTool*>(GetItemInstance(22))->lastUse, 976);
}

// Each use that gets through takes 20 off the scent: 50 to 30, no change at 1999 ms, then 30 to
// 10. The deer 10 units away shows that cover scent shares the lock but does not pull.
TEST_F(CallsAndDecoysTest, CoverScentLowersTheScentOncePerLock)
{
    hunter->scent = 50.0f;
    Creature* deer = Bare(Species(60), at + Vector3(0, 0, 10));
    Use(21);
    EXPECT_EQ(hunter->scent, 30.0f);
    EXPECT_FALSE(PulledToHunter(*deer));
    At(kStartTime + 1999);
    Use(21);
    EXPECT_EQ(hunter->scent, 30.0f);
    At(kStartTime + 2000);
    Use(21);
    EXPECT_EQ(hunter->scent, 10.0f);
}

TEST_F(CallsAndDecoysTest, ACallPullsOnlyCalmCreaturesOfItsSetWithinReach)
{
    SpeciesInfo* deer = Species(60);
    // The largest float below 1000. Paired with the case at exactly 1000, it shows that the limit
    // itself is out of reach. The offset {600, 0, 800} is also exactly 1000 long, so the distance
    // is measured in a straight line and not per axis.
    const float justInside = std::nextafter(1000.0f, 0.0f);
    const PullCase cases[] = {
        {deer, {0, 0, 100}, Creature::kDead, true},       {deer, {0, 0, 100}, Creature::kFeeding, true},
        {deer, {0, 0, 100}, Creature::kBedded, true},     {deer, {0, 0, 100}, Creature::kRising, true},
        {deer, {0, 0, 100}, Creature::kTravelling, true}, {deer, {0, 0, 100}, Creature::kAlert, false},
        {deer, {0, 0, 100}, Creature::kFleeing, false},   {Species(17), {0, 0, 100}, Creature::kFeeding, false},
        {deer, {0, 0, 1000}, Creature::kFeeding, false},  {deer, {0, 0, justInside}, Creature::kFeeding, true},
        {deer, {600, 0, 800}, Creature::kFeeding, false}, {deer, {0, -600, -799}, Creature::kFeeding, true},
    };
    // All the creatures stand there together for a single use, so each case is judged on its own
    // state, species and distance while the others are present.
    std::vector<Creature*> creatures;
    for (const auto& c : cases)
        creatures.push_back(Bare(c.species, at + c.offset, c.state));
    Use(22);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PulledToHunter(*creatures[i]), cases[i].pulled) << i;
}

// The species index is 99 in every case, so only the value, the rattles flag and the distance
// decide. A value of 0 still counts as in season and -1 does not; 749 units is within reach and
// exactly 750 is not.
TEST_F(CallsAndDecoysTest, TheRattlingBagPullsRattlersInSeasonWithin750)
{
    const struct
    {
        int32_t value;
        uint8_t rattles;
        float distance;
        bool pulled;
    } cases[] = {{0, 1, 749.0f, true},
                 {-1, 1, 100.0f, false},
                 {100, 0, 100.0f, false},
                 {100, 1, 750.0f, false},
                 {5, 1, 10.0f, true}};
    std::vector<Creature*> creatures;
    for (const auto& c : cases)
        creatures.push_back(Bare(Species(99, kSpeciesGame, c.value, c.rattles), at + Vector3(c.distance, 0, 0)));
    // Out of season comes first: an alert creature out of season is skipped as well.
    Use(23);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PulledToHunter(*creatures[i]), cases[i].pulled) << i;
}

// Fifty uses for each wind direction show that the outcome does not depend on a random draw:
// straight downwind is pulled every time, straight upwind and square across the wind not once.
TEST_F(CallsAndDecoysTest, LuresPullDownwindAlwaysAndUpwindNever)
{
    for (float direction : {0.0f, 1.3f, 4.0f})
    {
        counting.windDirection = direction;
        const Vector3 wind = counting.WindVector();
        Creature* downwind = Bare(Species(60), at + wind * 300.0f);
        Creature* upwind = Bare(Species(61), at - wind * 300.0f);
        // The wind vector turned a quarter circle on the ground, so this creature is neither
        // upwind nor downwind.
        Creature* across = Bare(Species(64), at + Vector3(wind.z, 0, -wind.x) * 300.0f);
        // The one lure instance keeps its lock across the directions, so each direction needs a
        // later start. Fifty uses 2000 ms apart end 98000 ms after their start; direction 1.3
        // begins about 130000 ms in and direction 4.0 at 400000, both clear of the uses before
        // them.
        uint32_t now = kStartTime + static_cast<uint32_t>(direction * 100000.0f);
        for (int use = 0; use < 50; ++use, now += 2000)
        {
            At(now);
            Use(24);
            EXPECT_TRUE(PulledToHunter(*downwind)) << direction << " " << use;
            EXPECT_FALSE(PulledToHunter(*upwind)) << direction << " " << use;
            EXPECT_FALSE(PulledToHunter(*across)) << direction << " " << use;
            Unpull(downwind);
        }
        // Fleeing creatures are not pulled, so this direction's three cannot take part in the next
        // one's.
        for (Creature* creature : {downwind, upwind, across})
            creature->state = Creature::kFleeing;
    }
}

TEST_F(CallsAndDecoysTest, WithADecoyStandingCallsSoundButPullNobody)
{
    Creature* deer = Bare(Species(60), at + Vector3(0, 0, 100));
    // The count alone is enough to hold back the pull; no object has to stand on the terrain.
    counting.placedAttractorCount = 1;
    app.soundSystem->StopAll();
    Use(22);
    EXPECT_EQ(BusyVoices(), 1);
    EXPECT_FALSE(PulledToHunter(*deer));
    counting.placedAttractorCount = 0;
    // A full two seconds pass, so the lock of the first use cannot be what decides the second.
    At(kStartTime + 2000);
    Use(22);
    EXPECT_TRUE(PulledToHunter(*deer));
}

// With the cheat on, a use acts by the creature's state: the feeding animal drops to health 0 and
// dies, and the next use finds it dead and brings it back travelling with health 100. The second
// use waits out the lock like any other.
TEST_F(CallsAndDecoysTest, DeadlyLuresKillTheLivingAndRaiseTheDead)
{
    deer.index = 60;
    Creature* animal = Spawn(-600.0f, -400.0f, Creature::kFeeding);
    // The session's list has to hold the animal for the call to find it. The EXPECT checks do not
    // end the test when they fail, so the removal at the end still runs.
    counting.creatures.AddHead(animal);
    counting.deadlyLures = 1;
    // A decoy standing stops the pull, not the cheat.
    counting.placedAttractorCount = 1;
    Use(22);
    EXPECT_EQ(animal->GetHealth(), 0);
    EXPECT_EQ(animal->GetState(), Creature::kDead);
    EXPECT_FALSE(PulledToHunter(*animal));
    At(kStartTime + 2000);
    Use(22);
    EXPECT_EQ(animal->GetHealth(), 100);
    EXPECT_EQ(animal->GetState(), Creature::kTravelling);
    counting.creatures.Remove(animal);
}

TEST_F(CallsAndDecoysTest, AMissingSoundNamesItsFile)
{
    for (const char* sound : {"DeerCall", "CScent"})
    {
        std::filesystem::remove(std::string("Sound/") + sound + ".wav");
        // Compared as std::string because == on two char pointers would compare addresses and not
        // the text.
        const int32_t id = std::string(sound) == "DeerCall" ? 22 : 21;
        try
        {
            ProvideItemInstance(&host.device, id);
            // Reached only if loading did not throw.
            ADD_FAILURE() << sound;
        }
        catch (const TeskError& error)
        {
            EXPECT_EQ(std::string(error.what()), std::string("Can't load ") + sound + ".wav");
        }
        // A failed load must leave no instance behind, or a later use would get a tool without its
        // sound.
        EXPECT_EQ(GetItemInstance(id), nullptr);
    }
}

// The spot lies 10 units along the heading, x by the sine and z by the cosine. For the turkey
// decoy, with heading 1.0 and the hunter at (-700, -700), that is about (-691.59, -694.60).
// Placing also starts the pull timer, fills the item's own slot and raises the shared count.
TEST_F(CallsAndDecoysTest, EachDecoyAndFeederStandsTenAheadOnTheGround)
{
    const struct
    {
        int32_t id;
        const char* property;
        int32_t slot;
        const char* message;
        float heading;
    } rows[] = {{43, "DECOY", 0, "Decoy placed, use the item again to pick it up", 0.0f},
                {45, "DECOYTURKEY", 1, "Decoy placed, use the item again to pick it up", 1.0f},
                {68, "DECOYPRONGHORN", 2, "Decoy placed, use the item again to pick it up", 3.0f},
                {44, "FEEDER", 3, "Feeder placed, use the item again to pick it up", 4.5f},
                {69, "FEEDERALL", 4, "Feeder placed, use the item again to pick it up", 6.0f}};
    int32_t count = 0;
    float z = -900.0f;
    for (const auto& row : rows)
    {
        // Moves 100 units on for each row, which keeps every spot clear of the objects already
        // placed.
        Place(-700.0f, z += 100.0f, row.heading);
        // A different time for each slot, so lastPull is shown to come from the moment of placing.
        At(kStartTime + static_cast<uint32_t>(row.slot));
        PlacedAttractor* tool = PlaceItem(row.id);
        ASSERT_NE(tool->placed, nullptr);
        const Vector3 q = PositionOf(tool->placed);
        EXPECT_NEAR(q.x, -700.0f + 10.0f * std::sin(row.heading), 1e-3f) << row.id;
        EXPECT_NEAR(q.z, z + 10.0f * std::cos(row.heading), 1e-3f) << row.id;
        EXPECT_EQ(q.y, 0.0f) << row.id;
        EXPECT_EQ(tool->placed->instance->entry, KindOf(row.property)) << row.id;
        EXPECT_EQ(tool->kindIndex, KindOf(row.property)) << row.id;
        EXPECT_STREQ(counting.hudMessage, row.message);
        EXPECT_EQ(counting.hudMessageTime, 3000);
        EXPECT_EQ(tool->lastPull, static_cast<int32_t>(kStartTime) + row.slot);
        EXPECT_EQ(counting.placedAttractors[row.slot], tool);
        EXPECT_EQ(counting.placedAttractorCount, ++count);
    }
}

TEST_F(CallsAndDecoysTest, AnAreaWithoutTheKindLeavesTheItemSilent)
{
    // Renames the kind's property so that no DECOY is left to find. DECOYS and DECOYTURKEY both
    // begin with DECOY, so the lookup must match the whole word; it then reports -1, and the use
    // places nothing and shows no message.
    std::snprintf(terrain->terrain->library[KindOf("DECOY")]->entry->props[0], kPropertyLineSize, "%s", "DECOYS");
    auto* decoy = static_cast<PlacedAttractor*>(Use(43));
    EXPECT_EQ(decoy->placed, nullptr);
    EXPECT_EQ(decoy->kindIndex, -1);
    EXPECT_STREQ(counting.hudMessage, "");
    EXPECT_EQ(counting.placedAttractorCount, 0);
}

TEST_F(CallsAndDecoysTest, PlacingNeedsFlatGroundOnTheMapClearOfObjects)
{
    // The horizontal part of a unit normal whose upright part is 0.95. Doubled, it gives (0, 1.9,
    // 0.6245) with length 2, so the test on the upright share must divide by the length. Adding
    // 0.01 brings the share down to about 0.9485, which is refused, as is a normal of zero length.
    const float side = std::sqrt(1.0f - 0.95f * 0.95f);
    EXPECT_TRUE(PlacedAttractor::GroundAccepts(Vector3(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(PlacedAttractor::GroundAccepts(Vector3(0.0f, 1.9f, 2.0f * side)));
    EXPECT_FALSE(PlacedAttractor::GroundAccepts(Vector3(0.0f, 1.9f, 2.0f * side + 0.01f)));
    EXPECT_FALSE(PlacedAttractor::GroundAccepts(Vector3(0.0f, 0.0f, 0.0f)));

    const char* refused = "This is not a valid place to put the feeder";
    // On the hill's slope; then off the map's edge.
    Place(-320.0f, 500.0f);
    auto* feeder = static_cast<PlacedAttractor*>(Use(44));
    EXPECT_EQ(feeder->placed, nullptr);
    EXPECT_STREQ(counting.hudMessage, refused);
    // Cleared before each new try, because the previous refusal left the same text and would
    // satisfy the check by itself.
    counting.hudMessage[0] = '\0';
    // Ten ahead along +z is z 1030, so the hunter is still on the map but the spot is not.
    Place(-600.0f, 1020.0f);
    Use(44);
    EXPECT_EQ(feeder->placed, nullptr);
    EXPECT_STREQ(counting.hudMessage, refused);

    // Another object at a squared distance of 99.9 from the spot, then at 10 units.
    Place(-600.0f, -600.0f);
    // The spot is (-600, -590), and 99.9 is just under the squared clearance of 100. After this
    // object is removed, one exactly 10 away no longer blocks the spot, so the limit itself is
    // allowed. The clock does not move between these uses: placing is not held by the two-second
    // lock.
    qTerrainObject* other = PlaceSpoor(-600.0f + std::sqrt(99.9f), 0.0f, -590.0f);
    counting.hudMessage[0] = '\0';
    Use(44);
    EXPECT_EQ(feeder->placed, nullptr);
    EXPECT_STREQ(counting.hudMessage, refused);
    terrain->Remove(other);
    PlaceSpoor(-590.0f, 0.0f, -590.0f);
    Use(44);
    ASSERT_NE(feeder->placed, nullptr);
    EXPECT_EQ(PositionOf(feeder->placed).z, -590.0f);
    // The refused tries must not have raised the count.
    EXPECT_EQ(counting.placedAttractorCount, 1);
}

TEST_F(CallsAndDecoysTest, PickingUpReachesTwoHundredUnits)
{
    PlacedAttractor* decoy = PlaceItem(43);
    qTerrainObject* object = decoy->placed;
    // Copied now, because the object leaves the terrain when it is picked up.
    const Vector3 q = PositionOf(object);
    // Half a unit beyond the limit is refused and leaves everything standing; exactly 200 is
    // accepted.
    hunter->position = q + Vector3(0.0f, 0.0f, 200.5f);
    Use(43);
    EXPECT_STREQ(counting.hudMessage, "You are too far away from the decoy to pick it up");
    EXPECT_EQ(decoy->placed, object);
    EXPECT_EQ(counting.placedAttractorCount, 1);
    hunter->position = q + Vector3(0.0f, 0.0f, 200.0f);
    Use(43);
    EXPECT_STREQ(counting.hudMessage, "Decoy picked up");
    EXPECT_EQ(counting.hudMessageTime, 3000);
    EXPECT_EQ(decoy->placed, nullptr);
    EXPECT_FALSE(OnTerrain(object));
    EXPECT_EQ(counting.placedAttractors[0], nullptr);
    EXPECT_EQ(counting.placedAttractorCount, 0);
    // Used again, it is placed again.
    Place(-600.0f, -600.0f);
    PlaceItem(43);
    EXPECT_EQ(counting.placedAttractorCount, 1);
}

// The timer runs from the placing, then from each pull: nothing at 1999 ms, a pull at 2000,
// nothing at 3999 and a pull again at 4000. The reach is 750, not counting 750 itself, and the
// decoy draws toward its own position instead of the hunter's.
TEST_F(CallsAndDecoysTest, AStandingDecoyPullsEveryTwoSecondsTowardItself)
{
    PlacedAttractor* decoy = PlaceItem(43);
    const Vector3 q = PositionOf(decoy->placed);
    SpeciesInfo* whitetail = Species(60);
    const float justInside = std::nextafter(750.0f, 0.0f);
    const PullCase cases[] = {{whitetail, {0, 0, 300}, Creature::kTravelling, true},
                              {whitetail, {0, 0, -300}, Creature::kDead, true},
                              {whitetail, {750, 0, 0}, Creature::kFeeding, false},
                              {whitetail, {justInside, 0, 0}, Creature::kFeeding, true},
                              {whitetail, {0, 0, 10}, Creature::kAlert, false},
                              {Species(15), {0, 0, 10}, Creature::kFeeding, false}};
    std::vector<Creature*> creatures;
    for (const auto& c : cases)
        creatures.push_back(Bare(c.species, q + c.offset, c.state));
    for (uint32_t step : {0u, 2000u})
    {
        At(kStartTime + step + 1999);
        decoy->Update(0.016f);
        for (Creature* creature : creatures)
            EXPECT_FALSE(PulledTo(*creature, q)) << step;
        At(kStartTime + step + 2000);
        decoy->Update(0.016f);
        EXPECT_EQ(decoy->lastPull, static_cast<int32_t>(kStartTime + step + 2000));
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            EXPECT_EQ(PulledTo(*creatures[i], q), cases[i].pulled) << step << " " << i;
            // Clears the pull so the next round's check at 1999 ms starts from nothing.
            Unpull(creatures[i]);
        }
    }
    // Calls sound but pull nobody while it stands.
    At(kStartTime + 5000);
    Use(22);
    for (Creature* creature : creatures)
        EXPECT_FALSE(PulledToHunter(*creature));
}

// Picking up one attractor clears the approach of every calm creature in season, whichever
// attractor drew it. The feeder still stands, so it draws its creature back on its next pull,
// while the creature drawn by the decoy stays free.
TEST_F(CallsAndDecoysTest, PickingUpEndsEveryPullTheOtherAttractorsToo)
{
    PlacedAttractor* decoy = PlaceItem(43);
    Place(-600.0f, -300.0f);
    PlacedAttractor* feeder = PlaceItem(44);
    const Vector3 decoyAt = PositionOf(decoy->placed), feederAt = PositionOf(feeder->placed);
    Creature* byDecoy = Bare(Species(61), decoyAt + Vector3(-100, 0, 0));
    // Straight downwind of the feeder (the wind blows along +z).
    Creature* byFeeder = Bare(Species(15), feederAt + Vector3(0, 0, 200));
    Creature* outOfSeason = Bare(Species(31, kSpeciesGame, -1), feederAt + Vector3(0, 0, 100));
    Creature* alert = Bare(Species(64), decoyAt + Vector3(0, 0, 50), Creature::kAlert);
    // Values no pull would leave, so both a pull and a clearing would show. An alert creature must
    // get neither.
    alert->approachFactor = 0.5f;
    alert->approachDecay = 0.25f;
    At(kStartTime + 2000);
    decoy->Update(0.016f);
    feeder->Update(0.016f);
    EXPECT_TRUE(PulledTo(*byDecoy, decoyAt));
    EXPECT_TRUE(PulledTo(*byFeeder, feederAt));
    // Feeders pull out of season too.
    EXPECT_TRUE(PulledTo(*outOfSeason, feederAt));

    // Five units from the decoy, well inside the pick-up distance.
    hunter->position = decoyAt + Vector3(0, 0, 5);
    Use(43);
    EXPECT_EQ(counting.placedAttractorCount, 1);
    EXPECT_EQ(counting.placedAttractors[0], nullptr);
    EXPECT_EQ(counting.placedAttractors[3], feeder);
    for (Creature* creature : {byDecoy, byFeeder})
    {
        EXPECT_EQ(creature->approachFactor, 0.0f);
        EXPECT_EQ(creature->approachDecay, 0.0f);
    }
    // Only creatures in season and calm enough have their pull ended.
    EXPECT_TRUE(PulledTo(*outOfSeason, feederAt));
    EXPECT_EQ(alert->approachFactor, 0.5f);
    EXPECT_EQ(alert->approachDecay, 0.25f);
    At(kStartTime + 4000);
    feeder->Update(0.016f);
    EXPECT_TRUE(PulledTo(*byFeeder, feederAt));
    EXPECT_EQ(byDecoy->approachFactor, 0.0f);
}

// The creatures other than the first each fail one condition: upwind, protected, varmint, or no
// direction from the feeder at all. Forty pulls show that none of them gets through by chance.
TEST_F(CallsAndDecoysTest, FeedersPullDownwindOnlyAndTheAllSpeciesFeederOnlyGame)
{
    counting.windDirection = 2.0f;
    const Vector3 wind = counting.WindVector();
    PlacedAttractor* feeder = PlaceItem(69);
    const Vector3 q = PositionOf(feeder->placed);
    Creature* game = Bare(Species(5), q + wind * 400.0f);
    Creature* upwind = Bare(Species(6), q - wind * 400.0f);
    Creature* protectedOne = Bare(Species(7, kSpeciesProtected), q + wind * 300.0f);
    Creature* varmint = Bare(Species(8, kSpeciesVarmint), q + wind * 200.0f);
    // Standing on the feeder: no way from it to the creature, so the wind never carries to it.
    Creature* onTop = Bare(Species(9), q);
    for (uint32_t step = 1; step <= 40; ++step)
    {
        At(kStartTime + 2000 * step);
        feeder->Update(0.016f);
        EXPECT_TRUE(PulledTo(*game, q)) << step;
        for (Creature* creature : {upwind, protectedOne, varmint, onTop})
            EXPECT_FALSE(PulledTo(*creature, q)) << step;
        Unpull(game);
    }
}

// The cheat acts on the standing decoy's timed pulls just as it does on a call: the first pull
// kills the animal and the next, 2000 ms later, revives it. Neither needs the hunter to use an
// item again.
TEST_F(CallsAndDecoysTest, DeadlyLuresActThroughAStandingDecoy)
{
    deer.index = 60;
    PlacedAttractor* decoy = PlaceItem(43);
    const Vector3 q = PositionOf(decoy->placed);
    // About 28 units from the decoy, well within its reach.
    Creature* animal = Spawn(q.x + 20.0f, q.z + 20.0f, Creature::kFeeding);
    counting.creatures.AddHead(animal);
    counting.deadlyLures = 1;
    At(kStartTime + 2000);
    decoy->Update(0.016f);
    EXPECT_EQ(animal->GetHealth(), 0);
    EXPECT_EQ(animal->GetState(), Creature::kDead);
    At(kStartTime + 4000);
    decoy->Update(0.016f);
    EXPECT_EQ(animal->GetHealth(), 100);
    EXPECT_EQ(animal->GetState(), Creature::kTravelling);
    counting.creatures.Remove(animal);
}
} // namespace
