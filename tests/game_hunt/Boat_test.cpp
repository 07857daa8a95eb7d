// The boat on a lake made in the hunter's test terrain, at fixed frame times: the driver's
// outfit, boarding from a parked boat, the thrust step's motion, the throttle limits, the
// growing arrow-key turn, the shallows, bobbing and spray by speed, the area edge, the hull's
// lean, the decay on every draw, the engine sounds' play ids, and getting off onto land or
// into the pause menu.
#include "HunterFixture.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qMaterial.h"
#include "game/equipment/Boat.h"
#include "game/equipment/BoatRules.h"
#include "game/equipment/ItemTable.h"
#include "game/shell/EscMenuPanel.h"
#include "model/qParticleSystem.h"
#include "props/qTerrainObject.h"
#include "render/qMesh.h"
#include "support/HuntDataFiles.h"
#include "terrain/qTerrain.h"
#include "tools/model/ModelShapes.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr int32_t kW = 17, kS = 31, kD = 32, kEscape = 27;
//! The lake's surface.
constexpr float kWater = 5.0f;
//! Across the lake, along z.
constexpr float kLakeZ = -128.0f;

class BoatTest : public HunterTest
{
protected:
    void SetUp() override
    {
        HunterTest::SetUp();
        for (const char* folder : {"area", "Objects/Boat", "fx"})
            std::filesystem::create_directories(folder);
        // A hull 6 by 2 by 18 once scaled, with the driver's seat near the stern.
        ModelFile model;
        ModelVisual hull = BoxModel("hull", {60, 20, 180}, ModelMaterial{});
        const int32_t driver = hull.AddMaterial(TexturedMaterial("huntr1mp", "driver.tga"));
        AddBox(hull, {-10, 5, -70}, {10, 20, -50}, driver);
        model.visuals.push_back(hull);
        ASSERT_TRUE(model.Save("Objects/Boat/boat.tesk"));
        for (const char* effect : {"BoatWaterSpray", "BoatExhaust"})
            std::ofstream(std::string("fx/") + effect + ".par") << "qParticle File Version 0.7\nNone\n";
        host.device.files["area/../Objects/Boat/driver.tga"] = PictureFile{16, 16, kFormatARGB32, true};
        for (const char* outfit : {"B", "S", "F", "D"})
            host.device.files[std::string("Objects/player/hunter_") + outfit + ".tga"] =
                PictureFile{32, 32, kFormatARGB32, false};
        std::snprintf(hunt->areaFile.folder, sizeof hunt->areaFile.folder, "area/");

        // The deep patch (x 0..256, z 0..-256, water 5 over flat ground) becomes a lake: a bank
        // rising to 16 at x 144 (land from x 133 to 155), the shore rising 1 a unit from x 192
        // (depth 2 at x 195, 1 at 196, land beyond 197). A second lake touches the area's edge
        // at x 512..768.
        for (int32_t row = 64; row < 80; ++row)
        {
            terrain->SetHeight(73, row, 16);
            for (int32_t column = 77; column <= 80; ++column)
                terrain->SetHeight(column, row, static_cast<uint8_t>(16 * (column - 76)));
        }
        terrain->SetWater(6, 4, 5);

        ASSERT_NE(MakeSetupTool(&host.device, SetupTool::EscMenuPanel), nullptr);
        boat = dynamic_cast<Boat*>(MakeSetupTool(&host.device, SetupTool::Boat));
        ASSERT_NE(boat, nullptr);
        menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    }
    void TearDown() override
    {
        hunt->SetActiveTool(nullptr);
        DestroyAllTools();
        HunterTest::TearDown();
    }

    //! The hunter standing at (x, kLakeZ) facing the heading boards the boat.
    void Board(float x, float heading = kPi / 2.0f)
    {
        Place(x, kLakeZ, heading);
        hunt->SetActiveTool(boat);
        ASSERT_EQ(hunt->activeTool, boat);
    }
    //! One frame of the hunt: the drive, then the frame's one draw of the boat.
    void Drive(int32_t ms = 50)
    {
        host.device.NextFrame(ms);
        app.frameSeconds = static_cast<float>(ms) / 1000.0f;
        boat->Update(app.frameSeconds);
        boat->Render(&host.device);
    }
    //! The drive alone, at 50 ms.
    void Step()
    {
        host.device.NextFrame(50);
        app.frameSeconds = 0.05f;
        boat->Update(0.05f);
    }
    static Vector3 ForwardOf(const qFrame* frame)
    {
        return {frame->orientation.m[6], frame->orientation.m[7], frame->orientation.m[8]};
    }

    Boat* boat = nullptr;
    EscMenuPanel* menu = nullptr;
};

TEST_F(BoatTest, LoadDressesTheDriverByOutfitAndHangsTheEmittersOnTheHull)
{
    struct Case
    {
        int32_t outfit;
        const char* picture;
    };
    const Case cases[] = {{6, "Objects/player/hunter_B.tga"},
                          {7, "Objects/player/hunter_S.tga"},
                          {8, "Objects/player/hunter_F.tga"},
                          {9, "Objects/player/hunter_D.tga"},
                          {2, "Objects/player/hunter_B.tga"}};
    for (const Case& c : cases)
    {
        hunt->career.outfit = c.outfit;
        boat = dynamic_cast<Boat*>(MakeSetupTool(&host.device, SetupTool::Boat));
        ASSERT_NE(boat, nullptr);
        ASSERT_NE(boat->hull->mesh, nullptr);
        qMaterial** materials = boat->hull->mesh->GetMaterials();
        ASSERT_NE(materials, nullptr);
        int32_t dressed = 0;
        for (qMaterial** m = materials; *m; ++m)
            if (std::string((*m)->name) == "huntr1mp")
            {
                ASSERT_NE((*m)->texture, nullptr);
                EXPECT_STREQ((*m)->texture->GetName(), c.picture) << c.outfit;
                ++dressed;
            }
            else
                EXPECT_EQ((*m)->texture, nullptr) << (*m)->name;
        delete[] materials;
        EXPECT_EQ(dressed, 1);
    }
    // Half the scaled hull; the exhaust at half its height 5 astern, the spray 4 astern.
    EXPECT_FLOAT_EQ(boat->halfSize.x, 3.0f);
    EXPECT_FLOAT_EQ(boat->halfSize.y, 1.0f);
    EXPECT_FLOAT_EQ(boat->halfSize.z, 9.0f);
    ASSERT_NE(boat->exhaust, nullptr);
    ASSERT_NE(boat->spray, nullptr);
    EXPECT_EQ(boat->exhaust->GetParent(), boat->hull);
    EXPECT_EQ(boat->spray->GetParent(), boat->hull);
    EXPECT_FLOAT_EQ(boat->exhaust->position.y, 1.0f);
    EXPECT_FLOAT_EQ(boat->exhaust->position.z, -5.0f);
    EXPECT_FLOAT_EQ(boat->spray->position.y, 1.0f);
    EXPECT_FLOAT_EQ(boat->spray->position.z, -4.0f);
    EXPECT_EQ(boat->exhaust->stopped, 1);
    EXPECT_EQ(boat->spray->stopped, 1);
    EXPECT_EQ(boat->idlePlay, -1);

    // A missing engine sound is the load's error.
    std::filesystem::remove("Sound/boatstop.wav");
    EXPECT_THROW(MakeSetupTool(&host.device, SetupTool::Boat), TeskError);
}

TEST_F(BoatTest, FromRestTheThrottleMovesTheBoatByTheThrustStepAndStopsAtItsLimits)
{
    Board(100.0f);
    EXPECT_EQ(gBoatMotion.mode, VehicleIntegrator::kBoat);
    // The boat is not drawn with the hunter.
    EXPECT_EQ(hunter->vehicle, nullptr);
    EXPECT_EQ(hunter->GetParent(), boat->body);
    EXPECT_FLOAT_EQ(hunter->position.y, 6.0f);
    EXPECT_FLOAT_EQ(hunter->position.z, -15.0f);
    const Vector3 start = boat->body->position;
    const float phase = Boat::bobPhase;
    Hold(kW);
    Step();
    // T = 42000 x 0.12 x 0.0001 = 0.504: a = 0.315, v = 0.01575, and the displacement takes
    // the whole acceleration: 0.05 x (0 + 0.315), in world units as it is.
    EXPECT_FLOAT_EQ(gBoatMotion.acceleration.z, 0.315f);
    EXPECT_FLOAT_EQ(gBoatMotion.velocity.z, 0.01575f);
    EXPECT_NEAR(boat->body->position.x - start.x, 0.01575f, 1e-5f);
    EXPECT_NEAR(boat->body->position.z, start.z, 1e-5f);
    // Slow: it floats on the water and bobs.
    EXPECT_NEAR(boat->body->position.y, kWater - std::sin(phase + 0.2f) * 0.05f * 3.0f, 1e-5f);
    EXPECT_STREQ(hunt->bottomMessage, "Use arrow keys or AWSD to control the vehicle. Press ESC to exit.");
    EXPECT_EQ(hunt->bottomMessageTime, 100);
    EXPECT_EQ(hunter->controlMode, Hunter::kLocked);
    boat->Render(&host.device);
    Hold(kW, false);

    struct Case
    {
        int32_t key;
        float speed;
        float throttle;
    };
    const Case cases[] = {{kW, 9.9f, 0.0001f},   {kW, 10.0f, 0.0f}, {kW, -10.0f, 0.0f},
                          {kS, -1.9f, -0.0001f}, {kS, -2.0f, 0.0f}, {kS, 10.0f, -0.0001f}};
    for (const Case& c : cases)
    {
        gBoatMotion.velocity.z = c.speed;
        Hold(c.key);
        Step();
        EXPECT_FLOAT_EQ(gBoatMotion.throttle, c.throttle) << c.key << " " << c.speed;
        EXPECT_EQ(boat->throttleUp != 0, c.key == kW && c.throttle != 0.0f);
        EXPECT_EQ(boat->throttleDown != 0, c.key == kS && c.throttle != 0.0f);
        boat->Render(&host.device);
        Hold(c.key, false);
    }
}

TEST_F(BoatTest, TheArrowTurnGrowsWhileHeldToAtMost3Point5AndFallsBackTo0Point5)
{
    Board(100.0f);
    Step();
    EXPECT_FLOAT_EQ(boat->turnRate, 0.5f);
    boat->Render(&host.device);
    // At a stand the step grows by 0.15 a 50 ms frame; the steer of a frame is the step
    // before it grew.
    Hold(kD);
    float expected = 0.5f;
    for (int frame = 0; frame < 25; ++frame)
    {
        gBoatMotion.velocity.z = 0.0f;
        Step();
        EXPECT_NEAR(gBoatMotion.steer, expected, 1e-5f) << frame;
        expected = std::min(expected + 0.15f, 3.5f);
        EXPECT_NEAR(boat->turnRate, expected, 1e-5f) << frame;
        boat->Render(&host.device);
    }
    EXPECT_FLOAT_EQ(boat->turnRate, 3.5f);
    Hold(kD, false);
    Step();
    EXPECT_FLOAT_EQ(boat->turnRate, 0.5f);
    EXPECT_EQ(gBoatMotion.steer, 0.0f);
    boat->Render(&host.device);

    // At speed 10 it grows by (1 - 0.25) x 0.15.
    Hold(kD);
    gBoatMotion.velocity.z = 10.0f;
    Step();
    EXPECT_NEAR(boat->turnRate, 0.5f + 0.1125f, 1e-5f);
    boat->Render(&host.device);
    Hold(kD, false);
    // The mouse steers 0.005 a pixel past 20 from the centre and keeps the step.
    host.mouseX = 320 + 40;
    gBoatMotion.velocity.z = 3.0f;
    Step();
    EXPECT_FLOAT_EQ(gBoatMotion.steer, 0.2f);
    EXPECT_NEAR(boat->turnRate, 0.6125f, 1e-5f);
}

TEST_F(BoatTest, TheShallowsStopTheBoatOnlyWhereTheWaterGetsNoDeeper)
{
    struct Case
    {
        float from, heading;
        float speed; // a 50 ms frame moves it speed / 20 along the heading
        float toX, toZ;
    };
    const float east = kPi / 2.0f;
    const Case cases[] = {
        {195.0f, east, 20.0f, 195.0f, kLakeZ},  // depth 2 to 1: refused
        {196.5f, east, -10.0f, 196.0f, kLakeZ}, // depth 0.5 to 1.0: allowed
        {194.5f, east, 20.0f, 195.5f, kLakeZ},  // depth 2.5 to 1.5: allowed, not below 1.3
        {196.0f, east, 20.0f, 196.0f, kLakeZ},  // depth 1 to 0: refused
        {196.0f, 0.0f, 20.0f, 196.0f, kLakeZ},  // along the shore at depth 1: refused
        {190.0f, east, 20.0f, 191.0f, kLakeZ},  // deep water
    };
    for (const Case& c : cases)
    {
        Board(c.from, c.heading);
        gBoatMotion.velocity.z = c.speed;
        Step();
        EXPECT_NEAR(boat->body->position.x, c.toX, 1e-4f) << c.from << " " << c.speed;
        EXPECT_NEAR(boat->body->position.z, c.toZ, 1e-4f) << c.from << " " << c.speed;
        boat->Render(&host.device);
        hunt->SetActiveTool(nullptr);
    }
}

TEST_F(BoatTest, ItBobsOnlyBelowSpeed2AndSpraysFromSpeed5)
{
    struct Case
    {
        float speed;
        bool bobs, sprays;
    };
    const Case cases[] = {{0.0f, true, false},  {1.99f, true, false}, {2.0f, false, false},
                          {4.9f, false, false}, {5.0f, false, true},  {-5.0f, true, true}};
    Board(100.0f);
    for (const Case& c : cases)
    {
        gBoatMotion.velocity.z = c.speed;
        const float phase = Boat::bobPhase;
        Step();
        const float bob = c.bobs ? std::sin(phase + 0.2f) * 0.05f * 3.0f : 0.0f;
        EXPECT_FLOAT_EQ(boat->body->position.y, kWater - bob) << c.speed;
        EXPECT_FLOAT_EQ(Boat::bobPhase, c.bobs ? phase + 0.2f : phase) << c.speed;
        EXPECT_EQ(boat->spray->stopped, c.sprays ? 0 : 1) << c.speed;
        boat->Render(&host.device);
    }
}

TEST_F(BoatTest, TheAreaEdgeTakesOffOnlyWhatLiesBeyondTheLimit)
{
    // 128 samples 16 apart: half 1024, less 500.
    struct Case
    {
        float from, heading;
        float to;
        bool message;
    };
    const Case cases[] = {
        {523.5f, kPi / 2.0f, 524.5f, false}, {530.0f, kPi / 2.0f, 525.0f, true}, {530.0f, -kPi / 2.0f, 523.0f, true}};
    for (const Case& c : cases)
    {
        hunt->hudMessageTime = 0;
        Board(c.from, c.heading);
        gBoatMotion.velocity.z = 20.0f;
        Step();
        EXPECT_NEAR(boat->body->position.x, c.to, 1e-3f) << c.from;
        EXPECT_EQ(hunt->hudMessageTime, c.message ? 10 : 0) << c.from;
        if (c.message)
        {
            EXPECT_STREQ(hunt->hudMessage, "You've reached the edge of the hunting area");
        }
        boat->Render(&host.device);
        hunt->SetActiveTool(nullptr);
    }
}

TEST_F(BoatTest, ThrottleLiftsTheBowAndLettingGoRightsTheHullByAFiftieth)
{
    Board(100.0f);
    gBoatMotion.velocity.z = 1.0f;
    Hold(kW);
    Step();
    // The drive rose under throttle: 0.3 x -0.007 about the hull's side axis.
    EXPECT_NEAR(std::asin(ForwardOf(boat->hull).y), 0.0021f, 1e-6f);
    EXPECT_EQ(boat->leanCountdown, 0);
    boat->Render(&host.device);
    Hold(kW, false);
    Step();
    EXPECT_NEAR(std::asin(ForwardOf(boat->hull).y), 0.0021f * 0.98f, 1e-6f);
}

TEST(BoatRules, OnAMapNarrowerThanItsMarginsTheEdgeHoldsTheCentreLine)
{
    // 768 units across: no band lies 500 inside both edges, so x is held at 0 (taken
    // literally the bounds cross and the boat is thrown to the far side).
    Vector3 motion{5.0f, 0.0f, 5.0f};
    EXPECT_TRUE(CorrectAtAreaEdge(Vector3(-40.0f, 0.0f, 30.0f), motion, 384.0f, 500.0f));
    EXPECT_FLOAT_EQ(motion.x, 45.0f);
    EXPECT_FLOAT_EQ(motion.z, -25.0f);
    Vector3 centred{5.0f, 0.0f, 5.0f};
    EXPECT_FALSE(CorrectAtAreaEdge(Vector3(0.0f, 0.0f, 0.0f), centred, 384.0f, 500.0f));
    EXPECT_FLOAT_EQ(centred.x, 5.0f);
}

TEST(BoatRules, HullLeanChoice)
{
    struct Case
    {
        HullLeanInput in;
        bool chosen;
        float axisZ, angle, restore;
    };
    auto turn = [](float before, float after, float z, bool left, bool right)
    {
        HullLeanInput in;
        in.accelerationXBefore = before;
        in.accelerationXAfter = after;
        in.accelerationZAfter = z;
        in.left = left;
        in.right = right;
        return in;
    };
    auto drive = [](float before, float after, bool up, bool down)
    {
        HullLeanInput in;
        in.accelerationZBefore = before;
        in.accelerationZAfter = after;
        in.throttleUp = up;
        in.throttleDown = down;
        return in;
    };
    const Case cases[] = {
        {turn(0.2f, 0.8f, 1.0f, true, false), true, 1.0f, 0.01f, 0.0f},
        {turn(0.2f, -0.8f, 1.0f, false, true), true, 1.0f, -0.01f, 0.0f},
        {turn(0.2f, 0.8f, 0.0f, true, false), true, 1.0f, -0.01f, 0.0f}, // drive not ahead: s = -1
        {turn(0.2f, 0.8f, 1.0f, false, false), false, 0.0f, 0.0f, 0.0f}, // no key: nothing
        {turn(0.9f, 0.8f, 1.0f, true, false), false, 0.0f, 0.0f, 0.04f},
        {drive(0.2f, 0.3f, true, false), true, 0.0f, -0.007f, 0.0f},
        {drive(0.2f, 0.3f, false, true), false, 0.0f, 0.0f, 0.02f},
        {drive(0.3f, 0.2f, false, true), true, 0.0f, 0.007f, 0.0f},
        {drive(0.3f, 0.3f, true, false), false, 0.0f, 0.0f, 0.02f},  // held above 0.01 is no rise
        {drive(0.0f, 0.0f, true, false), true, 0.0f, -0.007f, 0.0f}, // at 0.01 or below, no fall is a rise
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const HullLean lean = ChooseHullLean(c.in);
        EXPECT_EQ(lean.chosen, c.chosen) << i;
        EXPECT_FLOAT_EQ(lean.angle, c.angle) << i;
        EXPECT_FLOAT_EQ(lean.restore, c.restore) << i;
        if (c.chosen)
        {
            EXPECT_FLOAT_EQ(lean.axis.z, c.axisZ) << i;
            EXPECT_FLOAT_EQ(lean.axis.x, 1.0f - c.axisZ) << i;
        }
    }
}

TEST_F(BoatTest, TheDecayRunsOnEveryDraw)
{
    Board(100.0f);
    gBoatMotion.velocity = {0.0f, 0.0f, 10.0f};
    gBoatMotion.acceleration = {1.0f, 0.0f, 2.0f};
    gBoatMotion.throttle = 0.0001f;
    boat->Render(&host.device);
    boat->Render(&host.device);
    EXPECT_FLOAT_EQ(gBoatMotion.velocity.z, 8.1f);
    EXPECT_FLOAT_EQ(gBoatMotion.acceleration.x, 0.16f);
    EXPECT_FLOAT_EQ(gBoatMotion.acceleration.z, 2.0f);
    EXPECT_EQ(gBoatMotion.throttle, 0.0f);
}

TEST_F(BoatTest, TheIdleSoundsAgainAfterEveryRun)
{
    Board(100.0f);
    EXPECT_NE(boat->idlePlay, -1);
    EXPECT_EQ(boat->runPlay, -1);
    for (int run = 0; run < 2; ++run)
    {
        Hold(kW);
        Drive();
        EXPECT_EQ(boat->idlePlay, -1) << run;
        EXPECT_NE(boat->runPlay, -1) << run;
        Hold(kW, false);
        Drive();
        EXPECT_EQ(boat->runPlay, -1) << run;
        EXPECT_NE(boat->idlePlay, -1) << run;
    }
}

TEST_F(BoatTest, EscapeLandsTheHunterOnTheFirstLandBehindAheadOrAside)
{
    struct Case
    {
        float x, heading;
        int32_t side;
        float landX, landZ, landY, facing;
    };
    const Case cases[] = {
        // Land behind (the bank) and ahead (the shore): behind wins.
        {175.0f, kPi / 2.0f, kLandBehind, 150.0f, kLakeZ, 15.0f, kPi / 2.0f},
        {182.0f, kPi / 2.0f, kLandAhead, 207.0f, kLakeZ, 20.0f, 1.5f * kPi},
        {182.0f, 0.0f, kLandPlusSide, 207.0f, kLakeZ, 20.0f, 1.5f * kPi},
        {182.0f, kPi, kLandMinusSide, 207.0f, kLakeZ, 20.0f, 1.5f * kPi},
    };
    // The boat is boarded from a parked one, which is left where the boat stopped.
    const int16_t entry = terrain->AddModel(2.0f, 1.0f, {"VEHICLES BOAT"});
    qTerrainObject* parked = terrain->Place(terrain->AddInstance(entry, 182.0f, kWater, kLakeZ));
    ASSERT_NE(parked, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.side);
        hunter->controlMode = Hunter::kPointer;
        boat->parkedObject = c.heading == 0.0f ? parked : nullptr;
        Board(c.x, c.heading);
        if (boat->parkedObject)
        {
            EXPECT_EQ(parked->hidden, 1);
            EXPECT_FLOAT_EQ(boat->body->position.x, 182.0f);
        }
        Drive();
        gBoatMotion.velocity.z = 1.0f;
        boat->KeyDown(kEscape);
        EXPECT_EQ(hunt->activeTool, nullptr);
        EXPECT_EQ(boat->dismountSide, c.side);
        EXPECT_EQ(boat->savedVelocity.z, 0.0f);
        EXPECT_EQ(hunter->GetParent(), hunt->world);
        EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
        EXPECT_NEAR(hunter->position.x, c.landX, 1e-3f);
        EXPECT_NEAR(hunter->position.z, c.landZ, 1e-3f);
        EXPECT_NEAR(hunter->position.y, c.landY, 1e-3f);
        EXPECT_NEAR(hunter->heading, c.facing, 1e-5f);
        EXPECT_EQ(boat->idlePlay, -1);
        EXPECT_EQ(boat->runPlay, -1);
        EXPECT_EQ(boat->body->GetParent(), nullptr);
        EXPECT_EQ(boat->spray->GetParent(), hunt->world);
        EXPECT_EQ(boat->exhaust->GetParent(), hunt->world);
        EXPECT_EQ(boat->exhaust->stopped, 1);
        if (boat->parkedObject)
        {
            EXPECT_EQ(parked->hidden, 0);
            EXPECT_FLOAT_EQ(parked->instance->x, boat->body->position.x);
            EXPECT_FLOAT_EQ(parked->instance->y, boat->body->position.y);
        }
    }
}

TEST_F(BoatTest, EscapeFarFromLandOpensTheMenuAndResumingKeepsTheVelocity)
{
    Board(100.0f);
    Drive();
    gBoatMotion.velocity = {0.3f, 0.0f, 4.0f};
    boat->KeyDown(kEscape);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(hunt->activeTool, menu);
    EXPECT_EQ(menu->returnTool, boat);
    EXPECT_STREQ(hunt->hudMessage, "You can only disembark near land");
    EXPECT_EQ(hunt->hudMessageTime, 2000);
    EXPECT_FLOAT_EQ(boat->savedVelocity.z, 4.0f);
    EXPECT_FLOAT_EQ(boat->savedVelocity.x, 0.3f);
    // While the menu is up the hunter stands at the boat, on the water.
    EXPECT_NEAR(hunter->position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(hunter->position.z, kLakeZ, 1e-3f);
    EXPECT_NEAR(hunter->position.y, kWater + 5.0f, 1e-3f);

    gBoatMotion.velocity = {};
    menu->KeyDown(kEscape);
    EXPECT_EQ(hunt->activeTool, boat);
    EXPECT_FLOAT_EQ(gBoatMotion.velocity.z, 4.0f);
    EXPECT_FLOAT_EQ(gBoatMotion.velocity.x, 0.3f);
    EXPECT_EQ(hunter->GetParent(), boat->body);
    // Resumed at speed the run sound plays at once.
    EXPECT_NE(boat->runPlay, -1);
    EXPECT_EQ(boat->idlePlay, -1);
}
} // namespace
