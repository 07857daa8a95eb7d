// The panels a hunt shows over its view: the conversation scripts and their panel, the pause
// menu, the tag shop and the trophy card.
#include "../sound/AudioTestOutput.h"
#include "HunterFixture.h"

#include "game/equipment/ItemTable.h"
#include "game/hunt/Creature.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/BuyTagsPanel.h"
#include "game/shell/ConversationPanel.h"
#include "game/shell/ConversationScript.h"
#include "game/shell/EscMenuPanel.h"
#include "game/shell/ImageButton.h"
#include "game/shell/Lodge.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/OptionsScreen.h"
#include "game/shell/StatsScreen.h"
#include "game/shell/SummaryScreen.h"
#include "game/shell/TextLabel.h"
#include "game/shell/TrophyDisplay.h"
#include "game/shell/WindowMessage.h"
#include "platform/audio/Output.h"
#include "sound/SoundSystem.h"
#include "tools/anim/CharacterFamilies.h"
#include "tools/anim/CharacterWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// One lookup and everything it must give back. `script` is a bare pointer, so a string built at
// run time, such as `tenLines`, has to outlive the table that points into it.
struct ScriptCase
{
    const char* what;
    const char* script;
    int32_t id;
    // For an id that is not in the script this is false, and the entry is expected to stay at
    // `kNone` with empty lists.
    bool found;
    int32_t type;
    std::vector<std::string> lines;
    // Menu targets run parallel to `lines`: option k shows `lines[k]` and leads to `targets[k]`. A
    // text page has none.
    std::vector<int32_t> targets;
    std::vector<std::string> warnings;
};

TEST(ConversationScriptTest, EntriesAreFoundAndReadAsTheScriptSays)
{
    const std::string tenLines = ":1 text 5 2\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
    // The first body line is 600 letters plus ":2 menu -1", 610 characters in one line. A reader
    // that took what is left over from a full buffer as a fresh line, or looked for headers in
    // mid-line, could find a menu 2 here. The real entry 2 is the text page after it.
    const std::string longLine = ":1 text 5 2\n" + std::string(600, 'a') + ":2 menu -1\n:2 text 1 1\nshort\n";
    const ScriptCase cases[] = {
        {"the first of two equal headers wins",
         ":3 text 2 4\nfirst\n:3 text 2 4\nsecond\n",
         3,
         true,
         ConversationEntry::kText,
         {"first"},
         {},
         {}},
        {"a tenth body line is not read",
         tenLines.c_str(),
         1,
         true,
         ConversationEntry::kText,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         {},
         {}},
        {"menu options: target, label, heading, missing label, comment",
         ":1,menu,-1\r\n-2 Choose\r\n/ note\r\n"
         "5\tGo on\r\n7\r\n:5 text 1 -1\r\nx\r\n",
         1,
         true,
         ConversationEntry::kMenu,
         {"Choose", "Go on", " "},
         {-2, 5, 7},
         {}},
        {"an unknown type is reported and the search goes on",
         ":4 talk 1\nno\n:4 menu 2\n-1 Bye\n",
         4,
         true,
         ConversationEntry::kMenu,
         {"Bye"},
         {-1},
         {"Warning: conversation id 4, unknown type: [talk]"}},
        {"a missing id", ":1 text 1 2\nx\n", 2, false, ConversationEntry::kNone, {}, {}, {}},
        {"the tail of an overlong line is no header of its own",
         longLine.c_str(),
         2,
         true,
         ConversationEntry::kText,
         {"short"},
         {},
         {}},
    };
    for (const ScriptCase& c : cases)
    {
        // A fresh entry for each case, so that nothing found by the case before can pass for a
        // result of this one.
        ConversationEntry entry;
        std::vector<std::string> warnings;
        // Warnings come out through the callback and are gathered in order, so a case also fails
        // when the lookup reports something that it does not expect.
        EXPECT_EQ(FindConversationEntry(c.script, c.id, &entry, [&](const std::string& w) { warnings.push_back(w); }),
                  c.found)
            << c.what;
        EXPECT_EQ(entry.type, c.type) << c.what;
        EXPECT_EQ(entry.lines, c.lines) << c.what;
        EXPECT_EQ(entry.targets, c.targets) << c.what;
        EXPECT_EQ(warnings, c.warnings) << c.what;
    }
    ConversationEntry page;
    // The header fields may be parted by commas as well as by blanks or tabs. After the type come
    // the seconds, the next entry and an optional voice file. This script gives no cause for a
    // warning, so no callback is passed.
    ASSERT_TRUE(FindConversationEntry(":2 text 4, 9, Hello.wav\nHi\n", 2, &page, nullptr));
    EXPECT_EQ(page.seconds, 4);
    EXPECT_EQ(page.next, 9);
    EXPECT_EQ(page.voice, "Hello.wav");
    ConversationEntry overlong;
    ASSERT_TRUE(FindConversationEntry(longLine, 1, &overlong, nullptr));
    ASSERT_EQ(overlong.lines.size(), 1u);
    // 511 of the 610 characters are kept. The rest of the line is dropped and does not become a
    // second body line, which the size of 1 above checks.
    EXPECT_EQ(overlong.lines[0].size(), 511u);
}

//! A tool that stands in for a panel other parts of the hunt make, noting its activations.
class StandInTool : public Tool
{
public:
    bool Activate() override
    {
        // Counted so that a test can tell a tool that was activated again from one that was merely
        // set as the active pointer.
        ++activations;
        return false;
    }
    int activations = 0;
};

// Puts the four panels that these tests use into a hunt with no tool active. Tests open them
// through `SetActiveTool` or the functions that start a conversation or show a card, then check
// the state a panel shares with the hunt: the active tool, the hunter's control mode and
// `panelOpen`.
class InHuntPanelTest : public HunterTest
{
protected:
    void SetUp() override
    {
        HunterTest::SetUp();
        // Areas count from 0 but the script folders from 1: area 0 reads from Map1, area 2 from
        // Map3.
        hunt->career.area = 0;
        hunt->career.cash = 0;
        // A known mode other than the pointer, so a test can see both that a panel takes the
        // pointer and that it puts the old mode back.
        hunter->controlMode = Hunter::kMouseLook;
        qDevice* device = &host.device;
        for (SetupTool tool :
             {SetupTool::EscMenuPanel, SetupTool::BuyTagsPanel, SetupTool::ConversationPanel, SetupTool::TrophyDisplay})
            ASSERT_NE(MakeSetupTool(device, tool), nullptr);
        conversation = dynamic_cast<ConversationPanel*>(GetSetupTool(SetupTool::ConversationPanel));
        ASSERT_NE(conversation, nullptr);
    }
    void TearDown() override
    {
        // The open panel is closed first, since closing writes the control mode and `panelOpen`
        // back. The hunter and the hunt must still exist then, so the base fixture comes down
        // last.
        hunt->SetActiveTool(nullptr);
        DestroyAllTools();
        HunterTest::TearDown();
    }
    void WriteScript(const std::string& topic, const std::string& text)
    {
        // The path is relative to the working directory and is built as the panel builds it: the
        // topic "Map3/Warden" is looked for at GameData/Converse/Map3/Warden.cnv.
        const std::filesystem::path path = "GameData/Converse/" + topic + ".cnv";
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the line ends as the test wrote them. The temporary stream is flushed
        // and closed at the end of this statement, so the script can be read straight away.
        std::ofstream(path, std::ios::binary) << text;
    }
    bool Logged(const std::string& line) const
    {
        const auto& lines = host.device.debugLines;
        // The whole line has to match; a longer line that merely contains the text does not count.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    //! The centre of a widget's rectangle is a click on it.
    static void ClickCentre(Tool* tool, const ImageButton* button) { tool->MouseUp(0, button->x + 8, button->y + 8); }

    ConversationPanel* conversation = nullptr;
};

// Entry 1 is the opening menu, whose target -2 marks a heading. Entry 2 is the page shown on
// return from the tag shop. Entries 20 and 21 are the two answers to asking for a room: a refusal,
// or a menu with the option to pay.
const char* const kExpertScript = ":1 menu -1\n-2 What can I do for you?\n10002 A room\n10001 Tags\n-1 Bye\n"
                                  ":2 text 3 1\nWelcome back.\n"
                                  ":20 text 2 -1\nYou cannot pay.\n"
                                  ":21 menu 1\n10003 Pay\n";

TEST_F(InHuntPanelTest, AConversationOpensAtEntryOneTakesThePointerAndGivesItBack)
{
    WriteScript("Map3/ExpertHunter", kExpertScript);
    // Set before the conversation starts, because the folder in the topic is worked out from the
    // area: 2 gives Map3.
    hunt->career.area = 2;
    StartAreaConversation("ExpertHunter");
    ASSERT_EQ(hunt->activeTool, conversation);
    EXPECT_EQ(conversation->topic, "Map3/ExpertHunter");
    EXPECT_EQ(conversation->currentId, 1);
    EXPECT_EQ(conversation->entryType, ConversationEntry::kMenu);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunt->panelOpen, 1);
    // The heading counts as an option too: one heading and three choices make four labels, in
    // script order.
    ASSERT_EQ(conversation->options.size(), 4u);
    TextLabel* heading = conversation->options[0];
    EXPECT_TRUE(heading->highlighted);
    EXPECT_FALSE(heading->enabled);
    // The point lies inside the label's rectangle, so it is the disabled state that refuses the
    // hit and not the position.
    EXPECT_FALSE(heading->HitTest(heading->x + 2, heading->y + 2)) << "a heading is not clickable";
    EXPECT_STREQ(conversation->options[1]->text, "A room");
    EXPECT_EQ(conversation->options[1]->y, 90 + 20);

    conversation->KeyDown(kKeyEscape);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunt->panelOpen, 0);
    // Closing empties the topic and the labels, so `heading` must not be used from here on.
    EXPECT_TRUE(conversation->topic.empty());
    EXPECT_TRUE(conversation->options.empty());
}

TEST_F(InHuntPanelTest, TheRoomGoesToEntry20Below75DollarsAndTo21From75)
{
    WriteScript("Map1/ExpertHunter", kExpertScript);
    // The two sides of the limit: 74 dollars is one short and leads to the refusal, while 75 is
    // just enough and leads to the menu with Pay.
    for (const auto& [cash, entry] : {std::pair{74, 20}, std::pair{75, 21}})
    {
        hunt->career.cash = cash;
        StartConversation("Map1/ExpertHunter");
        conversation->GoTo(ConversationPanel::kCanAffordSleep);
        EXPECT_EQ(conversation->currentId, entry) << cash;
        // Closes the panel so that the next amount starts again from entry 1 and not from the
        // answer of this round.
        hunt->SetActiveTool(nullptr);
    }
    // Paying takes the price and hands over to the sleeping panel.
    StandInTool sleep;
    // Exactly the price, so the payment must leave 0.
    hunt->career.cash = 75;
    StartConversation("Map1/ExpertHunter");
    ASSERT_EQ(hunt->activeTool, conversation);
    // The sleeping panel is made elsewhere; without it the hunt is left with no tool.
    conversation->GoTo(ConversationPanel::kPayForSleep);
    EXPECT_EQ(hunt->career.cash, 0);
    EXPECT_EQ(hunt->activeTool, GetSetupTool(SetupTool::SleepPanel));
}

TEST_F(InHuntPanelTest, AMissingScriptOrEntryClosesThePanel)
{
    // No script has been written for this topic. The panel must not stay open and empty, so it
    // closes itself and logs the path it tried.
    StartConversation("Map3/Warden");
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_TRUE(Logged("Warning: No conversation definition file GameData/Converse/Map3/Warden.cnv"));

    // Two dead ends in one script: target 30 has no entry at all, and entry 2 has a header but no
    // body lines.
    WriteScript("Map1/Warden", ":1 menu -1\n30 Where?\n:2 text 1 1\n");
    StartConversation("Map1/Warden");
    // The panel has to be open here, or the check after `GoTo(30)` would pass without the missing
    // entry having closed anything.
    ASSERT_EQ(hunt->activeTool, conversation);
    conversation->GoTo(30);
    EXPECT_EQ(hunt->activeTool, nullptr) << "a missing entry";
    StartConversation("Map1/Warden");
    conversation->GoTo(2);
    EXPECT_EQ(hunt->activeTool, nullptr) << "an entry without lines";
    StartConversation("");
    EXPECT_EQ(hunt->activeTool, nullptr) << "no topic";
}

TEST_F(InHuntPanelTest, ATimedPageMovesOnAfterItsSecondsAndRepeatAndPreviousFollowThePath)
{
    // The path is menu 1, then page 5 for two seconds, then menu 6. The number in a menu's header
    // is the entry its Previous button leads to, so menu 6 goes back to 1.
    WriteScript("Map1/Warden", ":1 menu -1\n5 Rules\n:5 text 2 6\nRead them.\n:6 menu 1\n-1 Thanks\n");
    StartConversation("Map1/Warden");
    conversation->GoTo(5);
    // The script counts in seconds and the panel in milliseconds: 2 becomes 2000.
    EXPECT_EQ(conversation->duration, 2000u);
    EXPECT_EQ(conversation->previousId, 1) << "the menu it came from";
    // The start is moved back instead of waiting. With 1999 ms gone the page must stay, and with
    // 2000 it must turn, so the limit itself counts as elapsed.
    conversation->startTime = host.device.GetTime() - 1999;
    conversation->Update(0.0f);
    EXPECT_EQ(conversation->currentId, 5);
    conversation->startTime = host.device.GetTime() - 2000;
    conversation->Update(0.0f);
    EXPECT_EQ(conversation->currentId, 6);
    // Repeat and Previous differ on a menu: Repeat plays the page that led here once more, while
    // Previous follows the menu's header.
    EXPECT_EQ(conversation->repeatId, 5) << "the page before the menu";
    EXPECT_EQ(conversation->previousId, 1) << "the menu's header";
    conversation->Render(&host.device);
    EXPECT_TRUE(conversation->repeatButton->visible);
    EXPECT_TRUE(conversation->previousButton->visible);
    ClickCentre(conversation, conversation->repeatButton);
    EXPECT_EQ(conversation->currentId, 5);
    conversation->Render(&host.device);
    EXPECT_FALSE(conversation->repeatButton->visible) << "a page shows only Bye";
    // The point is outside the buttons. A click there turns the page at once, without waiting for
    // its two seconds.
    conversation->MouseUp(0, 1, 470);
    EXPECT_EQ(conversation->currentId, 6) << "a click beside the buttons turns the page";
    ClickCentre(conversation, conversation->byeButton);
    EXPECT_EQ(hunt->activeTool, nullptr);
}

// Adds the audio policy to the panel fixture. As a member it is built before `SetUp` runs and
// destroyed after `TearDown`, so it is in place for the whole life of the hunt and its sounds.
class VoicedPageTest : public InHuntPanelTest
{
protected:
    SilentPolicy policy;
};

TEST_F(VoicedPageTest, AVoicedPageStaysUntilItsVoiceEndsWhateverItsSeconds)
{
    // Both pages last 0 seconds and each names the other as next, so a page that is held back can
    // be held only by its voice. Hello.wav is written below and Missing.wav never is.
    WriteScript("Map1/Warden", ":1 text 0 2 Hello.wav\nHello.\n:2 text 0 1 Missing.wav\nBye.\n");
    std::filesystem::create_directories("Sound/Converse");
    WriteSilentWav("Sound/Converse/Hello.wav");
    StartConversation("Map1/Warden");
    conversation->Update(0.0f);
    ASSERT_NE(conversation->voice, nullptr);
    // An id of -1 means that nothing is playing. After the first update the voice must be both
    // loaded and started.
    ASSERT_NE(conversation->voicePlayId, -1);
    audio::Output* output = app.soundSystem->digitalDriver;
    ASSERT_NE(output, nullptr);
    for (int frame = 0; frame < 3; ++frame)
    {
        conversation->Update(0.0f);
        EXPECT_EQ(conversation->currentId, 1) << "0 seconds, yet the voice plays on";
    }
    // The order matters: the output first plays the clip to its end, then the app is updated, and
    // after that the panel's update can find the voice finished and turn the page.
    output->RenderSilently(22050 * 4);
    app.Update();
    conversation->Update(0.0f);
    EXPECT_EQ(conversation->currentId, 2);
    // The voice is let go together with its page, so page 2 does not wait for the sound of page 1.
    EXPECT_EQ(conversation->voice, nullptr);
    // A voice that does not load leaves the page on its seconds.
    conversation->Update(0.0f);
    EXPECT_EQ(conversation->voice, nullptr);
    // Nothing holds page 2, and its 0 seconds are already over, so one update both fails to load
    // the voice and turns back to page 1.
    EXPECT_EQ(conversation->currentId, 1);
}

TEST_F(InHuntPanelTest, FromAVehicleTheMenuOffersOnlyResumeAndEndAndResumeGoesBack)
{
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    ASSERT_NE(menu, nullptr);
    StandInTool vehicle;
    hunt->SetActiveTool(menu);
    // Set after the menu has opened and made its buttons, but before `Render`, which hides those
    // that do not fit a menu with a tool to go back to.
    menu->returnTool = &vehicle;
    menu->Render(&host.device);
    std::vector<bool> shown;
    for (ImageButton* button : menu->buttons)
        shown.push_back(button && button->visible);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false, true}));
    ClickCentre(menu, menu->buttons[EscMenuPanel::kResumeGame]);
    EXPECT_EQ(hunt->activeTool, &vehicle);
    // The vehicle was put in by hand and never activated before, so the one activation comes from
    // Resume.
    EXPECT_EQ(vehicle.activations, 1);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);

    // A vehicle destroyed while the menu is open (a changed outfit remakes them) is no
    // longer the way back.
    auto* remade = new StandInTool;
    hunt->SetActiveTool(menu);
    menu->returnTool = remade;
    // Destroying a tool must also clear the menu's pointer to it. Otherwise Enter below would make
    // a tool active that no longer exists.
    DestroyTool(remade);
    EXPECT_EQ(menu->returnTool, nullptr);
    menu->KeyDown(kKeyReturn);
    EXPECT_EQ(hunt->activeTool, nullptr);

    // On foot every button but End Season, which needs a campaign with every tag filled.
    struct
    {
        // Mode 0 gets no End Season button even with its one tag filled. In mode 1 a tag without a
        // kill still blocks it, and one tag with one kill allows it.
        int32_t mode;
        int32_t tags;
        int32_t kills;
        bool endSeason;
    } cases[] = {{0, 1, 1, false}, {1, 1, 0, false}, {1, 1, 1, true}};
    const int32_t species = 3;
    for (const auto& c : cases)
    {
        hunt->career.mode = c.mode;
        hunt->career.loadedSeason = 1;
        // Tags and kills are compared for the same season and species. The first index has to be
        // the loaded season, here 1, or the menu would not see these numbers.
        hunt->career.tagsOwned[1][species] = c.tags;
        hunt->career.kills[1][species] = c.kills;
        hunt->SetActiveTool(menu);
        menu->Render(&host.device);
        // The button is made as the menu opens, so the career must be set up before
        // `SetActiveTool`. When the season cannot be ended the slot stays null.
        EXPECT_EQ(menu->buttons[EscMenuPanel::kEndSeason] != nullptr, c.endSeason) << c.mode << c.kills;
        for (int b : {EscMenuPanel::kResumeGame, EscMenuPanel::kSaveGame, EscMenuPanel::kPlayerStats})
            EXPECT_TRUE(menu->buttons[b]->visible) << b;
        menu->KeyDown(kKeyEscape);
        EXPECT_EQ(hunt->activeTool, nullptr) << "no return tool: Esc closes";
    }
}

TEST_F(InHuntPanelTest, PlayerStatsClosesTheMenuAndComesBackToTheHunt)
{
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    // The hunt must be the current screen before the button is pressed, because the statistics
    // remember the screen they were opened from and return there.
    app.SetScreen(hunt);
    hunt->SetActiveTool(menu);
    ClickCentre(menu, menu->buttons[EscMenuPanel::kPlayerStats]);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(menu->buttons[EscMenuPanel::kPlayerStats], nullptr) << "the buttons went with the menu";
    EXPECT_EQ(app.currentScreen, gStatsScreen);
    EXPECT_EQ(gStatsScreen->returnScreen, hunt);
    gStatsScreen->KeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, hunt);
    // The way back is cleared once it has been used, so it cannot lead a later visit to an old
    // screen.
    EXPECT_EQ(gStatsScreen->returnScreen, nullptr);

    // Over a loaded area the hunt waits while the statistics are shown.
    hunt->areaLoaded = 1;
    hunt->SetActiveTool(menu);
    ClickCentre(menu, menu->buttons[EscMenuPanel::kPlayerStats]);
    EXPECT_EQ(hunt->huntPaused, 1);
    gStatsScreen->KeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, hunt);
    EXPECT_EQ(hunt->huntPaused, 0);
    hunt->areaLoaded = 0;
}

TEST_F(InHuntPanelTest, SaveGameAndLoadGameOpenTheirPanelsAndEscGivesTheHunterHisControlsBack)
{
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    const struct
    {
        int button;
        SetupTool panel;
    } cases[] = {{EscMenuPanel::kSaveGame, SetupTool::SaveGamePanel},
                 {EscMenuPanel::kLoadGame, SetupTool::LoadGamePanel}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        // The save and load panels are not among those that `SetUp` makes, so they are made here
        // before the menu can hand over to them.
        Tool* panel = MakeSetupTool(&host.device, c.panel);
        ASSERT_NE(panel, nullptr);
        // Other tests start from mouse look. Starting from the pointer shows that the mode given
        // back is the one found on opening and not a fixed one.
        hunter->controlMode = Hunter::kPointer;
        hunt->SetActiveTool(menu);
        ClickCentre(menu, menu->buttons[c.button]);
        EXPECT_EQ(hunt->activeTool, panel);
        EXPECT_EQ(menu->buttons[c.button], nullptr) << "the menu closed";
        // The menu sets this back as it closes and the new panel sets it again. The 1 therefore
        // belongs to the new panel, and its Esc must bring it to 0.
        EXPECT_EQ(hunt->panelOpen, 1);
        panel->KeyDown(kKeyEscape);
        EXPECT_EQ(hunt->activeTool, nullptr);
        EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
        EXPECT_EQ(hunt->panelOpen, 0);
    }
}

// The menu gives the mouse look back as it closes, so the options keep that mode, not the
// menu's pointer, and give it back with the hunt running again.
TEST_F(InHuntPanelTest, OptionsClosesTheMenuPausesTheHuntAndBackResumesItInMouseLook)
{
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    app.SetScreen(hunt);
    hunt->SetActiveTool(menu);
    ASSERT_EQ(hunter->controlMode, Hunter::kPointer);
    ClickCentre(menu, menu->buttons[EscMenuPanel::kOptions]);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunt->panelOpen, 0);
    ASSERT_EQ(app.currentScreen, gOptionsScreen);
    EXPECT_EQ(gOptionsScreen->returnScreen, hunt);
    EXPECT_EQ(gOptionsScreen->graphicsButton->visible, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunt->huntPaused, 1);
    // Puts the mouse in a corner, so that its being set to 320, 240 on the way back to mouse look
    // can be seen.
    host.mouseX = host.mouseY = 0;
    // Sent through the app and not straight to the screen, so the key takes the way a real one
    // would to the current screen.
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, hunt);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunt->huntPaused, 0);
    EXPECT_EQ(host.mouseX, 320);
    EXPECT_EQ(host.mouseY, 240);
    EXPECT_EQ(gOptionsScreen->returnScreen, nullptr);
}

TEST_F(InHuntPanelTest, LeavingTheRegionUnloadsAndShowsTheSummary)
{
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    app.SetScreen(hunt);
    hunt->SetActiveTool(menu);
    ClickCentre(menu, menu->buttons[EscMenuPanel::kEndGame]);
    // The click does no more than raise the question. Nothing is unloaded until Enter answers it
    // with yes.
    ASSERT_NE(menu->leaveQuestion, nullptr);
    EXPECT_STREQ(menu->leaveQuestion->text, "Are you sure you want\nto leave the region?");
    menu->KeyDown(kKeyReturn);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(app.currentScreen, gSummaryScreen);
    EXPECT_EQ(hunt->inputBlocked, 1) << "the area is unloaded";
    EXPECT_EQ(hunt->hunter, nullptr);
    EXPECT_EQ(GetSetupTool(SetupTool::EscMenuPanel), nullptr) << "the panels go with the hunter";
    // The hunter went with the area, so the fixture's own pointer to him is cleared before
    // `TearDown`. `menu` is gone as well and must not be used after this.
    hunter = nullptr;
}

TEST_F(InHuntPanelTest, TheEndMapQuestionConfirmsOnlyWithYes)
{
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    hunt->career.mode = 1;
    hunt->SetActiveTool(menu);
    // With no tags owned there is none left to fill, so an empty list counts as complete and the
    // button is offered.
    ASSERT_NE(menu->buttons[EscMenuPanel::kEndSeason], nullptr) << "no tags: all filled";
    ClickCentre(menu, menu->buttons[EscMenuPanel::kEndSeason]);
    ASSERT_NE(menu->endMapQuestion, nullptr);
    EXPECT_STREQ(menu->endMapQuestion->text, "Are you sure you want\nto end this map?");
    menu->KeyDown(kKeyEscape);
    // Esc takes the question down and clears its pointer while the menu stays open, which lets the
    // same button ask again below.
    EXPECT_EQ(menu->endMapQuestion, nullptr);
    EXPECT_EQ(hunt->activeTool, menu) << "Esc takes the question away only";
    EXPECT_EQ(hunt->endConfirmed, 0);
    ClickCentre(menu, menu->buttons[EscMenuPanel::kEndSeason]);
    menu->KeyDown(kKeyReturn);
    EXPECT_EQ(hunt->endConfirmed, 1);
    EXPECT_EQ(hunt->activeTool, nullptr);
}

// Adds a stocked tag shop to the panel fixture: three species on sale with known prices, and one
// that has tags on offer but must not appear.
class BuyTagsTest : public InHuntPanelTest
{
protected:
    void SetUp() override
    {
        InHuntPanelTest::SetUp();
        shop = dynamic_cast<BuyTagsPanel*>(GetSetupTool(SetupTool::BuyTagsPanel));
        ASSERT_NE(shop, nullptr);
        // Three species of the area offer tags in the early season: 100, 60 and 30 dollars;
        // a fourth has its id apart from its index and is never dealt.
        CareerRecord& career = hunt->career;
        career.loadedSeason = 1;
        AddSpecies(90, 91);
        // Each species goes in at the head of the list, so adding them from the last to the first
        // leaves them as 100, 101, 102, with species 90 behind them.
        for (int32_t slot = 2; slot >= 0; --slot)
            AddSpecies(100 + slot, 100 + slot);
        for (int32_t slot = 0; slot < 3; ++slot)
        {
            offered.push_back(100 + slot);
            // The rows offer 1, 2 and 3 tags. The different counts show below that a purchase
            // takes the whole stock of a row.
            career.tagsOffered[1][100 + slot] = slot + 1;
            career.tagPrices[1][100 + slot] = kPrices[slot];
        }
        // Five tags are on offer at its index, so it is not a lack of tags that keeps this species
        // out of the shop.
        career.tagsOffered[1][91] = 5;
        ASSERT_EQ(offered.size(), 3u);
        // Paying leads back to the expert hunter, and without his script that conversation would
        // close at once.
        WriteScript("Map1/ExpertHunter", kExpertScript);
    }
    //! A species present in the area; the session's list owns it.
    void AddSpecies(int32_t id, int32_t index)
    {
        auto* info = new SpeciesInfo;
        info->id = id;
        info->index = index;
        snprintf(info->name, sizeof info->name, "Kind%d", id);
        info->templateModel = std::make_unique<GrannyModel>();
        hunt->species.AddHead(info);
    }
    static constexpr int32_t kPrices[3] = {100, 60, 30};
    BuyTagsPanel* shop = nullptr;
    std::vector<int32_t> offered;
};

TEST_F(BuyTagsTest, AChoiceMustBeCoveredBesideTheRowsAlreadyChosenAndEnterPays)
{
    // Chosen to test the limit: 100 + 60 = 160 is refused, while 100 + 30 = 130 uses up the cash
    // exactly and is accepted.
    hunt->career.cash = 130;
    hunt->SetActiveTool(shop);
    ASSERT_EQ(shop->rows.size(), 3u);
    // The first row takes a click at y0 + 58, and 14 further down is the second. The rows begin
    // between 15 and 20 to the right of x0, so the point at 15 hits none and gives -1.
    EXPECT_EQ(shop->RowAt(shop->x0 + 20, shop->y0 + 58 + 14), 1);
    EXPECT_EQ(shop->RowAt(shop->x0 + 15, shop->y0 + 58 + 14), -1);
    shop->MouseUp(0, shop->x0 + 20, shop->y0 + 58);
    EXPECT_TRUE(shop->rows[0].chosen);
    shop->Toggle(1);
    EXPECT_FALSE(shop->rows[1].chosen) << "100 + 60 is more than 130";
    shop->Toggle(2);
    EXPECT_TRUE(shop->rows[2].chosen) << "100 + 30 is covered";
    EXPECT_EQ(shop->Total(), 130);
    shop->Toggle(0);
    EXPECT_FALSE(shop->rows[0].chosen) << "un-choosing always works";
    // The choice refused before now fits, because giving up the 100 leaves 60 + 30 = 90 out of
    // 130.
    shop->Toggle(1);
    EXPECT_TRUE(shop->rows[1].chosen);
    EXPECT_EQ(shop->Total(), 90);

    shop->KeyDown(kKeyReturn);
    const CareerRecord& career = hunt->career;
    // 130 - 90 = 40. The price is for the row and not for each tag: 60 dollars bought both tags of
    // the second row and 30 all three of the third.
    EXPECT_EQ(career.cash, 40);
    const int32_t owned[3] = {0, 2, 3}, left[3] = {1, 0, 0};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(career.tagsOwned[1][offered[k]], owned[k]) << k;
        EXPECT_EQ(career.tagsOffered[1][offered[k]], left[k]) << k;
    }
    EXPECT_EQ(hunt->activeTool, conversation) << "back to the expert hunter";
    EXPECT_EQ(conversation->topic, "Map1/ExpertHunter");
    EXPECT_EQ(conversation->currentId, 2);
    // The shop has closed and the conversation has opened in the same step. The pointer is now
    // held by the conversation, which must still know that mouse look came before them both.
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    conversation->KeyDown(kKeyReturn);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook) << "the shop's hold does not outlive it";
}

TEST_F(BuyTagsTest, EscLeavesWithoutBuying)
{
    // More than enough for every row, so the purchase fails to happen because of Esc and not for
    // want of cash.
    hunt->career.cash = 500;
    hunt->SetActiveTool(shop);
    shop->Toggle(0);
    shop->KeyDown(kKeyEscape);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunt->career.cash, 500);
    EXPECT_EQ(hunt->career.tagsOffered[1][offered[0]], 1);
    EXPECT_EQ(hunt->career.tagsOwned[1][offered[0]], 0);
}

TEST(TrophyCardTest, TheCardShowsYardsAndPointsOnlyWhenThereAreAny)
{
    TrophyRecord trophy;
    trophy.weight = 250;
    trophy.points = 8;
    // Shown as 100 yards: 301 divided by three, with the remainder dropped.
    trophy.distance = 301;
    trophy.cleanBonus = 20;
    trophy.weatherBonus = 5;
    // Penalties are stored as negative numbers and printed with their own sign; the card adds
    // none.
    trophy.difficultyPenalty = -3;
    trophy.overpowerPenalty = -10;
    trophy.total = 112;
    trophy.award = 450;
    EXPECT_EQ(TrophyDisplay::CardText(trophy), "\n250 lbs (8 point)\nDistance: 100 yards\n20 Clean kill bonus\n5 "
                                               "Weather bonus\n-3 Difficulty Penalty\n-10 Overpower penalty\n112 "
                                               "Total Score, $450 award");
    // -1 stands for an animal without points and drops the bracket from the card. A 0 is a real
    // count and is still printed, as the last check shows.
    trophy.points = -1;
    EXPECT_EQ(TrophyDisplay::CardText(trophy), "\n250 lbs\nDistance: 100 yards\n20 Clean kill bonus\n5 Weather "
                                               "bonus\n-3 Difficulty Penalty\n-10 Overpower penalty\n112 Total "
                                               "Score, $450 award");
    trophy.points = 0;
    EXPECT_NE(TrophyDisplay::CardText(trophy).find("250 lbs (0 point)"), std::string::npos);
}

//! The menu pictures of the fixture, and those less one trophy head.
bool (*menuPictures)(const std::string& path, PictureFile* out) = nullptr;
// The device holds a plain function pointer, which cannot carry the fixture's own finder along.
// That one is kept in `menuPictures`, which must be set before this function is asked for any
// other picture.
bool WithoutHead61(const std::string& path, PictureFile* out)
{
    return path != "GameData/Menus/Trophy/Heads/61.tga" && menuPictures(path, out);
}

TEST_F(InHuntPanelTest, AMissingHeadEndsTheRunWithItsTextNotACrash)
{
    // Saved before it is replaced; the other way round the replacement would end up calling
    // itself.
    menuPictures = host.device.findPicture;
    host.device.findPicture = WithoutHead61;
    // The species number of the record names the head picture, so 61 asks for the one that is held
    // back.
    hunt->career.trophies[0].species = 61;
    try
    {
        ShowTrophyCard(0);
        ADD_FAILURE() << "no error";
    }
    catch (const TeskError& error)
    {
        // The message must name the file, so that whoever reads it knows which picture is absent.
        EXPECT_NE(std::string(error.what()).find("GameData/Menus/Trophy/Heads/61.tga"), std::string::npos)
            << error.what();
    }
    // What the error leaves behind is taken down as the run ends.
    hunt->SetActiveTool(nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunt->panelOpen, 0);
}

TEST_F(InHuntPanelTest, TheCardLoadsItsHeadAndClosesOnOk)
{
    // Slot 2 and not slot 0, so a card that ignored the index it was given would ask for a
    // different head.
    hunt->career.trophies[2].species = 60;
    ShowTrophyCard(2);
    auto* card = dynamic_cast<TrophyDisplay*>(GetSetupTool(SetupTool::TrophyDisplay));
    ASSERT_EQ(hunt->activeTool, card);
    ASSERT_NE(card->head, nullptr);
    EXPECT_STREQ(card->head->GetName(), "GameData/Menus/Trophy/Heads/60.tga");
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    ClickCentre(card, card->okButton);
    EXPECT_EQ(hunt->activeTool, nullptr);
    // The head belongs to the showing and not to the panel. It is dropped on close and loaded anew
    // for the next trophy.
    EXPECT_EQ(card->head, nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);

    // In the lodge area OK goes back to the lodge.
    hunt->career.area = -4;
    ASSERT_NE(MakeSetupTool(&host.device, SetupTool::Lodge), nullptr);
    ShowTrophyCard(2);
    ClickCentre(card, card->okButton);
    EXPECT_EQ(hunt->activeTool, GetSetupTool(SetupTool::Lodge));
}
//! The session's claim, reached from outside as the hunt's own pick and auto claim reach it.
struct ClaimAccess : HuntSession
{
    // Naming the method through the derived class gets past its access, while the pointer's type
    // stays that of `HuntSession`. It can therefore be applied to the real hunt, which is no
    // `ClaimAccess`.
    static constexpr void (HuntSession::*kClaim)(Creature*) = &ClaimAccess::ClaimTrophy;
};

TEST_F(InHuntPanelTest, AClaimShowsTheNewTrophysCardAndAClaimPastTheFullListShowsNone)
{
    SpeciesInfo kind;
    kind.index = 60;
    kind.id = 60;
    kind.value = 400;
    // Captures by reference, so the change of `kind.index` further down reaches the next carcass.
    const auto claim = [&]
    {
        auto* carcass = new Creature;
        carcass->species = &kind;
        carcass->state = Creature::kDead;
        carcass->deathHour = 8;
        carcass->weight = 200;
        // The carcass must be in the hunt's list before it is claimed. The claim takes it out
        // again, which the count of 0 below confirms.
        hunt->creatures.AddHead(carcass);
        (hunt->*ClaimAccess::kClaim)(carcass);
    };
    auto* card = dynamic_cast<TrophyDisplay*>(GetSetupTool(SetupTool::TrophyDisplay));
    auto* menu = GetSetupTool(SetupTool::EscMenuPanel);
    // Two trophies fill slots 0 and 1, so the new record goes to slot 2. The old species 5 in that
    // slot must be overwritten, and the card's index starts at 0 so that a change to 2 can be
    // seen.
    hunt->career.trophyCount = 2;
    hunt->career.trophies[2].species = 5;
    card->trophyIndex = 0;
    // A claim can come while another panel is open; the card then has to take the menu's place.
    hunt->SetActiveTool(menu);
    claim();
    EXPECT_EQ(hunt->career.trophyCount, 3);
    ASSERT_EQ(hunt->activeTool, card);
    EXPECT_EQ(card->trophyIndex, 2);
    ASSERT_NE(card->head, nullptr);
    EXPECT_STREQ(card->head->GetName(), "GameData/Menus/Trophy/Heads/60.tga");
    EXPECT_EQ(hunt->creatures.count, 0);

    // A second claim while the card is up shows the newer trophy.
    kind.index = 61;
    claim();
    ASSERT_EQ(hunt->activeTool, card);
    EXPECT_EQ(card->trophyIndex, 3);
    EXPECT_STREQ(card->head->GetName(), "GameData/Menus/Trophy/Heads/61.tga");
    hunt->SetActiveTool(nullptr);

    // The list is full: the claim writes no record, so no card is shown; the open menu
    // still closes and the hunter gets his controls back.
    hunt->career.trophyCount = CareerRecord::kTrophies;
    hunt->SetActiveTool(menu);
    claim();
    // -1 says that the last claim wrote no record, so there is no index to show a card for.
    EXPECT_EQ(hunt->lastTrophyIndex, -1);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(card->head, nullptr);
    // Still the index from the claim before, a sign that the card was never opened for this one.
    EXPECT_EQ(card->trophyIndex, 3);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunt->panelOpen, 0);
}

//! Writes the bytes to the path, making its folders.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(InHuntPanelTest, TheLodgeSeatsAtMostTheFirstSixRivalObjectsAsTheMissionsCallForThem)
{
    const Character rival = RivalCharacter();
    // One model serves for all six rivals; the test is about who is seated and where, not about
    // how they look.
    const std::vector<uint8_t> model = WriteCharacter(rival);
    for (const char* name : {"Orrin Dalby", "Wade Pellam", "Cole Varnum", "Hale Brisco", "Ned Colvane", "Roy Tessing"})
    {
        // The folder keeps the space in the name and the file drops it: "Orrin Dalby" holds
        // OrrinDalby_noweapon.glb.
        std::string packed;
        for (const char* c = name; *c; ++c)
            if (*c != ' ')
                packed += *c;
        WriteBytes(std::string("GameData/Animals/Rival/") + name + "/" + packed + "_noweapon.glb", model);
    }
    CharacterClip sit = CasualClip();
    // The sitting clip is the casual one under another name, which is enough for the lodge to find
    // it.
    sit.name = "Casual_Sit";
    WriteBytes("GameData/Animals/Rival/RivalAnims/Casual.glb", WriteCharacter(AnimationOnly(rival, CasualClip())));
    WriteBytes("GameData/Animals/Rival/RivalAnims/Casual_Sit.glb", WriteCharacter(AnimationOnly(rival, sit)));

    // In the terrain's order: Cole, Wade, Hale, Orrin, Roy, Ned; then a seventh and an eighth
    // (Cole and Hale again) that the lodge has no room for. The terrain lists the last placed
    // first.
    const char* lines[] = {"RIVAL 2", "RIVAL 1", "RIVAL 3", "RIVAL", "RIVAL 5", "RIVAL 4", "RIVAL 2", "RIVAL 3"};
    // Placed from the last to the first, because the terrain lists the latest object first. The
    // list then runs from k = 0 at x = -600 in steps of 40.
    for (int k = 7; k >= 0; --k)
    {
        const int16_t entry = terrain->AddModel(2.0f, 1.0f, {lines[k]});
        ASSERT_NE(terrain->Place(terrain->AddInstance(entry, -600.0f + 40.0f * static_cast<float>(k), 4.0f, 300.0f)),
                  nullptr);
    }
    std::fill(std::begin(hunt->career.missionBest), std::end(hunt->career.missionBest), 0);
    // Fills every second slot from 0 to 18. The zeros between them are not counted and do not stop
    // the count, which comes to 10.
    for (int k = 0; k < 10; ++k)
        hunt->career.missionBest[2 * k] = 50 + k;
    EXPECT_EQ(Lodge::CompletedMissions(), 10);

    ASSERT_NE(MakeSetupTool(&host.device, SetupTool::Lodge), nullptr);
    auto* lodge = dynamic_cast<Lodge*>(GetSetupTool(SetupTool::Lodge));
    // The same x as the first rival and 200 in front of him on z (100 against 300), so the view to
    // him runs straight along +z.
    hunter->position = Vector3(-600.0f, 3.0f, 100.0f);
    hunt->SetActiveTool(lodge);
    std::vector<int32_t> numbers;
    std::vector<float> xs;
    for (const Lodge::SeatedRival& seated : lodge->rivals)
    {
        numbers.push_back(seated.number);
        xs.push_back(seated.model->position.x);
        EXPECT_EQ(seated.model->scale.x, 0.1f);
        EXPECT_EQ(seated.model->parent, hunt->world);
        ASSERT_NE(seated.shadow, nullptr);
        // The shadow hangs on the rival's model, so it moves with him.
        EXPECT_EQ(seated.shadow->parent, seated.model);
    }
    // With 10 missions the numbers 2 and 3 qualify, at k = 0 and k = 2: x = -600 and -600 + 80 =
    // -520. The same two numbers at k = 6 and k = 7 qualify as well but lie past the first six
    // objects.
    EXPECT_EQ(numbers, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(xs, (std::vector<float>{-600.0f, -520.0f}));
    // Facing the first, straight along +z: the view of heading 0 (the rival is not behind).
    EXPECT_FLOAT_EQ(hunter->heading, 0.0f);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_TRUE(lodge->KeyDown(kKeyEscape)) << "Esc goes on to the hunt";
    EXPECT_FALSE(lodge->KeyDown(kKeyReturn));
    hunt->SetActiveTool(nullptr);
    EXPECT_TRUE(lodge->rivals.empty());
}

TEST(LodgeTablesTest, RivalsAreSeatedByCompletedMissionsAndHintByParity)
{
    // With 10 completed missions only Cole Varnum (2) and Hale Brisco (3) sit in the lodge.
    std::vector<int32_t> seated;
    // Goes one past the last rival, number 5. Number 6 falls back to Orrin Dalby, who has left by
    // 10 missions, so it adds nobody.
    for (int32_t number = 0; number <= 6; ++number)
        if (Lodge::Seated(number, 10))
            seated.push_back(number);
    EXPECT_EQ(seated, (std::vector<int32_t>{2, 3}));
    struct
    {
        int32_t number;
        const char* name;
        // Both ends are included: Cole Varnum sits from 4 to 12 completed missions.
        int32_t fewest, most;
        // Below the threshold an even count of missions gives one hint and an odd count the other;
        // from the threshold on, the third replaces both. For Cole Varnum 10 gives 32, 11 gives
        // 34, and 12 and 13 give 33.
        int32_t even, odd, reached, threshold;
    } rows[] = {
        {0, "Orrin Dalby", 0, 4, 23, 25, 24, 4},    {1, "Wade Pellam", 0, 8, 28, 26, 27, 8},
        {2, "Cole Varnum", 4, 12, 32, 34, 33, 12},  {3, "Hale Brisco", 8, 16, 31, 29, 30, 16},
        {4, "Ned Colvane", 12, 20, 35, 37, 36, 20}, {5, "Roy Tessing", 16, 26, 40, 38, 39, 24},
        {9, "Orrin Dalby", 0, 4, 23, 25, 24, 4},
    };
    for (const auto& row : rows)
    {
        // Row 9 is no rival's number. It must give the same name, range and hints as number 0.
        EXPECT_STREQ(Lodge::KindOf(row.number).name, row.name) << row.number;
        // For a rival who is there from the start this asks about -1 missions, which must be
        // refused as well.
        EXPECT_EQ(Lodge::Seated(row.number, row.fewest - 1), false) << row.number;
        EXPECT_TRUE(Lodge::Seated(row.number, row.fewest)) << row.number;
        EXPECT_TRUE(Lodge::Seated(row.number, row.most)) << row.number;
        // The last rival's range ends at 26, and for him the count beyond it is left unchecked.
        // The others must be gone one mission after their last.
        EXPECT_FALSE(Lodge::Seated(row.number, row.most + 1) && row.most < 26) << row.number;
        // The thresholds in the table are even, so two below is the even case and one below the
        // odd one.
        EXPECT_EQ(Lodge::HintOf(row.number, row.threshold - 2), row.even) << row.number;
        EXPECT_EQ(Lodge::HintOf(row.number, row.threshold - 1), row.odd) << row.number;
        EXPECT_EQ(Lodge::HintOf(row.number, row.threshold), row.reached) << row.number;
        // The hint does not depend on being seated: for Orrin Dalby this asks at 5 missions, one
        // after he has left.
        EXPECT_EQ(Lodge::HintOf(row.number, row.threshold + 1), row.reached) << row.number;
    }
}
} // namespace
