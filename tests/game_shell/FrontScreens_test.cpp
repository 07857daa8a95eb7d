// The lodge, the new-hunter, new-game and statistics screens on the recording device.
#include "ShellFixture.h"

#include "game/hunt/HuntSession.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/HunterKinds.h"
#include "game/shell/HunterProfile.h"
#include "game/shell/ImageButton.h"
#include "game/shell/LodgeScreen.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/NewGameScreen.h"
#include "game/shell/NewHunterScreen.h"
#include "game/shell/StatsScreen.h"
#include "game/shell/TextLabel.h"
#include "render/qSprite.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// Plays the menus as a user does: tests send clicks and keys to the app, then read the screens'
// fields, the profile files in Hunters, the career record in gHuntSession and the device's logs.
// The fixture starts the shell first, because the screens are reached through globals. Data a
// screen lists, such as profiles or trophies, is put in place before SetScreen, which is when the
// screen takes it in. Slider places and forced button looks are checked after a rendered frame.
class FrontScreens : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test touches the
        // screens after a failed start.
        ASSERT_TRUE(Start());
    }

    //! Writes a profile of the name and hunter kind.
    void Profile(const char* name, int32_t kind = 0)
    {
        CareerRecord record;
        // Cuts a long name to the field and always ends it with a null. The "%s" keeps a name such
        // as "100%d" from being read as a format.
        std::snprintf(record.hunterName, sizeof record.hunterName, "%s", name);
        record.hunterKind = kind;
        std::string error;
        ASSERT_TRUE(WriteHunterProfile(name, record, error)) << error;
    }

    //! A click (button down and up) just inside the widget's top-left corner.
    void Click(const Widget* widget)
    {
        // Ends only this helper when the widget is null; the calling test goes on with the failure
        // recorded.
        ASSERT_NE(widget, nullptr);
        app.OnMouseDown(0, widget->x + 2, widget->y + 2);
        app.OnMouseUp(0, widget->x + 2, widget->y + 2);
    }

    void Key(int32_t key) { app.OnKeyDown(key); }

    //! The names of the rows of the lodge that show, top first.
    std::vector<std::string> ShownRows() const
    {
        std::vector<std::string> shown;
        // Each entry joins text and height, as in "Ann@145", so one comparison covers which rows
        // show, their order and their places.
        for (const LodgeScreen::Row& row : gLodgeScreen->rows)
            if (row.label->visible)
                shown.push_back(row.label->text + std::string("@") + std::to_string(row.label->y));
        return shown;
    }

    //! The pictures the last frame copied to the back buffer with Blit, by name and place.
    std::vector<std::string> Blits()
    {
        // Cleared first, so that the list holds this one frame's copies and nothing drawn before.
        host.device.log.Clear();
        app.Render();
        return host.device.log.Texts("Blit");
    }
};

TEST_F(FrontScreens, EightProfilesShowSevenUntilScrolledAndTheSelectionIsRememberedWithoutCase)
{
    for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal"})
        Profile(name);
    app.SetScreen(gLodgeScreen);
    // Rows stand 26 apart from 145, so the seventh is at 145 + 6 × 26 = 301 and the eighth, Hal,
    // stays hidden.
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"Ann@145", "Bob@171", "Cy@197", "Dee@223", "Eve@249", "Fay@275", "Gus@301"}));
    EXPECT_EQ(gLodgeScreen->selected, 0);
    app.Render();
    EXPECT_EQ(gLodgeScreen->slider->y, 170);
    Click(gLodgeScreen->scrollDownButton);
    // Eight rows less seven places leave one step of scrolling, so this second click changes
    // nothing.
    Click(gLodgeScreen->scrollDownButton);
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"Bob@145", "Cy@171", "Dee@197", "Eve@223", "Fay@249", "Gus@275", "Hal@301"}));
    app.Render();
    // With a single step the slider goes from one end to the other, 170 to 272.
    EXPECT_EQ(gLodgeScreen->slider->y, 272);
    // The index counts all profiles, not the visible rows: row 7 is Hal, now in the lowest place.
    Click(gLodgeScreen->rows[7].label);
    EXPECT_EQ(gLodgeScreen->selected, 7);
    EXPECT_TRUE(gLodgeScreen->rows[7].label->highlighted);
    EXPECT_FALSE(gLodgeScreen->rows[0].label->highlighted);

    // Continue reads the selected profile; back in the lodge it is selected and in view.
    Click(gLodgeScreen->continueButton);
    ASSERT_EQ(app.currentScreen, gMainMenuScreen);
    EXPECT_STREQ(gHuntSession->career.hunterName, "Hal");
    EXPECT_EQ(app.settings.currentHunter, "Hal");
    gLodgeScreen->rememberedName = "hAL";
    Click(gMainMenuScreen->changeHunterButton);
    ASSERT_EQ(app.currentScreen, gLodgeScreen);
    EXPECT_EQ(gLodgeScreen->selected, 7);
    // Row 7 fits only when the list is scrolled by one, so entering the lodge has to set the
    // scroll along with the selection.
    EXPECT_EQ(gLodgeScreen->scroll, 1);
    EXPECT_EQ(ShownRows().back(), "Hal@301");
    // Scrolling stops at the ends.
    Key(kKeyDown);
    EXPECT_EQ(gLodgeScreen->scroll, 1);
    // One press would do; the other two check that the scroll does not fall below 0.
    for (int i = 0; i < 3; ++i)
        Key(kKeyUp);
    EXPECT_EQ(gLodgeScreen->scroll, 0);
}

TEST_F(FrontScreens, DeletingTheOnlyProfileLeavesContinueAndStatsInertAndOnlyEnterOrYConfirms)
{
    Profile("Solo");
    app.SetScreen(gLodgeScreen);
    Click(gLodgeScreen->removeButton);
    ASSERT_NE(gLodgeScreen->deleteBox, nullptr);
    EXPECT_STREQ(gLodgeScreen->deleteBox->text, "Are you sure you want to\ndelete Solo?");
    EXPECT_EQ(gLodgeScreen->deleteBox->textOffsetY, -5);
    // A key other than Enter or Y closes the question without deleting, so the file must still be
    // there.
    Key('N');
    EXPECT_EQ(gLodgeScreen->deleteBox, nullptr) << "any key closes the box";
    EXPECT_TRUE(fs::exists("Hunters/Solo.htr"));
    Click(gLodgeScreen->removeButton);
    Key('Y');
    EXPECT_FALSE(fs::exists("Hunters/Solo.htr"));
    EXPECT_TRUE(gLodgeScreen->rows.empty());
    // -1 means no row is selected. Continue, Stats, Remove and Enter must all cope with it, as the
    // next steps check.
    EXPECT_EQ(gLodgeScreen->selected, -1);
    Click(gLodgeScreen->continueButton);
    Click(gLodgeScreen->statsButton);
    Click(gLodgeScreen->removeButton);
    EXPECT_EQ(app.currentScreen, gLodgeScreen);
    EXPECT_EQ(gLodgeScreen->deleteBox, nullptr);
    // Enter with no box open and nothing selected must not leave the lodge either.
    Key(kKeyReturn);
    EXPECT_EQ(app.currentScreen, gLodgeScreen);

    Key(kKeyEscape);
    ASSERT_NE(gLodgeScreen->quitBox, nullptr);
    EXPECT_STREQ(gLodgeScreen->quitBox->text, "Are you sure you want to\nquit the game?");
    // ESC both opens the quit question and declines it, so pressing it twice leaves the game
    // running.
    Key(kKeyEscape);
    EXPECT_EQ(gLodgeScreen->quitBox, nullptr);
    EXPECT_EQ(app.running, 1);
    // The exit button leads to the same kind of question; only the Enter that follows sets running
    // to 0.
    Click(gLodgeScreen->exitButton);
    Key(kKeyReturn);
    EXPECT_EQ(app.running, 0);

    // Create still works; with no profile left, entering the lodge goes there at once.
    app.running = 1;
    Click(gLodgeScreen->createButton);
    EXPECT_EQ(app.currentScreen, gNewHunterScreen);
    // SetScreen ends on another screen than the one asked for, because the lodge passes control on
    // when it finds no profiles.
    app.SetScreen(gLodgeScreen);
    EXPECT_EQ(app.currentScreen, gNewHunterScreen);
}

TEST_F(FrontScreens, ProfilesFromOutsideShowAsTheyAreAndAKindOutsideTheTableAsUnknown)
{
    // Two oddities in one profile: a name that looks like a printf format, and kind 9, past the
    // table's last kind, 5.
    Profile("100%d", 9);
    Profile("Kate", 3);
    // Listed as "a", whose own file "a.htr" is not there: a warning, and the kind is unknown.
    std::error_code ignored;
    fs::copy_file("Hunters/Kate.htr", "Hunters/a.b.htr", ignored);
    app.SetScreen(gLodgeScreen);
    // The copy above reports no failure of its own, so a missing third row would show it here.
    ASSERT_EQ(gLodgeScreen->rows.size(), 3u);
    EXPECT_STREQ(gLodgeScreen->rows[0].label->text, "100%d");
    EXPECT_EQ(gLodgeScreen->rows[0].kind, 9);
    EXPECT_STREQ(gLodgeScreen->rows[2].label->text, "a");
    // The row stays in the list although its profile could not be read; -1 marks its kind as
    // unknown.
    EXPECT_EQ(gLodgeScreen->rows[2].kind, -1);
    EXPECT_NE(std::find(host.device.debugLines.begin(), host.device.debugLines.end(),
                        "Warning: Can't open Hunters/a.htr: No such file or directory"),
              host.device.debugLines.end());
    // Every profile was read: the record holds the last one's until the player acts.
    EXPECT_STREQ(gHuntSession->career.hunterName, "Kate");

    // Without a known kind there is no portrait, and all three bars use the picture for 0.
    const std::vector<std::string> unknown = Blits();
    EXPECT_EQ(std::count_if(unknown.begin(), unknown.end(),
                            [](const std::string& b) { return b.find("HunterLog-") != std::string::npos; }),
              0);
    for (const char* bar : {"statbar0.tga.Blit(445, 334, backbuffer)", "statbar0.tga.Blit(445, 347, backbuffer)",
                            "statbar0.tga.Blit(445, 360, backbuffer)"})
        EXPECT_NE(std::find(unknown.begin(), unknown.end(), std::string("GameData/Menus/Lodge/") + bar), unknown.end())
            << bar;
    // Kate is kind 3, whose stats are 1, 2 and 1; the bars at 334, 347 and 360 show them in that
    // order.
    Click(gLodgeScreen->rows[1].label);
    const std::vector<std::string> lady = Blits();
    for (const char* shown :
         {"HunterLog-yfemale.tga.Blit(359, 38, backbuffer)", "statbar1.tga.Blit(445, 334, backbuffer)",
          "statbar2.tga.Blit(445, 347, backbuffer)", "statbar1.tga.Blit(445, 360, backbuffer)"})
        EXPECT_NE(std::find(lady.begin(), lady.end(), std::string("GameData/Menus/Lodge/") + shown), lady.end())
            << shown;
}

TEST(HunterKinds, NamesStatsAndPortraitsOfEveryKindAndUnknownOutside)
{
    struct Case
    {
        int32_t kind;
        const char* name;
        // The answers expected from HunterStat for the indices 0, 1 and 2.
        int32_t a, b, c;
        const char* lodge;
        const char* newHunter;
    } cases[] = {
        {0, "Young Man", 1, 3, 0, "HunterLog-ymale.tga", "HunterNew-ymale.tga"},
        {1, "Middle-aged Man", 3, 2, 1, "HunterLog-mmale.tga", "HunterNew-mmale.tga"},
        {2, "Older Man", 1, 1, 2, "HunterLog-omale.tga", "HunterNew-omale.tga"},
        {3, "Young Lady", 1, 2, 1, "HunterLog-yfemale.tga", "HunterNew-yfemale.tga"},
        {4, "Middle-aged Lady", 2, 1, 2, "HunterLog-mfemale.tga", "HunterNew-mfemale.tga"},
        {5, "Older Lady", 0, 0, 3, "HunterLog-ofemale.tga", "HunterNew-ofemale.tga"},
        {6, "Unknown", 0, 0, 0, nullptr, nullptr},
        {-1, "Unknown", 0, 0, 0, nullptr, nullptr},
    };
    // Kinds 6 and -1 are the nearest values on either side of the table and must give the
    // fallbacks, not read past its ends.
    for (const Case& c : cases)
    {
        EXPECT_STREQ(HunterKindName(c.kind), c.name) << c.kind;
        EXPECT_EQ(HunterStat(c.kind, 0), c.a) << c.kind;
        EXPECT_EQ(HunterStat(c.kind, 1), c.b) << c.kind;
        EXPECT_EQ(HunterStat(c.kind, 2), c.c) << c.kind;
        // There are three stats, so index 3 gives 0 for known kinds as well.
        EXPECT_EQ(HunterStat(c.kind, 3), 0) << c.kind;
        // EXPECT_STREQ takes two null pointers as equal and null as different from "", so unknown
        // kinds must return null itself.
        EXPECT_STREQ(LodgePortraitName(c.kind), c.lodge) << c.kind;
        EXPECT_STREQ(NewHunterPortraitName(c.kind), c.newHunter) << c.kind;
    }
}

TEST_F(FrontScreens, ANameTakenWithoutRegardToCaseIsRefusedAndNothingIsWritten)
{
    Profile("Bob");
    app.SetScreen(gNewHunterScreen);
    // Letter keys come in as capitals and are typed in lower case, so the name entered is "bob"
    // against the existing "Bob".
    for (int32_t key : {'B', 'O', 'B'})
        Key(key);
    Key(kKeyReturn);
    ASSERT_NE(gNewHunterScreen->okBox, nullptr);
    EXPECT_STREQ(gNewHunterScreen->okBox->text, "That player name is\nalready in use.");
    EXPECT_EQ(gNewHunterScreen->okBox->textOffsetY, -5);
    EXPECT_EQ(ListHunterProfiles(), (std::vector<std::string>{"Bob"}));
    // The box's OK closes it; the screen stays.
    const MessageDialog* box = gNewHunterScreen->okBox;
    // Sends only the button's release, at a point measured from the box's own corner. The box is
    // gone afterwards, so the pointer is not used again.
    app.OnMouseUp(0, box->x + 112, box->y + 165);
    EXPECT_EQ(gNewHunterScreen->okBox, nullptr);
    EXPECT_EQ(app.currentScreen, gNewHunterScreen);
}

TEST_F(FrontScreens, TheCaretBlinksOnTheFrameTimeAndAnEmptyNameAsksToCancel)
{
    // The cancel at the end returns to the lodge, which would send the user straight back here if
    // there were no profile at all.
    Profile("Kept");
    app.SetScreen(gNewHunterScreen);
    EXPECT_EQ(gNewHunterScreen->caretOn, 1);
    // The caret's countdown starts at 400 ms; two frames of 150 leave 100.
    for (int frame = 0; frame < 2; ++frame)
    {
        host.device.NextFrame(150);
        app.Render();
    }
    EXPECT_EQ(gNewHunterScreen->caretOn, 1) << "100 ms left";
    host.device.NextFrame(150);
    app.Render();
    EXPECT_EQ(gNewHunterScreen->caretOn, 0);
    // The third frame takes the countdown from 100 past zero. It starts again at the full 400,
    // without taking off the 50 ms overrun.
    EXPECT_EQ(gNewHunterScreen->caretCountdown, 400);

    // Keys other than letters, digits, space, Backspace, Enter and ESC change nothing.
    for (int32_t key : std::initializer_list<int32_t>{'A', kKeyUp, 0xBE, '7', kKeySpace, 'C', kKeyBackspace})
        Key(key);
    // A gives "a", the arrow and 0xBE add nothing, 7 and the space are added, and the Backspace
    // takes the C away again.
    EXPECT_STREQ(gNewHunterScreen->nameLabel->text, "a7 ");
    // One Backspace more than there are characters, so the last one meets an empty name.
    for (int i = 0; i < 4; ++i)
        Key(kKeyBackspace);
    // With an empty name Continue writes nothing and asks whether to give up instead.
    Click(gNewHunterScreen->continueButton);
    ASSERT_NE(gNewHunterScreen->cancelBox, nullptr);
    EXPECT_STREQ(gNewHunterScreen->cancelBox->text, "Are you sure you want to\ncancel this hunter creation?");
    Key(kKeyReturn);
    EXPECT_EQ(app.currentScreen, gLodgeScreen);
    EXPECT_EQ(ListHunterProfiles(), (std::vector<std::string>{"Kept"}));
}

TEST_F(FrontScreens, AProfileThatCannotBeWrittenIsSaidSoAndTheScreenStays)
{
    // A file where the profiles' folder should be.
    folder.Write("Hunters", "x");
    app.SetScreen(gNewHunterScreen);
    for (int32_t key : {'B', 'O', 'B'})
        Key(key);
    Click(gNewHunterScreen->continueButton);
    EXPECT_EQ(app.currentScreen, gNewHunterScreen);
    ASSERT_NE(gNewHunterScreen->okBox, nullptr);
    // An OK box only informs; it offers no choice that could leave the screen.
    EXPECT_EQ(gNewHunterScreen->okBox->kind, MessageDialog::kOk);
    EXPECT_STREQ(gNewHunterScreen->okBox->text, "The hunter could not\nbe saved.");
    // The rest of the warning is the system's own wording, so only its beginning is compared.
    EXPECT_TRUE(host.device.debugLines.back().starts_with("Warning: Can't create the folder Hunters: "))
        << host.device.debugLines.back();
    Key('A');
    EXPECT_EQ(gNewHunterScreen->okBox, nullptr);
    EXPECT_STREQ(gNewHunterScreen->nameLabel->text, "bob") << "the key only closed the box";
}

TEST_F(FrontScreens, TheDifficultyChosenLastBeforeQuickOrCampaignSetsTheStartCash)
{
    // A new game takes the hunter's name from the settings, which is why the career holds "Bob"
    // below.
    app.settings.currentHunter = "Bob";
    app.SetScreen(gNewGameScreen);
    ImageButton* hard = gNewGameScreen->difficultyButtons[2];
    // The press alone sets it and the button shows pressed.
    app.OnMouseDown(0, hard->x + 2, hard->y + 2);
    EXPECT_EQ(gHuntSession->career.difficulty, 2);
    app.Render();
    EXPECT_TRUE(hard->forcedPressed);
    // The three difficulty buttons act as one choice, so with the third pressed the second must be
    // up.
    EXPECT_FALSE(gNewGameScreen->difficultyButtons[1]->forcedPressed);
    app.OnMouseUp(0, hard->x + 2, hard->y + 2);
    // A leftover amount, so that the 0 below shows that Quick sets the cash and does not just
    // leave it alone.
    gHuntSession->career.cash = 99;
    Click(gNewGameScreen->quickButton);
    EXPECT_EQ(gHuntSession->career.cash, 0);
    EXPECT_STREQ(gHuntSession->career.hunterName, "Bob");
    // Quick opens the hub, which goes back here.
    EXPECT_EQ(app.currentScreen, gHuntHubScreen);
    // The same hub serves both ways to play: hubMode is 0 after Quick and 1 after a campaign
    // starts.
    EXPECT_EQ(gHuntHubScreen->hubMode, 0);
    Key(kKeyEscape);
    ASSERT_EQ(app.currentScreen, gNewGameScreen);
    EXPECT_FALSE(gNewGameScreen->challengeButton->visible);
    Click(gNewGameScreen->difficultyButtons[0]);
    // A campaign starts its first area at once: the easy start cash and Appalachia's, less
    // the start outfit.
    Click(gNewGameScreen->campaignButton);
    EXPECT_EQ(gHuntHubScreen->hubMode, 1);
    // 1500 for the easy setting and 2600 for the area make 4100, from which the outfit's price is
    // taken.
    EXPECT_EQ(gHuntSession->career.cash, 1500 + 2600 - TestItemPrice(gHuntSession->career.outfit));
    app.SetScreen(gNewGameScreen);
    Key(kKeyEscape);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
}

TEST_F(FrontScreens, SevenBestTrophiesScrolledTwiceShowRowsTwoToSixWithTheSliderAt168)
{
    CareerRecord& career = gHuntSession->career;
    career.bestTrophyCount = 7;
    // No species has an id from 1000 up, so the labels fall back to "Unknown".
    for (int i = 0; i < 7; ++i)
        career.bestTrophies[i].species = 1000 + i;
    // The labels are made as the screen opens, so the record has to be filled before this.
    app.SetScreen(gStatsScreen);
    auto shown = [&]()
    {
        std::vector<int32_t> rows;
        for (size_t i = 0; i < gStatsScreen->trophyLabels.size(); ++i)
            if (gStatsScreen->trophyLabels[i]->visible)
                rows.push_back(static_cast<int32_t>(i) * 1000 + gStatsScreen->trophyLabels[i]->y);
        return rows;
    };
    EXPECT_EQ(shown(), (std::vector<int32_t>{110, 1131, 2152, 3173, 4194}));
    EXPECT_STREQ(gStatsScreen->trophyLabels[0]->text, "Unknown") << "no species of that id";
    EXPECT_TRUE(gStatsScreen->scrollDownButton->visible);
    // Seven trophies less five places allow two steps, so the third click must have no effect.
    for (int i = 0; i < 3; ++i)
        Click(gStatsScreen->scrollDownButton);
    EXPECT_EQ(shown(), (std::vector<int32_t>{2110, 3131, 4152, 5173, 6194}));
    app.Render();
    EXPECT_EQ(gStatsScreen->slider->y, 168);
    Click(gStatsScreen->scrollUpButton);
    app.Render();
    // One step back moves the slider from 168 to 145, 23 for each step.
    EXPECT_EQ(gStatsScreen->slider->y, 145);
    // After scrolling back, rows 1 to 5 show, so the label of row 4 is there to be clicked.
    Click(gStatsScreen->trophyLabels[4]);
    EXPECT_EQ(gStatsScreen->selected, 4);
    EXPECT_TRUE(gStatsScreen->trophyLabels[4]->highlighted);
    // Opened without a return screen, ESC goes to the main menu.
    Key(kKeyEscape);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);

    // A count past the record's room shows only what the record holds; five or fewer
    // need no scrolling.
    career.bestTrophyCount = 60;
    app.SetScreen(gStatsScreen);
    // The count of 60 is cut to the 29 trophies the record has room for; without that cut the
    // labels would read past the array.
    EXPECT_EQ(gStatsScreen->trophyLabels.size(), 29u);
    app.Render();
    career.bestTrophyCount = 5;
    app.SetScreen(gStatsScreen);
    EXPECT_FALSE(gStatsScreen->scrollDownButton->visible);
    EXPECT_FALSE(gStatsScreen->scrollUpButton->visible);
}

TEST_F(FrontScreens, TheStatisticsAreCentredOnTheScreenEvenWhenTheirPictureIsLarger)
{
    // The size has to be known before the screen opens, since the offsets come from it: (640 -
    // 800) / 2 = -80 and (480 - 600) / 2 = -60.
    host.device.files["GameData/Menus/Stats/PlayerStatsBG.tga"] = PictureFile{800, 600, kFormatARGB32, true};
    app.SetScreen(gStatsScreen);
    EXPECT_EQ(gStatsScreen->offsetX, -80);
    EXPECT_EQ(gStatsScreen->offsetY, -60);
    // The widgets move by the same offsets as the picture, which keeps the button on the part
    // drawn for it.
    EXPECT_EQ(gStatsScreen->backButton->x, 548 - 80);
    EXPECT_EQ(gStatsScreen->backButton->y, 435 - 60);
    host.device.log.Clear();
    app.Render();
    // The background must be the first copy of the frame, or it would cover what was drawn before
    // it.
    EXPECT_EQ(host.device.log.Texts("Blit").front(),
              "GameData/Menus/Stats/PlayerStatsBG.tga.Blit(-80, -60, backbuffer)");
}

TEST_F(FrontScreens, PlayerStatsFromTheLodgeReturnsThereAndPausesAHunt)
{
    Profile("Bob");
    app.SetScreen(gLodgeScreen);
    Click(gLodgeScreen->statsButton);
    ASSERT_EQ(app.currentScreen, gStatsScreen);
    EXPECT_EQ(gStatsScreen->returnScreen, gLodgeScreen);
    EXPECT_EQ(gHuntSession->huntPaused, 0) << "no hunt runs";
    Click(gStatsScreen->backButton);
    EXPECT_EQ(app.currentScreen, gLodgeScreen);
    // Cleared on leaving, so that a later visit from elsewhere does not end in the lodge.
    EXPECT_EQ(gStatsScreen->returnScreen, nullptr);

    // The flag alone makes the session look like a running hunt; no area is loaded.
    gHuntSession->areaLoaded = 1;
    app.SetScreen(gStatsScreen);
    // Set after the screen is opened, as it is open already when the way back is chosen.
    gStatsScreen->returnScreen = gLodgeScreen;
    EXPECT_EQ(gHuntSession->huntPaused, 1);
    Key(kKeyEscape);
    // Leaving the screen lifts the pause that opening it set.
    EXPECT_EQ(gHuntSession->huntPaused, 0);
    EXPECT_EQ(app.currentScreen, gLodgeScreen);
    // Takes back the pretended hunt before the fixture shuts down.
    gHuntSession->areaLoaded = 0;
}
} // namespace
