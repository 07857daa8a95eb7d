// The hunt's keys and mouse on the hunter's terrain with the deer-like species: the code
// word, the routing through the active tool, the key switches, dragging between the quick bar
// and the pack, the end dialog's answers, clicks in the world and the cheat keys.
#include "CreatureFixture.h"

#include "game/equipment/ItemTable.h"
#include "game/equipment/LandVehicle.h"
#include "game/equipment/Tool.h"
#include "game/hunt/ChildList.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/ConversationPanel.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/SummaryScreen.h"
#include "game/shell/TextLabel.h"
#include "game/shell/WindowMessage.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "render/qMesh.h"
#include "render/qSprite.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;

// The function keys follow one another, so the tests write the others as offsets: F3 is kF1 + 2 =
// 114 and F11 is 122.
constexpr int32_t kF1 = 112, kF5 = 116, kF7 = 118, kF8 = 119;
// Ctrl is held by its scan code through Hold, while the keys under test arrive as key codes
// through KeyDown. A test therefore sets Ctrl first and then sends the key.
constexpr int32_t kCtrlScan = 29;

//! A tool that notes its calls and answers what the test sets.
class NotingTool : public Tool
{
public:
    // The journal is borrowed, so it must outlive the tool. Several tools can share one, and the
    // entries then show the order of calls between them.
    NotingTool(std::string name, Journal* journal, bool canMove = true) : name(std::move(name)), journal(journal)
    {
        // A drag lifts a tool, and a drop swaps with one, only while this is 1. With 0 the tool
        // keeps its cell.
        movable = canMove ? 1 : 0;
    }
    bool Activate() override
    {
        journal->push_back(name + " Activate");
        if (locksControls && gHuntSession->hunter)
            gHuntSession->hunter->controlMode = Hunter::kLocked;
        return true;
    }
    bool Deactivate() override
    {
        journal->push_back(name + " Deactivate");
        return true;
    }
    // The answer decides whether the hunt goes on with the key: true passes it on, false ends it
    // at the tool.
    bool KeyDown(int32_t key) override
    {
        journal->push_back(name + " KeyDown " + std::to_string(key));
        return passKeys;
    }
    // Works like KeyDown for releases: with passClicks false the hunt does not act on a left
    // release, though the middle button still toggles the control mode.
    bool MouseUp(int32_t button, int32_t, int32_t) override
    {
        journal->push_back(name + " MouseUp " + std::to_string(button));
        return passClicks;
    }
    bool MouseDown(int32_t, int32_t, int32_t) override { return true; }
    std::string name;
    Journal* journal;
    // The defaults let everything through, so a test that only needs some tool to be active still
    // sees the hunt's own handling.
    bool passKeys = true, passClicks = true, locksControls = false;
};

//! A creature the test places, whose ray test answers what the test sets and keeps the ray.
class ClickCreature : public Creature
{
public:
    // The height is 0 and the health is 10 even for a carcass, so it is the state passed in that
    // makes a creature dead. Update comes last because the position must be set before it runs.
    ClickCreature(SpeciesInfo* kind, float x, float z, int32_t newState, int32_t hour, bool hitByRay) : hit(hitByRay)
    {
        species = kind;
        position = Vector3{x, 0.0f, z};
        state = newState;
        deathHour = hour;
        health = 10;
        qFrame::Update(0.0f);
    }
    bool RayHit(::RayHit* ray) override
    {
        // The ray is copied, so the test can still compare it after the click that made it has
        // returned.
        rays.push_back(*ray);
        return hit;
    }
    bool hit;
    std::vector<::RayHit> rays;
};

//! A screen to go back to.
class BlankScreen : public Screen
{
public:
    void Load() override {}
    void Unload() override {}
};

//! The hunt whose claims, unloads and spawns the test reads.
class InputHunt : public KillCountingHunt
{
public:
    Journal journal;

protected:
    // Notes the creature's x, cut to a whole number, as its identity. Tests that read the entry
    // must give each creature a different x.
    void ClaimTrophy(Creature* creature) override
    {
        journal.push_back("ClaimTrophy " + std::to_string(static_cast<int>(creature->position.x)));
    }
    // Nothing is really unloaded, so the hunter and the terrain stay usable after a test has ended
    // the hunt.
    void UnloadArea(bool showProgress) override { journal.push_back("UnloadArea " + std::to_string(showProgress)); }
    // Notes whether the hunt was paused at the moment of the call, which cannot be seen afterwards
    // because the pause is lifted again.
    void SpawnAnimals() override { journal.push_back("SpawnAnimals " + std::to_string(huntPaused)); }
    void CreateFootstepSounds() override {}
};

// Joins a session to the hunter, terrain and world that CreatureTest builds and drives it through
// KeyDown, KeyUp and the mouse calls. There are two journals: the fixture's own collects what the
// tools note, and session.journal what the hunt calls. Spawned creatures are left to TearDown,
// like those made by Place.
class HuntInputTest : public CreatureTest
{
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would use a hunter or terrain that was not made.
        if (HasFatalFailure())
            return;
        session.hunter = hunter;
        session.terrain = terrain->terrain.get();
        session.world = loadedHunt->world;
        session.packPicture = loadedHunt->packPicture;
        // With areaLoaded at 0 the session ignores its keys, and every key test would see no
        // effect.
        session.areaLoaded = 1;
        // Area 0 is a hunting area; tests that need a range set -2. A mission result of -1 leaves
        // Ctrl W without effect until a test sets it to 0.
        session.career.area = 0;
        session.career.missionResult = -1;
        session.species.AddHead(&deer);
        gHuntSession = &session;
        // The whole buffer is cleared, not just its first byte, because a test fills 4999 bytes
        // and relies on the zero that follows them.
        std::memset(session.typedKeys, 0, sizeof session.typedKeys);
        // These are static and would carry over from an earlier test, so the first teleport would
        // not start at the front of the list.
        HuntSession::teleportIndexes[0] = HuntSession::teleportIndexes[1] = HuntSession::teleportIndexes[2] = 0;
    }
    void TearDown() override
    {
        // Comes first, while the hunter and the tools still exist, because it calls Deactivate on
        // the active tool.
        session.SetActiveTool(nullptr);
        while (session.creatures.head)
        {
            // Creatures spawned by the session are in the list but not in placed, so they are
            // deleted here. Placed ones are just unlinked, since the next loop deletes them and
            // doing both would free them twice.
            Creature* creature = session.creatures.head->item;
            session.creatures.Unlink(session.creatures.head);
            if (std::find(placed.begin(), placed.end(), creature) == placed.end())
                delete creature;
        }
        // Goes by placed and not by the list, because a test may have taken some of its creatures
        // out of the list already.
        for (Creature* creature : placed)
            delete creature;
        // The list does not own its species: they are members of the fixture or locals of a test,
        // so they are unlinked and not deleted.
        while (session.species.head)
            session.species.Unlink(session.species.head);
        if (session.endDialog)
            app.RemoveWidget(session.endDialog);
        // The session is a member and lives on after TearDown, so its pointers are cleared before
        // the base class takes down what they point to.
        session.endDialog = nullptr;
        session.hunter = nullptr;
        session.terrain = nullptr;
        session.world = nullptr;
        session.packPicture = nullptr;
        // Ctrl Q switches this static on, and it would stay on for later tests.
        Creature::ShowObstacles = 0;
        CreatureTest::TearDown();
    }
    void Ctrl(bool down = true) { Hold(kCtrlScan, down); }
    // Letters must be given as capitals, since the key code of a letter is its capital's character
    // code. What ends up in typedKeys is lower case unless Shift is down.
    void Type(const std::string& keys)
    {
        for (char key : keys)
            session.KeyDown(static_cast<unsigned char>(key));
    }
    //! A press at (x, y), a move of 3 pixels that picks the tool up, a move to (toX, toY)
    //! and the release there.
    void Drag(int32_t x, int32_t y, int32_t toX, int32_t toY)
    {
        session.MouseDown(0, x, y);
        // The tool is taken from the cell under this point, not from the one under the press, so x
        // + 3 must still lie inside the cell.
        session.MouseMove(x + 3, y);
        session.MouseMove(toX, toY);
        session.MouseUp(0, toX, toY);
    }
    // The fixture keeps the creature in placed and deletes it in TearDown, even if a test removes
    // it from the session's list.
    ClickCreature* Place(SpeciesInfo* kind, float x, float z, int32_t state, int32_t hour, bool hit)
    {
        auto* creature = new ClickCreature(kind, x, z, state, hour, hit);
        placed.push_back(creature);
        // In front of those placed before: tests place the list from its tail.
        session.creatures.AddHead(creature);
        return creature;
    }
    // The tools are held by unique_ptr, so the pointers handed out stay valid while the vector
    // grows. They live until the fixture is destroyed, after TearDown has deactivated the active
    // one.
    NotingTool* Tool(const std::string& name, bool movable = true)
    {
        tools.push_back(std::make_unique<NotingTool>(name, &journal, movable));
        return tools.back().get();
    }
    // The word toggles, so this must be called with cheats off. It also leaves its own message on
    // the HUD, and a failed ASSERT here ends this helper but not the calling test.
    void CheatsOn()
    {
        Type("PLUMBWATER");
        ASSERT_EQ(session.cheatMode, 1);
    }

    InputHunt session;
    Journal journal;
    std::vector<Creature*> placed;
    std::vector<std::unique_ptr<NotingTool>> tools;
};

TEST_F(HuntInputTest, TheCodeWordTogglesCheatsButNotWithShift)
{
    // Shift makes the first letter a capital in the buffer, and "Plumbwater" does not match the
    // code word, so nothing toggles.
    host.shiftDown = true;
    Type("P");
    host.shiftDown = false;
    Type("LUMBWATER");
    EXPECT_EQ(session.cheatMode, 0);
    EXPECT_STREQ(session.typedKeys, "Plumbwater");

    // The word is found at the end of what was typed: the buffer still holds "Plumbwater", then "x
    // " and the word itself. A match empties the buffer, so the same letters cannot count twice.
    Type("X PLUMBWATER");
    EXPECT_EQ(session.cheatMode, 1);
    EXPECT_STREQ(session.hudMessage, "You cheater!");
    EXPECT_EQ(session.hudMessageTime, 2000);
    EXPECT_STREQ(session.typedKeys, "");

    // Keys other than letters, digits and space are not typed.
    session.KeyDown(kF1);
    session.KeyDown(0xBA);
    Type("PLUMB9");
    EXPECT_STREQ(session.typedKeys, "plumb9");
    session.typedKeys[0] = '\0';
    Type("PLUMBWATER");
    // Typing the word a second time turns cheats off again.
    EXPECT_EQ(session.cheatMode, 0);
    EXPECT_STREQ(session.hudMessage, "Cheats off");
    EXPECT_EQ(session.hudMessageTime, 2000);
}

TEST_F(HuntInputTest, TheTypedKeysHoldFiveThousandThenStartAgain)
{
    // The zero at index 4999 comes from SetUp's memset. One more key fills that place and makes
    // 5000 characters, and the key after it starts the buffer again at index 0.
    std::memset(session.typedKeys, 'x', 4999);
    Type("A");
    EXPECT_EQ(std::strlen(session.typedKeys), 5000u);
    EXPECT_EQ(session.typedKeys[4999], 'a');
    Type("B");
    EXPECT_STREQ(session.typedKeys, "b");

    // The code word across the restart is lost: "plumb" filled the buffer.
    std::memset(session.typedKeys, 'x', 4995);
    // The bytes from 4995 on may still hold keys from the first half of the test, so the end is
    // written by hand. Five letters then reach 5000, and the sixth restarts the buffer.
    session.typedKeys[4995] = '\0';
    Type("PLUMBWATER");
    EXPECT_EQ(session.cheatMode, 0);
    EXPECT_STREQ(session.typedKeys, "water");
}

TEST_F(HuntInputTest, KeysGoThroughTheActiveToolWhichCanEndThem)
{
    NotingTool* tool = Tool("map");
    session.SetActiveTool(tool);
    // The tool keeps the key, so B is noted by it (66 is 'B') but does not open the backpack.
    tool->passKeys = false;
    hunter->backpackOpen = 0;
    // Drops the Activate entry made by SetActiveTool, so that the comparison below sees just the
    // key.
    journal.clear();
    session.KeyDown('B');
    EXPECT_EQ(journal, Journal{"map KeyDown 66"});
    EXPECT_EQ(hunter->backpackOpen, 0);
    // Shift and Ctrl act before the tool sees them.
    session.KeyDown(16);
    EXPECT_EQ(hunter->running, 1);
    session.KeyDown(17);
    EXPECT_EQ(hunter->crouched, 1);
    // Crouching ends the run started by Shift one step earlier. The second Ctrl press stands the
    // hunter up again, so the key toggles.
    EXPECT_EQ(hunter->running, 0);
    session.KeyDown(17);
    EXPECT_EQ(hunter->crouched, 0);

    tool->passKeys = true;
    journal.clear();
    session.KeyDown('B');
    // The tool sees the key first and is put away afterwards, because opening the backpack ends
    // the active tool and switches to the pointer.
    EXPECT_EQ(journal, (Journal{"map KeyDown 66", "map Deactivate"}));
    EXPECT_EQ(hunter->backpackOpen, 1);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(session.activeTool, nullptr);

    // Nothing while input is blocked or no area is loaded.
    for (auto [loaded, blocked] : {std::pair{0, 0}, std::pair{1, 1}})
    {
        session.areaLoaded = static_cast<uint8_t>(loaded);
        session.inputBlocked = static_cast<uint8_t>(blocked);
        session.KeyDown('B');
        session.KeyDown(16);
        EXPECT_EQ(hunter->backpackOpen, 1);
        EXPECT_EQ(hunter->running, 0);
    }
}

TEST_F(HuntInputTest, QuickSlotKeys)
{
    // This array hides the fixture's list of the same name. The tools are still owned by that
    // list, through Tool().
    NotingTool* tools[8];
    for (int i = 0; i < 8; ++i)
        hunter->quickSlots[i] = tools[i] = Tool("slot" + std::to_string(i + 1));
    struct Case
    {
        const char* name;
        NotingTool* active;
        int32_t key;
        bool ctrl;
        // The tool expected to be active after the key; null when none should be.
        NotingTool* after;
    };
    const Case cases[] = {
        {"F1 activates", nullptr, kF1, false, tools[0]},
        {"F1 again deactivates", tools[0], kF1, false, nullptr},
        {"F3 switches", tools[0], kF1 + 2, false, tools[2]},
        {"Ctrl F2 is not a slot key", nullptr, kF1 + 1, true, nullptr},
        {"Ctrl F7 still is", nullptr, kF7, true, tools[6]},
        {"F8 with nothing active", nullptr, kF8, false, tools[7]},
        {"F8 with a tool active does nothing", tools[1], kF8, false, tools[1]},
        {"F8 on its own tool does nothing", tools[7], kF8, false, tools[7]},
    };
    for (const Case& c : cases)
    {
        // The starting tool is set before the message time, so that a change seen afterwards comes
        // from the key.
        session.SetActiveTool(c.active);
        Ctrl(c.ctrl);
        session.hudMessageTime = 500;
        session.KeyDown(c.key);
        Ctrl(false);
        EXPECT_EQ(session.activeTool, c.after) << c.name;
        // A slot key clears the HUD message even when the tool does not change, as with F8. Of
        // these cases Ctrl F2 alone leaves the 500 standing, since it is not handled as a slot
        // key.
        EXPECT_EQ(session.hudMessageTime, c.ctrl && c.key != kF7 ? 500 : 0) << c.name;
    }
    // The key of an empty slot, F5 here, leaves no tool active.
    hunter->quickSlots[4] = nullptr;
    session.SetActiveTool(nullptr);
    session.KeyDown(kF1 + 4);
    EXPECT_EQ(session.activeTool, nullptr);
}

TEST_F(HuntInputTest, ViewSpaceAndEscapeKeys)
{
    session.KeyDown('2');
    // The view is the digit less one, so '2' gives 1 and '4' gives 3. Pressing the key of the
    // current view again steps its sub-view instead.
    EXPECT_EQ(hunter->viewMode, 1);
    session.KeyDown('2');
    EXPECT_EQ(hunter->subView[1], 1);
    session.KeyDown('4');
    EXPECT_EQ(hunter->viewMode, 3);
    session.KeyDown('C');
    EXPECT_EQ(hunter->viewMode, 0);
    session.KeyDown('3');
    EXPECT_EQ(hunter->viewMode, 2);
    session.KeyDown('F');
    EXPECT_EQ(hunter->viewMode, 0);
    // With a tool active the view keys are the tool's, but F still returns to first person.
    session.SetActiveTool(Tool("scope"));
    // The tool lets keys through, so the view stays at 0 because a tool is active and not because
    // the key was kept.
    session.KeyDown('2');
    session.KeyDown('C');
    EXPECT_EQ(hunter->viewMode, 0);

    hunter->controlMode = Hunter::kMouseLook;
    session.KeyDown(32);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    hunter->backpackOpen = 1;
    // Moves the pointer off the middle first, so the check can tell that returning to mouse look
    // centres it: 320, 240 is half of 640 x 480.
    host.mouseX = host.mouseY = 7;
    session.KeyDown(32);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunter->backpackOpen, 0);
    EXPECT_EQ(host.mouseX, 320);
    EXPECT_EQ(host.mouseY, 240);

    // ESC opens the menu panel in a hunting area, and leaves a range for the screen it came from.
    NotingTool* menu = new NotingTool("menu", &journal);
    // The menu is made with plain new and handed over here, unlike the tools from Tool(), which
    // the fixture's own list deletes.
    PlaceSetupTool(SetupTool::EscMenuPanel, menu);
    session.KeyDown(27);
    EXPECT_EQ(session.activeTool, menu);
    // Area -2 is a range. There ESC puts away the menu still open from the step before, unloads
    // the area and shows returnScreen.
    session.career.area = -2;
    BlankScreen hub;
    session.returnScreen = &hub;
    session.KeyDown(27);
    EXPECT_EQ(session.journal, Journal{"UnloadArea 1"});
    EXPECT_EQ(session.activeTool, nullptr);
    EXPECT_EQ(app.currentScreen, &hub);
    // The hub is a local of this test, so the application must let go of it before it is
    // destroyed.
    app.SetScreen(nullptr);
}

TEST_F(HuntInputTest, AStopRequestedEndsTheHuntOnTheNextKeyUp)
{
    session.KeyUp('W');
    EXPECT_EQ(session.journal, Journal{});
    // The request alone changes nothing; the next key release carries it out. It puts the tool
    // away, unloads the area and moves on to the summary screen. Any key code does, as the same
    // 'W' without the request had no effect.
    session.stopRequested = 1;
    session.SetActiveTool(Tool("gps"));
    session.KeyUp('W');
    EXPECT_EQ(session.journal, Journal{"UnloadArea 1"});
    EXPECT_EQ(session.activeTool, nullptr);
    EXPECT_EQ(app.currentScreen, gSummaryScreen);
    app.SetScreen(nullptr);
}

TEST_F(HuntInputTest, DragCellsAt640And320)
{
    struct Case
    {
        int32_t width, height;
        int32_t x, y;
        //! The quick slot (0..6) or pack cell (-1 - n) under the point; 99 for none.
        int32_t cell;
    };
    // At 640 x 480 the bar's cells span 64 + 64 i < x < 128 + 64 i, 416 < y < 480; the pack
    // picture stands at (100, 50) with cells 115 + 56 column < x < 179 + 56 column and
    // 110 + 55 row < y < 174 + 55 row, overlapping their neighbours (the first one wins).
    // At 320 x 240 the cells are 32 wide, the bar from x 0, the pack cells 28 and 27 apart
    // from (107, 80).
    const Case cases[] = {
        {640, 480, 65, 417, 0},   {640, 480, 127, 479, 0},  {640, 480, 64, 450, 99},   {640, 480, 128, 450, 99},
        {640, 480, 129, 450, 1},  {640, 480, 100, 416, 99}, {640, 480, 100, 480, 99},  {640, 480, 511, 450, 6},
        {640, 480, 513, 450, 99}, {640, 480, 116, 111, -1}, {640, 480, 115, 111, 99},  {640, 480, 178, 173, -1},
        {640, 480, 172, 111, -1}, {640, 480, 179, 111, -2}, {640, 480, 284, 276, -11}, {640, 480, 292, 276, -12},
        {640, 480, 116, 110, 99}, {320, 240, 33, 209, 0},   {320, 240, 63, 239, 0},    {320, 240, 32, 220, 99},
        {320, 240, 65, 220, 1},   {320, 240, 255, 220, 6},  {320, 240, 108, 81, -1},   {320, 240, 107, 81, 99},
        {320, 240, 136, 81, -1},  {320, 240, 140, 81, -2},  {320, 240, 200, 150, -12}, {320, 240, 108, 80, 99},
    };
    for (const Case& c : cases)
    {
        // The cells follow the screen size but the pack picture's place is used as it stands. At
        // 640 the first cell starts 15 and 60 in from (100, 50); at 320 the offsets halve to 7 and
        // 30, which gives (107, 80).
        host.device.screenWidth = c.width;
        host.device.screenHeight = c.height;
        session.packPicture->x = 100;
        session.packPicture->y = 50;
        hunter->backpackOpen = 1;
        NotingTool* bar[7];
        NotingTool* pack[12];
        // All cells are filled again for each case, because a successful drag empties one. The bar
        // shows seven of the eight quick slots, so the last one is not part of this test.
        for (int i = 0; i < 7; ++i)
            hunter->quickSlots[i] = bar[i] = Tool("bar" + std::to_string(i));
        for (int i = 0; i < 12; ++i)
            hunter->pack[i] = pack[i] = Tool("pack" + std::to_string(i));
        // The press is 3 pixels to the left and the move ends on the tested point. For x = 65 the
        // press at 62 is outside the bar and cell 0 is still found, because the cell is looked up
        // where the move ends.
        session.MouseDown(0, c.x - 3, c.y);
        session.MouseMove(c.x, c.y);
        const std::string where = std::to_string(c.width) + " " + std::to_string(c.x) + "," + std::to_string(c.y);
        if (c.cell == 99)
            EXPECT_EQ(session.draggedTool, nullptr) << where;
        else if (c.cell >= 0)
        {
            EXPECT_EQ(session.draggedTool, bar[c.cell]) << where;
            // Lifting a tool empties its cell at once. The cell number kept in dragSource is then
            // the way back if the drop fails.
            EXPECT_EQ(hunter->quickSlots[c.cell], nullptr) << where;
            EXPECT_EQ(session.dragSource, c.cell) << where;
        }
        else
        {
            EXPECT_EQ(session.draggedTool, pack[-1 - c.cell]) << where;
            EXPECT_EQ(hunter->pack[-1 - c.cell], nullptr) << where;
            EXPECT_EQ(session.dragSource, c.cell) << where;
        }
        // Ends the drag by hand. A MouseUp would run the drop rules and put the tool somewhere.
        session.draggedTool = nullptr;
        session.buttonsDown[0] = 0;
    }
}

TEST_F(HuntInputTest, ADragStartsPastTwoPixelsAndLeavesImmovableTools)
{
    NotingTool* gps = Tool("gps");
    NotingTool* target = Tool("target", false);
    hunter->quickSlots[0] = gps;
    hunter->quickSlots[1] = target;
    session.MouseDown(0, 100, 450);
    // Two pixels across are not enough. The next move adds one pixel down and starts the drag, so
    // the distance is measured from the press and not from the last move, which was a single
    // pixel.
    session.MouseMove(102, 450);
    EXPECT_EQ(session.draggedTool, nullptr);
    session.MouseMove(102, 451);
    EXPECT_EQ(session.draggedTool, gps);
    session.draggedTool = nullptr;
    // The drag has emptied the slot, so the tool is put back to keep the last check below
    // meaningful: the pointer then passes over a movable tool.
    hunter->quickSlots[0] = gps;
    session.MouseDown(0, 150, 450);
    // Ten pixels are well past the limit, so it is the tool's movable flag alone that stops this
    // drag.
    session.MouseMove(160, 450);
    EXPECT_EQ(session.draggedTool, nullptr);
    EXPECT_EQ(hunter->quickSlots[1], target);
    // Without the left button held nothing is dragged.
    session.buttonsDown[0] = 0;
    session.MouseMove(100, 450);
    EXPECT_EQ(session.draggedTool, nullptr);
}

TEST_F(HuntInputTest, DropsFillSwapOrGoBack)
{
    session.packPicture->x = 100;
    session.packPicture->y = 50;
    NotingTool* gps = Tool("gps");
    NotingTool* knife = Tool("knife");
    NotingTool* target = Tool("target", false);
    // Every drop starts from the same layout: the gps in the first pack cell, a movable knife in
    // bar cell 2 and an immovable target in bar cell 3.
    auto reset = [&]
    {
        std::fill(std::begin(hunter->quickSlots), std::end(hunter->quickSlots), nullptr);
        std::fill(std::begin(hunter->pack), std::end(hunter->pack), nullptr);
        hunter->pack[0] = gps;
        hunter->quickSlots[2] = knife;
        hunter->quickSlots[3] = target;
        hunter->backpackOpen = 1;
        hunter->controlMode = Hunter::kPointer;
    };
    // Inside the first pack cell, which spans 115 to 179 by 110 to 174 with the picture at (100,
    // 50). It leaves room for the 3 pixels Drag moves first.
    const int32_t packCell0X = 130, packCell0Y = 140;
    // Onto an empty bar cell.
    reset();
    // x 96 lies in bar cell 0, which spans 64 to 128; further down, 224 is in cell 2 and 288 in
    // cell 3.
    Drag(packCell0X, packCell0Y, 96, 450);
    EXPECT_EQ(hunter->quickSlots[0], gps);
    EXPECT_EQ(hunter->pack[0], nullptr);
    EXPECT_EQ(session.draggedTool, nullptr);
    // The left release that ends a drag is used up by the drop. A plain left click in pointer mode
    // would have gone back to mouse look.
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    // Onto a movable tool: they swap.
    reset();
    Drag(packCell0X, packCell0Y, 224, 450);
    EXPECT_EQ(hunter->quickSlots[2], gps);
    // The displaced tool goes to the cell the drag came from, so no tool is lost in a swap.
    EXPECT_EQ(hunter->pack[0], knife);
    // Onto an immovable one, and onto nothing: back where it came from.
    for (int32_t x : {288, 600})
    {
        reset();
        Drag(packCell0X, packCell0Y, x, 450);
        EXPECT_EQ(hunter->pack[0], gps) << x;
        EXPECT_EQ(hunter->quickSlots[3], target) << x;
        EXPECT_EQ(session.draggedTool, nullptr) << x;
    }
    // From the bar into another pack cell (the fifth: column 0, row 1).
    reset();
    // Row 1 starts 55 lower, so y 195 lies in 165 to 229. With four cells to a row, column 0 of
    // row 1 is pack[4].
    Drag(224, 450, packCell0X, packCell0Y + 55);
    EXPECT_EQ(hunter->pack[4], knife);
    EXPECT_EQ(hunter->quickSlots[2], nullptr);
    // A middle-button release after a drop toggles the control mode; the left one does not.
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
}

TEST_F(HuntInputTest, EndDialogAnswers)
{
    struct Case
    {
        // With campaign set, a yes sets endConfirmed; without it, stopRequested. Either answer
        // clears the campaign question, and a no sets tagsLeft to -1 so that the hunt goes on.
        bool campaign, yes;
        uint8_t campaignAfter, endConfirmed, stopRequested;
        int32_t tagsLeft;
    };
    const Case cases[] = {
        {true, true, 0, 1, 0, 3},
        {false, true, 0, 0, 1, 3},
        {true, false, 0, 0, 0, -1},
        {false, false, 0, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        // The dialog is asked for at -1, -1, so the clicks below use the place it really got, read
        // back from x and y.
        session.endDialog = app.AddDialog(-1, -1, "Exit?", MessageDialog::kYesNo);
        ASSERT_NE(session.endDialog, nullptr);
        // The same value a new dialog from Ctrl W carries, so the case starts unanswered.
        session.endDialog->answer = -5;
        session.campaignQuestion = c.campaign;
        session.endConfirmed = session.stopRequested = 0;
        session.tagsLeft = 3;
        // Blocked input stops the hunt's keys but not the dialog, whose buttons must work to lift
        // the block.
        session.huntPaused = session.inputBlocked = 1;
        const int32_t x = session.endDialog->x, y = session.endDialog->y;
        // A click beside the buttons changes nothing.
        session.MouseUp(0, x + 5, y + 5);
        ASSERT_NE(session.endDialog, nullptr);
        EXPECT_EQ(session.inputBlocked, 1);
        host.mouseX = host.mouseY = 0;
        // Yes is hit at 158 and No at 211 from the dialog's left edge, both 164 down.
        session.MouseUp(0, x + (c.yes ? 158 : 211), y + 164);
        EXPECT_EQ(session.endDialog, nullptr);
        EXPECT_EQ(session.campaignQuestion, c.campaignAfter);
        EXPECT_EQ(session.endConfirmed, c.endConfirmed);
        EXPECT_EQ(session.stopRequested, c.stopRequested);
        EXPECT_EQ(session.tagsLeft, c.tagsLeft);
        // A sum of 0 means that both flags were cleared by the answer.
        EXPECT_EQ(session.huntPaused + session.inputBlocked, 0);
        EXPECT_EQ(host.mouseX, 320);
        EXPECT_EQ(host.mouseY, 240);
    }
}

TEST_F(HuntInputTest, LeftClicksClaimTalkOrToggleThePointer)
{
    SpeciesInfo varmint;
    varmint.status = kSpeciesVarmint;
    hunter->position = Vector3(0.0f, 0.0f, 0.0f);
    // The tree is updated after the move so that the ray cast from the hunter's camera starts at
    // the new position.
    hunter->UpdateTree(0.0f);
    hunter->controlMode = Hunter::kMouseLook;
    session.MouseUp(0, 200, 100);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    // Nothing under the pointer: back to mouse look with the pointer centred.
    host.mouseX = host.mouseY = 0;
    session.MouseUp(0, 200, 100);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(host.mouseX, 320);

    // Carcasses in list order: killed at 22 (against the rules), a varmint, out of reach,
    // not under the pointer, then two claimable ones.
    Place(&deer, 7, 0, Creature::kDead, 6, true);
    ClickCreature* claimed = Place(&deer, 6, 0, Creature::kDead, 16, true);
    Place(&deer, 5, 0, Creature::kDead, 8, false);
    Place(&deer, 21, 0, Creature::kDead, 8, true);
    Place(&varmint, 4, 0, Creature::kDead, 8, true);
    Place(&deer, 3, 0, Creature::kDead, 22, true);
    hunter->controlMode = Hunter::kPointer;
    session.MouseUp(0, 200, 100);
    EXPECT_EQ(session.journal, Journal{"ClaimTrophy 6"});
    // A claim uses up the click, so the pointer mode is kept.
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    ::RayHit expected;
    // Casts the same ray as the click should, through (200, 100). Comparing the two shows that the
    // click's own coordinates are used and not the middle of the screen.
    hunter->camera->PickRay(200, 100, &expected);
    // One ray means that the claimed creature was tested once in the whole search.
    ASSERT_EQ(claimed->rays.size(), 1u);
    EXPECT_EQ(claimed->rays[0].origin.x, expected.origin.x);
    EXPECT_EQ(claimed->rays[0].direction.x, expected.direction.x);
    EXPECT_EQ(claimed->rays[0].direction.y, expected.direction.y);
    EXPECT_EQ(claimed->rays[0].direction.z, expected.direction.z);

}

TEST_F(HuntInputTest, AClickOnTheWardenOrTheExpertOpensThatPersonsTalkForTheArea)
{
    SpeciesInfo warden, expert;
    // The two persons are told apart by species index, 25 for the warden and 26 for the expert.
    warden.index = 25;
    expert.index = 26;
    warden.status = expert.status = kSpeciesProtected;
    hunter->position = Vector3(0.0f, 0.0f, 0.0f);
    hunter->UpdateTree(0.0f);
    auto* panel = dynamic_cast<ConversationPanel*>(MakeSetupTool(&host.device, SetupTool::ConversationPanel));
    ASSERT_NE(panel, nullptr);
    // The folder number is the area plus one, so area 2 reads from Map3.
    session.career.area = 2;
    for (const char* person : {"Warden", "ExpertHunter"})
    {
        const std::string path = std::string("GameData/Converse/Map3/") + person + ".cnv";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A talk with one entry, number 1, and two options. The first option is the person's own
        // name, so the test can tell which file was opened.
        std::ofstream(path, std::ios::binary) << ":1 menu -1\n-2 " << person << "\n-1 Bye\n";
    }
    struct Case
    {
        SpeciesInfo* kind;
        const char* topic;
    };
    for (const Case& c : {Case{&warden, "Map3/Warden"}, Case{&expert, "Map3/ExpertHunter"}})
    {
        // Only the one within 20 units talks; the pointer the click found stays for the talk.
        Place(c.kind, 25, 0, 1, 0, true);
        Place(c.kind, 19, 0, 1, 0, true);
        hunter->controlMode = Hunter::kPointer;
        session.hudMessageTime = 900;
        session.MouseUp(0, 200, 100);
        ASSERT_EQ(session.activeTool, panel) << c.topic;
        EXPECT_EQ(panel->topic, c.topic);
        EXPECT_EQ(panel->currentId, 1) << c.topic;
        ASSERT_EQ(panel->options.size(), 2u) << c.topic;
        // Skips the five characters of "Map3/", which leaves the person's name.
        EXPECT_STREQ(panel->options[0]->text, c.topic + 5);
        EXPECT_EQ(hunter->controlMode, Hunter::kPointer) << c.topic;
        EXPECT_EQ(session.panelOpen, 1) << c.topic;
        // The 900 set before the click shows that opening the talk clears the HUD message.
        EXPECT_EQ(session.hudMessageTime, 0) << c.topic;
        // Bye gives the pointer mode back, as it was before the click.
        panel->KeyDown(kKeyEscape);
        EXPECT_EQ(session.activeTool, nullptr) << c.topic;
        EXPECT_EQ(hunter->controlMode, Hunter::kPointer) << c.topic;
        // Takes both creatures out of the list so that the next person is tested alone. They stay
        // in placed, which is why the second round also passes over those of the first, and
        // TearDown deletes them.
        for (Creature* creature : placed)
            session.creatures.Remove(creature);
    }
    // Out of reach, nobody talks and the click goes back to mouse look.
    Place(&warden, 21, 0, 1, 0, true);
    // A person at 21 is just past the 20 units. The click then counts as one on nothing.
    session.MouseUp(0, 200, 100);
    EXPECT_EQ(session.activeTool, nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
}

TEST_F(HuntInputTest, RightAndMiddleButtons)
{
    hunter->controlMode = Hunter::kPointer;
    hunter->backpackOpen = 1;
    // With the backpack open the press leaves the mode alone and the release closes the pack. Once
    // it is closed, the press itself returns to mouse look.
    session.MouseDown(1, 10, 10);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    session.MouseUp(1, 10, 10);
    EXPECT_EQ(hunter->backpackOpen, 0);
    session.MouseDown(1, 10, 10);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    // The middle button toggles on its release, not on its press.
    session.MouseUp(2, 10, 10);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    // A tool that keeps the release still lets the middle button toggle.
    NotingTool* tool = Tool("map");
    tool->passClicks = false;
    session.SetActiveTool(tool);
    session.MouseUp(2, 10, 10);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    // The left release is kept by the tool, so the mode stays. Without the tool this click would
    // have brought up the pointer.
    session.MouseUp(0, 10, 10);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
}

TEST_F(HuntInputTest, CheatMessagesMoneyClockAndSwitches)
{
    // Without cheat mode the cheat keys do nothing.
    Ctrl();
    session.KeyDown('C');
    Ctrl(false);
    EXPECT_EQ(session.career.cash, 0);
    CheatsOn();
    struct Case
    {
        int32_t key;
        bool ctrl;
        const char* message;
        int32_t ms;
    };
    const Case cases[] = {
        {'P', false, "Wardon will not stop the hunt.", 3000},
        {'P', false, "Warden will stop the hunt if too many penalties accumulate.", 3000},
        {'H', true, "You are now invisible", 3000},
        {'H', true, "You are no longer invisible", 3000},
        {'L', true, "Lures are now deadly!", 3000},
        {'L', true, "Lures are no longer deadly!", 3000},
        {'C', true, "You won the hunter's lottery! You now have $50000", 7000},
    };
    for (const Case& c : cases)
    {
        Ctrl(c.ctrl);
        session.KeyDown(c.key);
        Ctrl(false);
        EXPECT_STREQ(session.hudMessage, c.message);
        EXPECT_EQ(session.hudMessageTime, c.ms) << c.message;
    }
    EXPECT_EQ(session.career.cash, 50000);
    EXPECT_EQ(session.wardenOff, 0);

    Ctrl();
    session.career.clock = 1000;
    session.KeyDown('M');
    // The clock counts milliseconds, and M moves it on by five minutes: 1000 + 300000 = 301000.
    EXPECT_EQ(session.career.clock, 301000);
    session.KeyDown('T');
    // T switches between four times and normal speed.
    EXPECT_EQ(session.timeScale, 4);
    EXPECT_EQ(hunter->clockIndicatorTimer, 3000);
    session.KeyDown('T');
    EXPECT_EQ(session.timeScale, 1);
    session.KeyDown('G');
    EXPECT_EQ(session.terrain->drawTerrain, 0);
    session.KeyDown('Q');
    EXPECT_EQ(session.terrain->showHidden, 1);
    EXPECT_EQ(Creature::ShowObstacles, 1);
    session.KeyDown('I');
    EXPECT_EQ(hunter->hudVisible, 0);
    session.KeyDown('F');
    EXPECT_EQ(hunter->motionState, Hunter::kFreeFlight);
    session.KeyDown('F');
    EXPECT_EQ(hunter->motionState, 0);
    // Free flight toggles against motion state 0. A hunter in the fixed state is left as he is, so
    // the key cannot release him.
    hunter->motionState = Hunter::kFixed;
    session.KeyDown('F');
    EXPECT_EQ(hunter->motionState, Hunter::kFixed);
    Ctrl(false);
    // O and F11 (122) act without Ctrl, so it is released first.
    session.KeyDown('O');
    EXPECT_EQ(session.terrain->hideObjects, 1);
    session.KeyDown(122);
    EXPECT_EQ(session.showDebugLine, 1);
}

TEST_F(HuntInputTest, SeasonKeysShowTheirMessageWhateverSeasonResults)
{
    CheatsOn();
    Ctrl();
    const char* messages[] = {"Scouting season.", "Early hunting season.", "Late hunting season."};
    for (int32_t season = 0; season < 3; ++season)
    {
        session.journal.clear();
        // Cleared for each key, so that the 1 checked below was set by this one.
        session.reenterNextFrame = 0;
        session.KeyDown('1' + season);
        EXPECT_STREQ(session.hudMessage, messages[season]);
        EXPECT_EQ(session.hudMessageTime, 7000);
        EXPECT_EQ(session.career.season, 1) << season;
        // The 1 is the pause flag during the spawn. The hunt is paused while the animals are made
        // and running again by the time the key returns.
        EXPECT_EQ(session.journal, Journal{"SpawnAnimals 1"});
        EXPECT_EQ(session.huntPaused, 0);
        EXPECT_EQ(session.reenterNextFrame, 1);
    }
    // Ctrl with a digit changes no view.
    EXPECT_EQ(hunter->viewMode, 0);
}

TEST_F(HuntInputTest, TimeOfDayKeysSetTheClockAndSky)
{
    CheatsOn();
    Ctrl();
    const struct
    {
        int32_t key, time, sky;
    } cases[] = {{kF1, 17700000, 1},
                 {kF1 + 1, 24900000, 2},
                 {kF1 + 2, 64500000, 0},
                 {kF1 + 3, 71700000, 2},
                 {kF1 + 5, 114900000, 2}};
    // Hour 82 falls on day 3, since 82 / 24 is 3 in whole numbers. The clock is built from that
    // day's start, so the keys can follow one another without adding up.
    session.hour = 24 * 3 + 10;
    for (const auto& c : cases)
    {
        // Starts at 0 so that the check shows the new sky is set at full blend at once.
        session.skyBlend = 0.0f;
        session.KeyDown(c.key);
        EXPECT_EQ(session.career.clock, 3 * 86400000 + c.time) << c.key;
        EXPECT_EQ(session.skyType, c.sky) << c.key;
        EXPECT_EQ(session.skyBlend, 1.0f) << c.key;
    }
    session.KeyDown(kF5);
    // 57600000 is 16:00. F5 also arms the weather roll with a chance of 100 and forces the storm.
    EXPECT_EQ(session.career.clock, 3 * 86400000 + 57600000);
    EXPECT_EQ(session.skyType, 0);
    EXPECT_EQ(session.targetSkyType, 0);
    EXPECT_EQ(session.dailyChance, 100);
    EXPECT_EQ(session.weatherRollArmed, 1);
    EXPECT_EQ(session.forcedStorm, 1);
}

TEST_F(HuntInputTest, SpawnTeleportAndListNeedCreatures)
{
    CheatsOn();
    SpeciesInfo rival, varmint, person;
    rival.index = 12;
    std::strcpy(varmint.name, "Crow");
    varmint.index = 40;
    varmint.status = kSpeciesVarmint;
    person.index = 25;
    person.status = kSpeciesProtected;
    Ctrl();
    // With no creature in the list the spawn key does nothing, although the deer is among the
    // species.
    session.KeyDown('A');
    EXPECT_EQ(session.creatures.head, nullptr);

    // A list without a species that can be spawned spawns nothing rather than search for ever.
    Place(&varmint, 100, 100, 1, 0, false);
    session.species.Remove(&deer);
    session.species.AddHead(&rival);
    session.KeyDown('A');
    // The head is still the placed varmint and has no follower, so nothing was added.
    EXPECT_EQ(session.creatures.head->item, placed.back());
    EXPECT_EQ(session.creatures.head->next, nullptr);

    // The rival at the head of the list is skipped; the deer is spawned 25 ahead.
    session.species.Remove(&rival);
    session.species.AddHead(&deer);
    session.species.AddHead(&rival);
    hunter->position = Vector3(-600.0f, 0.0f, -600.0f);
    // At angle 0 the hunter faces along +z, so 25 ahead of -600 is -575.
    hunter->SetAngles(0.0f, 0.0f, 0.0f);
    hunter->UpdateTree(0.0f);
    const struct
    {
        // Each key spawns the same animal in a different starting state.
        int32_t key, state;
    } spawns[] = {{'A', 1}, {'D', 6}, {'S', 4}};
    for (const auto& spawn : spawns)
    {
        session.KeyDown(spawn.key);
        Creature* made = session.creatures.head->item;
        EXPECT_EQ(made->GetSpecies(), &deer);
        EXPECT_EQ(made->state, spawn.state);
        EXPECT_NEAR(made->position.x, -600.0f, 1e-3f);
        EXPECT_NEAR(made->position.z, -575.0f, 1e-3f);
        // The new creature hangs under the session's world. It is not in placed, so TearDown's
        // first loop deletes it.
        EXPECT_EQ(made->GetParent(), session.world);
    }

    // Teleports cycle over the creatures of their status, 25 behind them; the list is now a
    // varmint, a person, the three deer and the first varmint.
    Place(&person, 300, 40, 1, 0, false);
    Place(&varmint, -100, 200, 1, 0, false);
    const struct
    {
        // V goes through the varmints and R through the protected persons. From (-100, 200) the
        // hunter lands at z 200 - 25 = 175, the second V reaches the varmint at (100, 100), and
        // the third wraps round. The single person at (300, 40) comes up each time at z 15.
        int32_t key;
        float x, z;
    } teleports[] = {{'V', -100, 175}, {'V', 100, 75}, {'V', -100, 175}, {'R', 300, 15}, {'R', 300, 15}};
    for (const auto& teleport : teleports)
    {
        session.KeyDown(teleport.key);
        EXPECT_NEAR(hunter->position.x, teleport.x, 1e-3f) << static_cast<char>(teleport.key);
        EXPECT_NEAR(hunter->position.z, teleport.z, 1e-3f) << static_cast<char>(teleport.key);
    }

    // P lists the nearest of each species with a model: only the deer here.
    hunter->position = Vector3(-600.0f, 0.0f, -600.0f);
    hunter->UpdateTree(0.0f);
    // Ctrl is still held, so P lists the animals. The three deer stand on one spot and give a
    // single line, because the list has one line for each species.
    session.KeyDown('P');
    EXPECT_STREQ(session.hudMessage, "Test Deer: -600,-575\n");
    EXPECT_EQ(session.hudMessageTime, 5000);
}

//! A projectile that notes its deletion.
class NotedShot : public ChildObject
{
public:
    // Deletion is counted through a pointer because the object itself is gone by then; the counter
    // belongs to the test.
    explicit NotedShot(int* deleted) : deleted(deleted) {}
    ~NotedShot() override { ++*deleted; }
    void Update() override {}
    bool Draw(qDevice*) override { return true; }
    int* deleted;
};

TEST_F(HuntInputTest, RangeButtonsClearTheShotsAndTurnTheTargetFaces)
{
    host.device.files["GameData/IntFace/rangeB.tga"] = PictureFile{100, 20, kFormatARGB32, false};
    for (const char* face : {"Objects/Range1/targ1.tga", "Objects/Range1/targ2.tga", "Objects/Range1/targ3.tga"})
        host.device.files[face] = PictureFile{16, 16, kFormatARGB32, false};
    // The clicks at (15, 15) and (15, 55) fall on these two buttons. The first clears the shots;
    // the second also turns the target to its next face.
    session.rangeButtons[0] = app.AddButton(10, 10, "GameData/IntFace/rangeB.tga", nullptr, nullptr);
    session.rangeButtons[1] = app.AddButton(10, 50, "GameData/IntFace/rangeB.tga", nullptr, nullptr);
    ChildList shots;
    session.projectiles = &shots;
    int deleted = 0;

    // The target's model has one material; each case dresses it in a face and turns it on.
    const int16_t entry = terrain->AddModel(2.0f, 1.0f, {"TARGET"});
    qTerrainObject* target = terrain->Place(terrain->AddInstance(entry, -580.0f, 0.0f, -560.0f));
    ASSERT_NE(target, nullptr);
    qMesh* mesh = target->GetEntry()->GetMesh();
    ASSERT_NE(mesh, nullptr);
    // The array from GetMaterials is the caller's to free, which the unique_ptr does. The
    // materials in it stay with the mesh, so face remains valid.
    std::unique_ptr<qMaterial*[]> materials(mesh->GetMaterials());
    ASSERT_NE(materials, nullptr);
    qMaterial* face = materials[0];
    ASSERT_NE(face, nullptr);
    // Gives the target a texture of the wanted name. The old one is released because the material
    // held it, and the name is what the button reads to find the next face.
    auto dress = [&](const char* name)
    {
        qBitmap* texture = nullptr;
        host.device.CreateTexture(&texture);
        texture->Create(name, 4, 4, kFormatARGB32, 0);
        if (face->texture)
            face->texture->Release();
        face->texture = texture;
    };

    session.career.area = -2;
    dress("../Range1/sh_targ.tga");
    shots.AddChild(new NotedShot(&deleted));
    shots.AddChild(new NotedShot(&deleted));
    session.MouseUp(0, 15, 15);
    EXPECT_EQ(deleted, 2);
    // The first button leaves the face alone.
    EXPECT_STREQ(face->texture->GetName(), "../Range1/sh_targ.tga");

    const struct
    {
        const char* before;
        const char* after;
    } cases[] = {{"../Range1/sh_targ.tga", "Objects/Range1/targ2.tga"},
                 {"../Range1/low/sh_targ.tga", "Objects/Range1/targ2.tga"},
                 {"Objects/Range1/targ1.tga", "Objects/Range1/targ2.tga"},
                 {"Objects/Range1/targ2.tga", "Objects/Range1/targ3.tga"},
                 {"Range1\\low\\targ3.tga", "Objects/Range1/targ1.tga"},
                 {"../Range1/sh_targ2", "Objects/Range1/targ3.tga"},
                 {"board.tga", "board.tga"},
                 {"../Range2/sh_targ.tga", "../Range2/sh_targ.tga"}};
    for (const auto& c : cases)
    {
        dress(c.before);
        shots.AddChild(new NotedShot(&deleted));
        hunter->controlMode = Hunter::kPointer;
        deleted = 0;
        session.MouseUp(0, 15, 55);
        EXPECT_EQ(deleted, 1) << c.before;
        EXPECT_STREQ(face->texture->GetName(), c.after) << c.before;
        // The button uses up the click, so the mode does not go back to mouse look.
        EXPECT_EQ(hunter->controlMode, Hunter::kPointer) << c.before;
    }
    // In a hunting area the buttons are nothing to the hunt.
    session.career.area = 0;
    dress("Objects/Range1/targ1.tga");
    session.MouseUp(0, 15, 55);
    EXPECT_STREQ(face->texture->GetName(), "Objects/Range1/targ1.tga");
    // The list is a local of this test, so the session must not keep a pointer to it.
    session.projectiles = nullptr;
}

TEST_F(HuntInputTest, AClickOnAParkedVehicleBoardsItByItsWord)
{
    NotingTool* boat = new NotingTool("boat", &journal);
    NotingTool* truck = new NotingTool("truck", &journal);
    PlaceSetupTool(SetupTool::Boat, boat);
    PlaceSetupTool(SetupTool::Truck, truck);
    struct Case
    {
        // The first word must be VEHICLES and the second names the vehicle, in capitals; text
        // after it is ignored.
        const char* line;
        // Added to z -580, while the hunter stands at -600: 0 puts the vehicle 20 away, within
        // reach, and 40 puts it 60 away.
        float ahead;
        NotingTool* boards;
        int32_t controlAfter;
    };
    const Case cases[] = {
        {"VEHICLES BOAT", 0.0f, boat, Hunter::kPointer},
        {"VEHICLES TRUCK  parked", 0.0f, truck, Hunter::kPointer},
        // An unknown word ends the click; a vehicle 30 or more away is not reached.
        {"VEHICLES CANOE", 0.0f, nullptr, Hunter::kPointer},
        {"VEHICLES boat", 0.0f, nullptr, Hunter::kPointer},
        {"VEHICLES BOAT", 40.0f, nullptr, Hunter::kMouseLook},
        {"SIGNPOST BOAT", 0.0f, nullptr, Hunter::kMouseLook},
    };
    // The base class name is needed because this fixture's own Place, which makes creatures, hides
    // the one that moves the hunter.
    CreatureTest::Place(-600.0f, -600.0f);
    hunter->PlaceCamera(0.0f);
    hunter->UpdateTree(0.0f);
    for (const Case& c : cases)
    {
        const int16_t entry = terrain->AddModel(20.0f, 1.0f, {c.line});
        qTerrainObject* parked = terrain->Place(terrain->AddInstance(entry, -600.0f, 0.0f, -580.0f + c.ahead));
        ASSERT_NE(parked, nullptr);
        // The click looks for vehicles among the visible objects, so the test fills that list by
        // hand.
        terrain->terrain->visibleObjects[0] = parked;
        terrain->terrain->visibleObjectCount = 1;
        session.SetActiveTool(nullptr);
        hunter->controlMode = Hunter::kPointer;
        session.MouseUp(0, 320, 470);
        EXPECT_EQ(session.activeTool, c.boards) << c.line << " " << c.ahead;
        EXPECT_EQ(hunter->controlMode, c.controlAfter) << c.line << " " << c.ahead;
        // Emptied before the object is removed, so that the list does not offer one that is gone.
        terrain->terrain->visibleObjectCount = 0;
        terrain->Remove(parked);
    }

    // A land vehicle takes the clicked object's place and gives it back where it stops.
    auto* atv = dynamic_cast<LandVehicle*>(GetSetupTool(SetupTool::Atv));
    ASSERT_NE(atv, nullptr);
    const int16_t entry = terrain->AddModel(20.0f, 1.0f, {"VEHICLES ATV"});
    qTerrainObject* parked = terrain->Place(terrain->AddInstance(entry, -600.0f, 0.0f, -580.0f));
    ASSERT_NE(parked, nullptr);
    terrain->terrain->visibleObjects[0] = parked;
    terrain->terrain->visibleObjectCount = 1;
    session.SetActiveTool(nullptr);
    hunter->controlMode = Hunter::kPointer;
    session.MouseUp(0, 320, 470);
    EXPECT_EQ(session.activeTool, atv);
    EXPECT_EQ(atv->parkedObject, parked);
    // The parked model is hidden while the vehicle is driven, so that it is not seen twice. The
    // vehicle's body starts at the object's place.
    EXPECT_EQ(parked->hidden, 1);
    EXPECT_FLOAT_EQ(atv->body->position.z, -580.0f);
    atv->body->position.x = -590.0f;
    // Leaving the vehicle writes its position back to the object: driven from x -600 to -590, the
    // model shows again at -590.
    session.SetActiveTool(nullptr);
    EXPECT_EQ(parked->hidden, 0);
    EXPECT_FLOAT_EQ(parked->instance->x, -590.0f);
    // The object is removed below while the vehicle tool lives on, so its pointer is cleared
    // first.
    atv->parkedObject = nullptr;
    terrain->terrain->visibleObjectCount = 0;
    terrain->Remove(parked);
}

TEST_F(HuntInputTest, MissionAccomplishedAndTheNearestAnimalList)
{
    CheatsOn();
    Ctrl();
    // The mission result is still -1 from SetUp, so no dialog opens.
    session.KeyDown('W');
    EXPECT_EQ(session.endDialog, nullptr);
    session.career.missionResult = 0;
    session.SetActiveTool(Tool("gps"));
    hunter->controlMode = Hunter::kMouseLook;
    session.KeyDown('W');
    EXPECT_EQ(session.career.missionResult, 1);
    ASSERT_NE(session.endDialog, nullptr);
    EXPECT_STREQ(session.endDialog->text, "You have accomplished\nall the objectives");
    EXPECT_EQ(session.endDialog->kind, MessageDialog::kOk);
    EXPECT_EQ(session.endDialog->answer, -5);
    // Opening the dialog puts the tool away, brings up the pointer and pauses the hunt, so that
    // the player can reach the button.
    EXPECT_EQ(session.activeTool, nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(session.huntPaused, 1);
    MessageDialog* first = session.endDialog;
    session.KeyDown('W');
    // A second press keeps the dialog that is open and does not stack another on it.
    EXPECT_EQ(session.endDialog, first);
    // Its OK ends the hunt.
    Ctrl(false);
    // The single OK button is hit at 111 from the left. No campaign question is pending, so the
    // answer asks for the stop, just as a plain yes does.
    session.MouseUp(0, first->x + 111, first->y + 164);
    EXPECT_EQ(session.stopRequested, 1);
    EXPECT_EQ(session.endDialog, nullptr);

    // Twenty species with long names and one creature each: the list stops before 255.
    std::vector<std::unique_ptr<SpeciesInfo>> kinds;
    for (int i = 0; i < 20; ++i)
    {
        kinds.push_back(std::make_unique<SpeciesInfo>());
        SpeciesInfo& kind = *kinds.back();
        std::snprintf(kind.name, sizeof kind.name, "Species number %02d", i);
        kind.index = 50 + i;
        // A species without a model is left out of the list.
        kind.templateModel = std::make_unique<GrannyModel>();
        // Adding at the head makes number 19 the first and the deer the last.
        session.species.AddHead(&kind);
        Place(&kind, static_cast<float>(i), static_cast<float>(-i), 1, 0, false);
    }
    hunter->position = Vector3(0.0f, 0.0f, 0.0f);
    hunter->UpdateTree(0.0f);
    Ctrl();
    session.KeyDown('P');
    // Each line is "Species number NN: x,z\n", 26 or 27 characters: nine fit in 255.
    const std::string list = session.hudMessage;
    EXPECT_LE(list.size(), 255u);
    // Numbers 19 down to 11 take 26 characters each, 234 in all; a tenth line would make 260. A
    // line that does not fit is left out whole, not cut.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 9);
    // rfind from position 0 tests that the text begins with this line.
    EXPECT_EQ(list.rfind("Species number 19: 19,-19\n", 0), 0u) << list;
    EXPECT_EQ(session.hudMessageTime, 5000);
    Ctrl(false);
    // The species belong to this test and die with it, so the list is emptied here and not left to
    // TearDown.
    while (session.species.head)
        session.species.Unlink(session.species.head);
    session.species.AddHead(&deer);
}
} // namespace
