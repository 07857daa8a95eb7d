// The tents and the sleeping panel (where a tent may stand, the question, the night's hour
// steps, life, sky and weather, what wakes the hunter) and the tree stand and the blind (which
// objects a stand fits, up and down, the blind's ground, in and out), on the hunter's terrain
// with two gentle ramps added.
#include "EquipmentFixture.h"

#include "core/BoundingBox.h"
#include "game/equipment/HuntingBlind.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/SleepPanel.h"
#include "game/equipment/Tent.h"
#include "game/equipment/TreeStand.h"
#include "game/shell/MessageDialog.h"
#include "platform/input/Pointer.h"
#include "props/qTerrainObject.h"
#include "render/qSprite.h"
#include "terrain/qTerrain.h"
#include "tools/model/ModelShapes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265f;

// Puts each shelter to use by making it the hunt's active tool and checks what that does to the
// hunter, the world and the messages. Tents and the sleeping panel stay active while they ask or
// rest, and rendered frames carry the rest forward. The tree stand and the blind let go of the
// tool slot at once but remain in use, so choosing them again is the way out. The ground, clock
// and life set up here are what the expected numbers are worked out from.
class SheltersTest : public EquipmentTest
{
protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        // Two ramps along x over rows 80..90 (z -256..-416): 5 a cell (normal y 0.9545) over
        // columns 8..14 (x -896..-800), 6 a cell (normal y 0.9363) over columns 20..26 (x -704..-608).
        for (int32_t row = 80; row <= 90; ++row)
            for (int32_t step = 0; step <= 6; ++step)
            {
                // A cell is 16 wide, so a rise of 5 gives a normal y of 16 / sqrt(16 * 16 + 5 * 5)
                // = 0.9545. The sites used later, x -848 and x -656, lie halfway up the ramps at
                // column 11 and column 23.
                terrain->SetHeight(8 + step, row, static_cast<uint8_t>(5 * step));
                terrain->SetHeight(20 + step, row, static_cast<uint8_t>(6 * step));
            }
        for (int32_t row = 80; row <= 90; ++row)
            for (int32_t column = 15; column < 20; ++column)
                terrain->SetHeight(column, row, 30);
        terrain->Build();
        // The clock counts milliseconds from midnight of the first day, so 20 hours is 20:00 and
        // the next 6:00 is hour 30.
        hunt->career.clock = static_cast<int32_t>(20 * HuntSession::kHourMs);
        hunter->controlMode = Hunter::kMouseLook;
        hunter->life = 50.0f;
    }
    void TearDown() override
    {
        // Objects added through PlaceObject are removed here. A test that removes its own object
        // has to place it directly on the terrain, or it would be removed a second time.
        for (qTerrainObject* object : placed)
            terrain->Remove(object);
        EquipmentTest::TearDown();
    }
    //! The hunter standing so that the tent's place, 30 ahead along +z, is (x, z).
    void FaceSite(float x, float z) { Place(x, z - 30.0f); }
    //! A placed object of the library entry at (x, z) on the ground.
    qTerrainObject* PlaceObject(int16_t entry, float x, float z, float scale = 1.0f)
    {
        const float y = terrain->terrain->GetHeightAt(Vector3(x, 0.0f, z));
        qTerrainObject* object = terrain->Place(terrain->AddInstance(entry, x, y, z, scale));
        placed.push_back(object);
        return object;
    }
    //! A library entry whose model is a box of the height, 4 wide.
    int16_t AddPillar(float height)
    {
        // The height is cut to a whole number for the file name, so two pillars that differ only
        // in the fraction would write the same file.
        const std::string path = "pillar" + std::to_string(static_cast<int>(height)) + ".tesk";
        ModelFile file;
        file.visuals.push_back(BoxModel("Pillar", {4.0f, height, 4.0f}, TexturedMaterial("Bark", "")));
        EXPECT_TRUE(file.Save(path));
        auto part = std::make_unique<qVisual>();
        part->LoadModel(&host.device, path.c_str(), nullptr, 0);
        return terrain->AddPart(std::move(part));
    }
    //! Frames of just over a second through the tool's Render until it lets go, at most
    //! limit; the hunt's sky type after each hour step is noted.
    int RestFrames(Tool* tool, int limit, std::vector<int32_t>* skies = nullptr)
    {
        int frames = 0;
        // The limit keeps a tool that never lets go from hanging the test; the count it returns
        // then differs from the expected one.
        while (hunt->activeTool == tool && frames < limit)
        {
            host.device.NextFrame(1001);
            // -1 marks the sky as untouched, so a frame that sets no sky adds nothing to the list.
            hunt->skyType = -1;
            tool->Render(&host.device);
            ++frames;
            if (skies && hunt->skyType != -1)
                skies->push_back(hunt->skyType);
        }
        return frames;
    }
    //! A click's release inside the Yes or No of the question.
    bool Answer(Tent& tent, bool yes)
    {
        MessageDialog* question = tent.question;
        // Yes and No lie side by side at the same height, 160 and 213 from the box's left edge.
        // The question must be open when this is called.
        return tent.MouseUp(0, question->x + (yes ? 160 : 213), question->y + 166);
    }
    // Gives null when the item has another class than the one asked for, which the tests catch
    // with ASSERT_NE.
    template <class T> T* Item(int32_t id) { return dynamic_cast<T*>(ProvideItemInstance(&host.device, id)); }

    std::vector<qTerrainObject*> placed;
};

TEST_F(SheltersTest, ATentIsRefusedOnSlopesNearObjectsOnRoadsAndNearWater)
{
    const int16_t rock = terrain->AddModel(1.0f, 0.5f);
    struct Case
    {
        const char* what;
        int32_t id;
        float x, z;
        bool road;
        bool refused;
    };
    // Deep water covers x 0..256, z -256..0.
    const Case cases[] = {
        {"flat and dry", 5, -600.0f, 100.0f, false, false},
        {"ramp normal y 0.9545", 5, -848.0f, -336.0f, false, false},
        {"ramp normal y 0.9363", 5, -656.0f, -336.0f, false, true},
        {"rock 9.9 away", 5, -490.1f, 100.0f, false, true},
        {"rock 10.1 away", 5, -489.9f, 100.0f, false, false},
        {"road", 5, -600.0f, 100.0f, true, true},
        {"water 8 east", 5, -4.0f, -128.0f, false, true},
        {"water 8 west", 5, 260.0f, -128.0f, false, true},
        {"water 8 north", 5, 128.0f, -260.0f, false, true},
        {"water 8 south", 5, 128.0f, 4.0f, false, true},
        {"in the water", 5, 128.0f, -128.0f, false, true},
        {"water 9 east", 5, -9.0f, -128.0f, false, false},
        {"water 9 east, probe 10", 10, -9.0f, -128.0f, false, true},
        {"water 14 east, probe 15", 11, -14.0f, -128.0f, false, true},
        {"water 16 east, probe 15", 11, -16.0f, -128.0f, false, false},
    };
    PlaceObject(rock, -500.0f, 100.0f);
    for (const Case& c : cases)
    {
        Tent* tent = Item<Tent>(c.id);
        ASSERT_NE(tent, nullptr) << c.id;
        equipmentHunt.road = c.road;
        // Emptied before each row, so a message left by an earlier refusal cannot pass for this
        // one.
        hunt->hudMessage[0] = 0;
        FaceSite(c.x, c.z);
        hunt->SetActiveTool(tent);
        EXPECT_EQ(tent->inUse, c.refused ? 0 : 1) << c.what;
        EXPECT_EQ(hunt->activeTool, c.refused ? nullptr : tent) << c.what;
        // A refused tent never stands in the world.
        EXPECT_EQ(tent->model->GetParent(), c.refused ? nullptr : hunt->world) << c.what;
        EXPECT_EQ(tent->question == nullptr, c.refused) << c.what;
        EXPECT_STREQ(hunt->hudMessage, c.refused ? "This is not a valid camping spot" : "") << c.what;
        if (c.refused)
            EXPECT_EQ(hunt->hudMessageTime, 3000) << c.what;
        // Stows an accepted tent before the next row; after a refusal no tool is active and the
        // call changes nothing that is checked here.
        hunt->SetActiveTool(nullptr);
        EXPECT_EQ(tent->model->GetParent(), nullptr) << c.what;
    }
}

// Follows one tent through its question: opened, clicked beside, answered with No, then opened
// again and ended with the right button. Reopening the same instance also shows that the first
// stowing left it usable.
TEST_F(SheltersTest, ThePitchedTentAsksAndOnlyItsAnswersOrOtherClicksCount)
{
    Tent* tent = Item<Tent1>(5);
    FaceSite(-600.0f, 100.0f);
    // The click that opened the tent is read away.
    input::NoteLeftButtonPress();
    hunter->backpackOpen = 1;
    hunt->SetActiveTool(tent);
    EXPECT_EQ(input::PollLeftButton() & 1, 0);
    ASSERT_NE(tent->question, nullptr);
    EXPECT_STREQ(tent->question->text, "Rest until morning?");
    EXPECT_EQ(tent->question->kind, MessageDialog::kYesNo);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunter->backpackOpen, 0);
    EXPECT_EQ(hunter->shelter, tent->model);
    EXPECT_NEAR(tent->model->position.x, -600.0f, 1e-3f);
    EXPECT_NEAR(tent->model->position.z, 100.0f, 1e-3f);
    EXPECT_EQ(tent->model->position.y, 0.0f);

    // A click beside the question is swallowed; No stows the tent.
    EXPECT_FALSE(tent->MouseUp(0, 5, 5));
    EXPECT_EQ(hunt->activeTool, tent);
    EXPECT_NE(tent->question, nullptr);
    EXPECT_FALSE(Answer(*tent, false));
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(tent->inUse, 0);
    EXPECT_EQ(app.widgets.count, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunter->shelter, nullptr);

    // A right click while it asks ends it too.
    hunt->SetActiveTool(tent);
    EXPECT_FALSE(tent->MouseUp(1, 5, 5));
    EXPECT_EQ(hunt->activeTool, nullptr);
}

// Resting from 20:00 to 6:00 covers 10 hours but takes 11 steps, and each step gives life, so 50 +
// 11 * 4 = 94. One of the 11 frames sets no sky, which is why the list has 10 entries.
TEST_F(SheltersTest, ANightInATentEndsAtSixWithLifeBackAndTheSkyFollowing)
{
    SteadyRain rain;
    rain.intensity = 0.7f;
    equipmentHunt.precipitation = &rain;
    Tent* tent = Item<Tent1>(5);
    FaceSite(-600.0f, 100.0f);
    hunt->SetActiveTool(tent);
    // A raised time scale must fall back to 1 when the rest begins, since the rest moves the clock
    // by itself.
    hunt->timeScale = 4;
    EXPECT_FALSE(Answer(*tent, true));
    EXPECT_EQ(tent->camping, 1);
    EXPECT_EQ(tent->question, nullptr);
    EXPECT_EQ(app.widgets.count, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kLocked);
    EXPECT_EQ(hunt->timeScale, 1);
    EXPECT_EQ(tent->rest.hoursLeft, 11);

    hunter->noise = 0.0f;
    tent->Update(0.016f);
    tent->Update(0.016f);
    EXPECT_EQ(hunter->noise, 2000.0f);

    std::vector<int32_t> skies;
    EXPECT_EQ(RestFrames(tent, 40, &skies), 11);
    EXPECT_STREQ(hunt->hudMessage, "Press any key to stop camping");
    EXPECT_EQ(hunter->life, 94.0f) << "11 steps of 4";
    EXPECT_EQ(static_cast<uint32_t>(hunt->career.clock), 30u * HuntSession::kHourMs);
    // 21:00 .. 6:00: night, then dawn from 5:00.
    EXPECT_EQ(skies, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(rain.disabled, 2) << "the first step and the change at 5:00";
    EXPECT_EQ(rain.intensity, 0.0f);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(tent->camping, 0);
    EXPECT_EQ(tent->model->GetParent(), nullptr);
}

// At 6:00 the next morning is a day away, so 24 hours are slept in 25 steps instead of none. The
// clock starts 1234 ms past the hour and must still end exactly on hour 54. Life starts at 60 and
// has to stop at the hunt's maximum.
TEST_F(SheltersTest, RestingAtSixPassesAWholeDayAndLifeStopsAtTheCap)
{
    hunt->career.clock = static_cast<int32_t>(30 * HuntSession::kHourMs + 1234);
    hunter->life = 60.0f;
    Tent* tent = Item<Tent3>(11);
    FaceSite(-600.0f, 100.0f);
    hunt->SetActiveTool(tent);
    Answer(*tent, true);
    EXPECT_EQ(tent->rest.hoursLeft, 25);
    std::vector<int32_t> skies;
    EXPECT_EQ(RestFrames(tent, 40, &skies), 25);
    EXPECT_EQ(static_cast<uint32_t>(hunt->career.clock), 54u * HuntSession::kHourMs);
    EXPECT_EQ(hunter->life, static_cast<float>(hunt->GetMaxLife()));
    // 7:00 .. 16:00 day, 17:00 .. 19:00 dusk, 20:00 .. 4:00 night, 5:00 and 6:00 dawn.
    EXPECT_EQ(skies, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}));
}

// Once camping, the place of the click and the key do not matter: 'W', a walking key elsewhere,
// and a click in the middle of the screen both end the rest.
TEST_F(SheltersTest, AnyKeyOrClickEndsCamping)
{
    Tent* tent = Item<Tent2>(10);
    FaceSite(-600.0f, 100.0f);
    hunt->SetActiveTool(tent);
    Answer(*tent, true);
    EXPECT_FALSE(tent->KeyDown('W'));
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);

    hunt->SetActiveTool(tent);
    Answer(*tent, true);
    EXPECT_FALSE(tent->MouseUp(0, 320, 240));
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(tent->camping, 0);
}

// The panel rests by the same hour steps as a tent but needs no site and asks no question. It
// gives 15 life a step: 50 becomes 65 after one, and the other 10 steps would pass 100, where it
// stops.
TEST_F(SheltersTest, TheSleepingPanelVeilsTheScreenUntilMorning)
{
    Tool* panel = MakeSetupTool(&host.device, SetupTool::SleepPanel);
    auto* sleep = dynamic_cast<SleepPanel*>(panel);
    ASSERT_NE(sleep, nullptr);
    EXPECT_EQ(GetSetupTool(SetupTool::SleepPanel), panel);
    input::NoteLeftButtonPress();
    hunt->SetActiveTool(sleep);
    EXPECT_EQ(input::PollLeftButton() & 1, 0) << "the choosing click is read away";
    EXPECT_EQ(hunter->controlMode, Hunter::kLocked);
    ASSERT_NE(sleep->veil, nullptr);
    EXPECT_EQ(sleep->veil->width, 640);
    EXPECT_EQ(sleep->veil->height, 480);
    EXPECT_EQ(sleep->veil->red, 0.5f);
    EXPECT_EQ(sleep->rest.hoursLeft, 11);

    host.device.NextFrame(1001);
    sleep->Render(&host.device);
    EXPECT_STREQ(hunt->hudMessage, "Press any key to stop sleeping");
    EXPECT_EQ(hunter->life, 65.0f);
    // The veil thins as morning nears: its alpha is the hours left over 36, and 10 of the 11 are
    // left after the first step.
    EXPECT_NEAR(sleep->veil->alpha, 10.0f / 36.0f, 1e-6f);
    EXPECT_EQ(RestFrames(sleep, 40), 10);
    EXPECT_EQ(hunter->life, 100.0f);
    EXPECT_EQ(sleep->veil, nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);

    // Any click wakes.
    hunt->SetActiveTool(sleep);
    EXPECT_FALSE(sleep->MouseUp(1, 0, 0));
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(sleep->inUse, 0);
}

// The tree must be more than 40 high after scaling, less than 20 away and within a cone in front
// of the hunter whose edge lies between 36 and 37.5 degrees. Exactly 40 is refused, while 40 *
// 1.01 = 40.4 is enough; a model of 30 passes at scale 1.5 (45) and fails at 1.3 (39).
TEST_F(SheltersTest, TheTreeStandNeedsATallNearObjectTheHunterFaces)
{
    const int16_t tall = AddPillar(30.0f), forty = AddPillar(40.0f);
    struct Case
    {
        const char* what;
        int16_t entry;
        float scale;
        float distance, angle;
        bool found;
    };
    const Case cases[] = {
        {"45 high, 15 ahead", tall, 1.5f, 15.0f, 0.0f, true},
        {"39 high", tall, 1.3f, 15.0f, 0.0f, false},
        {"40 high", forty, 1.0f, 15.0f, 0.0f, false},
        {"40.4 high", forty, 1.01f, 15.0f, 0.0f, true},
        {"19.9 away", tall, 1.5f, 19.9f, 0.0f, true},
        {"20.1 away", tall, 1.5f, 20.1f, 0.0f, false},
        {"36 degrees aside", tall, 1.5f, 15.0f, 0.628f, true},
        {"37.5 degrees aside", tall, 1.5f, 15.0f, 0.654f, false},
        {"behind", tall, 1.5f, 15.0f, kPi, false},
    };
    Place(-600.0f, 100.0f);
    const Vector3 at = hunter->position;
    for (const Case& c : cases)
    {
        // Object centres stand at the hunter's height: the distance is the flat one.
        qTerrainObject* object = terrain->Place(terrain->AddInstance(
            c.entry, at.x + c.distance * std::sin(c.angle), at.y, at.z + c.distance * std::cos(c.angle), c.scale));
        ASSERT_NE(object, nullptr) << c.what;
        EXPECT_EQ(TreeStand::FindTree(), c.found ? object : nullptr) << c.what;
        // Each object goes before the next row, because a suitable one left standing would be
        // found in the rows that expect none.
        terrain->Remove(object);
    }
}

// Tries the stand without a tree, then with one 10 ahead, then climbs down. In use is separate
// from being the active tool: the slot is empty while the hunter is up, and the fixed motion state
// is what holds him there.
TEST_F(SheltersTest, UpTheStandTheHunterFacesAwayWithinLimitsAndComesDownToTheGround)
{
    const int16_t tall = AddPillar(30.0f);
    Place(-600.0f, 100.0f, 0.5f);
    const Vector3 at = hunter->position;
    TreeStand* stand = Item<TreeStand>(26);
    ASSERT_NE(stand, nullptr);

    hunt->SetActiveTool(stand);
    EXPECT_STREQ(hunt->hudMessage, "You are not facing a suitable tree or are not close enough");
    EXPECT_EQ(hunt->hudMessageTime, 3000);
    EXPECT_EQ(stand->inUse, 0);
    EXPECT_EQ(hunter->motionState, 0);

    PlaceObject(tall, at.x + 10.0f * std::sin(0.5f), at.z + 10.0f * std::cos(0.5f), 1.5f);
    hunt->SetActiveTool(stand);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(stand->inUse, 1);
    EXPECT_EQ(hunter->motionState, Hunter::kFixed);
    EXPECT_STREQ(hunt->bottomMessage, "Use the Tree Stand again to get down");
    EXPECT_EQ(hunt->bottomMessageTime, 3000);
    EXPECT_EQ(hunter->position.y, at.y + 20.0f);
    // Half a turn from heading 0.5, so his back is to the trunk and the turning limits are centred
    // on the open side.
    EXPECT_NEAR(hunter->heading, 0.5f + kPi, 1e-6f);
    EXPECT_NEAR(hunter->yawLimitCentre, 0.5f + kPi, 1e-6f);
    EXPECT_EQ(hunter->yawLimitHalfRange, 1.4f);
    EXPECT_EQ(hunter->shelter, stand->model);
    EXPECT_EQ(stand->model->GetParent(), hunt->world);
    EXPECT_EQ(stand->model->position.y, at.y + 21.0f);
    // Turning stops 1.4 either side of facing away from the tree.
    for (const float turn : {2.0f, -2.0f, 1.0f})
    {
        // Set from the centre each time, so the turns do not add up: 2 is cut to 1.4, -2 to -1.4,
        // and 1 stays as it is.
        hunter->heading = 0.5f + kPi + turn;
        Frame(16);
        EXPECT_NEAR(hunter->heading, 0.5f + kPi + std::clamp(turn, -1.4f, 1.4f), 1e-4f) << turn;
    }

    // Other shelters refuse while up; the stand again climbs down.
    hunt->SetActiveTool(Item<HuntingBlind>(47));
    EXPECT_EQ(hunter->motionState, Hunter::kFixed);
    hunt->SetActiveTool(stand);
    EXPECT_EQ(stand->inUse, 0);
    EXPECT_EQ(hunter->motionState, 0);
    EXPECT_EQ(hunter->yawLimitCentre, Hunter::kNoLimit);
    EXPECT_EQ(hunter->shelter, nullptr);
    EXPECT_EQ(stand->model->GetParent(), nullptr);
    // Standing height is 5 above the ground, looked up again at the place where he comes down.
    EXPECT_EQ(hunter->position.y, terrain->terrain->GetHeightAt(hunter->position) + 5.0f);
}

// Uses the same two ramps as the tents: the steeper one refuses the blind and must leave the
// hunter exactly where he stood, the gentler one accepts it.
TEST_F(SheltersTest, TheBlindNeedsFlatGroundAndHidesTheHunterFromSight)
{
    HuntingBlind* blind = Item<HuntingBlind>(47);
    ASSERT_NE(blind, nullptr);
    Place(-656.0f, -336.0f);
    const Vector3 onSlope = hunter->position;
    hunt->SetActiveTool(blind);
    EXPECT_STREQ(hunt->hudMessage, "This is not a valid spot to set up the blind");
    EXPECT_EQ(blind->inUse, 0);
    EXPECT_EQ(hunt->cheatUnseen, 0);
    EXPECT_EQ(hunter->position, onSlope);

    Place(-848.0f, -336.0f, 1.0f);
    // He enters crouched and must still come out at the full standing height of 5, not at a
    // crouched one.
    hunter->crouched = 1;
    const float ground = terrain->terrain->GetHeightAt(hunter->position);
    hunt->SetActiveTool(blind);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(blind->inUse, 1);
    EXPECT_EQ(hunter->motionState, Hunter::kFixed);
    EXPECT_EQ(hunt->cheatUnseen, 1);
    EXPECT_STREQ(hunt->bottomMessage, "Use the Hunting Blind again to get out");
    // Inside, the hunter sits 3 above the ground. The ramp is 15 high here, 3 steps of 5, so he is
    // at 18 in the blind and at 20 after leaving it.
    EXPECT_NEAR(hunter->position.y, ground + 3.0f, 1e-4f);
    EXPECT_NEAR(blind->model->position.y, ground, 1e-4f);
    EXPECT_EQ(blind->model->GetParent(), hunt->world);
    EXPECT_EQ(hunter->shelter, blind->model);

    hunt->SetActiveTool(blind);
    EXPECT_EQ(blind->inUse, 0);
    // The flag that hides him has to go back to 0 on leaving, or he would remain unseen for the
    // rest of the hunt.
    EXPECT_EQ(hunt->cheatUnseen, 0);
    EXPECT_EQ(hunter->motionState, 0);
    EXPECT_EQ(hunter->shelter, nullptr);
    EXPECT_EQ(blind->model->GetParent(), nullptr);
    EXPECT_NEAR(hunter->position.y, ground + 5.0f, 1e-4f);
}
} // namespace
