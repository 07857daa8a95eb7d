// The summary after a hunt and the high-score lists on the recording device: what closing the
// books does to the hunter's record, "scores.bin", the profile and "user.dat", where the keys
// and clicks lead, and what the screens show.
#include "ShellFixture.h"
#include "game/hunt/HintDialog.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/EncodedScore.h"
#include "game/shell/HighScoreScreen.h"
#include "game/shell/HuntBooks.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/NewGameScreen.h"
#include "game/shell/PlayMovie.h"
#include "game/shell/ScoreLists.h"
#include "game/shell/SummaryScreen.h"
#include "game/shell/TextLabel.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
//! A species line of the species file: id, index, name, model, then the 21 numbers.
std::string SpeciesLine(int32_t id, int32_t index, const std::string& name, int32_t divisor, int32_t value)
{
    // The divisor is the first number after the model and the value the fifth. The other numbers
    // are the same for all species of these tests.
    return std::to_string(id) + "," + std::to_string(index) + "," + name + ",GameData/Animals/X/X.grn," +
           std::to_string(divisor) + ",n,0,1," + std::to_string(value) +
           ",1,2,100,200,100,10.0,40.0,30,0,1.0,1.0,0.5,400,0,0,1.0\n";
}

// Starts the game with a species file made for the lists and drives the screens through window
// messages. The helpers fill in the hunter's record, read "scores.bin" back from disk and turn
// screen texts into plain strings for comparison.
class ScoreScreens : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // List 0 and lists from 62 on (but 12) with no antler points and an open value are
        // offered: twelve here.
        std::string species = "/ species\n";
        species += SpeciesLine(0, 0, "Campaign Deer", 0, 0);
        // Not offered, as its id lies below 62. Of the lines that follow, Moose drops out through
        // its divisor 25 and Bald Eagle through its value -1. Stray, whose id 65 and index 66
        // differ, isn't expected either. With 0, 62 and 70 to 79 that leaves twelve lists.
        species += SpeciesLine(5, 5, "Whitetail", 20, 400);
        species += SpeciesLine(12, 12, "Rival Hunter", 0, 0);
        species += SpeciesLine(62, 62, "Black Bear", 0, 600);
        species += SpeciesLine(63, 63, "Moose", 25, 900);
        species += SpeciesLine(64, 64, "Bald Eagle", 0, -1);
        species += SpeciesLine(65, 66, "Stray", 0, 10);
        for (int32_t id = 70; id < 80; ++id)
            species += SpeciesLine(id, id, "Beast " + std::to_string(id), 0, 50);
        // Written before Start, so that the game finds these files when it loads its data.
        WriteHuntDataFiles(species);
        // The screens' own pictures come with the game's; here the optional list pictures and a
        // rival's portrait.
        for (const char* path : {"GameData/Menus/HiScore/Animals/0.tga", "GameData/Menus/HiScore/Animals/62.tga",
                                 "GameData/People/WadePellam.tga"})
            host.device.files[path] = PictureFile{64, 64, kFormatARGB32, true};
        // The score dates are made from time stamps, so the zone is fixed to get the same day on
        // any machine. tzset makes the C library take the change over.
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_TRUE(Start());
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        unsetenv("TZ");
        tzset();
    }

    // A reference to the session's own record: what a test sets here is what the screens work on,
    // and what they change can be read here.
    CareerRecord& Career() { return gHuntSession->career; }

    //! A hunter on the record, with trophies of the hunt.
    void Hunter(std::initializer_list<TrophyRecord> trophies, int32_t mode = 0, int32_t area = 2)
    {
        CareerRecord& career = Career();
        // Resets the whole record, so fields such as penaltyPoints must be set after the call to
        // Hunter, not before it.
        career = CareerRecord{};
        std::strcpy(career.hunterName, "Ann");
        career.cash = 1000;
        // 0 is a quick hunt, 1 the campaign and 2 a challenge with missions, which decides where
        // the summary leads.
        career.mode = mode;
        career.area = area;
        for (const TrophyRecord& trophy : trophies)
            ASSERT_TRUE(career.AppendTrophy(trophy));
    }

    static TrophyRecord Trophy(int32_t species, int32_t total, int32_t weight = 300)
    {
        TrophyRecord trophy;
        trophy.species = species;
        trophy.total = total;
        trophy.weight = weight;
        trophy.points = -1;
        return trophy;
    }

    // Loads the file anew at each call, so the tests see what was really saved and not a table
    // that a screen holds in memory.
    ScoreTable Scores()
    {
        ScoreTable table;
        table.Load("scores.bin");
        return table;
    }

    void Key(int32_t key) { Send(WindowMessage::Type::KeyDown, key); }

    void Click(int32_t x, int32_t y)
    {
        // The position goes to the host's pointer as well as into the messages, so that both
        // sources agree for whoever reads them. The button goes down and up at the same point.
        host.mouseX = x;
        host.mouseY = y;
        Send(WindowMessage::Type::ButtonDown, 0, x, y);
        Send(WindowMessage::Type::ButtonUp, 0, x, y);
    }

    //! The middle of a widget's picture.
    void ClickOn(ImageButton* button)
    {
        // The ASSERT leaves only this helper. The test goes on and fails at its own next check.
        ASSERT_NE(button, nullptr);
        Click(button->x + button->normal->GetWidth() / 2, button->y + button->normal->GetHeight() / 2);
    }

    std::vector<std::string> Texts(const std::vector<ScreenText>& texts)
    {
        std::vector<std::string> out;
        for (const ScreenText& text : texts)
            out.push_back(text.text);
        return out;
    }

    // Binary and of any length: a profile starts with a zero byte, which must not end the string.
    std::string ReadText(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(ScoreScreens, TheMainMenusHiScoresOffersListsThatScrollTwiceAndShowTheirEntriesOrTheirEmptyLine)
{
    EXPECT_EQ(HighScoreScreen::OfferedLists(), (std::vector<int32_t>{0, 62, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79}));
    app.SetScreen(gMainMenuScreen);
    ClickOn(gMainMenuScreen->hiScoresButton);
    ASSERT_EQ(app.currentScreen, gHighScoreScreen);
    HighScoreScreen& screen = *gHighScoreScreen;
    // The screen opens on list 0, the campaign, whose line for an empty list has its own words and
    // height: 126, against 128 for an animal.
    EXPECT_EQ(screen.currentList, 0);
    EXPECT_EQ(Texts(screen.EntryTexts()), std::vector<std::string>{"No scores set for the Campaign"});
    EXPECT_EQ(screen.EntryTexts()[0].y, 126);
    EXPECT_TRUE(screen.uploadButton->visible);
    const std::vector<ScreenText> column = screen.ColumnTexts(0, 0);
    // Ten of the twelve lists fit. Row 0 is the campaign, row 1 list 62 and rows 2 to 9 the lists
    // 70 to 77.
    ASSERT_EQ(column.size(), 10u);
    EXPECT_EQ(column[0].text, "Campaign");
    EXPECT_EQ(column[1].text, "Black Bear");
    EXPECT_EQ(column[9].text, "Beast 77");
    // The row of the current list has this yellow. The other colour checks on this screen use the
    // same 0.278 for blue.
    EXPECT_EQ((std::vector<float>{column[0].red, column[0].green, column[0].blue}),
              (std::vector<float>{1.0f, 1.0f, 0.278f}));

    // Two steps are possible with twelve lists and ten rows, 28 pixels each. The fourth value
    // repeats the third, since further clicks don't move the list.
    const int32_t slider[] = {272, 300, 328, 328};
    for (int32_t click = 0; click < 4; ++click)
    {
        EXPECT_EQ(screen.firstRow, std::min(click, 2));
        EXPECT_EQ(screen.SliderTop(), slider[click]) << click;
        ClickOn(screen.downButton);
    }
    EXPECT_EQ(screen.firstRow, 2);
    // With firstRow 2 the tenth row holds index 11, the last list.
    EXPECT_EQ(screen.ColumnTexts(0, 0)[9].text, "Beast 79");
    ClickOn(screen.upButton);
    EXPECT_EQ(screen.firstRow, 1);

    // A click on the second row shown (list 70) makes it current; its picture is missing.
    const std::vector<ScreenText> rows = screen.ColumnTexts(0, 0);
    Click(100, rows[1].y + 1);
    EXPECT_EQ(screen.currentList, 70);
    EXPECT_EQ(screen.listPicture, nullptr);
    EXPECT_EQ(Texts(screen.EntryTexts()), std::vector<std::string>{"No scores set for this animal type"});
    EXPECT_EQ(screen.EntryTexts()[0].y, 128);
    // The button follows the current list when the screen is drawn, so a frame is needed before
    // this check.
    app.Render();
    EXPECT_FALSE(screen.uploadButton->visible);
    // Opened from the main menu, Back goes back there.
    ClickOn(screen.backButton);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
}

TEST_F(ScoreScreens, EntriesShowNameScoreDateAndForTheCampaignTheirEncodedScore)
{
    ScoreTable table;
    // After the name come the weight, the score and the time. Bob is entered after Ann but has one
    // point more, so he must come first.
    EnterScore(table, 0, "Ann", 0, 5000, 0);
    EnterScore(table, 0, "Bob", 0, 5001, 1700000000);
    EnterScore(table, 62, "Cy", 410, 77, 86400 * 31);
    ASSERT_TRUE(table.Save("scores.bin"));
    // The first line is the key for the encoded scores, the second the site that the upload box
    // names.
    std::ofstream("scores.cfg") << "ScoreKey02\nscores.example.net\n";
    // Called after both files are written, so that the screen works with these scores and this
    // key.
    gHighScoreScreen->Load();
    app.SetScreen(gHighScoreScreen);
    HighScoreScreen& screen = *gHighScoreScreen;
    const std::vector<ScreenText> texts = screen.EntryTexts();
    // A campaign entry gives four texts, the fourth being its encoded score. An animal's entry,
    // checked further down, gives only three.
    EXPECT_EQ(Texts(texts), (std::vector<std::string>{"Bob", "5001", "Nov 14 2023",
                                                      "Encoded Score: " + EncodeScore("ScoreKey02", 5001, 1700000000),
                                                      "Ann", "5000", "Jan 1 1970", "Encoded Score: eaf9f8a57802e7de"}));
    // Entries are 25 pixels apart, and the encoded score stands 12 below its entry's line.
    const int32_t ys[] = {126, 126, 126, 138, 151, 151, 151, 163};
    // -1 marks the encoded lines. They have no fixed left edge but are centred about 440, so their
    // x depends on the width of the text.
    const int32_t xs[] = {296, 430, 488, -1, 296, 430, 488, -1};
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(texts[i].y, ys[i]) << i;
        EXPECT_FLOAT_EQ(texts[i].scale, 0.8f) << i;
        if (xs[i] >= 0)
            EXPECT_EQ(texts[i].x, xs[i]) << i;
        else
            EXPECT_EQ(texts[i].x, CentredLeft(GameApp::kRegularFont, 440, 0.8f, texts[i].text)) << i;
    }
    // 16 digits and the closing zero. EncodeEntry returns the number of digits written.
    char digits[17];
    EXPECT_EQ(screen.EncodeEntry(1, digits), 16);
    EXPECT_STREQ(digits, "eaf9f8a57802e7de");
    // An index is list * 10 + place, so 1260 would be the first place of list 126. It gives no
    // digits.
    EXPECT_EQ(screen.EncodeEntry(1260, digits), 0);

    // Upload, on list 0 only, points to the site of the setting.
    ClickOn(screen.uploadButton);
    ASSERT_NE(screen.messageBox, nullptr);
    EXPECT_STREQ(screen.messageBox->text, "To upload your Encoded Score go to\nscores.example.net");
    EXPECT_EQ(screen.messageBox->textOffsetY, -15);
    // The box takes Esc first and the screen stays. Without a box the same key leaves the screen,
    // as at the end of this test.
    Key(kKeyEscape);
    EXPECT_EQ(screen.messageBox, nullptr);
    EXPECT_EQ(app.currentScreen, gHighScoreScreen);

    // The summary's list and place: the list becomes current and the place blinks.
    screen.currentList = 62;
    // List 62, place 0: 62 * 10 + 0.
    screen.highlight = 620;
    // Long enough for one frame to switch the blinking, so the two frames drawn below show both
    // colours: blue 0.278 with blink 1, then 1.0 with blink 0.
    host.device.frameTime = 401;
    app.Render();
    // Drawing also moves the row to the list that was set from outside. List 62 is the second one
    // on offer, so its row is 1.
    EXPECT_EQ(screen.currentRow, 1);
    EXPECT_EQ(screen.blink, 1);
    ASSERT_NE(screen.listPicture, nullptr);
    EXPECT_STREQ(screen.listPicture->GetName(), "GameData/Menus/HiScore/Animals/62.tga");
    const std::vector<ScreenText> listed = screen.EntryTexts();
    EXPECT_EQ(Texts(listed), (std::vector<std::string>{"Cy", "77", "Feb 1 1970"}));
    EXPECT_FLOAT_EQ(listed[0].scale, 1.0f);
    EXPECT_FLOAT_EQ(listed[0].blue, 0.278f);
    app.Render();
    EXPECT_EQ(screen.blink, 0);
    EXPECT_FLOAT_EQ(screen.EntryTexts()[0].blue, 1.0f);
    // A list not on offer falls back to the current row's.
    screen.currentList = 5;
    app.Render();
    EXPECT_EQ(screen.currentList, 62);

    Key(kKeyEscape);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
    // Leaving clears the highlight, so a later visit from the main menu doesn't blink at an old
    // place.
    EXPECT_EQ(screen.highlight, -1);
}

TEST_F(ScoreScreens, UserDataIsWrittenOnLeavingOnlyWhenItHasAName)
{
    app.SetScreen(gHighScoreScreen);
    // A user id is there even without a file, so an id alone is no reason to write one on leaving.
    EXPECT_FALSE(gHighScoreScreen->userData.userId.empty());
    app.SetScreen(&screen);
    EXPECT_FALSE(std::filesystem::exists("user.dat"));

    // An id longer than the field, followed by a name, which is what makes the screen write the
    // file.
    std::ofstream("user.dat") << std::string(300, 'n') << "\nAnn Example\nOhio\nann@example.org\n42\n1980\n";
    app.SetScreen(gHighScoreScreen);
    app.SetScreen(&screen);
    // The id is cut to 255 characters, and the last line comes back as -1 instead of 1980. The
    // lines between them are unchanged.
    EXPECT_EQ(ReadText("user.dat"), std::string(255, 'n') + "\nAnn Example\nOhio\nann@example.org\n42\n-1\n");
}

TEST_F(ScoreScreens, ClosingTheBooksChargesEntersSavesAndWritesTheProfileOnce)
{
    // Three trophies that end differently: 62 and 70 reach their lists, while species 0 would fall
    // on the list of the campaign totals and gets no place.
    Hunter({Trophy(62, 500, 420), Trophy(0, 9000), Trophy(70, 40)}, 0);
    gHuntSession->claimableCount = 2;
    Career().penaltyPoints = 1;
    // Offences of this hunt are added to the lifetime counts when the books are closed, and the
    // count of the hunt goes back to 0.
    Career().huntPenaltyCounts[1] = 3;
    app.SetScreen(gSummaryScreen);
    SummaryScreen& summary = *gSummaryScreen;
    // The books are closed as the screen opens: 100 of the 1000 cash is charged, and the two
    // unclaimed kills raise the penalty points from 1 to 3.
    EXPECT_EQ(Career().cash, 900);
    EXPECT_EQ(Career().penaltyPoints, 3);
    EXPECT_EQ(Career().lifetimePenaltyCounts[kUnclaimedOffence], 2);
    EXPECT_EQ(Career().lifetimePenaltyCounts[1], 3);
    EXPECT_EQ(Career().huntPenaltyCounts[1], 0);
    EXPECT_EQ(Career().bestTrophyCount, 3);
    // Places are list * 10 + rank, so 620 and 700 are the first places of lists 62 and 70. The
    // order is that of the trophies.
    EXPECT_EQ(std::vector<int32_t>(summary.trophyPlaces, summary.trophyPlaces + 3),
              (std::vector<int32_t>{620, kNoPlace, 700}));
    ScoreTable table = Scores();
    EXPECT_STREQ(table.At(62, 0).name, "Ann");
    EXPECT_EQ(table.At(62, 0).weight, 420);
    EXPECT_EQ(table.At(0, 0).score, 0) << "species 0 takes no place among the campaign totals";
    const std::string profile = ReadText("Hunters/Ann.htr");
    // A zero byte and then the career record, the form of a saved game outside a hunt. The record
    // therefore starts at offset 1 when it is read back below.
    ASSERT_EQ(profile.size(), CareerRecord::kSize + 1);
    EXPECT_EQ(profile[0], '\0');
    CareerRecord stored;
    ASSERT_TRUE(stored.Read(reinterpret_cast<const uint8_t*>(profile.data()) + 1, CareerRecord::kSize));
    EXPECT_EQ(stored.cash, 900);
    // The warden's box about the unclaimed kills, a first offence, is confirmed.
    auto* hint = dynamic_cast<HintDialog*>(app.hintDialog);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->message, nullptr);
    EXPECT_EQ(hint->message->body, "Hint 13");
    // Its OK button at (160 + 177, 140 + 157).
    Click(360, 310);
    EXPECT_EQ(app.hintDialog, nullptr);

    // The labels, and the badge of the selected trophy that has a place.
    ASSERT_NE(summary.trophyLabels[0], nullptr);
    EXPECT_STREQ(summary.trophyLabels[0]->text, "Black Bear");
    EXPECT_EQ(summary.trophyLabels[2]->y, 152);
    EXPECT_FALSE(summary.scrollUp->visible);
    // The badge of the selected trophy, the first one, whose place is 620. The score screen then
    // opens with that list and that entry highlighted.
    Click(570, 290);
    ASSERT_EQ(app.currentScreen, gHighScoreScreen);
    app.Render();
    EXPECT_EQ(gHighScoreScreen->currentList, 62);
    EXPECT_EQ(gHighScoreScreen->highlight, 620);
    // Opened from the summary, so Back leads to the summary and not to the main menu.
    EXPECT_EQ(gHighScoreScreen->returnScreen, gSummaryScreen);

    // Back from the high scores: nothing is charged or entered again.
    std::filesystem::remove("Hunters/Ann.htr");
    Key(kKeyEscape);
    ASSERT_EQ(app.currentScreen, gSummaryScreen);
    EXPECT_EQ(Career().cash, 900);
    EXPECT_EQ(Career().penaltyPoints, 3);
    EXPECT_EQ(Scores().At(62, 1).score, 0);
    EXPECT_FALSE(std::filesystem::exists("Hunters/Ann.htr"));
    EXPECT_EQ(summary.trophyPlaces[0], 620);
    // A quick hunt ends at the main menu.
    Key(kKeyReturn);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
}

TEST_F(ScoreScreens, ACampaignAreaWithTheContinueByteLeadsToTheNextArea)
{
    // Area 3 of a campaign. With areaCompleted set the summary leads on to the next area.
    Hunter({Trophy(62, 500)}, 1, 3);
    Career().areaCompleted = 1;
    app.SetScreen(gSummaryScreen);
    EXPECT_EQ(Career().areaCompleted, 1);
    const std::vector<ScreenText> status = gSummaryScreen->StatusTexts();
    // The trophy of 500 doesn't change these lines, which are worked out from bestScores. That
    // array is still empty here and is filled by hand below.
    EXPECT_EQ(Texts(status),
              (std::vector<std::string>{"Player: Ann", "Score: 0", "Number of trophy types: 0", "Medal: None"}));
    Career().bestScores[62] = 500;
    Key(kKeyReturn);
    // The new game screen goes straight on through the hub, which starts the area's movie.
    EXPECT_EQ(app.currentScreen, gPlayMovie);
    EXPECT_STREQ(gPlayMovie->moviePath, "Movies/Transitions/pacificnorthwest");
    // The hub counts area 4 where the map's file name says 5. The two numbers are separate.
    EXPECT_EQ(gHuntHubScreen->areaNumber, 4);
    EXPECT_STREQ(Career().mapPath, "Maps/area5-pnw.mpb");
    // The new game screen prepares the next area of the same campaign: cash and best scores
    // kept (a campaign's start cash comes with its first area only), the continue byte used up.
    EXPECT_EQ(Career().cash, 1000);
    EXPECT_EQ(Career().bestScores[62], 500);
    EXPECT_EQ(Career().areaCompleted, 0);
}

TEST_F(ScoreScreens, TheLastCampaignAreaWithTenPenaltyPointsEntersNoTotalAndEndsAtTheMainMenu)
{
    // Area 7 is the last. It is marked as completed and has a best score, so the ten penalty
    // points are what keeps the total of 700 out of the list.
    Hunter({}, 1, 7);
    Career().areaCompleted = 1;
    Career().penaltyPoints = 10;
    Career().bestScores[3] = 700;
    app.SetScreen(gSummaryScreen);
    // The continue byte is cleared although it was set, since no area follows. Enter then ends the
    // campaign at the main menu.
    EXPECT_EQ(Career().areaCompleted, 0);
    EXPECT_EQ(gSummaryScreen->campaignPlace, kNoPlace);
    EXPECT_EQ(gSummaryScreen->congratulations, nullptr);
    EXPECT_EQ(Scores().At(0, 0).score, 0);
    Key(kKeyReturn);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
}

TEST_F(ScoreScreens, TheLastCampaignAreaEntersTheTotalAndTheBoxLeadsToItsPlace)
{
    ScoreTable table;
    // An older total of 900, which must move down to second place and not be lost.
    EnterScore(table, 0, "Old", 0, 900, 5);
    ASSERT_TRUE(table.Save("scores.bin"));
    Hunter({}, 1, 7);
    // 100 + 200 + ... + 700 = 2800, from seven species.
    for (int32_t index = 1; index <= 7; ++index)
        Career().bestScores[index] = 100 * index;
    // A negative best score must count neither towards the total nor as a trophy type: the lines
    // below still say 2800 and 7.
    Career().bestScores[9] = -50;
    app.SetScreen(gSummaryScreen);
    SummaryScreen& summary = *gSummaryScreen;
    // List 0, rank 0, so the place is 0. It is a valid place, and having none is told apart by
    // kNoPlace.
    EXPECT_EQ(summary.campaignPlace, 0);
    EXPECT_EQ(Scores().At(0, 0).score, 2800);
    EXPECT_STREQ(Scores().At(0, 1).name, "Old");
    ASSERT_NE(summary.congratulations, nullptr);
    EXPECT_STREQ(summary.congratulations->text, "Congratulations! You made\nthe Campaign High Score List!");
    EXPECT_EQ(summary.congratulations->textOffsetY, -5);
    EXPECT_EQ(Texts(summary.StatusTexts()),
              (std::vector<std::string>{"Player: Ann", "Score: 2800", "Number of trophy types: 7", "Medal: Copper"}));
    // Enter answers the box, which leads to the campaign's list. It doesn't leave the summary for
    // the main menu yet.
    Key(kKeyReturn);
    ASSERT_EQ(app.currentScreen, gHighScoreScreen);
    app.Render();
    EXPECT_EQ(gHighScoreScreen->currentList, 0);
    EXPECT_EQ(gHighScoreScreen->highlight, 0);
    Key(kKeyEscape);
    EXPECT_EQ(app.currentScreen, gSummaryScreen);
    // The box belongs to the closing of the books and doesn't come back when the summary is shown
    // again.
    EXPECT_EQ(summary.congratulations, nullptr);
    // A second entry of the 2800 would stand here and push the 900 to third place.
    EXPECT_EQ(Scores().At(0, 1).score, 900) << "entered once";
}

TEST_F(ScoreScreens, AMissionShowsItsTargetsAndTheRivalAndARivalOutOfRangeIsNone)
{
    // Two bears against a target of three, and one animal of list 70, which doesn't count as a
    // varmint: hence 2/3 and 0/2 below.
    Hunter({Trophy(62, 80), Trophy(62, 90), Trophy(70, 10)}, 2);
    CareerRecord& career = Career();
    career.challengeCareer = 1;
    career.missionResult = 1;
    // A mission number without an entry of its own, so the success is shown but not added to
    // missionsCompleted.
    career.missionIndex = 30;
    career.difficulty = 1;
    career.missionGame[62] = 3;
    career.missionVarmints = 2;
    // Level 2 is the rival Wade Pellam, for whom the fixture provides a portrait.
    career.rivalLevel = 2;
    app.SetScreen(gSummaryScreen);
    SummaryScreen& summary = *gSummaryScreen;
    EXPECT_EQ(career.missionsCompleted, 0) << "mission 30 has no entry to record";
    EXPECT_EQ(Texts(summary.StatusTexts()),
              (std::vector<std::string>{"Player: Ann", "Mission: Success", "Black Bear 2/3", "Varmints 0/2",
                                        "Wade Pellam", "One of these days I'll get that\nmonster buck."}));
    EXPECT_EQ(summary.RivalTop(), 303);
    ASSERT_NE(summary.rivalPortrait, nullptr);
    // No mission files: every mission is done, so the challenge ends at the main menu.
    Key(kKeyReturn);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
    // Remembers that the end of the missions has been shown, which is why the second visit below
    // leads to the hub and not to the main menu.
    EXPECT_EQ(career.allMissionsShown, 1);

    // A level without a rival. With the targets also set to 0, no counts, portrait or rival's
    // words may be left over from the first visit.
    career.rivalLevel = 9;
    career.missionResult = 0;
    career.missionGame[62] = 0;
    career.missionVarmints = 0;
    app.SetScreen(gSummaryScreen);
    EXPECT_EQ(summary.rivalPortrait, nullptr);
    EXPECT_EQ(Texts(summary.StatusTexts()),
              (std::vector<std::string>{"Player: Ann", "Mission: Failure", "None", "none"}));
    // With the challenge done, the hub follows, the new game screen its way back.
    Key(kKeyReturn);
    EXPECT_EQ(app.currentScreen, gChallengeHubScreen);
    EXPECT_EQ(gChallengeHubScreen->returnScreen, gNewGameScreen);
}

TEST_F(ScoreScreens, ScreensLetGoOfEverythingTheyMadeOnLeaving)
{
    // The number of pictures made before the screens open. The check at the end looks at those
    // made from here on.
    const size_t first = host.device.bitmaps.size();
    // Six trophies, one more than the summary shows at once, so the scroll buttons are visible and
    // the sixth label starts hidden. The rival adds his portrait to what must be released.
    Hunter({Trophy(62, 500), Trophy(70, 1), Trophy(71, 2), Trophy(72, 3), Trophy(73, 4), Trophy(74, 5)}, 2);
    Career().rivalLevel = 2;
    Career().missionResult = 1;
    app.SetScreen(gSummaryScreen);
    EXPECT_TRUE(gSummaryScreen->scrollDown->visible);
    EXPECT_FALSE(gSummaryScreen->trophyLabels[5]->visible);
    // One step down brings the sixth label in and takes the first one out.
    ClickOn(gSummaryScreen->scrollDown);
    app.Render();
    EXPECT_EQ(gSummaryScreen->SliderTop(), 168);
    EXPECT_TRUE(gSummaryScreen->trophyLabels[5]->visible);
    EXPECT_FALSE(gSummaryScreen->trophyLabels[0]->visible);
    // Goes through both screens and then to the fixture's own, so each of the two is really left
    // before the check that no widget and no picture remains.
    app.SetScreen(gHighScoreScreen);
    app.SetScreen(&screen);
    EXPECT_EQ(app.widgets.count, 0);
    EXPECT_TRUE(AllBitmapsReleased(first));
}
} // namespace
