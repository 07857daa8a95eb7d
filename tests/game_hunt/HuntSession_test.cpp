// The hunt session on the recording device with a silent sound system and the seeded
// generator: the frame's order, the clock, the end of a hunt, the active tool and the
// transient effects.
#include "../game_shell/ShellFixture.h"
#include "core/Random.h"
#include "game/equipment/Tool.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/PlayMovie.h"
#include "game/shell/SummaryScreen.h"
#include "model/qParticleSystem.h"
#include "sound/Sound3D.h"

#include <memory>

namespace
{
using Journal = std::vector<std::string>;

//! A tool that notes its calls and answers what the test sets.
class RecordingTool : public Tool
{
public:
    RecordingTool(std::string name, Journal* journal) : name(std::move(name)), journal(journal) {}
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
    void EnterPointerMode() override { journal->push_back("EnterPointerMode"); }
};

//! A widget standing for an open hint box.
class HintBox : public Widget
{
public:
    void Draw() override {}
    bool HitTest(int32_t, int32_t) override { return false; }
};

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
}

TEST_F(HuntSessionTest, EachMissingFileEndsLoadWithItsName)
{
    for (const char* file : {"GameData/Animals/ainfo.txt", "GameData/Items/guninfo.txt", "GameData/Items/ammoinfo.txt"})
    {
        SCOPED_TRACE(file);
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
    hunt->activeTool = nullptr;
    hunt->placedAttractors[0] = hunt->placedAttractors[3] = nullptr;
}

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

TEST_F(HuntSessionTest, RangeAreasLetTheSpawnTimerRunDown)
{
    hunt->career.area = -2;
    hunt->ambientSpawnTimer = 10;
    Frame();
    EXPECT_EQ(hunt->ambientSpawnTimer, -6);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "TrySpawnAmbient"), 0);
}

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
    EXPECT_EQ(hunt->fallSoundTimer, -1);
    EXPECT_EQ(hunt->lastFallSound, expected);
    Frame();
    EXPECT_EQ(hunt->fallSoundTimer, -1);
}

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

TEST_F(HuntSessionTest, ReenterLeavesAndEntersAgainThenRunsTheFrame)
{
    hunt->reenterNextFrame = 1;
    Frame();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 3), (Journal{"Leave", "Enter", "CheckHuntStop"}));
    EXPECT_EQ(hunt->reenterNextFrame, 0);
    EXPECT_EQ(hunt->career.clock, 25260384);
}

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
        EXPECT_EQ(hunt->career.clock, clock);
        if (c.mode == 1 && c.area < 7)
        {
            EXPECT_EQ(hunt->huntPaused + hunt->inputBlocked + hunt->campaignQuestion + hunt->endConfirmed, 0);
        }
        if (c.movie)
        {
            EXPECT_EQ(app.currentScreen, gPlayMovie);
            EXPECT_STREQ(gPlayMovie->moviePath, "Movies/Transitions/CampaignEnd");
            EXPECT_EQ(gPlayMovie->nextScreen, hunt.get());
        }
        else
            EXPECT_EQ(app.currentScreen, hunt.get());
        hunt->endConfirmed = 0;
    }
}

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
} // namespace
