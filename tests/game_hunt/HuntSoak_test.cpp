// A long run of every hunting area on the recording device: each as a new hunt through two
// game days at a fixed frame time in fast time, with the area's own animals and people, a
// rival of one level after another (1 to 7 over the areas), a rain or snow spell each day and
// the hunter moved across the map now and then. Nothing crashes or leaks, every creature stays
// on the map, scenery animals come and go, and the counts change only for their causes: a
// sunk varmint, or a rival's kill taken away once his shot is over.
//
// The frame checks are a table of hooks: a later behaviour adds its own hook and its checks.
// The field items take their turns between the hunter's moves: the calls and lures, a decoy or
// feeder set down and picked up again, and the tracking tool. Before the calls and before
// setting down a decoy or feeder the hunter steps to an animal (upwind of it for the lures and
// feeders), as a hunter would, so every item pulls animals of its own species somewhere.
#include "DemoAnimals.h"
#include "DemoGameFixture.h"
#include "GameDemoArea.h"
#include "core/Random.h"
#include "core/TeskError.h"
#include "game/equipment/DecoysAndFeeders.h"
#include "game/equipment/ItemTable.h"
#include "game/hunt/AmbientAnimal.h"
#include "game/hunt/Creature.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/PersonNpc.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/hunt/RivalHunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/shell/GameApp.h"
#include "pack/PackFile.h"
#include "platform/input/TestDevices.h"
#include "model/TeskFile.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace
{
struct SoakArea
{
    const char* map;
    int32_t area;
};

const SoakArea kAreas[] = {{"Maps/area1-app.mpb", 0}, {"Maps/area2-dsw.mpb", 1}, {"Maps/area3-gt.mpb", 2},
                           {"Maps/area4-bc.mpb", 3},  {"Maps/area5-pnw.mpb", 4}, {"Maps/area6-co.mpb", 5},
                           {"Maps/area7-ak.mpb", 6},  {"Maps/area8-nwt.mpb", 7}};

//! Real milliseconds a frame; at fast time a frame is 24 x 4 x this many game milliseconds.
constexpr int32_t kFrameMs = 1500;
constexpr uint32_t kTwoDays = 2u * 24u * HuntSession::kHourMs;
//! Frames between the hunter's moves.
constexpr int kMoveEvery = 150;
//! The rival's range at each level from 1.
constexpr float kRivalRanges[] = {100, 150, 250, 200, 300, 400, 500};
//! The people every area places at its marker objects.
constexpr int kPeoplePerArea = 6;

//! What the run has seen of one area.
struct SoakTally
{
    int frames = 0;
    int ambientSpawned = 0;
    int ambientRemoved = 0;
    int spells = 0;
    int creaturesAtStart = 0;
    int snowFrames = 0;
    int rainFrames = 0;
    int32_t rivalLevel = 0;
    //! The rival's kills by the career record, and those that have left the area.
    int rivalKills = 0;
    int killsTakenAway = 0;
    // The field items: calls and lures used, decoys and feeders placed and picked up, tracking
    // tool uses, and how the animals a standing one pulled moved in the frames after.
    int callsUsed = 0;
    int placed = 0;
    int pickedUp = 0;
    int trackerUses = 0;
    int approached = 0;
    int receded = 0;
    //! The species indexes each item (by item id) pulled.
    std::map<int32_t, std::set<int32_t>> pulls;
};

//! The calls, lures, cover scent and rattling bag; the decoys and feeders.
constexpr int32_t kCallIds[] = {21, 22, 23, 24, 25, 70, 71, 72, 73, 74, 75, 76};
constexpr int32_t kAttractorIds[] = {43, 45, 68, 44, 69};
//! The feeders, which pull only animals downwind of them.
constexpr int32_t kFeederIds[] = {44, 69};

//! The demo species each item may pull, by item id: those of its set that the demo areas hold.
const std::map<int32_t, std::set<int32_t>>& DemoSpeciesPulledBy()
{
    using namespace DemoSpeciesId;
    static const std::map<int32_t, std::set<int32_t>> table = {
        {21, {}},
        {22, {kWhitetail, kMuleDeer}},
        {23, {kWhitetail, kMuleDeer}},
        {24, {kWhitetail}},
        {25, {kMuleDeer}},
        {70, {kElk}},
        {71, {kBlackBear}},
        {72, {kPronghorn}},
        {73, {kMoose}},
        {74, {kElk}},
        {75, {kCoyote, kBlackBear}},
        {76, {kTurkey}},
        {43, {kWhitetail, kMuleDeer}},
        {45, {kTurkey}},
        {68, {kPronghorn}},
        {44, {kTurkey, kWhitetail, kElk, kMuleDeer, kMoose}},
        {69, {kWhitetail, kMuleDeer, kElk, kBlackBear, kTurkey, kPronghorn, kMoose}},
    };
    return table;
}

class HuntSoakTest : public DemoGameTest
{
protected:
    //! Called around each frame: before (with the frame about to run) and after it.
    struct FrameHook
    {
        std::function<void()> before;
        std::function<void()> after;
    };

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        hunt = gHuntSession;
        app.settings.trophyAutoClaim = 1;
    }

    //! The hunter to a random dry place of the map, standing on the ground.
    void MoveHunter()
    {
        const Vector3 half = AreaHalfExtent(hunt->terrain);
        Hunter* hunter = hunt->hunter;
        for (int tries = 0; tries < 20; ++tries)
        {
            const Vector3 at{(static_cast<float>(Rand() % 1000) / 1000.0f - 0.5f) * half.x,
                             0.0f,
                             (static_cast<float>(Rand() % 1000) / 1000.0f - 0.5f) * half.z};
            if (hunt->terrain->GetHeightAt(at) > hunt->terrain->GetWaterHeight(at))
            {
                hunter->position = Vector3{at.x, hunt->terrain->GetHeightAt(at) + 5.0f, at.z};
                return;
            }
        }
    }

    //! Steps the hunter to a living animal that is not alert (game or varmint) whose species is
    //! among those given (any when empty), of the species counted least in steps: onto the
    //! ground the given distance upwind of it (downwind when negative) or, when any side will do
    //! and no animal has that ground, round it. Ground under water or within 600 units of the
    //! map's edge, where the hunter's walk is held back, is passed over; false when no animal
    //! has ground to step to.
    bool StepToAnimal(const std::set<int32_t>& among, float alongWind, bool anySide, std::map<int32_t, int>& steps)
    {
        std::vector<Creature*> animals;
        for (auto* node = hunt->creatures.head; node; node = node->next)
        {
            Creature* creature = node->item;
            const SpeciesInfo* kind = creature->species;
            if (kind && kind->status != kSpeciesProtected && creature->GetState() <= Creature::kTravelling &&
                (among.empty() || among.count(kind->index)))
                animals.push_back(creature);
        }
        std::stable_sort(animals.begin(), animals.end(),
                         [&steps](const Creature* a, const Creature* b)
                         { return steps[a->species->index] < steps[b->species->index]; });
        const Vector3 half = AreaHalfExtent(hunt->terrain);
        Vector3 wind = hunt->WindVector();
        wind.y = 0.0f;
        wind = wind * (1.0f / std::sqrt(Dot(wind, wind)));
        for (int turn = 0; turn < (anySide ? 8 : 1); ++turn)
            for (Creature* animal : animals)
            {
                const float angle = static_cast<float>(turn) * std::numbers::pi_v<float> / 4.0f;
                const float c = std::cos(angle), s = std::sin(angle);
                const Vector3 along{wind.x * c - wind.z * s, 0.0f, wind.x * s + wind.z * c};
                const Vector3 at = animal->position - along * alongWind;
                if (std::fabs(at.x) > half.x - 600.0f || std::fabs(at.z) > half.z - 600.0f ||
                    hunt->terrain->GetHeightAt(at) <= hunt->terrain->GetWaterHeight(at))
                    continue;
                hunt->hunter->position = Vector3{at.x, hunt->terrain->GetHeightAt(at) + 5.0f, at.z};
                ++steps[animal->species->index];
                return true;
            }
        return false;
    }

    //! Uses the call or lure and adds the species of the animals it pulled. The pull of a tool
    //! used before is set aside meanwhile, so only this tool's shows, and given back after.
    void UseCall(int32_t id, SoakTally& tally)
    {
        struct Pull
        {
            Creature* creature;
            float factor, decay;
            Vector3 point;
        };
        std::vector<Pull> before;
        for (auto* node = hunt->creatures.head; node; node = node->next)
        {
            Creature* c = node->item;
            before.push_back({c, c->approachFactor, c->approachDecay, c->attractPoint});
            c->approachFactor = 0.0f;
        }
        hunt->SetActiveTool(ProvideItemInstance(app.device, id));
        EXPECT_EQ(hunt->activeTool, nullptr) << id;
        for (const Pull& pull : before)
            if (pull.creature->approachFactor > 0.0f)
            {
                ASSERT_NE(pull.creature->species, nullptr);
                tally.pulls[id].insert(pull.creature->species->index);
            }
            else
            {
                pull.creature->approachFactor = pull.factor;
                pull.creature->approachDecay = pull.decay;
                pull.creature->attractPoint = pull.point;
            }
    }

    //! One frame of the hunt, drawn now and then.
    void Frame(int index)
    {
        host.device.frameTime = kFrameMs;
        host.device.time += kFrameMs;
        ++host.device.frameCount;
        app.frameSeconds = static_cast<float>(kFrameMs) / 1000.0f;
        for (FrameHook& hook : hooks)
            if (hook.before)
                hook.before();
        hunt->Update();
        if (index % 50 == 0)
            hunt->Draw();
        for (FrameHook& hook : hooks)
            if (hook.after)
                hook.after();
    }

    //! The checks every area runs each frame.
    void AddStandardHooks(SoakTally& tally)
    {
        // The population: nobody comes, and only sunk varmints and the rival's kills leave.
        enum class Cause
        {
            None,
            Sunk,
            RivalKill
        };
        auto mayLeave = std::make_shared<std::map<Creature*, Cause>>();
        hooks.push_back({[this, mayLeave]
                         {
                             mayLeave->clear();
                             for (auto* node = hunt->creatures.head; node; node = node->next)
                             {
                                 Creature* creature = node->item;
                                 Cause cause = Cause::None;
                                 if (creature->state == Creature::kDead &&
                                     creature->deathHour == RivalHunter::kKillDeathHour)
                                     cause = Cause::RivalKill;
                                 else if (creature->species && creature->species->status == kSpeciesVarmint &&
                                          creature->IsRemoved())
                                     cause = Cause::Sunk;
                                 (*mayLeave)[creature] = cause;
                             }
                         },
                         [this, mayLeave, &tally]
                         {
                             const Vector3 half = AreaHalfExtent(hunt->terrain);
                             std::set<Creature*> stayed;
                             for (auto* node = hunt->creatures.head; node; node = node->next)
                             {
                                 EXPECT_EQ(mayLeave->count(node->item), 1u) << "a creature came";
                                 stayed.insert(node->item);
                                 const Vector3& at = node->item->position;
                                 ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
                                 EXPECT_LE(std::fabs(at.x), half.x);
                                 EXPECT_LE(std::fabs(at.z), half.z);
                             }
                             for (const auto& [creature, cause] : *mayLeave)
                                 if (!stayed.count(creature))
                                 {
                                     EXPECT_NE(cause, Cause::None) << "a creature left without a cause";
                                     tally.killsTakenAway += cause == Cause::RivalKill;
                                 }
                         }});

        // The scenery: a new animal only when the spawn timer ran out, one at most; an animal
        // leaves only when removable and beyond 1,500 units of the hunter.
        auto before = std::make_shared<std::set<AmbientAnimal*>>();
        auto far = std::make_shared<std::set<AmbientAnimal*>>();
        auto timerRunsOut = std::make_shared<bool>(false);
        hooks.push_back({[this, before, far, timerRunsOut]
                         {
                             before->clear();
                             far->clear();
                             const Vector3 hunter{hunt->hunter->world[12], hunt->hunter->world[13],
                                                  hunt->hunter->world[14]};
                             for (auto* node = hunt->ambientAnimals.head; node; node = node->next)
                             {
                                 before->insert(node->item);
                                 const Vector3 offset = node->item->position - hunter;
                                 if (node->item->removable && Dot(offset, offset) > 2250000.0f)
                                     far->insert(node->item);
                             }
                             *timerRunsOut = hunt->ambientSpawnTimer - kFrameMs < 0;
                         },
                         [this, before, far, timerRunsOut, &tally]
                         {
                             int added = 0;
                             std::set<AmbientAnimal*> now;
                             for (auto* node = hunt->ambientAnimals.head; node; node = node->next)
                             {
                                 now.insert(node->item);
                                 if (!before->count(node->item))
                                     ++added;
                             }
                             EXPECT_LE(added, *timerRunsOut ? 1 : 0);
                             for (AmbientAnimal* animal : *before)
                                 EXPECT_EQ(now.count(animal) == 0, far->count(animal) == 1);
                             tally.ambientSpawned += added;
                             tally.ambientRemoved += static_cast<int>(far->size());
                         }});

        // A spell each day at ten; the area's rain or snow falls through it.
        auto lastSpellDay = std::make_shared<int32_t>(-1);
        hooks.push_back({[this, &tally, lastSpellDay]
                         {
                             const int32_t day = hunt->hour / 24;
                             if (hunt->hour % 24 == 10 && day != *lastSpellDay && hunt->precipitation)
                             {
                                 hunt->forcedStorm = 1;
                                 hunt->targetSkyType = hunt->StartPrecipitation(4);
                                 *lastSpellDay = day;
                                 ++tally.spells;
                             }
                         },
                         [this, &tally]
                         {
                             if (hunt->GetPrecipitation() <= 0.0f)
                                 return;
                             if (hunt->areaFile.weather[0] == 2)
                                 ++tally.snowFrames;
                             else
                                 ++tally.rainFrames;
                         }});
    }

    //! Every 150 frames (between the hunter's moves): all calls and lures used every other time;
    //! a decoy or feeder placed, then picked up 30 frames later; the animals each pulls watched
    //! for six frames;
    //! the tracking tool used and ended by a key.
    void AddFieldItemHooks(SoakTally& tally)
    {
        auto frame = std::make_shared<int>(-1);
        auto attractor = std::make_shared<PlacedAttractor*>(nullptr);
        auto watched = std::make_shared<std::vector<std::pair<Creature*, float>>>();
        hooks.push_back({[this, frame, attractor, watched, &tally]
                         {
                             const int phase = ++*frame % kMoveEvery;
                             const int cycle = *frame / kMoveEvery;
                             qDevice* device = app.device;
                             if (phase == 5 && cycle % 2 == 0)
                             {
                                 // 300 units upwind of an animal (or round it): within every call's
                                 // reach, and downwind of the lures.
                                 StepToAnimal({}, 300.0f, true, callSteps);
                                 for (int32_t id : kCallIds)
                                 {
                                     UseCall(id, tally);
                                     ++tally.callsUsed;
                                 }
                             }
                             if (phase == 10)
                             {
                                 const int32_t id = kAttractorIds[cycle % std::size(kAttractorIds)];
                                 // A feeder pulls downwind within 1,000 units: the hunter stands 800
                                 // upwind of an animal, past its nose. A decoy pulls all round within
                                 // 750: he stands 400 downwind of it (or round it), out of its scent.
                                 const bool feeder = std::find(std::begin(kFeederIds), std::end(kFeederIds), id) !=
                                                     std::end(kFeederIds);
                                 StepToAnimal(DemoSpeciesPulledBy().at(id), feeder ? 800.0f : -400.0f, !feeder,
                                              attractorSteps);
                                 auto* tool = static_cast<PlacedAttractor*>(ProvideItemInstance(device, id));
                                 hunt->SetActiveTool(tool);
                                 *attractor = tool->placed ? tool : nullptr;
                                 tally.placed += tool->placed != nullptr;
                                 EXPECT_EQ(hunt->placedAttractorCount, tool->placed != nullptr ? 1 : 0);
                             }
                             if (phase == 40 && *attractor)
                             {
                                 hunt->SetActiveTool(*attractor);
                                 EXPECT_EQ((*attractor)->placed, nullptr);
                                 EXPECT_EQ(hunt->placedAttractorCount, 0);
                                 tally.pickedUp += (*attractor)->placed == nullptr;
                                 *attractor = nullptr;
                             }
                             if (phase == 60)
                             {
                                 hunt->SetActiveTool(GetSetupTool(SetupTool::TrackFinder));
                                 ++tally.trackerUses;
                             }
                             if (phase == 63 && hunt->activeTool == GetSetupTool(SetupTool::TrackFinder))
                             {
                                 hunt->activeTool->KeyDown('W');
                                 EXPECT_EQ(hunt->activeTool, nullptr);
                                 EXPECT_EQ(hunt->hunter->camera->parent, hunt->hunter->viewFrame);
                             }
                         },
                         [this, frame, attractor, watched, &tally]
                         {
                             // Animals pulled toward the hunter by the calls, then toward a standing decoy or
                             // feeder: where each is six frames later, while the pull and its walk go on.
                             const int phase = *frame % kMoveEvery;
                             if (*attractor && (*attractor)->placed)
                             {
                                 const Vector3 at((*attractor)->placed->instance->x, (*attractor)->placed->instance->y,
                                                  (*attractor)->placed->instance->z);
                                 const int32_t id = kAttractorIds[(*frame / kMoveEvery) % std::size(kAttractorIds)];
                                 for (auto* node = hunt->creatures.head; node; node = node->next)
                                     if (node->item->approachFactor > 0.0f && node->item->attractPoint == at &&
                                         node->item->species)
                                         tally.pulls[id].insert(node->item->species->index);
                             }
                             Vector3 point;
                             if (phase == 6 || phase == 12)
                                 point = Vector3{};
                             else if ((phase == 13 || phase == 19) && *attractor && (*attractor)->placed)
                                 point = Vector3((*attractor)->placed->instance->x, (*attractor)->placed->instance->y,
                                                 (*attractor)->placed->instance->z);
                             else
                                 return;
                             const Vector3 goal = point == Vector3{} ? hunt->hunter->position : point;
                             auto pulled = [&point](const Creature& c) {
                                 return c.approachFactor > 0.0f && c.attractPoint == point &&
                                        c.GetState() == Creature::kTravelling;
                             };
                             auto distance = [&goal](const Creature& c)
                             { return std::hypot(c.position.x - goal.x, c.position.z - goal.z); };
                             if (phase == 6 || phase == 13)
                             {
                                 watched->clear();
                                 for (auto* node = hunt->creatures.head; node; node = node->next)
                                     if (pulled(*node->item))
                                         watched->emplace_back(node->item, distance(*node->item));
                                 return;
                             }
                             for (const auto& [creature, then] : *watched)
                                 if (hunt->creatures.Find(creature) && pulled(*creature))
                                     ++(distance(*creature) < then ? tally.approached : tally.receded);
                             watched->clear();
                         }});
    }

    //! The rival the load placed beside the hunter, with the level's range and the shared
    //! sounds, and the area's people idle at their markers; the rival, or null.
    RivalHunter* CheckCharactersPlaced(int32_t level)
    {
        RivalHunter* rival = nullptr;
        int rivals = 0, people = 0;
        for (auto* node = hunt->creatures.head; node; node = node->next)
        {
            if (auto* found = dynamic_cast<RivalHunter*>(node->item))
            {
                rival = found;
                ++rivals;
            }
            if (auto* person = dynamic_cast<PersonNpc*>(node->item))
            {
                ++people;
                EXPECT_EQ(person->state, PersonNpc::kIdle);
                EXPECT_EQ(person->GetParent(), hunt->world);
            }
        }
        EXPECT_EQ(people, kPeoplePerArea);
        EXPECT_EQ(rivals, 1);
        if (!rival)
            return nullptr;
        EXPECT_EQ(rival->GetParent(), hunt->world);
        EXPECT_EQ(rival->state, Creature::kTravelling);
        EXPECT_FLOAT_EQ(rival->range, kRivalRanges[level - 1]);
        const Vector3 offset = rival->position - hunt->hunter->position;
        EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), 10.0f, 1e-3f);
        for (const Sound3D* shared : {RivalHunter::walkSound, RivalHunter::rifleSound, RivalHunter::bowSound})
            EXPECT_NE(shared, nullptr);
        return rival;
    }

    //! The area as a new hunt through two game days with a rival of the level; false when it
    //! did not load.
    bool Soak(const SoakArea& area, int32_t rivalLevel, SoakTally& tally)
    {
        hunt->career.area = area.area;
        hunt->career.rivalLevel = rivalLevel;
        std::fill(std::begin(hunt->career.rivalKills), std::end(hunt->career.rivalKills), 0);
        tally.rivalLevel = rivalLevel;
        hunt->career.mode = 0;
        hunt->career.season = 1;
        hunt->career.difficulty = 2;
        hunt->career.missionResult = -1;
        hunt->wardenOff = 1;
        try
        {
            if (!hunt->LoadArea(area.map, true))
                return false;
        }
        catch (const TeskError& error)
        {
            ADD_FAILURE() << error.what();
            return false;
        }
        app.SetScreen(hunt);
        hunt->timeScale = 4;
        tally.creaturesAtStart = hunt->creatures.count;
        RivalHunter* rival = CheckCharactersPlaced(rivalLevel);
        hooks.clear();
        AddStandardHooks(tally);
        AddFieldItemHooks(tally);
        const uint32_t start = static_cast<uint32_t>(hunt->career.clock);
        for (int frame = 0; static_cast<uint32_t>(hunt->career.clock) - start < kTwoDays; ++frame)
        {
            if (frame % kMoveEvery == kMoveEvery - 1)
                MoveHunter();
            Frame(frame);
            ++tally.frames;
            if (HasFatalFailure() || !hunt->areaLoaded || hunt->stopRequested)
                break;
        }
        hooks.clear();
        for (int32_t kills : hunt->career.rivalKills)
            tally.rivalKills += kills;
        // Every kill of the rival but the one he may still be aiming at has left the area.
        int leftovers = 0;
        for (auto* node = hunt->creatures.head; node; node = node->next)
            if ((!rival || node->item != rival->target) && node->item->deathHour == RivalHunter::kKillDeathHour)
                ++leftovers;
        EXPECT_EQ(leftovers, 0);
        app.SetScreen(nullptr);
        hunt->UnloadArea(false);
        EXPECT_EQ(RivalHunter::walkSound, nullptr);
        return true;
    }

    HuntSession* hunt = nullptr;
    std::vector<FrameHook> hooks;
    //! How often the hunter stepped to an animal of each species index, over all areas: for
    //! the calls, and for a decoy or feeder.
    std::map<int32_t, int> callSteps;
    std::map<int32_t, int> attractorSteps;
};

TEST_F(HuntSoakTest, EveryAreaRunsTwoGameDaysWithItsLifeAndWeather)
{
    SeedRand(2024);
    int rain = 0, snow = 0, rivalKills = 0, killsTakenAway = 0;
    std::set<int32_t> rivalLevels;
    SoakTally items;
    for (const SoakArea& area : kAreas)
    {
        // Levels 1 to 7 over the areas, the last area at level 1 again.
        const int32_t level = area.area % 7 + 1;
        SCOPED_TRACE(std::string(area.map) + " rival level " + std::to_string(level));
        SoakTally tally;
        ASSERT_TRUE(Soak(area, level, tally));
        if (HasFatalFailure())
            return;
        // Two days at fast time, the hunt never stopped.
        EXPECT_GE(tally.frames, static_cast<int>(kTwoDays / (kFrameMs * HuntSession::kClockRate * 4)));
        EXPECT_EQ(tally.spells, 2);
        EXPECT_GT(tally.creaturesAtStart, 0);
        EXPECT_GT(tally.ambientSpawned, 0);
        EXPECT_GT(tally.ambientRemoved, 0);
        EXPECT_GT(tally.rainFrames + tally.snowFrames, 0);
        rain += tally.rainFrames;
        snow += tally.snowFrames;
        // A kill leaves only once the rival's shot is over, and never more than he made.
        EXPECT_LE(tally.killsTakenAway, tally.rivalKills);
        rivalKills += tally.rivalKills;
        killsTakenAway += tally.killsTakenAway;
        rivalLevels.insert(tally.rivalLevel);
        // Every call and lure four times; a decoy or feeder tried each cycle, the tracking tool too.
        EXPECT_EQ(tally.callsUsed, 4 * static_cast<int>(std::size(kCallIds)));
        EXPECT_EQ(tally.pickedUp, tally.placed);
        EXPECT_GE(tally.trackerUses, 7);
        items.placed += tally.placed;
        items.approached += tally.approached;
        items.receded += tally.receded;
        for (const auto& [id, species] : tally.pulls)
            items.pulls[id].insert(species.begin(), species.end());
    }
    EXPECT_EQ(rivalLevels, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GT(rivalKills, 0);
    EXPECT_GT(killsTakenAway, 0);
    // Some ground of the areas takes a decoy or feeder, and no pulled animal walks away from its
    // point. The rival's shots scatter the animals the calls draw, so a run may watch none walk
    // all the way; the item tests pin the pull itself.
    EXPECT_GT(items.placed, 0);
    EXPECT_GE(items.approached, items.receded);
    // Each item pulled animals of its own species, and only those; the cover scent none.
    for (const auto& [id, allowed] : DemoSpeciesPulledBy())
    {
        const std::set<int32_t>& pulled = items.pulls[id];
        EXPECT_EQ(pulled.empty(), allowed.empty()) << "item " << id;
        EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), pulled.begin(), pulled.end())) << "item " << id;
    }
    // The woods' and the desert's rain, the north's snow.
    EXPECT_GT(rain, 0);
    EXPECT_GT(snow, 0);
}
} // namespace
