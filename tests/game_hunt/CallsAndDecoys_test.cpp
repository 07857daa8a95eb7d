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
#include <filesystem>
#include <string>

namespace
{
class CallsAndDecoysTest : public FieldItemsTest
{
protected:
    void SetUp() override
    {
        FieldItemsTest::SetUp();
        if (HasFatalFailure())
            return;
        Place(-600.0f, -600.0f);
        at = hunter->position;
    }
    int BusyVoices() const
    {
        int busy = 0;
        for (audio::PannedVoice* handle : app.soundSystem->handles2D)
            busy += handle->Status() == audio::kVoicePlaying;
        return busy;
    }
    //! Uses the item of the id through the item factory's instance, as the HUD does.
    Tool* Use(int32_t id)
    {
        Tool* tool = ProvideItemInstance(&host.device, id);
        EXPECT_NE(tool, nullptr) << id;
        if (tool)
            hunt->SetActiveTool(tool);
        EXPECT_EQ(hunt->activeTool, nullptr);
        return tool;
    }
    static void Unpull(Creature* creature)
    {
        creature->approachFactor = creature->approachDecay = 0.0f;
        creature->attractPoint = Vector3(5.0f, 5.0f, 5.0f);
    }

    HuntSession* hunt = &counting;
    Vector3 at;
};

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
    } rows[] = {{22, 15, 0, false}, {23, 5, 1, false}, {24, 113, 0, true}, {25, 79, 0, true},
                {70, 99, 0, true},  {71, 121, 0, true}, {72, 52, 0, false}, {73, 123, 0, false},
                {74, 17, 0, false}, {75, 38, 0, false}, {76, 32, 0, false}};
    uint32_t now = kStartTime;
    for (const auto& row : rows)
    {
        Creature* creature = Bare(Species(row.species, kSpeciesGame, 100, row.rattles), at + Vector3(0, 0, 500));
        At(now);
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
        creature->state = Creature::kAlert;
        now += 10;
    }
}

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
    const float justInside = std::nextafter(1000.0f, 0.0f);
    const struct
    {
        SpeciesInfo* species;
        Vector3 offset;
        int32_t state;
        bool pulled;
    } cases[] = {
        {deer, {0, 0, 100}, Creature::kDead, true},       {deer, {0, 0, 100}, Creature::kFeeding, true},
        {deer, {0, 0, 100}, Creature::kBedded, true},     {deer, {0, 0, 100}, Creature::kRising, true},
        {deer, {0, 0, 100}, Creature::kTravelling, true}, {deer, {0, 0, 100}, Creature::kAlert, false},
        {deer, {0, 0, 100}, Creature::kFleeing, false},   {Species(17), {0, 0, 100}, Creature::kFeeding, false},
        {deer, {0, 0, 1000}, Creature::kFeeding, false},  {deer, {0, 0, justInside}, Creature::kFeeding, true},
        {deer, {600, 0, 800}, Creature::kFeeding, false}, {deer, {0, -600, -799}, Creature::kFeeding, true},
    };
    std::vector<Creature*> creatures;
    for (const auto& c : cases)
        creatures.push_back(Bare(c.species, at + c.offset, c.state));
    Use(22);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PulledToHunter(*creatures[i]), cases[i].pulled) << i;
}

TEST_F(CallsAndDecoysTest, TheRattlingBagPullsRattlersInSeasonWithin750)
{
    const struct
    {
        int32_t value;
        uint8_t rattles;
        float distance;
        bool pulled;
    } cases[] = {{0, 1, 749.0f, true},  {-1, 1, 100.0f, false}, {100, 0, 100.0f, false},
                 {100, 1, 750.0f, false}, {5, 1, 10.0f, true}};
    std::vector<Creature*> creatures;
    for (const auto& c : cases)
        creatures.push_back(Bare(Species(99, kSpeciesGame, c.value, c.rattles), at + Vector3(c.distance, 0, 0)));
    // Out of season comes first: an alert creature out of season is skipped as well.
    Use(23);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PulledToHunter(*creatures[i]), cases[i].pulled) << i;
}

TEST_F(CallsAndDecoysTest, LuresPullDownwindAlwaysAndUpwindNever)
{
    for (float direction : {0.0f, 1.3f, 4.0f})
    {
        counting.windDirection = direction;
        const Vector3 wind = counting.WindVector();
        Creature* downwind = Bare(Species(60), at + wind * 300.0f);
        Creature* upwind = Bare(Species(61), at - wind * 300.0f);
        Creature* across = Bare(Species(64), at + Vector3(wind.z, 0, -wind.x) * 300.0f);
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
        for (Creature* creature : {downwind, upwind, across})
            creature->state = Creature::kFleeing;
    }
}

TEST_F(CallsAndDecoysTest, WithADecoyStandingCallsSoundButPullNobody)
{
    Creature* deer = Bare(Species(60), at + Vector3(0, 0, 100));
    counting.placedAttractorCount = 1;
    app.soundSystem->StopAll();
    Use(22);
    EXPECT_EQ(BusyVoices(), 1);
    EXPECT_FALSE(PulledToHunter(*deer));
    counting.placedAttractorCount = 0;
    At(kStartTime + 2000);
    Use(22);
    EXPECT_TRUE(PulledToHunter(*deer));
}

TEST_F(CallsAndDecoysTest, DeadlyLuresKillTheLivingAndRaiseTheDead)
{
    deer.index = 60;
    Creature* animal = Spawn(-600.0f, -400.0f, Creature::kFeeding);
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
        const int32_t id = std::string(sound) == "DeerCall" ? 22 : 21;
        try
        {
            ProvideItemInstance(&host.device, id);
            ADD_FAILURE() << sound;
        }
        catch (const TeskError& error)
        {
            EXPECT_EQ(std::string(error.what()), std::string("Can't load ") + sound + ".wav");
        }
        EXPECT_EQ(GetItemInstance(id), nullptr);
    }
}
} // namespace
