// The save and load panels of the hunt and the load screen of the main menu, on the
// recording device.
#include "ShellFixture.h"

#include "game/equipment/ItemTable.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/LoadGamePanel.h"
#include "game/shell/LoadGameScreen.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/SaveGamePanel.h"
#include "game/shell/SavedGameSession.h"
#include "game/shell/WindowMessage.h"
#include "render/qSprite.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace
{
// Reads the file in binary as a whole. A file that can't be opened gives an empty vector, so a
// missing save shows up as a failed comparison in the test.
std::vector<uint8_t> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folder first, since an ofstream creates files but no folders. The stream is a
// temporary that closes at the end of its statement, so the bytes can be read back once Put
// returns.
void Put(const fs::path& file, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs the panels inside a started game. The tests open a panel as the session's active tool, send
// it keys and clicks directly, and then look at the panel's fields, the Saves folder and
// gHuntSession->activeTool, which is null once the panel has closed.
class SavePanels : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A failed start is fatal in SetUp, so GoogleTest skips the test body, which uses
        // gHuntSession without checking it.
        ASSERT_TRUE(Start());
        // Needs the session that Start made. The count is part of the size of a hunt save, so it
        // is taken from the running game and not written down as a number.
        species = SessionSpeciesIds(*gHuntSession).size();
    }

    void TearDown() override
    {
        // TearDown also runs after a failed Start, when there may be no session. The active tool
        // is cleared before the tools are destroyed, so the session doesn't keep a pointer to a
        // destroyed panel.
        if (gHuntSession)
            gHuntSession->SetActiveTool(nullptr);
        DestroyAllTools();
        ShellTest::TearDown();
    }

    SaveGamePanel* OpenSavePanel()
    {
        // The static_cast holds only while the id passed to MakeSetupTool names the same type. The
        // two must be changed together.
        auto* panel = static_cast<SaveGamePanel*>(MakeSetupTool(app.device, SetupTool::SaveGamePanel));
        gHuntSession->SetActiveTool(panel);
        return panel;
    }

    LoadGamePanel* OpenLoadPanel()
    {
        auto* panel = static_cast<LoadGamePanel*>(MakeSetupTool(app.device, SetupTool::LoadGamePanel));
        gHuntSession->SetActiveTool(panel);
        return panel;
    }

    // Keys are plain key codes, so letters are written as capitals. KeyDown is expected to return
    // false for each one, also for keys the panel ignores or that close it.
    static void Type(Tool* panel, const std::vector<int32_t>& keys)
    {
        for (int32_t key : keys)
            EXPECT_FALSE(panel->KeyDown(key));
    }

    //! A career-only file with the cash.
    static std::vector<uint8_t> CareerFile(int32_t cash)
    {
        // With inHunt 0 the file ends after the career record: one flag byte and the record, 29761
        // bytes. A hunt save has at least 29922, so the tests can tell from the size alone which
        // of the two is on disk.
        SavedGame game;
        game.inHunt = 0;
        game.career.cash = cash;
        return WriteSavedGame(game);
    }

    // Number of species in the running session, used for the expected file sizes and to build a
    // save that the parser accepts.
    size_t species = 0;
};

// Covers the typing filter at the borders of its ranges, the length limit, and the Enter and Esc
// keys while no box is open.
TEST_F(SavePanels, TypingKeepsEightCharactersOfTheAllowedKeys)
{
    SaveGamePanel* panel = OpenSavePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(GetSetupTool(SetupTool::SaveGamePanel), panel);
    EXPECT_EQ(gHuntSession->activeTool, panel);

    Type(panel, {kKeyBackspace});
    EXPECT_EQ(panel->name, "") << "Backspace on an empty name does nothing";
    // Keys outside 32, 46, 48..57 and 65..90 type nothing.
    Type(panel, {'A', 31, 33, 45, 47, '0', 58, 64, 'Z', 91, 97, 186, ' ', '9', 46});
    EXPECT_EQ(panel->name, "A0Z 9.");
    // Six characters are there already, so B and C fill the name to eight and D is dropped.
    Type(panel, {'B', 'C', 'D'});
    EXPECT_EQ(panel->name, "A0Z 9.BC") << "a ninth character is ignored";
    Type(panel, {kKeyBackspace, kKeyBackspace});
    EXPECT_EQ(panel->name, "A0Z 9.");
    // Enter on an empty name saves nothing.
    panel->name.clear();
    Type(panel, {kKeyReturn});
    EXPECT_EQ(panel->dialog, nullptr);
    // Not even the folder may appear, since nothing was written.
    EXPECT_FALSE(fs::exists(kSavesFolder));
    // With no box open, Esc closes the panel itself.
    Type(panel, {kKeyEscape});
    EXPECT_EQ(gHuntSession->activeTool, nullptr);
}

TEST_F(SavePanels, SavesTheHuntAndSaysSo)
{
    // These values are set before the panel saves, so that finding them in the file shows that
    // they came from the session.
    gHuntSession->career.cash = 4321;
    // The parser refuses an empty map path, and the saved file is parsed again below.
    std::strcpy(gHuntSession->career.mapPath, "Maps/area1-app.mpb");
    gHuntSession->claimableCount = 2;
    SaveGamePanel* panel = OpenSavePanel();
    // No ABC.sav exists yet, so Enter writes at once without the overwrite question.
    Type(panel, {'A', 'B', 'C', kKeyReturn});
    ASSERT_NE(panel->dialog, nullptr);
    EXPECT_STREQ(panel->dialog->text, "Game Saved");
    EXPECT_EQ(panel->dialog->kind, MessageDialog::kOk);
    // While the box is up the panel has given up its scroll buttons, so code that runs in this
    // state must expect null pointers here.
    EXPECT_EQ(panel->scrollUpButton, nullptr);
    EXPECT_EQ(panel->scrollDownButton, nullptr);

    const std::vector<uint8_t> bytes = Bytes("Saves/ABC.sav");
    // No animals, no vehicles and no GPS: 29922 bytes plus 8 for each species of the session.
    ASSERT_EQ(bytes.size(), SavedGameSize(0, species, 0, false));
    SavedGame read;
    std::string error;
    // The species ids must be those of the session that wrote the file, because the parser refuses
    // a save whose number of species differs from the run's.
    ASSERT_TRUE(ParseSavedGame(bytes.data(), bytes.size(), SessionSpeciesIds(*gHuntSession), read, error)) << error;
    EXPECT_EQ(read.inHunt, 1);
    EXPECT_EQ(read.career.cash, 4321);
    EXPECT_EQ(read.unclaimedKills, 2);

    // Enter on the box closes it and the panel.
    Type(panel, {kKeyReturn});
    EXPECT_EQ(gHuntSession->activeTool, nullptr);
    EXPECT_EQ(panel->dialog, nullptr);

    // A name with a dot keeps its own ending, and the lists do not show it.
    panel = OpenSavePanel();
    // A newly opened panel reads the folder again and lists names without their ending.
    EXPECT_EQ(panel->files, std::vector<std::string>{"ABC"});
    // Cleared so that the file name depends only on the keys typed below, whatever name the panel
    // starts with.
    panel->name.clear();
    Type(panel, {'A', 46, 'B', kKeyReturn});
    EXPECT_TRUE(fs::is_regular_file("Saves/A.B"));
    EXPECT_EQ(ListSavedGames(), std::vector<std::string>{"ABC"});
}

TEST_F(SavePanels, AsksBeforeOverwriting)
{
    // A career-only file, smaller than the hunt that will replace it.
    Put("Saves/OLD.sav", CareerFile(1));
    const std::vector<uint8_t> old = Bytes("Saves/OLD.sav");
    SaveGamePanel* panel = OpenSavePanel();
    Type(panel, {'O', 'L', 'D', kKeyReturn});
    ASSERT_NE(panel->dialog, nullptr);
    EXPECT_STREQ(panel->dialog->text, "Overwrite save game?");
    EXPECT_EQ(panel->dialog->kind, MessageDialog::kYesNo);
    // The panel remembers that the open box is a question about overwriting, so the next answer
    // decides about the file and doesn't merely close a message.
    EXPECT_EQ(panel->overwritePending, 1);

    // No (Esc) keeps the old bytes and the panel.
    Type(panel, {kKeyEscape});
    EXPECT_EQ(panel->dialog, nullptr);
    EXPECT_EQ(gHuntSession->activeTool, panel);
    EXPECT_EQ(Bytes("Saves/OLD.sav"), old);

    // Yes (Enter) writes the hunt over it.
    Type(panel, {kKeyReturn});
    ASSERT_NE(panel->dialog, nullptr);
    Type(panel, {kKeyReturn});
    ASSERT_NE(panel->dialog, nullptr);
    EXPECT_STREQ(panel->dialog->text, "Game Saved");
    // The size has changed from the career-only 29761 bytes to that of a hunt, which shows that
    // the old content was replaced.
    EXPECT_EQ(Bytes("Saves/OLD.sav").size(), SavedGameSize(0, species, 0, false));
    Type(panel, {kKeyReturn});
    EXPECT_EQ(gHuntSession->activeTool, nullptr);
}

TEST_F(SavePanels, TheOverwriteQuestionAndTheBoxAnswerClicks)
{
    Put("Saves/OLD.sav", CareerFile(1));
    const std::vector<uint8_t> old = Bytes("Saves/OLD.sav");
    SaveGamePanel* panel = OpenSavePanel();
    Type(panel, {'O', 'L', 'D', kKeyReturn});
    ASSERT_NE(panel->dialog, nullptr);
    // Offsets count from the corner of the box. The lambda reads panel->dialog at the time of the
    // click, so it also works on a box opened later, but a box must be open: the null checks
    // before the clicks see to that.
    auto click = [&](int32_t dx, int32_t dy) { panel->MouseUp(0, panel->dialog->x + dx, panel->dialog->y + dy); };
    // A click beside the buttons does nothing; No keeps the old file and the panel.
    click(5, 5);
    ASSERT_NE(panel->dialog, nullptr);
    // The No button, and further down Yes at (159, 165). The message box has its OK button at
    // (112, 165).
    click(212, 165);
    EXPECT_EQ(panel->dialog, nullptr);
    EXPECT_EQ(panel->overwritePending, 0);
    EXPECT_EQ(gHuntSession->activeTool, panel);
    EXPECT_EQ(Bytes("Saves/OLD.sav"), old);
    // Yes writes it; OK on "Game Saved" closes the panel.
    Type(panel, {kKeyReturn});
    ASSERT_NE(panel->dialog, nullptr);
    click(159, 165);
    ASSERT_NE(panel->dialog, nullptr);
    EXPECT_STREQ(panel->dialog->text, "Game Saved");
    EXPECT_EQ(Bytes("Saves/OLD.sav").size(), SavedGameSize(0, species, 0, false));
    click(112, 165);
    EXPECT_EQ(gHuntSession->activeTool, nullptr);
}

TEST_F(SavePanels, AFailedWriteShowsAnErrorAndKeepsTheOldFile)
{
    Put("Saves/KEEP.sav", CareerFile(1));
    const std::vector<uint8_t> old = Bytes("Saves/KEEP.sav");
    SaveGamePanel* panel = OpenSavePanel();
    Type(panel, {'K', 'E', 'E', 'P', kKeyReturn});
    // The question is open and nothing has been written yet, so the write falls inside the block
    // with the limit.
    ASSERT_EQ(panel->overwritePending, 1);
    {
        // Root writes into read-only folders: a file-size limit fails the write for anyone.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write return an error that the game can handle.
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // The old file has 29761 bytes, so the limit is 29771, while a hunt needs at least 29922:
        // the write fails partway. Only the soft limit is lowered, because an ordinary user could
        // not raise the hard limit again.
        limit.rlim_cur = old.size() + 10;
        setrlimit(RLIMIT_FSIZE, &limit);
        Type(panel, {kKeyReturn});
        // Limit and handler apply to the whole process. They are put back before the next ASSERT,
        // which could leave the test early and pass the limit on to the tests after it.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    ASSERT_NE(panel->dialog, nullptr);
    EXPECT_STREQ(panel->dialog->text, "The game could not be saved.\nThe old save is kept.");
    EXPECT_EQ(panel->dialog->kind, MessageDialog::kOk);
    EXPECT_EQ(Bytes("Saves/KEEP.sav"), old);
    ASSERT_FALSE(host.device.debugLines.empty());
    // rfind with start 0 that returns 0 means that the line begins with the text.
    EXPECT_EQ(host.device.debugLines.back().rfind("Warning: ", 0), 0u) << host.device.debugLines.back();
}

TEST_F(SavePanels, ListsTheFirst64AndScrollsFourRows)
{
    fs::create_directories(kSavesFolder);
    // 65 files, one more than the list takes. Two digits make the order by name the same as the
    // order by number, so the one left out is g64.
    for (int k = 0; k < 65; ++k)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Saves/g%02d.sav", k);
        // One byte is no valid save, but listing goes by the file names and doesn't parse the
        // content.
        std::ofstream(name) << "x";
    }
    LoadGamePanel* panel = OpenLoadPanel();
    ASSERT_EQ(panel->files.size(), 64u);
    EXPECT_EQ(panel->files.front(), "g00");
    EXPECT_EQ(panel->files.back(), "g63");
    ASSERT_NE(panel->scrollUpButton, nullptr);
    EXPECT_EQ(panel->scrollUpButton->visible, 1);
    // 70 clicks are more than the 60 possible steps (64 files less 4 rows), so the last ten must
    // leave the top row where it is.
    for (int k = 0; k < 70; ++k)
        panel->MouseUp(0, panel->scrollDownButton->x + 2, panel->scrollDownButton->y + 2);
    EXPECT_EQ(panel->top, 60) << "the last four rows show";
    panel->MouseUp(0, panel->scrollUpButton->x + 2, panel->scrollUpButton->y + 2);
    EXPECT_EQ(panel->top, 59);
    // The second row is chosen by a click on its text.
    panel->MouseUp(0, panel->x0 + 20, panel->y0 + 59 + 24 + 5);
    EXPECT_EQ(panel->name, "g60");
    // A broken file loads nothing and leaves the panel as it is.
    Put("Saves/g60.sav", std::vector<uint8_t>(100, 1));
    const size_t lines = host.device.debugLines.size();
    Screen* before = app.currentScreen;
    EXPECT_FALSE(panel->KeyDown(kKeyReturn));
    EXPECT_EQ(gHuntSession->activeTool, panel);
    EXPECT_EQ(app.currentScreen, before);
    // The refusal writes exactly one line, which names the file.
    ASSERT_EQ(host.device.debugLines.size(), lines + 1);
    EXPECT_EQ(host.device.debugLines.back().rfind("Warning: Saves/g60.sav: ", 0), 0u) << host.device.debugLines.back();
}

TEST_F(SavePanels, TheScrollBarsFollowTheTopRow)
{
    fs::create_directories(kSavesFolder);
    for (int k = 0; k < 10; ++k)
        std::ofstream("Saves/f" + std::to_string(k) + ".sav") << "x";
    app.SetScreen(gLoadGameScreen);
    LoadGameScreen& screen = *gLoadGameScreen;
    ASSERT_EQ(screen.scrollUpButton->visible, 1);
    // Ten files: the top row runs 0..3; the slider from 156 by 73 / 3 a row.
    const int32_t sliderY[] = {156, 180, 204, 229, 229};
    for (int32_t step = 0; step < 5; ++step)
    {
        // Cleared in each step so that the count of the scroll bar's background covers one frame
        // only.
        host.device.log.Clear();
        app.Render();
        EXPECT_EQ(screen.top, std::min(step, 3));
        EXPECT_EQ(screen.slider->y, sliderY[step]) << step;
        EXPECT_EQ(screen.slider->x, 521);
        const std::vector<std::string> blits = host.device.log.Texts("Blit");
        EXPECT_EQ(
            std::count(blits.begin(), blits.end(), "GameData/Menus/LoadGame/ScrollBG.tga.Blit(524, 121, backbuffer)"),
            1);
        // The click comes after the checks, so that step n sees n earlier clicks.
        app.OnMouseUp(0, screen.scrollDownButton->x + 2, screen.scrollDownButton->y + 2);
    }
    // The selection stays within the list.
    for (int k = 0; k < 12; ++k)
        app.OnKeyDown(kKeyDown);
    app.Render();
    EXPECT_EQ(screen.selected, 9);
    app.OnKeyDown(kKeyUp);
    EXPECT_EQ(screen.selected, 8);
    app.SetScreen(nullptr);

    // Six files in the panel: the top row runs 0..2; the slider from y0 + 60 by 39 / 2 a row.
    for (int k = 6; k < 10; ++k)
        fs::remove("Saves/f" + std::to_string(k) + ".sav");
    LoadGamePanel* panel = OpenLoadPanel();
    const int32_t panelY[] = {60, 79, 99, 99};
    for (int32_t step = 0; step < 4; ++step)
    {
        host.device.log.Clear();
        panel->Render(app.device);
        EXPECT_EQ(panel->top, std::min(step, 2));
        EXPECT_EQ(panel->slider->y, panel->y0 + panelY[step]) << step;
        EXPECT_EQ(panel->slider->x, panel->x0 + 231);
        panel->MouseUp(0, panel->scrollDownButton->x + 2, panel->scrollDownButton->y + 2);
    }
}

TEST_F(SavePanels, FewFilesHideTheScrollButtons)
{
    Put("Saves/one.sav", CareerFile(1));
    LoadGamePanel* panel = OpenLoadPanel();
    EXPECT_EQ(panel->scrollUpButton->visible, 0);
    EXPECT_EQ(panel->scrollDownButton->visible, 0);
    panel->MouseUp(0, panel->cancelButton->x + 2, panel->cancelButton->y + 2);
    EXPECT_EQ(gHuntSession->activeTool, nullptr);
    // Closing the panel lets go of its buttons but not of the panel object, which TearDown
    // destroys. That is why its fields can still be read here.
    EXPECT_EQ(panel->scrollUpButton, nullptr);
}

TEST_F(SavePanels, LoadScreenTakesACareerToTheHuntHub)
{
    Put("Saves/career.sav", CareerFile(987));
    // All zero and one byte shorter than a career file: the flag 0 is valid, so only the length
    // makes it broken.
    Put("Saves/broken.sav", std::vector<uint8_t>(CareerFile(5).size() - 1, 0));
    app.SetScreen(gMainMenuScreen);
    app.OnMouseUp(0, gMainMenuScreen->loadGameButton->x + 2, gMainMenuScreen->loadGameButton->y + 2);
    ASSERT_EQ(app.currentScreen, gLoadGameScreen);
    // Sorted by name, although career.sav was written first.
    EXPECT_EQ(gLoadGameScreen->files, (std::vector<std::string>{"broken", "career"}));
    EXPECT_EQ(gLoadGameScreen->scrollUpButton->visible, 0);

    // The first row is selected; a broken file changes nothing.
    gHuntSession->career.cash = 11;
    app.OnKeyDown(kKeyReturn);
    EXPECT_EQ(app.currentScreen, gLoadGameScreen);
    EXPECT_EQ(gHuntSession->career.cash, 11);

    // A click on the second row selects it, and Load Game loads it.
    app.OnMouseUp(0, 120, 131 + 20 + 5);
    EXPECT_EQ(gLoadGameScreen->selected, 1);
    app.OnMouseUp(0, gLoadGameScreen->loadButton->x + 2, gLoadGameScreen->loadButton->y + 2);
    EXPECT_EQ(app.currentScreen, gHuntHubScreen);
    EXPECT_EQ(gHuntSession->career.cash, 987);

    app.SetScreen(gLoadGameScreen);
    const std::pair<const Widget*, const char*> hints[] = {
        {gLoadGameScreen->loadButton, "Loads the currently selected game."},
        {gLoadGameScreen->backButton, "Go back to the main menu."},
        {gLoadGameScreen->scrollUpButton, "Scoll list up one."},
        {gLoadGameScreen->scrollDownButton, "Scoll list down one."},
        {nullptr, "Choose a save game to load by selecting it then \nclicking on \"Load Game\""}};
    for (const auto& [widget, hint] : hints)
    {
        // Two files leave the scroll buttons hidden, so both are made visible before the pointer
        // goes to them.
        gLoadGameScreen->scrollUpButton->visible = gLoadGameScreen->scrollDownButton->visible = 1;
        // The entry without a widget puts the pointer at (300, 20), where the general hint is
        // expected.
        host.mouseX = widget ? widget->x + 2 : 300;
        host.mouseY = widget ? widget->y + 2 : 20;
        EXPECT_STREQ(gLoadGameScreen->Hint(), hint);
    }
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
}
TEST_F(SavePanels, AnAreaThatFailsToLoadEndsTheRunWithItsTextShown)
{
    SavedGame game;
    // The path is well formed, so the parser accepts the save and the failure comes only when the
    // area is loaded. By then the career can't simply be left as it was, and the run ends.
    std::strcpy(game.career.mapPath, "Maps/none.mpb");
    // One entry for each species of the session, since any other count would be refused as a
    // broken file before the area is tried.
    game.speciesValues.resize(species);
    Put("Saves/gone.sav", WriteSavedGame(game));
    app.SetScreen(gLoadGameScreen);
    app.OnKeyDown(kKeyReturn);
    EXPECT_EQ(app.running, 0);
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_NE(host.errorBoxes[0].find("Maps/none.mpb"), std::string::npos) << host.errorBoxes[0];
    ASSERT_FALSE(host.device.debugLines.empty());
    // The same text goes to the error box and to the debug output.
    EXPECT_EQ(host.device.debugLines.back(), host.errorBoxes[0]);
}
} // namespace
