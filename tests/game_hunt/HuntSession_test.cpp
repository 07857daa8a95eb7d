// The hunt session on the recording device with a silent sound system and the seeded
// generator: the frame's order, the clock, the end of a hunt, the active tool and the
// transient effects.
#include "../game_shell/ShellFixture.h"
#include "core/Random.h"
#include "game/equipment/Tool.h"
#include "game/hunt/AmbientAnimal.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/PlayMovie.h"
#include "game/shell/SummaryScreen.h"
#include "model/qParticleSystem.h"
#include "patch/TerrainWorld.h"
#include "props/MarkerProps.h"
#include "props/SoundProps.h"
#include "render/qSprite.h"
#include "sound/Sound3D.h"

#include <cstring>
#include <functional>
#include <memory>

namespace
{
using Journal = std::vector<std::string>;

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

//! A tool that notes its calls and answers what the test sets.
class RecordingTool : public Tool
{
public:
    RecordingTool(std::string name, Journal* journal) : name(std::move(name)), journal(journal) {}
    // Passes the call on to Tool and writes the seconds with the six decimals of std::to_string,
    // so a frame of 16 ms reads 0.016000 in the journal.
    const Matrix4* Update(float seconds) override
    {
        journal->push_back(name + " Update " + std::to_string(seconds));
        return Tool::Update(seconds);
    }
    bool Activate() override
    {
        journal->push_back(name + " Activate");
        return activateResult;
    }
    bool Deactivate() override
    {
        journal->push_back(name + " Deactivate");
        return deactivateResult;
    }
    std::string name;
    Journal* journal;
    bool activateResult = false, deactivateResult = false;
};

//! The session with its area, rule, weather and spawner steps noted in a journal.
class RecordingHunt : public HuntSession
{
public:
    // Enter and Leave note the call and then run the real step. The other overrides that write to
    // the journal replace the step, so a frame here fines nobody, spawns nothing and leaves sky
    // and wind alone. The journal belongs to the fixture and must outlive the session.
    explicit RecordingHunt(Journal* journal) : journal(journal) {}
    int32_t Enter() override
    {
        journal->push_back("Enter");
        return HuntSession::Enter();
    }
    int32_t Leave() override
    {
        journal->push_back("Leave");
        return HuntSession::Leave();
    }
    void MouseDown(int32_t button, int32_t x, int32_t y) override
    {
        journal->push_back("MouseDown " + std::to_string(button) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    Journal* journal;

protected:
    void UnloadArea(bool showProgress) override { journal->push_back("UnloadArea " + std::to_string(showProgress)); }
    void PenalizeUnclaimed() override { journal->push_back("PenalizeUnclaimed"); }
    void CheckHuntStop() override { journal->push_back("CheckHuntStop"); }
    void UpdateSky(int32_t type, float amount) override
    {
        journal->push_back("UpdateSky " + std::to_string(type) + " " + std::to_string(amount));
    }
    void UpdateWind(float) override { journal->push_back("UpdateWind"); }
    void TrySpawnAmbient() override { journal->push_back("TrySpawnAmbient"); }
    bool HunterPosition(Vector3* out) const override
    {
        *out = hunterAt;
        return true;
    }
    bool HudShown() const override { return true; }
    // The creatures receive 12 and 3, cut to whole numbers, while the debug line prints 12.7 and
    // 3.9.
    float HunterNoise() const override { return 12.7f; }
    float HunterScent() const override { return 3.9f; }
    bool HunterNearProximitySound() const override { return nearSound; }
    void ClaimTrophy(Creature* creature) override
    {
        journal->push_back("ClaimTrophy " + std::to_string(creature->position.x));
        // Takes the creature out of the dead state, so the search for a carcass passes it over in
        // the next frame.
        creature->state = 9;
    }

public:
    Vector3 hunterAt;
    bool nearSound = false;
    void EnterPointerMode() override { journal->push_back("EnterPointerMode"); }
};

//! A creature that is drawn when the test says, and runs what the test gives it each update.
class TestCreature : public Creature
{
public:
    TestCreature(SpeciesInfo* kind, float x, float y, float z) : drawn(true)
    {
        species = kind;
        position = Vector3{x, y, z};
        health = 10;
        // One update of no time, with onUpdate still empty. Update tests the function before the
        // call, since calling an empty std::function throws.
        Update(0);
    }
    bool Render(qDevice*) override { return drawn; }
    const Matrix4* Update(float seconds) override
    {
        if (onUpdate)
            onUpdate();
        return Creature::Update(seconds);
    }
    bool drawn;
    std::function<void()> onUpdate;
};

//! A scenery animal that notes its draws.
class TestAmbient : public AmbientAnimal
{
public:
    TestAmbient(float x, float z, bool removableNow, Journal* journal) : journal(journal)
    {
        position = Vector3{x, 0, z};
        removable = removableNow ? 1 : 0;
    }
    bool Render(qDevice*) override
    {
        journal->push_back("ambient Render " + std::to_string(static_cast<int>(position.x)));
        return true;
    }
    Journal* journal;
};

//! Rain that notes when it is drawn: how many scene flushes came before.
class TestRain : public PrecipitationEffect
{
public:
    explicit TestRain(RecordingDevice* device) : device(device) {}
    const Matrix4* Update(float seconds) override { return qFrame::Update(seconds); }
    void Load() override {}
    bool Render(qDevice*) override
    {
        // Counts the flushes in the device's log up to now. A 1 means that the scene went out once
        // before the rain.
        flushesBefore.push_back(device->log.Count("FlushScene"));
        return enabled != 0;
    }
    RecordingDevice* device;
    std::vector<size_t> flushesBefore;
};

//! A widget standing for an open hint box.
class HintBox : public Widget
{
public:
    void Draw() override {}
    bool HitTest(int32_t, int32_t) override { return false; }
};

// Starts each test at 07:01 on the hunt's clock, since 25260000 ms is 7 hours and 60000 ms, with
// no mission running and 30000 ms until the next ambient spawn. Frame sets the device's frame time
// and the app's seconds, then calls Update directly. The game clock runs 24 times as fast, so 16
// real ms become 384 game ms.
class HuntSessionTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        hunt = std::make_unique<RecordingHunt>(&journal);
        hunt->Load();
        app.SetScreen(hunt.get());
        hunt->career.clock = 25260000;
        hunt->previousClock = 25260000;
        hunt->career.mode = 0;
        hunt->career.area = 0;
        hunt->career.missionResult = -1;
        hunt->ambientSpawnTimer = 30000;
        journal.clear();
        SeedRand(7);
    }
    void TearDown() override
    {
        // The app must let go of the session while it still exists: changing the screen calls
        // Leave on the old one, and a pointer left behind would dangle after the reset.
        if (app.currentScreen == hunt.get())
            app.SetScreen(nullptr);
        hunt.reset();
        ShellTest::TearDown();
    }
    //! One frame of ms real milliseconds.
    void Frame(int32_t ms = 16)
    {
        host.device.frameTime = ms;
        app.frameSeconds = static_cast<float>(ms) / 1000.0f;
        hunt->Update();
    }

    Journal journal;
    std::unique_ptr<RecordingHunt> hunt;
};

TEST_F(HuntSessionTest, LoadReadsTheThreeFilesAndTheSixFallSounds)
{
    EXPECT_EQ(hunt->guns.count, 1);
    EXPECT_EQ(hunt->guns.head->item->gunNumber, 3);
    EXPECT_EQ(hunt->ammo.count, 1);
    EXPECT_EQ(hunt->species.count, 0);
    ASSERT_NE(hunt->world, nullptr);
    ASSERT_NE(hunt->packPicture, nullptr);
    for (Sound3D* sound : hunt->fallSounds)
        EXPECT_NE(sound, nullptr);
    ASSERT_NE(hunt->terrain, nullptr);
    EXPECT_EQ(hunt->terrain->areaFile, nullptr);
    EXPECT_EQ(PropSoundSystem, app.soundSystem);
}

TEST_F(HuntSessionTest, EachMissingFileEndsLoadWithItsName)
{
    for (const char* file : {"GameData/Animals/ainfo.txt", "GameData/Items/guninfo.txt", "GameData/Items/ammoinfo.txt"})
    {
        SCOPED_TRACE(file);
        // The data files are written anew in each round, so exactly one of the three is missing.
        // Load has to end in a TeskError whose text names that file; if it returns normally,
        // ADD_FAILURE reports it.
        WriteHuntDataFiles();
        std::filesystem::remove(file);
        HuntSession session;
        try
        {
            session.Load();
            ADD_FAILURE() << "no error";
        }
        catch (const TeskError& error)
        {
            EXPECT_EQ(std::string(error.what()), std::string("Can't open ") + file);
        }
    }
}

// The sky moves by 0.016 * 0.02 = 0.000320. The spawn timer of 10 falls below 0 after 16 ms, so a
// spawn is tried and the timer starts again at 30000. Tools come after the weather, the active one
// first and then the placed ones in slot order, with empty slots passed over.
TEST_F(HuntSessionTest, AFrameRunsTheStepsInOrderAndAdvancesTheClock)
{
    RecordingTool tool("tool", &journal), decoy("decoy", &journal), feeder("feeder", &journal);
    hunt->activeTool = &tool;
    hunt->placedAttractors[0] = &decoy;
    hunt->placedAttractors[3] = &feeder;
    hunt->extraNoise = 100;
    hunt->ambientSpawnTimer = 10;
    Frame();
    EXPECT_EQ(journal, (Journal{"CheckHuntStop", "UpdateSky 0 0.000320", "UpdateWind", "TrySpawnAmbient",
                                "tool Update 0.016000", "decoy Update 0.016000", "feeder Update 0.016000"}));
    EXPECT_EQ(hunt->career.clock, 25260384);
    EXPECT_EQ(hunt->clockDelta, 384);
    EXPECT_EQ(gClockDifference, 384);
    EXPECT_EQ(hunt->previousClock, 25260384);
    EXPECT_EQ(hunt->hour, 7);
    EXPECT_EQ(hunt->minute, 1);
    EXPECT_EQ(hunt->ambientSpawnTimer, 30000);
    EXPECT_EQ(hunt->extraNoise, 0);
    // The tools are locals of the test, so the session must not hold pointers to them when it is
    // torn down.
    hunt->activeTool = nullptr;
    hunt->placedAttractors[0] = hunt->placedAttractors[3] = nullptr;
}

// The factor reaches the clock, 16 * 24 * 4 = 1536 game ms, and is also written into
// app.frameSeconds, so the tool later in the frame sees 0.064 s.
TEST_F(HuntSessionTest, FastTimeMultipliesTheClockAndTheRestOfTheFrame)
{
    RecordingTool tool("tool", &journal);
    hunt->activeTool = &tool;
    hunt->timeScale = 4;
    Frame();
    EXPECT_EQ(hunt->career.clock, 25260000 + 1536);
    EXPECT_FLOAT_EQ(app.frameSeconds, 0.064f);
    EXPECT_EQ(journal.back(), "tool Update 0.064000");
    hunt->activeTool = nullptr;
}

// As a signed number the clock would turn negative past 2147483647 and give negative hours. Read
// without sign, 2147483931 ms is 596 hours and 31 minutes, and 4000000384 ms is 1111 hours and 6
// minutes.
TEST_F(HuntSessionTest, TheClockRunsOnPastTheSignedLimit)
{
    // 384 game ms a frame; the stored clock is 32 bits read without sign.
    const struct
    {
        uint32_t before;
        int32_t hour, minute;
    } cases[] = {
        {2147483647u - 100u, 596, 31},
        {2147483647u, 596, 31},
        {4000000000u, 1111, 6},
    };
    for (const auto& c : cases)
    {
        hunt->career.clock = static_cast<int32_t>(c.before);
        hunt->previousClock = hunt->career.clock;
        Frame();
        EXPECT_EQ(static_cast<uint32_t>(hunt->career.clock), c.before + 384u) << c.before;
        EXPECT_EQ(gClockDifference, 384) << c.before;
        EXPECT_EQ(hunt->hour, c.hour) << c.before;
        EXPECT_EQ(hunt->minute, c.minute) << c.before;
    }
}

// In a range the timer is still counted down, 10 - 16 = -6, but nothing is spawned and it isn't
// set back to 30000.
TEST_F(HuntSessionTest, RangeAreasLetTheSpawnTimerRunDown)
{
    hunt->career.area = -2;
    hunt->ambientSpawnTimer = 10;
    Frame();
    EXPECT_EQ(hunt->ambientSpawnTimer, -6);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "TrySpawnAmbient"), 0);
}

// The day works out as (hour + 1) / 24, counted modulo 7. Hour 23 gives 24 / 24 = 1, hour 166
// gives 167 / 24 = 6, and hour 167 gives 7, which wraps to 0.
TEST_F(HuntSessionTest, TheDayOfWeekTurnsAnHourBeforeMidnight)
{
    const struct
    {
        int32_t hour, day;
    } cases[] = {{7, 0}, {22, 0}, {23, 1}, {46, 1}, {47, 2}, {166, 6}, {167, 0}, {191, 1}};
    for (const auto& c : cases)
    {
        hunt->hour = c.hour;
        EXPECT_EQ(hunt->GetDayOfWeek(), c.day) << c.hour;
    }
}

TEST_F(HuntSessionTest, TheFallSoundPlays12000GameMillisecondsAfterArming)
{
    // The sound is picked with a draw modulo 6. Drawing it here first and seeding again predicts
    // the choice, which holds as long as no other step of the 32 frames draws before it.
    SeedRand(11);
    const int expected = Rand() % 6;
    SeedRand(11);
    hunt->fallSoundTimer = 12000;
    // 384 game ms a frame: 31 frames leave 96, the 32nd drops below 0.
    for (int frame = 0; frame < 31; ++frame)
        Frame();
    EXPECT_EQ(hunt->fallSoundTimer, 96);
    EXPECT_EQ(hunt->lastFallSound, -1);
    Frame();
    // 96 - 384 is below 0, so a sound is chosen and the timer is parked at -1, the value for not
    // armed. A further frame doesn't count that down.
    EXPECT_EQ(hunt->fallSoundTimer, -1);
    EXPECT_EQ(hunt->lastFallSound, expected);
    Frame();
    EXPECT_EQ(hunt->fallSoundTimer, -1);
}

// With no tool before or after, the answer is false. Otherwise it is the new tool's answer to
// Activate, or the old one's to Deactivate when the new tool is null. A refusal doesn't undo the
// change: b answers false on leaving and a on coming, yet a is the active tool afterwards and gets
// the next Deactivate.
TEST_F(HuntSessionTest, SetActiveToolDeactivatesBeforeActivatingAndAnswersPerCase)
{
    RecordingTool a("a", &journal), b("b", &journal);
    a.deactivateResult = true;
    b.activateResult = true;
    EXPECT_FALSE(hunt->SetActiveTool(nullptr));
    EXPECT_TRUE(hunt->SetActiveTool(&b));
    EXPECT_FALSE(hunt->SetActiveTool(&a));
    EXPECT_TRUE(hunt->SetActiveTool(nullptr));
    EXPECT_EQ(hunt->activeTool, nullptr);
    // The tool already active goes out and in again.
    hunt->SetActiveTool(&b);
    EXPECT_TRUE(hunt->SetActiveTool(&b));
    EXPECT_EQ(journal, (Journal{"b Activate", "b Deactivate", "a Activate", "a Deactivate", "b Activate",
                                "b Deactivate", "b Activate"}));
    hunt->activeTool = nullptr;
}

TEST_F(HuntSessionTest, ADoubleClickIsThePressOfItsButton)
{
    hunt->DoubleClick(1, 310, 245);
    EXPECT_EQ(journal, Journal{"MouseDown 1 310 245"});
}

// The flag is taken at the start of the frame and cleared. After Leave and Enter the frame goes on
// as usual, with its clock step of 384 ms.
TEST_F(HuntSessionTest, ReenterLeavesAndEntersAgainThenRunsTheFrame)
{
    hunt->reenterNextFrame = 1;
    Frame();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 3), (Journal{"Leave", "Enter", "CheckHuntStop"}));
    EXPECT_EQ(hunt->reenterNextFrame, 0);
    EXPECT_EQ(hunt->career.clock, 25260384);
}

// stopNextFrame becomes stopRequested in the next Update, and the stop is carried out in that same
// frame unless a hint box is open. The open box holds back even CheckHuntStop, and the request
// waits. Once the box is gone, the tool is put away first, then the area is unloaded, and last the
// summary replaces the hunt, which brings the Leave.
TEST_F(HuntSessionTest, AStopUnloadsAndShowsTheSummaryButNotWhileAHintBoxIsOpen)
{
    RecordingTool tool("tool", &journal);
    hunt->activeTool = &tool;
    hunt->huntPaused = 1;
    hunt->stopNextFrame = 1;
    HintBox hint;
    app.hintDialog = &hint;
    Frame();
    // The tool does not want paused updates; nothing else runs and nothing unloads.
    EXPECT_EQ(journal, Journal{});
    EXPECT_EQ(hunt->stopRequested, 1);
    EXPECT_EQ(app.currentScreen, hunt.get());
    app.hintDialog = nullptr;
    Frame();
    EXPECT_EQ(journal, (Journal{"tool Deactivate", "UnloadArea 1", "Leave"}));
    EXPECT_EQ(app.currentScreen, gSummaryScreen);
    EXPECT_EQ(hunt->huntPaused, 0);
    EXPECT_EQ(hunt->activeTool, nullptr);
}

// The fine comes before CheckHuntStop, so the points and debt it adds count for the stop in the
// same frame. While another screen is shown the flag stays set and the fine waits.
TEST_F(HuntSessionTest, UnclaimedKillsAreFinedOnlyWhileTheHuntIsTheScreen)
{
    hunt->unclaimedCheckPending = 1;
    Frame();
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 2), (Journal{"PenalizeUnclaimed", "CheckHuntStop"}));
    EXPECT_EQ(hunt->unclaimedCheckPending, 0);
    journal.clear();
    app.SetScreen(&screen);
    journal.clear();
    hunt->unclaimedCheckPending = 1;
    Frame();
    EXPECT_EQ(journal.front(), "CheckHuntStop");
    EXPECT_EQ(hunt->unclaimedCheckPending, 1);
}

// In mode 1 an area before 7 ends through stopRequested. It counts as completed with the tags
// filled, fewer than 10 points and no debt: 9 points and 0 cash pass, 10 points or -1 cash don't.
// Area 7 and mode 0 set stopNextFrame instead; there the closing movie plays when the tags are
// filled, though not in area 7 with 12 points.
TEST_F(HuntSessionTest, AnAnsweredEndQuestionEndsTheAreaOrTheCampaign)
{
    const struct
    {
        int32_t mode, area;
        bool tagsFilled;
        int32_t penalty, cash;
        bool areaCompleted, stopRequested, stopNextFrame, movie;
    } cases[] = {
        {1, 3, true, 9, 0, true, true, false, false},     {1, 3, false, 0, 100, false, true, false, false},
        {1, 3, true, 10, 100, false, true, false, false}, {1, 3, true, 0, -1, false, true, false, false},
        {1, 7, true, 0, 100, false, false, true, true},   {1, 7, true, 12, 100, false, false, true, false},
        {0, 2, true, 0, 100, false, false, true, true},   {0, 2, false, 0, 100, false, false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.area) + " " + std::to_string(c.tagsFilled) + " " +
                     std::to_string(c.penalty) + " " + std::to_string(c.cash));
        app.SetScreen(hunt.get());
        gPlayMovie->moviePath[0] = '\0';
        hunt->career.mode = c.mode;
        hunt->career.area = c.area;
        hunt->career.loadedSeason = 1;
        hunt->career.tagsOwned[1][5] = 1;
        hunt->career.kills[1][5] = c.tagsFilled ? 1 : 0;
        hunt->career.penaltyPoints = c.penalty;
        hunt->career.cash = c.cash;
        hunt->career.areaCompleted = 0;
        hunt->huntPaused = hunt->inputBlocked = hunt->campaignQuestion = 1;
        hunt->stopRequested = hunt->stopNextFrame = 0;
        hunt->endConfirmed = 1;
        const int32_t clock = hunt->career.clock;
        Frame();
        EXPECT_EQ(hunt->career.areaCompleted, c.areaCompleted);
        EXPECT_EQ(hunt->stopRequested, c.stopRequested);
        EXPECT_EQ(hunt->stopNextFrame, c.stopNextFrame);
        // The frame ends with the answer, before the clock is moved on.
        EXPECT_EQ(hunt->career.clock, clock);
        if (c.mode == 1 && c.area < 7)
        {
            EXPECT_EQ(hunt->huntPaused + hunt->inputBlocked + hunt->campaignQuestion + hunt->endConfirmed, 0);
        }
        if (c.movie)
        {
            EXPECT_EQ(app.currentScreen, gPlayMovie);
            EXPECT_STREQ(gPlayMovie->moviePath, "Movies/Transitions/CampaignEnd");
            // The movie hands back to the hunt, where stopNextFrame is already set, so the hunt
            // ends after it.
            EXPECT_EQ(gPlayMovie->nextScreen, hunt.get());
        }
        else
            EXPECT_EQ(app.currentScreen, hunt.get());
        hunt->endConfirmed = 0;
    }
}

// A tagsLeft of 0 opens a yes/no box, pauses the hunt and blocks input. The wording depends on
// mode and area: mode 1 offers the next area or, in area 7, the end of the campaign, while the
// other modes just offer to exit. campaignQuestion keeps which kind was asked.
TEST_F(HuntSessionTest, FilledTagsAskTheQuestionOfTheCampaignOrTheHunt)
{
    const struct
    {
        int32_t mode, area;
        const char* text;
        uint8_t campaignQuestion;
    } cases[] = {
        {1, 6, "You have filled all your tags\nin this area.  Would you like\nto continue to the next area?", 1},
        {1, 7, "You have filled all your tags\nin this area.  Would you like\nto end this campaign?", 1},
        {0, 2, "You have filled all your tags\nin this area.  Would you like\nto exit?", 0},
        {2, -1, "You have filled all your tags\nin this area.  Would you like\nto exit?", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        journal.clear();
        hunt->career.mode = c.mode;
        hunt->career.area = c.area;
        hunt->tagsLeft = 0;
        hunt->endDialog = nullptr;
        hunt->huntPaused = hunt->inputBlocked = hunt->campaignQuestion = 0;
        const int32_t clock = hunt->career.clock;
        Frame();
        ASSERT_NE(hunt->endDialog, nullptr);
        EXPECT_STREQ(hunt->endDialog->text, c.text);
        EXPECT_EQ(hunt->endDialog->kind, MessageDialog::kYesNo);
        EXPECT_EQ(hunt->endDialog->answer, -5);
        EXPECT_EQ(hunt->campaignQuestion, c.campaignQuestion);
        EXPECT_EQ(hunt->huntPaused, 1);
        EXPECT_EQ(hunt->inputBlocked, 1);
        // The frame stops after the question: no sky, wind or clock step follows.
        EXPECT_EQ(journal, (Journal{"CheckHuntStop", "EnterPointerMode"}));
        EXPECT_EQ(hunt->career.clock, clock);
        // While it is up the question is not asked again and the frame stops there.
        MessageDialog* dialog = hunt->endDialog;
        Frame();
        EXPECT_EQ(hunt->endDialog, dialog);
        app.RemoveWidget(dialog);
    }
    // No question in a range, on a mission, or while a tool is active.
    for (int variant = 0; variant < 3; ++variant)
    {
        // tagsLeft is still 0 from the rows above, so what prevents the question is the one
        // obstacle of each variant: area -2, a mission result other than -1, or an active tool.
        // The tool lives for one round, so its pointer is cleared before it goes.
        RecordingTool tool("tool", &journal);
        hunt->endDialog = nullptr;
        hunt->huntPaused = 0;
        hunt->career.mode = 0;
        hunt->career.area = variant == 0 ? -2 : 0;
        hunt->career.missionResult = variant == 1 ? 0 : -1;
        hunt->activeTool = variant == 2 ? &tool : nullptr;
        Frame();
        EXPECT_EQ(hunt->endDialog, nullptr) << variant;
        hunt->activeTool = nullptr;
    }
}

// A pause skips the clock, the weather and a tool whose wantsUpdate is 0, but not CheckHuntStop,
// so a hunt can still be stopped while paused.
TEST_F(HuntSessionTest, APausedFrameRunsOnlyAToolThatWantsUpdates)
{
    RecordingTool tool("tool", &journal);
    hunt->activeTool = &tool;
    hunt->huntPaused = 1;
    const int32_t clock = hunt->career.clock;
    Frame();
    EXPECT_EQ(journal, Journal{"CheckHuntStop"});
    tool.wantsUpdate = 1;
    Frame();
    EXPECT_EQ(journal, (Journal{"CheckHuntStop", "CheckHuntStop", "tool Update 0.016000"}));
    EXPECT_EQ(hunt->career.clock, clock);
    hunt->activeTool = nullptr;
}

TEST_F(HuntSessionTest, FinishedTransientsAreDeletedWithTheStageResetAfterEach)
{
    // An effect counts as finished when it doesn't repeat and its expired particles have reached
    // maxParticles: 4 of 4 is done, 2 of 4 still runs. The transient list takes the object over
    // and deletes it, so the test keeps a pointer to the running one alone.
    auto effect = [](bool finished)
    {
        auto* system = new qParticleSystem;
        system->repeat = 0;
        system->maxParticles = 4;
        system->expiredCount = finished ? 4 : 2;
        return system;
    };
    qParticleSystem* running = effect(false);
    hunt->AddParticleEffect(effect(true));
    hunt->AddParticleEffect(running);
    hunt->AddParticleEffect(effect(true));
    EXPECT_EQ(running->GetParent(), hunt->world);
    ASSERT_EQ(Transients().count, 3);
    host.device.log.Clear();
    RenderTransients(&host.device);
    ASSERT_EQ(Transients().count, 1);
    EXPECT_EQ(Transients().head->item, running);
    std::vector<std::string> resets;
    for (const std::string& call : host.device.log.Texts())
        if (call.find("SetTexture") != std::string::npos || call.find("ResetStage") != std::string::npos)
            resets.push_back(call);
    EXPECT_EQ(resets.size(), 4u);
    DeleteAllTransients();
    EXPECT_EQ(Transients().count, 0);
}

// A removal asked for during the walk takes effect after it, and the list keeps its 3 entries
// until then. Deleting at once would pull the world's child list from under the loop. That is why
// a is still updated once in this frame although b has already removed it.
TEST_F(HuntSessionTest, CreaturesLeavingDuringTheWorldsWalkGoRightAfterIt)
{
    SpeciesInfo deer;
    auto* a = new TestCreature(&deer, 0, 0, 0);
    auto* b = new TestCreature(&deer, 1, 0, 0);
    auto* c = new TestCreature(&deer, 2, 0, 0);
    for (TestCreature* creature : {a, b, c})
    {
        hunt->creatures.AddHead(creature);
        creature->SetParent(hunt->world);
    }
    // The world walks its children newest first: c, then b, whose update takes away
    // itself and both neighbours, the one already walked and the one still to come.
    int updatesOfA = 0;
    a->onUpdate = [&] { ++updatesOfA; };
    b->onUpdate = [&]
    {
        hunt->RemoveCreature(a);
        hunt->RemoveCreature(b);
        hunt->RemoveCreature(c);
        EXPECT_EQ(hunt->creatures.count, 3);
    };
    Frame();
    EXPECT_EQ(hunt->creatures.count, 0);
    EXPECT_EQ(hunt->world->GetChildCount(), 0);
    EXPECT_EQ(updatesOfA, 1);
}

// Deletion takes both the varmint status and the removed flag. Entries are added at the head, so
// the deer comes before the floating varmint in what remains. After the frame, sunk points at a
// deleted object and must not be used.
TEST_F(HuntSessionTest, SunkVarmintsAreDeletedAndOthersStay)
{
    SpeciesInfo varmint, deer;
    varmint.status = 2;
    auto* sunk = new TestCreature(&varmint, 0, 0, 0);
    sunk->removed = 1;
    auto* floating = new TestCreature(&varmint, 1, 0, 0);
    auto* deerRemoved = new TestCreature(&deer, 2, 0, 0);
    deerRemoved->removed = 1;
    for (Creature* creature :
         {static_cast<Creature*>(sunk), static_cast<Creature*>(floating), static_cast<Creature*>(deerRemoved)})
        hunt->creatures.AddHead(creature);
    Frame();
    ASSERT_EQ(hunt->creatures.count, 2);
    EXPECT_EQ(hunt->creatures.head->item, deerRemoved);
    EXPECT_EQ(hunt->creatures.head->next->item, floating);
}

// The noise is the hunter's 12.7, plus 100 near a proximity sound, plus the extra noise, cut to a
// whole number: 12.7 + 100 + 50 gives 162. The extra noise lasts one frame. Without creatures the
// level isn't written, so the -1 stays.
TEST_F(HuntSessionTest, TheCreaturesSenseTheHuntersNoiseScentAndSight)
{
    SpeciesInfo deer;
    Creature::SetNoiseLevel(-1);
    Frame();
    EXPECT_EQ(Creature::NoiseLevel, -1) << "no creature, nothing set";
    hunt->creatures.AddHead(new TestCreature(&deer, 0, 0, 0));
    const struct
    {
        bool nearSound, unseen;
        int32_t extraNoise, noise;
        uint8_t visible;
    } cases[] = {{false, false, 0, 12, 1}, {true, false, 0, 112, 1}, {true, true, 50, 162, 0}};
    for (const auto& c : cases)
    {
        hunt->nearSound = c.nearSound;
        hunt->cheatUnseen = c.unseen;
        hunt->extraNoise = c.extraNoise;
        Frame();
        EXPECT_EQ(Creature::NoiseLevel, c.noise);
        EXPECT_EQ(Creature::ScentLevel, 3);
        EXPECT_EQ(Creature::HunterVisible, c.visible);
        EXPECT_EQ(hunt->extraNoise, 0);
    }
}

TEST_F(HuntSessionTest, AutoClaimTakesTheFirstCarcassInReachOneAFrame)
{
    SpeciesInfo deer, varmint;
    varmint.status = 2;
    struct Carcass
    {
        SpeciesInfo* kind;
        float x;
        int32_t state, deathHour;
    };
    // In list order: alive, a varmint, killed at 5 and at 17, out of reach (20 units), then
    // two within reach.
    const Carcass carcasses[] = {{&deer, 1, 1, 8},  {&varmint, 2, 0, 8}, {&deer, 3, 0, 5}, {&deer, 4, 0, 17},
                                 {&deer, 20, 0, 8}, {&deer, 5, 0, 6},    {&deer, 6, 0, 16}};
    // Added from last to first, because AddHead puts each one in front; the list then has the
    // order of the table.
    for (auto it = std::rbegin(carcasses); it != std::rend(carcasses); ++it)
    {
        auto* creature = new TestCreature(it->kind, it->x, 0, 0);
        creature->state = it->state;
        creature->deathHour = it->deathHour;
        hunt->creatures.AddHead(creature);
    }
    auto claims = [&]
    {
        Journal found;
        for (const std::string& entry : journal)
            if (entry.rfind("ClaimTrophy", 0) == 0)
                found.push_back(entry);
        journal.clear();
        return found;
    };
    // The hunter stands at the origin, so x is the distance. Hours 6 and 16 are inside the
    // shooting hours, 5 and 17 are not. The first claim takes the carcass at 5, and its new state
    // lets the next frame reach the one at 6.
    Frame();
    EXPECT_EQ(claims(), Journal{"ClaimTrophy 5.000000"});
    Frame();
    EXPECT_EQ(claims(), Journal{"ClaimTrophy 6.000000"});
    Frame();
    EXPECT_EQ(claims(), Journal{});
    app.settings.trophyAutoClaim = 0;
    // The living creature at 1 unit becomes a carcass with a legal hour, 8, so what holds the
    // claim back now is the setting alone.
    hunt->creatures.head->item->state = 0;
    Frame();
    EXPECT_EQ(claims(), Journal{});
}

TEST_F(HuntSessionTest, SpoorLiesOnTheGroundAsItsKindsLibraryObject)
{
    constexpr float kPi = 3.14159265358979f;
    // A 64 by 64 map of 2-unit cells; from column 40 on the ground rises one unit a cell
    // along +x, so its normal there is (-1, 1, 0) / sqrt 2.
    TerrainWorld world(64, 64);
    // 64 cells of 2 units, centred, run from x = -64 to 64, so column 40 lies at x = 16. The
    // largest height, (63 - 40) * 2 = 46, fits the byte.
    for (int32_t row = 0; row < 64; ++row)
        for (int32_t column = 40; column < 64; ++column)
            world.SetHeight(column, row, static_cast<uint8_t>((column - 40) * 2));
    world.Build();
    // The kinds by their exact names; a look-alike in other letter case is not one, and the
    // twigs are missing.
    const char* names[] = {"Rock", "bloodspoor", "BloodSpoor", "DungSpoor", "TrackSpoor"};
    for (const char* name : names)
    {
        // The entry numbers follow the order of the names, so kinds 0, 1 and 2 belong to entries
        // 2, 3 and 4, and the lower-case entry 1 has to be passed over.
        const int16_t entry = world.AddModel(0.5f, 0.0f, {"SPOOR"});
        std::snprintf(world.terrain->library[entry]->entry->name, kAreaTextSize, "%s", name);
    }
    // ASSERT_NE leaves the test early on failure. The destructor gives the session its own terrain
    // back on that path too, and it runs before world is destroyed, since swap is declared later.
    struct TerrainSwap
    {
        HuntSession& hunt;
        qTerrain* own;
        ~TerrainSwap() { hunt.terrain = own; }
    } swap{*hunt, hunt->terrain};
    hunt->terrain = world.terrain.get();

    const float r = 1.0f / std::sqrt(2.0f);
    const struct
    {
        int32_t kind;
        float x, angle;
        int16_t entry;
        Vector3 normal;
        // The angle turned by half a turn and brought into the range from 0 up to 2 pi. An angle
        // of 4 gives 4 + pi - 2 pi = 4 - pi; -7 + pi is about -3.86 and gains 2 pi to become 2.42;
        // pi itself comes to 2 pi, which is stored as 0.
        float heading;
    } cases[] = {
        {0, -10.0f, 1.0f, 2, {0, 1, 0}, 1.0f + kPi},
        {1, 0.0f, 4.0f, 3, {0, 1, 0}, 4.0f - kPi},
        {2, 30.0f, -7.0f, 4, {-r, r, 0}, 4 * kPi - 7.0f - kPi},
        {0, 31.0f, kPi, 2, {-r, r, 0}, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.x));
        const float ground = c.x < 16.0f ? 0.0f : c.x - 16.0f;
        Vector3 point{c.x, ground, 6.0f};
        // DropSpoor changes point: it moves it 0.1 along the ground's normal, clear of the
        // surface, and the object stands at that same place.
        qTerrainObject* spoor = hunt->DropSpoor(c.kind, 17, c.angle, point, 0.25f);
        ASSERT_NE(spoor, nullptr);
        EXPECT_EQ(spoor->instance->entry, c.entry);
        EXPECT_EQ(spoor->instance->scale, 0.25f);
        const Vector3 lifted{c.x + 0.1f * c.normal.x, ground + 0.1f * c.normal.y, 6.0f};
        ExpectNear(Vector3{spoor->instance->x, spoor->instance->y, spoor->instance->z}, lifted);
        ExpectNear(point, lifted);
        Matrix3 rotation;
        spoor->GetRotation(&rotation);
        // The middle row of the rotation is the object's up axis and must follow the ground. The
        // other two rows are compared on level ground only, where they are a plain turn about the
        // y axis.
        ExpectNear(Vector3{rotation.m[3], rotation.m[4], rotation.m[5]}, c.normal);
        if (c.normal.y == 1.0f)
        {
            ExpectNear(Vector3{rotation.m[0], rotation.m[1], rotation.m[2]},
                       Vector3{std::cos(c.angle), 0, -std::sin(c.angle)});
            ExpectNear(Vector3{rotation.m[6], rotation.m[7], rotation.m[8]},
                       Vector3{std::sin(c.angle), 0, std::cos(c.angle)});
        }
        auto* prop = static_cast<SpoorProp*>(spoor->FindPropByCreator(&SpoorProp::Create));
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->kind, c.kind);
        EXPECT_EQ(prop->species, 17);
        EXPECT_NEAR(prop->heading, c.heading, 1e-4f);
    }
    // The missing twigs, kinds that are none, and a point off the map place nothing.
    for (const auto& [kind, x] : {std::pair{3, 0.0f}, {4, 0.0f}, {-1, 0.0f}, {0, 500.0f}})
    {
        // The head of the terrain's object list: if it is unchanged, no object was put in front. A
        // refused kind also leaves the point where it was, without the lift.
        qTerrainObject* before = world.terrain->objects;
        Vector3 point{x, 0.0f, 6.0f};
        EXPECT_EQ(hunt->DropSpoor(kind, 1, 0.0f, point, 1.0f), nullptr) << kind;
        EXPECT_EQ(world.terrain->objects, before);
        if (x == 0.0f)
            ExpectNear(point, Vector3{0.0f, 0.0f, 6.0f});
    }
}

// The hunter at x = 100 makes 1600 lie exactly 1500 away, so it stays, while 1601 goes. At (1000,
// 1000) the squared distance is 900 * 900 + 1000 * 1000 = 1810000, below 1500 * 1500 = 2250000.
// Update does the removing; Draw then renders what is left, newest first.
TEST_F(HuntSessionTest, FarRemovableAmbientAnimalsGoAndTheOthersAreDrawn)
{
    hunt->hunterAt = Vector3{100, 0, 0};
    // Squared distances from the hunter: 1500 units exactly stays; beyond it only those
    // that may be removed go.
    const struct
    {
        float x, z;
        bool removable, stays;
    } animals[] = {{1600, 0, true, true},     {1601, 0, true, false},   {100, 1501, false, true},
                   {100, -1501, true, false}, {1000, 1000, true, true}, {-1500, 0, true, false}};
    for (const auto& a : animals)
        hunt->ambientAnimals.AddHead(new TestAmbient(a.x, a.z, a.removable, &journal));
    Frame();
    Journal kept;
    for (auto* node = hunt->ambientAnimals.head; node; node = node->next)
        kept.push_back("ambient Render " + std::to_string(static_cast<int>(node->item->position.x)));
    EXPECT_EQ(kept, (Journal{"ambient Render 1000", "ambient Render 100", "ambient Render 1600"}));
    journal.clear();
    hunt->Draw();
    EXPECT_EQ(journal, kept);
}

TEST_F(HuntSessionTest, LeavingRestartsTheAmbientSoundTimersOfTheSkyShown)
{
    // Sky type 1 (night): slots 0, 2 and 4 have delays to roll, 1 plays on and on, 3 has
    // its bounds the wrong way round. The day's bounds are not used.
    const int32_t low[5] = {10, 0, 5, 40, 0}, high[5] = {20, 0, 6, 30, 2000000000};
    for (int slot = 0; slot < 5; ++slot)
    {
        hunt->areaFile.soundMin[slot][1] = low[slot];
        hunt->areaFile.soundMax[slot][1] = high[slot];
        hunt->areaFile.soundMin[slot][0] = 100;
        hunt->areaFile.soundMax[slot][0] = 200;
        // Marker values for delay, last start and play id. A slot that isn't rolled must keep all
        // three.
        hunt->ambientSlots[slot] = HuntSession::AmbientSoundSlot{-9, 7, 3};
    }
    hunt->skyType = 1;
    hunt->skyBlend = 0.5f;
    host.device.time = 123456;
    SeedRand(5);
    // A delay is rolled as Rand() % (high - low) + low, for the slots in order. Slot 2 can come
    // out only as 5, but its roll still uses up a draw; leaving it out would shift the one for
    // slot 4. The declarators are evaluated from left to right, so the three draws keep that
    // order.
    const int32_t first = Rand() % 10 + 10, second = Rand() % 1 + 5, third = Rand() % 2000000000;
    SeedRand(5);
    app.SetScreen(&screen);
    const struct
    {
        int32_t delay;
        uint32_t lastStart;
        int32_t playId;
    } expected[5] = {{first, 123456, -1}, {-9, 7, 3}, {second, 123456, -1}, {-9, 7, 3}, {third, 123456, -1}};
    for (int slot = 0; slot < 5; ++slot)
    {
        EXPECT_EQ(hunt->ambientSlots[slot].delay, expected[slot].delay) << slot;
        EXPECT_EQ(hunt->ambientSlots[slot].lastStart, expected[slot].lastStart) << slot;
        EXPECT_EQ(hunt->ambientSlots[slot].playId, expected[slot].playId) << slot;
    }
    EXPECT_EQ(hunt->skyBlend, 0.0f);
}

class HuntDrawTest : public HuntSessionTest
{
protected:
    void SetUp() override
    {
        HuntSessionTest::SetUp();
        // Bare sprites are enough for the marker draws to be recorded. TearDown deletes them and
        // sets the slots to null before the session goes.
        for (qSprite*& sprite : hunt->indicatorSprites)
            sprite = new qSprite;
        Clear();
    }
    void TearDown() override
    {
        for (qSprite*& sprite : hunt->indicatorSprites)
        {
            delete sprite;
            sprite = nullptr;
        }
        HuntSessionTest::TearDown();
    }
    void Clear()
    {
        host.device.log.Clear();
        host.device.draws.clear();
    }
    //! The markers drawn: one alpha-blend switch off per sprite.
    int Markers() const
    {
        int count = 0;
        for (const std::string& call : host.device.log.Texts("SetAlphaBlend"))
            count += call.find("(false)") != std::string::npos;
        return count;
    }
    //! Top-left corners of the screen quads drawn (glyphs and sprites), in order.
    std::vector<std::pair<int, int>> Quads() const
    {
        std::vector<std::pair<int, int>> corners;
        for (const DrawnArrays& drawn : host.device.draws)
            if (drawn.operation == "DrawIndexed")
            {
                const ScreenVertex v = drawn.VertexAt<ScreenVertex>(0);
                corners.emplace_back(static_cast<int>(v.x), static_cast<int>(v.y));
            }
        return corners;
    }
    //! Where a line of the font starts when it is centred on the 640-pixel screen.
    int Centred(int font, const char* line, float scale = 1.0f)
    {
        return (640 - static_cast<int>(static_cast<float>(app.fonts[font]->GetTextWidth(line)) * scale)) / 2;
    }
};

// The claim prompt and the message are both due, yet neither is drawn, and the message doesn't
// lose any of its time.
TEST_F(HuntDrawTest, APendingReenterOrStopDrawsOnlyBlack)
{
    for (int pending = 0; pending < 2; ++pending)
    {
        Clear();
        hunt->reenterNextFrame = pending == 0;
        hunt->stopNextFrame = pending == 1;
        hunt->claimableCount = 1;
        hunt->hudMessageTime = 100;
        hunt->Draw();
        EXPECT_EQ(host.device.log.Last("FillRect")->Text(), "backbuffer.FillRect(0, 0, 640, 480, 0xFF000000)");
        EXPECT_EQ(host.device.log.Count("FlushScene"), 0);
        EXPECT_TRUE(Quads().empty());
        EXPECT_EQ(hunt->hudMessageTime, 100);
    }
}

TEST_F(HuntDrawTest, TheOverlaysStandWhereTheyBelong)
{
    qBitmap* claim = nullptr;
    host.device.CreateBitmap(&claim);
    claim->Create("claim", 120, 30, kFormatARGB32, 0);
    qBitmap* exit = nullptr;
    host.device.CreateBitmap(&exit);
    exit->Create("exit", 50, 20, kFormatARGB32, 0);
    hunt->claimableCount = 1;
    hunt->claimPicture = claim;
    hunt->rangeExitPicture = exit;
    std::strcpy(hunt->hudMessage, "Hello");
    hunt->hudMessageTime = 20;
    host.device.frameTime = 16;
    hunt->Draw();
    // The pictures keep 2 pixels from the right edge: 640 - 120 - 2 = 518 and 640 - 50 - 2 = 588.
    // In area -3 below, the exit moves from y 2 to y 54.
    EXPECT_EQ(host.device.log.Texts("Blit"),
              (std::vector<std::string>{"claim.Blit(518, 54, backbuffer)", "exit.Blit(588, 2, backbuffer)"}));
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[0], std::make_pair(Centred(GameApp::kRegularFont, "Hello"), 40));
    // Each Draw that shows the message takes the frame's 16 ms from it. So 20 leaves 4, the next
    // frame still draws it and leaves -12, and after that it is gone.
    EXPECT_EQ(hunt->hudMessageTime, 4);

    // Without the picture the prompt is the title font's line; the message runs out after
    // this frame; the archery range puts the exit picture lower; the debug line at (0, 32).
    Clear();
    hunt->claimPicture = nullptr;
    hunt->career.area = -3;
    hunt->showDebugLine = 1;
    hunt->Draw();
    EXPECT_EQ(host.device.log.Texts("Blit"), std::vector<std::string>{"exit.Blit(588, 54, backbuffer)"});
    quads = Quads();
    ASSERT_GE(quads.size(), 3u);
    EXPECT_EQ(quads[0], std::make_pair(Centred(GameApp::kTitleFont, "Claim your trophy"), 32));
    // Spaces give no quad, so the 15 letters of the prompt come first and the debug line starts at
    // index 15. The message is drawn last and takes the final five quads.
    EXPECT_EQ(quads[std::strlen("Claimyourtrophy")], std::make_pair(0, 32));
    EXPECT_EQ(quads[quads.size() - 5], std::make_pair(Centred(GameApp::kRegularFont, "Hello"), 40));
    EXPECT_EQ(hunt->hudMessageTime, -12);
    Clear();
    hunt->showDebugLine = 0;
    hunt->claimableCount = 0;
    hunt->Draw();
    EXPECT_TRUE(Quads().empty());
    hunt->rangeExitPicture = nullptr;
    claim->Release();
    exit->Release();
}

TEST_F(HuntDrawTest, TheDebugLineShowsTheWeatherOnlyWithAnEffect)
{
    // What the title font leaves on the device for a text at (0, 32): vertices and all.
    auto glyphs = [&](const char* text)
    {
        // Clearing first makes each call stand alone, so the two sides of a comparison may be
        // evaluated in either order. Comparing the vertex bytes checks more than the position of
        // each quad.
        Clear();
        if (text)
            app.fonts[GameApp::kTitleFont]->DrawText(&host.device, 0, 32, 1.0f, text);
        else
            hunt->Draw();
        std::vector<std::vector<uint8_t>> quads;
        for (const DrawnArrays& drawn : host.device.draws)
            if (drawn.operation == "DrawIndexed")
                quads.push_back(drawn.vertices);
        return quads;
    };
    host.device.fps = 58;
    host.device.polygonCount = 1234;
    hunt->showDebugLine = 1;
    EXPECT_EQ(glyphs(nullptr), glyphs("FPS 58 Polys: 1234\nNoise: 12.7 Scent: 3.9"));
    auto* rain = new TestRain(&host.device);
    rain->intensity = 0.25f;
    // With an effect present the line gains its weather part, the intensity with three decimals;
    // without one the part is missing altogether.
    hunt->precipitation = rain;
    EXPECT_EQ(glyphs(nullptr), glyphs("FPS 58 Polys: 1234\nNoise: 12.7 Scent: 3.9 Weather: 0.250"));
    EXPECT_FLOAT_EQ(hunt->GetPrecipitation(), 0.25f);
    // The effect was drawn in its one frame, after the scene was flushed.
    EXPECT_EQ(rain->flushesBefore, std::vector<size_t>{1});
    rain->Disable();
    EXPECT_EQ(hunt->GetPrecipitation(), 0.0f);
    EXPECT_EQ(rain->enabled, 0);
}

TEST_F(HuntDrawTest, MarkersFollowTheKindAndStopAtAHundredOfAKind)
{
    SpeciesInfo deer, person, varmint;
    person.status = 1;
    varmint.status = 2;
    app.settings.animalIndicator = 1;
    auto add = [&](SpeciesInfo* kind, float x, int32_t health)
    {
        auto* creature = new TestCreature(kind, x, 1, 20);
        creature->health = health;
        hunt->creatures.AddHead(creature);
        return creature;
    };
    // Positions: varmints raised by 4, people's heads by 2, live animals' heads by 3.
    add(&varmint, 10, 5);
    add(&person, 11, 5);
    add(&deer, 12, 5);
    add(&varmint, 13, 0)->drawn = true;
    add(&deer, 14, 5)->drawn = false;
    hunt->Draw();
    // The list is walked newest first, so the deer at 12 comes before the person and the varmint.
    // All stand at height 1, which the raises turn into 4, 3 and 5. The dead varmint at 13 and the
    // deer that wasn't drawn get no marker.
    EXPECT_EQ(
        host.device.log.Texts("ProjectPoint"),
        (std::vector<std::string>{"ProjectPoint(12, 4, 20)", "ProjectPoint(11, 3, 20)", "ProjectPoint(10, 5, 20)"}));
    EXPECT_EQ(Markers(), 3);

    // A dead animal's marker, raised by 6, blinks with the device clock's seconds.
    app.settings.animalIndicator = 1;
    auto* dead = add(&deer, 15, 0);
    for (uint32_t time : {4000u, 5000u})
    {
        host.device.time = time;
        host.device.log.Clear();
        hunt->Draw();
        const std::vector<std::string> projected = host.device.log.Texts("ProjectPoint");
        // 4000 ms is an even second and shows the marker, 5000 ms an odd one and hides it. The
        // dead deer was added last, so its point is the first to be projected when it shows.
        EXPECT_EQ(projected.front() == "ProjectPoint(15, 7, 20)", time == 4000u);
        EXPECT_EQ(Markers(), time == 4000u ? 4 : 3);
    }
    // Hidden from here on, or the count below would depend on the second the clock stands at.
    dead->drawn = false;

    // A hundred and fifty drawn varmints: a hundred markers, the rest dropped.
    for (int i = 0; i < 150; ++i)
        add(&varmint, 100.0f + static_cast<float>(i), 5);
    host.device.log.Clear();
    hunt->Draw();
    // The limit is for each kind: 100 of the 151 living varmints drawn, plus the person and the
    // living deer.
    EXPECT_EQ(Markers(), 100 + 2);
    // Without the setting, no marker at all.
    app.settings.animalIndicator = 0;
    host.device.log.Clear();
    hunt->Draw();
    EXPECT_EQ(Markers(), 0);
}
} // namespace
