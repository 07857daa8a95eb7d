// The land vehicles on the hunter's test terrain: mounting, the drive's frames against values
// worked from the integrator's formulas, the keys and the cursor of the test input, getting off
// and the pause menu, the sounds' rates, the emitters' conditions, the area edge, and the
// drive's pure rules (shore, slope, pitch, dismount heading).
#include "HunterFixture.h"

#include "driver/qBitmap.h"
#include "driver/qMaterial.h"
#include "game/equipment/Atv.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/LandDriveRules.h"
#include "game/equipment/Snowmobile.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/Sound2D.h"
#include "game/shell/EscMenuPanel.h"
#include "model/qParticleSystem.h"
#include "render/qMesh.h"
#include "support/HuntDataFiles.h"
#include "terrain/qTerrain.h"
#include "tools/model/ModelShapes.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{
// Fixture and tests that ride an all-terrain vehicle and a snowmobile through a simulated hunt,
// then check plain functions of the same drive. The fixture writes small box models and effect
// files to disk, replaces the ground queries with flags and makes the tools, which read those
// files as they are made. A ride test mounts a vehicle, presses keys or writes the shared motion
// (gAtvMotion, gSnowmobileMotion) directly, runs Update and reads the result. Render closes a
// frame: it decays the speed and clears the throttle, so it has to follow Update before the next
// case. The LandDriveRules tests need none of this and work from tables of numbers.
constexpr float kPi = 3.14159265358979f;
// The first three go to Hold as keyboard scan codes. Escape goes to KeyDown, which uses the
// character numbering, so the two kinds can't be swapped.
constexpr int32_t kW = 17, kD = 32, kX = 45, kEscape = 27;

//! A part of a vehicle model: a box around its origin, placed at the position (model units).
ModelVisual Part(const std::string& name, const Vector3& size, const Vector3& position)
{
    ModelVisual part = BoxModel(name, size, ModelMaterial{});
    // The box comes with its base at y 0; lowering it by half its height centres it. A 48-high
    // wheel then spans -24 to 24.
    for (ModelFace& face : part.faces)
        for (ModelCorner& corner : face.corners)
            corner.position.y -= size.y / 2.0f;
    // Set apart from the corners, which stay relative to the part's own origin, so a wheel can be
    // placed and turned about its centre.
    part.position = position;
    return part;
}

//! Rain of the given intensity; nothing drawn.
class Drizzle : public PrecipitationEffect
{
public:
    const Matrix4* Update(float) override { return &world; }
    void Load() override {}
    bool Render(qDevice*) override { return true; }
};

class VehicleTest : public HunterTest
{
protected:
    // The order matters: folders, models, effects and the area folder have to be in place before
    // the tools are made, because making a tool loads its files.
    void SetUp() override
    {
        HunterTest::SetUp();
        // The area folder stays empty but is needed: the model is opened as
        // area/../Objects/ATV/atv.tesk, and some systems resolve that only if area exists.
        for (const char* folder : {"area", "Objects/ATV", "Objects/SnoMo", "fx"})
            std::filesystem::create_directories(folder);
        ModelFile atvModel;
        // Wheels 1 and 2 at the rear, 1 and 3 on the -x side; a 6 by 3 by 10 chassis.
        atvModel.visuals = {Part("wheel1", {10, 48, 48}, {-30, 24, -40}), Part("wheel2", {10, 48, 48}, {30, 24, -40}),
                            Part("wheel3", {10, 48, 48}, {-30, 24, 40}), Part("wheel4", {10, 48, 48}, {30, 24, 40}),
                            Part("chassis", {60, 30, 100}, {0, 40, 0})};
        ASSERT_TRUE(atvModel.Save("Objects/ATV/atv.tesk"));
        ModelFile snowmobileModel;
        // The skis carry the names wheel1 and wheel2 in the model, the same names the all-terrain
        // vehicle uses for its rear wheels.
        snowmobileModel.visuals = {Part("wheel1", {8, 4, 60}, {-20, 2, 30}), Part("wheel2", {8, 4, 60}, {20, 2, 30}),
                                   Part("snowm01", {50, 30, 90}, {0, 20, 0}),
                                   Part("windscreen", {40, 20, 4}, {0, 40, 30})};
        ASSERT_TRUE(snowmobileModel.Save("Objects/SnoMo/SnoMo.tesk"));
        // A header and the word None are enough for the emitters to exist, which the tests need to
        // read their stopped flag.
        for (const char* effect : {"tireSmoke", "ATVExhaust", "SnoMoSnowDust", "SnoMoExhaust"})
            std::ofstream(std::string("fx/") + effect + ".par") << "qParticle File Version 0.7\nNone\n";
        std::snprintf(hunt->areaFile.folder, sizeof hunt->areaFile.folder, "area/");
        // groundTypes is static and outlives the fixture. The lambdas below capture this, so the
        // old value has to be kept and put back in TearDown, or later users would call into a
        // destroyed fixture.
        huntTypes = LandVehicle::groundTypes;
        LandVehicle::groundTypes = {[this](const Vector3&) { return road; }, [this](const Vector3&) { return dusty; },
                                    [this](const Vector3&) { return snow; }};
        ASSERT_NE(MakeSetupTool(&host.device, SetupTool::EscMenuPanel), nullptr);
        atv = dynamic_cast<Atv*>(MakeSetupTool(&host.device, SetupTool::Atv));
        snowmobile = dynamic_cast<Snowmobile*>(MakeSetupTool(&host.device, SetupTool::Snowmobile));
        // A fatal failure in SetUp skips the test body, so the tests may use both pointers without
        // checking them again; TearDown still runs.
        ASSERT_NE(atv, nullptr);
        ASSERT_NE(snowmobile, nullptr);
    }
    void TearDown() override
    {
        // Tests point this at a Drizzle on their own stack, which is gone by now, so it is cleared
        // before anything else can use it.
        hunt->precipitation = nullptr;
        // The vehicle is put down while it still exists; destroying the tools first would leave
        // the hunt with a dead active tool.
        hunt->SetActiveTool(nullptr);
        DestroyAllTools();
        LandVehicle::groundTypes = huntTypes;
        HunterTest::TearDown();
    }

    //! The hunter standing at (x, z) facing the heading mounts the vehicle.
    void Mount(LandVehicle* vehicle, float x, float z, float heading = 0.0f)
    {
        // Place comes first because the vehicle is mounted where the hunter stands and in the
        // direction he faces.
        Place(x, z, heading);
        hunt->SetActiveTool(vehicle);
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(hunt->activeTool, vehicle);
    }
    //! One frame of the hunt as the vehicle sees it: the drive, then both of the frame's Renders.
    void Drive(LandVehicle* vehicle, int32_t ms)
    {
        // The device clock and app.frameSeconds have to tell the same time, one in milliseconds
        // and the other in seconds.
        host.device.NextFrame(ms);
        app.frameSeconds = static_cast<float>(ms) / 1000.0f;
        vehicle->Update(app.frameSeconds);
        vehicle->Render(&host.device);
        vehicle->Render(&host.device);
    }
    static Vector3 ForwardOf(const qFrame* frame)
    {
        // The third row of the orientation is the body's forward axis in its parent's space; at
        // heading 0 it is (0, 0, 1).
        return {frame->orientation.m[6], frame->orientation.m[7], frame->orientation.m[8]};
    }

    GroundTypes huntTypes;
    // Not owned: the tools are freed by DestroyAllTools. A test that makes the tool again has to
    // store the new pointer, as this one then no longer points at the current vehicle.
    Atv* atv = nullptr;
    Snowmobile* snowmobile = nullptr;
    // Read through the ground lambdas at the moment of the query, so a test can change the ground
    // between two Updates.
    bool road = false, dusty = false, snow = false;
};

TEST_F(VehicleTest, LoadSplitsTheModelIntoRunningGearAndChassis)
{
    for (int i = 0; i < Atv::kWheels; ++i)
        ASSERT_NE(atv->wheels[i], nullptr) << i;
    // Positions and meshes scaled by 0.1; probes lowered, pushed out along and across.
    EXPECT_FLOAT_EQ(atv->wheelRest[0].x, -3.0f);
    EXPECT_FLOAT_EQ(atv->wheelRest[0].z, -4.0f);
    EXPECT_FLOAT_EQ(atv->wheelRest[2].z, 4.0f);
    // Wheel 1 rests at y 2.4 and z -4 after scaling; its probe is 1 lower and 1 further back,
    // level with the chassis' rear end at -5. Probe 4 mirrors it in x and z.
    const Vector3 probe1 = atv->probePoints[0], probe4 = atv->probePoints[3];
    EXPECT_FLOAT_EQ(probe1.x, -2.75f);
    EXPECT_FLOAT_EQ(probe1.y, 1.4f);
    EXPECT_FLOAT_EQ(probe1.z, -5.0f);
    EXPECT_FLOAT_EQ(probe4.x, 2.75f);
    EXPECT_FLOAT_EQ(probe4.z, 5.0f);
    EXPECT_FLOAT_EQ(atv->halfLength, 5.0f);
    // The chassis' own height in the model, 40 x 0.1.
    EXPECT_FLOAT_EQ(atv->suspensionHeight, 4.0f);
    // Half of the scaled 6 by 3 by 10 chassis box.
    EXPECT_FLOAT_EQ(atv->collisionRadii.x, 3.0f);
    EXPECT_FLOAT_EQ(atv->collisionRadii.y, 1.5f);
    EXPECT_FLOAT_EQ(atv->collisionRadii.z, 5.0f);
    ASSERT_NE(atv->exhaust, nullptr);
    EXPECT_FLOAT_EQ(atv->exhaust->position.x, -2.0f);
    EXPECT_FLOAT_EQ(atv->exhaust->position.z, -5.0f);
    // Emitters start stopped; Update starts them when ground and speed allow.
    for (qParticleSystem* smoke : atv->tireSmoke)
    {
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->stopped, 1);
    }

    // The snowmobile: skis, the contact points behind ski 1, levers from contact C.
    ASSERT_NE(snowmobile->skis[0], nullptr);
    ASSERT_NE(snowmobile->skis[1], nullptr);
    ASSERT_NE(snowmobile->chassis->mesh, nullptr);
    // Scaled, ski 1 sits at x -2 and z 3. The first contact lies 2 behind it on the other side,
    // the second shares its x and the third its z.
    EXPECT_FLOAT_EQ(snowmobile->contactPoints[0].x, 2.0f);
    EXPECT_FLOAT_EQ(snowmobile->contactPoints[0].z, 1.0f);
    EXPECT_FLOAT_EQ(snowmobile->contactPoints[1].x, -2.0f);
    EXPECT_FLOAT_EQ(snowmobile->contactPoints[2].z, 3.0f);
    EXPECT_FLOAT_EQ(snowmobile->pitchLever, std::sqrt(13.0f));
    EXPECT_FLOAT_EQ(snowmobile->liftLever, 3.0f);
    EXPECT_FLOAT_EQ(snowmobile->collisionRadii.z, 4.5f);
}

//! The chassis' and the rider's pictures, but not the winter gun bag.
bool RiderPicture(const std::string& path, PictureFile* out)
{
    // Tested first, because "gunbag" below would match the winter name as well.
    if (path.find("gunbag_winter") != std::string::npos)
        return false;
    *out = PictureFile{16, 16, kFormatARGB32, true};
    return path.find("atvbody") != std::string::npos || path.find("gunbag") != std::string::npos ||
           path.find("fembody_winter") != std::string::npos;
}

TEST_F(VehicleTest, TheRiderWearsTheOutfitAndAMissingPictureKeepsTheModels)
{
    ModelFile model;
    model.visuals = {Part("wheel1", {10, 48, 48}, {-30, 24, -40}), Part("wheel2", {10, 48, 48}, {30, 24, -40}),
                     Part("wheel3", {10, 48, 48}, {-30, 24, 40}), Part("wheel4", {10, 48, 48}, {30, 24, 40})};
    ModelVisual chassis = BoxModel("chassis", {60, 30, 100}, TexturedMaterial("Frame", "atvbody.tga"));
    // A second material on the same part, so that one chassis mesh holds a picture that gets
    // replaced and one that does not.
    AddBox(chassis, {-10, 30, -50}, {10, 40, -30}, chassis.AddMaterial(TexturedMaterial("Bag", "gunbag.tga")));
    model.visuals.push_back(chassis);
    ASSERT_TRUE(model.Save("Objects/ATV/atv.tesk"));
    // The picture hook and the career have to be set before the tool is made again, since the
    // outfit is applied while the model loads.
    host.device.findPicture = &RiderPicture;
    host.device.files.erase("Objects/player/gunbag_winter.tga");
    hunt->career.outfit = 7;
    hunt->career.hunterKind = 4;
    atv = dynamic_cast<Atv*>(MakeSetupTool(&host.device, SetupTool::Atv));
    ASSERT_NE(atv, nullptr);
    ASSERT_NE(atv->chassis->mesh, nullptr);
    std::vector<std::string> names;
    // The array ends with a null pointer. The caller frees the array itself, not the materials in
    // it.
    qMaterial** materials = atv->chassis->mesh->GetMaterials();
    ASSERT_NE(materials, nullptr);
    // A material without a texture gives an empty name, which sorts first and fails the check on
    // names[0].
    for (qMaterial** m = materials; *m; ++m)
        names.push_back((*m)->texture ? (*m)->texture->GetName() : "");
    delete[] materials;
    // Sorting frees the test from the mesh's material order. It relies on the bag's path sorting
    // after "Objects/player/"; upper case sorts before lower case, so a path starting with "area/"
    // does.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Objects/player/fembody_winter.tga");
    EXPECT_NE(names[1].find("gunbag.tga"), std::string::npos) << names[1];
    bool logged = false;
    for (const std::string& line : host.device.debugLines)
        logged |= line == "ATV texture missing: Objects/player/gunbag_winter.tga";
    EXPECT_TRUE(logged);
}

TEST_F(VehicleTest, AMissingModelLeavesAVehicleWithoutPartsThatDrivesWithoutNaN)
{
    // Removed after SetUp has loaded it once, so the vehicle is made again below to meet the
    // missing file.
    std::filesystem::remove("Objects/ATV/atv.tesk");
    atv = dynamic_cast<Atv*>(MakeSetupTool(&host.device, SetupTool::Atv));
    ASSERT_NE(atv, nullptr);
    EXPECT_EQ(atv->wheels[0], nullptr);
    bool logged = false;
    for (const std::string& line : host.device.debugLines)
        logged |= line.find("area/../Objects/ATV/atv.tesk") != std::string::npos;
    EXPECT_TRUE(logged);
    Mount(atv, -500, 500);
    Hold(kW);
    // NaN carries on through sums and products, so a look after the last frame also tells about
    // the earlier ones.
    for (int i = 0; i < 5; ++i)
        Drive(atv, 50);
    EXPECT_FALSE(std::isnan(atv->Motion().velocity.z));
    EXPECT_FALSE(std::isnan(atv->body->position.x));
}

TEST_F(VehicleTest, MountingSeatsTheHunterAndCuesTheStartThenTheIdle)
{
    hunter->controlMode = Hunter::kMouseLook;
    // Set before mounting to show which parts of the motion a new ride resets: the velocity goes
    // to zero, the yaw rate stays.
    gAtvMotion.yawRate = 3.0f;
    Mount(atv, -500, 500, 1.0f);
    EXPECT_EQ(hunter->GetParent(), atv->body);
    // Measured from the vehicle's body, which is now the hunter's parent, not from the world.
    EXPECT_FLOAT_EQ(hunter->position.y, 6.0f);
    EXPECT_FLOAT_EQ(hunter->position.z, -15.0f);
    EXPECT_EQ(hunter->controlMode, Hunter::kLocked);
    EXPECT_EQ(hunter->vehicle, atv);
    // The mode from before the ride is kept here while the hunter is locked, so that getting off
    // can restore it.
    EXPECT_EQ(atv->savedControlMode, Hunter::kMouseLook);
    EXPECT_NE(atv->idlePlay, -1);
    EXPECT_EQ(atv->runPlay, -1);
    EXPECT_EQ(gAtvMotion.mode, VehicleIntegrator::kWheeled);
    EXPECT_FLOAT_EQ(gAtvMotion.velocity.z, 0.0f);
    EXPECT_FLOAT_EQ(gAtvMotion.yawRate, 3.0f); // kept from the last ride
    // Mouse steering is measured from x 320, so mounting centres the cursor and the ride starts
    // without a turn.
    EXPECT_EQ(host.mouseX, 320);
}

TEST_F(VehicleTest, HeldForwardDrivesByTheFormulasAndStopsAddingThrottleAtTheLimit)
{
    Mount(atv, -500, 500);
    const Vector3 start = atv->body->position;
    Hold(kW);
    host.device.NextFrame(50);
    app.frameSeconds = 0.05f;
    atv->Update(0.05f);
    // E = 42000 x 0.0001 = 4.2 on level ground at rest: a = 1.05, v = 0.0525, d = 0.002625 m.
    EXPECT_FLOAT_EQ(gAtvMotion.acceleration.z, 1.05f);
    EXPECT_FLOAT_EQ(gAtvMotion.velocity.z, 0.0525f);
    // The integrator works in metres and the body's position is in feet: 0.002625 m is about
    // 0.0086 ft, well above the tolerance.
    EXPECT_NEAR(atv->body->position.z - start.z, 0.002625f * kFeetPerMetre, 1e-4f);
    EXPECT_NEAR(atv->body->position.x, start.x, 1e-4f);
    // Both of the frame's Renders: the decay runs once.
    atv->Render(&host.device);
    atv->Render(&host.device);
    // One decay leaves 0.04725; a decay in both Renders would leave about 0.0425.
    EXPECT_FLOAT_EQ(gAtvMotion.velocity.z, 0.0525f * 0.9f);
    // Render clears the throttle, so holding the key has to set it anew each Update.
    EXPECT_EQ(gAtvMotion.throttle, 0.0f);

    struct Case
    {
        bool road;
        float speed;
        float throttle;
    };
    // The limit itself is excluded: 9.9 still gets throttle, exactly 10.0 off the road does not.
    // The same 10.0 on a road does, as the limit there is 12.
    const Case cases[] = {{false, 9.9f, 0.0001f}, {false, 10.0f, 0.0f}, {true, 10.0f, 0.0001f}, {true, 12.0f, 0.0f}};
    for (const Case& c : cases)
    {
        road = c.road;
        gAtvMotion.velocity.z = c.speed;
        host.device.NextFrame(50);
        atv->Update(0.05f);
        EXPECT_FLOAT_EQ(gAtvMotion.throttle, c.throttle) << c.road << " " << c.speed;
        EXPECT_FLOAT_EQ(gAtvMotion.maxSpeed, c.road ? 12.0f : 10.0f);
        atv->Render(&host.device);
    }

    // Held on, the speed settles below the off-road limit.
    road = false;
    float previous = 0.0f;
    // 400 frames of 50 ms are 20 seconds of driving.
    for (int i = 0; i < 400; ++i)
    {
        // Holds the speed before the last frame, so the second check below shows that the speed
        // has settled and isn't just passing through 10.
        previous = gAtvMotion.velocity.z;
        Drive(atv, 50);
    }
    // The acceleration gathered below the limit carries it a little past.
    EXPECT_NEAR(gAtvMotion.velocity.z, 10.0f, 0.1f);
    EXPECT_NEAR(gAtvMotion.velocity.z, previous, 0.1f);
}

TEST_F(VehicleTest, ALongFrameStepsAFifthOfASecond)
{
    Mount(atv, -500, 500);
    Hold(kW);
    host.device.NextFrame(350);
    app.frameSeconds = 0.35f;
    atv->Update(0.35f);
    // The 0.35 s frame is cut to 0.2 s, giving 0.21 and not 0.3675. The displacement uses the same
    // cut step: 0.21 x 0.2 = 0.042.
    EXPECT_FLOAT_EQ(gAtvMotion.velocity.z, 1.05f * 0.2f);
    EXPECT_FLOAT_EQ(gAtvMotion.displacement.z, 1.05f * 0.2f * 0.2f);
}

TEST_F(VehicleTest, ParkedOnASlopeItRollsDownhill)
{
    // Facing up the hill's side (rising towards +x from x -384).
    Mount(atv, -300, 500, kPi / 2.0f);
    const float startX = atv->body->position.x;
    // One and a half seconds with no key held, so only the slope moves the vehicle.
    for (int i = 0; i < 30; ++i)
        Drive(atv, 50);
    // The ground tips the nose up; the slope's pull, backwards, builds up.
    EXPECT_GT(ForwardOf(atv->body).y, 0.5f);
    // Velocity is along the body's own axes: rolling back is a negative z here, while the position
    // falls in world x because the nose points to +x.
    EXPECT_LT(gAtvMotion.velocity.z, -0.5f);
    EXPECT_LT(atv->body->position.x, startX - 40.0f);
}

TEST_F(VehicleTest, TheBodyTurnsOnlyAboveRunningSpeedOrInReverse)
{
    struct Case
    {
        float speed;
        bool turns;
    };
    for (const Case& c : {Case{1.4f, false}, Case{1.7f, true}, Case{-0.6f, false}, Case{-0.8f, true}})
    {
        // Mounting again for each case brings the body back to heading 0, so a turn from one case
        // can't show up in the next. It keeps the yaw rate, which is therefore set after it.
        Mount(atv, -500, 500);
        gAtvMotion.velocity.z = c.speed;
        gAtvMotion.yawRate = 20.0f;
        host.device.NextFrame(50);
        atv->Update(0.05f);
        const float yaw = gAtvMotion.yawStep;
        const Vector3 forward = ForwardOf(atv->body);
        if (c.turns)
        {
            // A positive yaw turns the forward axis towards +x.
            EXPECT_GT(yaw, 0.0f);
            // From heading 0 the forward axis is (0, 0, 1), so after one step its x is the sine of
            // that step.
            EXPECT_NEAR(forward.x, std::sin(yaw), 1e-5f) << c.speed;
            // The hunter's compass has to turn with the body, although he is locked to the seat.
            EXPECT_NEAR(hunter->compassOrientation.m[6], std::sin(yaw), 1e-5f);
        }
        else
            EXPECT_NEAR(forward.x, 0.0f, 1e-6f) << c.speed;
        atv->Render(&host.device);
        hunt->SetActiveTool(nullptr);
    }
}

TEST_F(VehicleTest, MouseSteeringHasADeadZoneAndTheKeysRecentreTheCursor)
{
    struct Case
    {
        int32_t dx;
        bool right;
        float steer;
    };
    // Up to 20 pixels either way nothing steers. Beyond that the whole offset counts, not just the
    // part past the dead zone: 21 pixels give 21 x 0.0007 = 0.0147. Holding D adds 0.1, so 40
    // pixels give 0.128.
    const Case cases[] = {{20, false, 0.0f},
                          {-20, false, 0.0f},
                          {21, false, 21 * 0.0007f},
                          {-40, false, -40 * 0.0007f},
                          {40, true, 40 * 0.0007f + 0.1f}};
    Mount(atv, -500, 500);
    for (const Case& c : cases)
    {
        // Set again for each case, since Render decays it, and steering needs a speed above the
        // running threshold.
        gAtvMotion.velocity.z = 2.0f;
        host.mouseX = 320 + c.dx;
        Hold(kD, c.right);
        host.device.NextFrame(50);
        atv->Update(0.05f);
        EXPECT_FLOAT_EQ(gAtvMotion.steer, c.steer) << c.dx;
        // The offset is used for this frame's steer before the key puts the cursor back.
        EXPECT_EQ(host.mouseX, c.right ? 320 : 320 + c.dx) << c.dx;
        atv->Render(&host.device);
    }
    // Slow: the cursor goes back to the centre every frame and nothing steers.
    Hold(kD, false);
    gAtvMotion.velocity.z = 1.0f;
    // An offset of 80 pixels, far outside the dead zone, so only the low speed can explain a steer
    // of zero.
    host.mouseX = 400;
    atv->Update(0.05f);
    EXPECT_EQ(host.mouseX, 320);
    EXPECT_EQ(gAtvMotion.steer, 0.0f);
}

TEST_F(VehicleTest, KeysComeFromTheGameWindowOnly)
{
    Mount(atv, -500, 500);
    Hold(kW);
    // W stays held; only the focus changes between the two Updates.
    input.focused = false;
    atv->Update(0.05f);
    EXPECT_EQ(gAtvMotion.throttle, 0.0f);
    atv->Render(&host.device);
    input.focused = true;
    atv->Update(0.05f);
    EXPECT_FLOAT_EQ(gAtvMotion.throttle, 0.0001f);
}

TEST_F(VehicleTest, TheBrakeStopsASlowVehicleAndClearsTheDrive)
{
    Mount(atv, -500, 500);
    gAtvMotion.velocity = {0.0f, 0.0f, 0.105f};
    // The acceleration has to go as well as the velocity, or what is left of it would move the
    // stopped vehicle again in the next frame.
    gAtvMotion.acceleration = {0.3f, 0.0f, 2.0f};
    Hold(kX);
    atv->Update(0.05f);
    EXPECT_EQ(gAtvMotion.velocity.z, 0.0f);
    EXPECT_EQ(gAtvMotion.acceleration.z, 0.0f);
}

TEST_F(VehicleTest, EscapeAtSpeedOpensTheMenuAndResumingRunsOn)
{
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    ASSERT_NE(menu, nullptr);
    Mount(atv, -500, 500);
    // Exactly 1.5 already counts as too fast to get off; 1.49 does not, as the next test shows.
    gAtvMotion.velocity = {0.2f, 0.0f, 1.5f};
    atv->KeyDown(kEscape);
    EXPECT_EQ(hunt->activeTool, menu);
    EXPECT_EQ(menu->returnTool, atv);
    EXPECT_STREQ(hunt->hudMessage, "You are going too fast to get off");
    EXPECT_EQ(hunt->hudMessageTime, 2000);
    EXPECT_FLOAT_EQ(atv->savedVelocity.z, 1.5f);

    // Resumed at exactly 1.5 the engine starts afresh; the motion goes on.
    gAtvMotion.velocity = {};
    hunt->SetActiveTool(atv);
    EXPECT_FLOAT_EQ(gAtvMotion.velocity.z, 1.5f);
    EXPECT_FLOAT_EQ(gAtvMotion.velocity.x, 0.2f);
    // At exactly 1.5 resuming plays the idle sound; the run sound needs more than that.
    EXPECT_EQ(atv->runPlay, -1);
    EXPECT_NE(atv->idlePlay, -1);
    EXPECT_EQ(hunter->GetParent(), atv->body);
    EXPECT_EQ(hunter->controlMode, Hunter::kLocked);

    // Faster, the run sound plays at once at 13050 + 8000 x 3 / 12 on a road.
    road = true;
    // This frame takes the road's limit of 12 into the motion, which the sound rate is worked from
    // after resuming. Its Render runs before the speed is set, so the 3.0 isn't decayed.
    atv->Update(0.05f);
    atv->Render(&host.device);
    gAtvMotion.velocity.z = 3.0f;
    atv->KeyDown(kEscape);
    ASSERT_EQ(hunt->activeTool, menu);
    EXPECT_EQ(menu->returnTool, atv);
    // The second Escape goes to the menu, which hands the hunt back to its returnTool.
    menu->KeyDown(kEscape);
    EXPECT_EQ(hunt->activeTool, atv);
    EXPECT_FLOAT_EQ(gAtvMotion.velocity.z, 3.0f);
    EXPECT_NE(atv->runPlay, -1);
    EXPECT_EQ(atv->runSound->rate, 15050);
}

TEST_F(VehicleTest, EscapeBelowRunningSpeedPutsTheHunterBesideFacingTheVehicle)
{
    hunter->controlMode = Hunter::kPointer;
    Mount(atv, -500, 500, kPi / 2.0f);
    const Vector3 at = atv->body->position;
    gAtvMotion.velocity.z = 1.49f;
    atv->KeyDown(kEscape);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunter->GetParent(), hunt->world);
    EXPECT_EQ(hunter->vehicle, nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    // Facing +x, the side axis is -z: off at z + 10, on the floor (0) plus 5.
    EXPECT_NEAR(hunter->position.x, at.x, 1e-3f);
    EXPECT_NEAR(hunter->position.z, at.z + 10.0f, 1e-3f);
    EXPECT_NEAR(hunter->position.y, 5.0f, 1e-3f);
    // He stands 10 to the +z side and looks along -z, back at the vehicle.
    EXPECT_NEAR(hunter->heading, kPi, 1e-5f);
    EXPECT_EQ(atv->idlePlay, -1);
    EXPECT_EQ(atv->runPlay, -1);
    // Cleared on getting off, so that the next mount starts at rest and isn't taken for a return
    // from the menu.
    EXPECT_EQ(atv->savedVelocity.z, 0.0f);
    for (qParticleSystem* smoke : atv->tireSmoke)
        EXPECT_EQ(smoke->GetParent(), hunt->world);
}

TEST_F(VehicleTest, TireSmokeNeedsDryDustyGroundAndSpeed)
{
    Drizzle rain;
    struct Case
    {
        bool dusty;
        float speed;
        float rain;
        bool smokes;
    };
    // A rain of -1 stands for no precipitation at all (a null pointer), while 0.0 is an effect
    // that exists with no intensity; both let the tyres smoke. Speed counts in either direction,
    // and the threshold lies between 2.5 and 3.2.
    const Case cases[] = {{true, 3.2f, -1.0f, true},   {true, -3.2f, -1.0f, true}, {true, 2.5f, -1.0f, false},
                          {false, 5.0f, -1.0f, false}, {true, 5.0f, 0.5f, false},  {true, 5.0f, 0.0f, true}};
    Mount(atv, -500, 500);
    for (const Case& c : cases)
    {
        dusty = c.dusty;
        rain.intensity = c.rain;
        hunt->precipitation = c.rain < 0.0f ? nullptr : &rain;
        gAtvMotion.velocity.z = c.speed;
        atv->Update(0.05f);
        for (qParticleSystem* smoke : atv->tireSmoke)
            EXPECT_EQ(smoke->stopped, c.smokes ? 0 : 1) << c.dusty << " " << c.speed << " " << c.rain;
        atv->Render(&host.device);
    }
}

TEST_F(VehicleTest, PressingOnTheAreaEdgeKeepsTheVehicleInsideWithAShortMessage)
{
    // x 500 is within the limit of 524 and stays; only z 600 is beyond it.
    Mount(atv, 500, 600);
    atv->body->position.z = 600.0f;
    atv->Update(0.05f);
    // 128 samples 16 apart: half 1024, less the 500 margin.
    EXPECT_FLOAT_EQ(atv->body->position.z, 524.0f);
    EXPECT_STREQ(hunt->hudMessage, "You've reached the edge of the hunting area");
    EXPECT_EQ(hunt->hudMessageTime, 10);
    EXPECT_STREQ(hunt->bottomMessage, "Use arrow keys or AWSD to control the vehicle, END or X to brake, ESC to exit.");
    EXPECT_EQ(hunt->bottomMessageTime, 100);
}

TEST_F(VehicleTest, HoldingForwardLeansTheChassisBack)
{
    Mount(atv, -500, 500);
    Hold(kW);
    host.device.NextFrame(50);
    atv->Update(0.05f);
    // Acceleration z rose with forward held: 0.025 x 0.05 x 10 about the side axis.
    const Matrix3& o = atv->chassis->orientation;
    // For a turn about the side axis m[7] is minus the sine of the angle, so this reads the lean
    // back out of the matrix.
    EXPECT_NEAR(std::asin(-o.m[7]), 0.0125f, 1e-5f);
    EXPECT_EQ(atv->leanCountdown, 3);
}

TEST_F(VehicleTest, TheSnowmobileIsSlowerOnRoadsAndDustsOnlyOnSnow)
{
    Drizzle rain;
    // Rain is on for the whole test: unlike tyre smoke, the snow dust isn't stopped by it.
    rain.intensity = 1.0f;
    hunt->precipitation = &rain;
    Mount(snowmobile, -500, 500);
    Hold(kW);
    struct Case
    {
        bool road, snow;
        float speed;
        float throttle;
        bool dusts;
    };
    // The limits are 4 on a road and 8 off it, each excluded. Dust depends on snow and speed
    // alone, with a threshold between 0.9 and 3.9, so a road doesn't stop it.
    const Case cases[] = {{true, true, 3.9f, 0.0001f, true},
                          {true, true, 4.0f, 0.0f, true},
                          {false, true, 7.9f, 0.0001f, true},
                          {false, true, 0.9f, 0.0001f, false},
                          {false, false, 5.0f, 0.0001f, false}};
    for (const Case& c : cases)
    {
        road = c.road;
        snow = c.snow;
        gSnowmobileMotion.velocity.z = c.speed;
        atv->drawn = 0;
        snowmobile->Update(0.05f);
        EXPECT_FLOAT_EQ(gSnowmobileMotion.throttle, c.throttle) << c.road << " " << c.speed;
        EXPECT_EQ(snowmobile->snowDust->stopped, c.dusts ? 0 : 1) << c.snow << " " << c.speed;
        snowmobile->Render(&host.device);
    }
    // Rolling out below 0.05 it stops dead; its run sound pitch is its own.
    Hold(kW, false);
    // 0.054 is above the limit itself, so it is this frame's slowing that brings it under. The
    // sideways 0.1 is larger but is cleared with it.
    gSnowmobileMotion.velocity = {0.1f, 0.0f, 0.054f};
    // Clears what the cases with W held have built up, which would otherwise go on driving the
    // vehicle.
    gSnowmobileMotion.acceleration = {};
    snowmobile->Update(0.05f);
    snowmobile->Render(&host.device);
    EXPECT_EQ(gSnowmobileMotion.velocity.z, 0.0f);
    EXPECT_EQ(gSnowmobileMotion.velocity.x, 0.0f);
}

TEST_F(VehicleTest, GettingOffTheSnowmobileKeepsItsPlayIdsAndItsPartsLeaveTheWorld)
{
    Mount(snowmobile, -500, 500);
    const int32_t idle = snowmobile->idlePlay;
    ASSERT_NE(idle, -1);
    snowmobile->KeyDown(kEscape);
    EXPECT_EQ(hunt->activeTool, nullptr);
    // The id stays after the ride, so a value other than -1 doesn't show that the snowmobile is
    // being ridden.
    EXPECT_EQ(snowmobile->idlePlay, idle);
    EXPECT_EQ(snowmobile->body->GetParent(), nullptr);
    EXPECT_EQ(snowmobile->snowDust->GetParent(), hunt->world);
    EXPECT_EQ(snowmobile->snowDust->stopped, 1);
    EXPECT_EQ(snowmobile->exhaust->GetParent(), hunt->world);
    // The all-terrain vehicle lets its ids go.
    Mount(atv, -500, 500);
    atv->KeyDown(kEscape);
    EXPECT_EQ(atv->idlePlay, -1);
}

TEST_F(VehicleTest, AChangedOutfitRemakesTheAtvAndTheMenuForgetsTheOldOne)
{
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    Mount(atv, -500, 500);
    gAtvMotion.velocity.z = 3.0f;
    atv->KeyDown(kEscape);
    ASSERT_EQ(menu->returnTool, atv);
    // The vehicle is destroyed and made again here. The fixture's atv pointer is stale from now
    // on, and the menu has to drop its copy too, or Escape would return to a dead tool.
    hunter->ApplyOutfit();
    EXPECT_EQ(menu->returnTool, nullptr);
    auto* remade = dynamic_cast<Atv*>(GetSetupTool(SetupTool::Atv));
    ASSERT_NE(remade, nullptr);
    EXPECT_NE(remade->wheels[0], nullptr);
    // With nothing to return to, the menu closes to no tool at all.
    menu->KeyDown(kEscape);
    EXPECT_EQ(hunt->activeTool, nullptr);
}

TEST(LandDriveRules, RunSoundRates)
{
    struct Case
    {
        float speed, maxSpeed;
        int32_t base, span;
        int32_t run, resume;
    };
    // Both rates are base + span x |speed| / maxSpeed: 5 of 10 gives 13050 + 4000 = 17050. The run
    // rate jumps to base + span somewhere between 0.66 and 0.67 of the limit; the resume rate
    // stays linear and isn't capped, so 12 of 10 gives 13050 + 9600 = 22650.
    const Case cases[] = {
        {0.0f, 10.0f, 13050, 8000, 13050, 13050},  {5.0f, 10.0f, 13050, 8000, 17050, 17050},
        {-5.0f, 10.0f, 13050, 8000, 17050, 17050}, {6.6f, 10.0f, 13050, 8000, 18330, 18330},
        {6.7f, 10.0f, 13050, 8000, 21050, 18410},  {12.0f, 10.0f, 13050, 8000, 21050, 22650},
        {2.0f, 8.0f, 12050, 9000, 14300, 14300},   {3.0f, 4.0f, 12050, 9000, 21050, 18800},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunSoundRate(c.speed, c.maxSpeed, c.base, c.span), c.run) << c.speed;
        EXPECT_EQ(ResumeSoundRate(c.speed, c.maxSpeed, c.base, c.span), c.resume) << c.speed;
    }
}

TEST(LandDriveRules, ShoreAndSlopeLimits)
{
    // The shore's normal leans towards +x: the part of the motion along x goes.
    Vector3 motion{3.0f, 0.5f, 4.0f};
    // The horizontal part of the normal, (0.6, 0), is brought to length 1 before the motion along
    // it is taken off, so all 3 go; using 0.6 as it is would leave some. y isn't touched.
    SlideAlongShore(motion, Vector3{0.6f, 0.8f, 0.0f});
    EXPECT_FLOAT_EQ(motion.x, 0.0f);
    EXPECT_FLOAT_EQ(motion.z, 4.0f);
    EXPECT_FLOAT_EQ(motion.y, 0.5f);
    // A level normal has no horizontal direction to slide along, so the motion has to come back
    // unchanged and not divided by zero.
    Vector3 level{3.0f, 0.0f, 4.0f};
    SlideAlongShore(level, Vector3{0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(level.x, 3.0f);

    struct Case
    {
        Vector3 normal;
        bool leadsDown;
        float x, z;
    };
    // Ground is too steep when the normalised y is below about 0.7. An axis is then blocked whole
    // if the normal leans along it noticeably: (0.5, 0.6, 0.5) stops both, while a lean of 0.05 in
    // z leaves z alone. Steep ground that leads down blocks nothing.
    const Case cases[] = {
        {{0.8f, 0.6f, 0.0f}, false, 0.0f, 4.0f},  {{0.8f, 0.6f, 0.0f}, true, 3.0f, 4.0f},
        {{0.5f, 0.6f, 0.5f}, false, 0.0f, 0.0f},  {{0.72f, 0.69f, 0.05f}, false, 0.0f, 4.0f},
        {{0.7f, 0.7f, 0.05f}, false, 3.0f, 4.0f}, {{0.6f, 0.8f, 0.0f}, false, 3.0f, 4.0f},
        {{1.6f, 1.2f, 0.0f}, false, 0.0f, 4.0f}, // normalised first
    };
    for (const Case& c : cases)
    {
        Vector3 step{3.0f, 0.0f, 4.0f};
        BlockUphill(step, c.normal, c.leadsDown);
        EXPECT_FLOAT_EQ(step.x, c.x) << c.normal.x << " " << c.normal.y;
        EXPECT_FLOAT_EQ(step.z, c.z) << c.normal.x << " " << c.normal.y;
    }
}

TEST(LandDriveRules, PitchChoiceAndAngle)
{
    const float diffs[] = {0.3f, 0.05f, 0.3f, 0.2f};
    // A null mask counts all the entries. 0.05 is too small, which leaves three of the four.
    const PitchChoice all = ChoosePitch(diffs, nullptr, 4);
    EXPECT_EQ(all.blocked, 3);
    EXPECT_EQ(all.largestIndex, 2); // a later equal difference wins
    EXPECT_FLOAT_EQ(all.largest, 0.3f);
    // Masking entry 2 takes away the later 0.3, so the equal one at index 0 becomes the largest.
    const bool counted[] = {true, true, false, true};
    const PitchChoice some = ChoosePitch(diffs, counted, 4);
    EXPECT_EQ(some.blocked, 2);
    EXPECT_EQ(some.largestIndex, 0);
    // Exactly 0.1 doesn't count yet, nor do zero and negative differences.
    const float none[] = {0.1f, 0.0f, -1.0f, 0.1f};
    EXPECT_EQ(ChoosePitch(none, nullptr, 4).blocked, 0);

    // About 0.2 x 0.04 = 0.008 radians; the flag only turns the sign.
    EXPECT_FLOAT_EQ(PitchAngle(0.4f, 5.0f, true), 0.2f * std::atan2(0.2f, 5.0f));
    EXPECT_FLOAT_EQ(PitchAngle(0.4f, 5.0f, false), -0.2f * std::atan2(0.2f, 5.0f));
}

TEST(LandDriveRules, DismountHeadingFacesTheVehicleFromItsSide)
{
    struct Case
    {
        float heading;
        float expected;
    };
    // The result is the heading plus a quarter turn, wrapped to 0 up to 2 pi: 1.75 pi becomes 2.25
    // pi and so 0.25 pi. -0.25 pi is the same direction and gives the same answer.
    for (const Case& c : {Case{0.0f, kPi / 2.0f}, Case{kPi / 2.0f, kPi}, Case{kPi, 1.5f * kPi},
                          Case{1.75f * kPi, 0.25f * kPi}, Case{-0.25f * kPi, 0.25f * kPi}})
    {
        Matrix3 o;
        EulerMatrix3(o, 0.0f, c.heading, 0.0f);
        EXPECT_NEAR(DismountHeading(Vector3(o.m[6], o.m[7], o.m[8])), c.expected, 1e-5f) << c.heading;
    }
}

TEST(LandDriveRules, AreaEdge)
{
    Vector3 inside{100.0f, 7.0f, -100.0f};
    EXPECT_FALSE(ClampToArea(inside, 1024.0f, 1024.0f));
    Vector3 outside{-600.0f, 7.0f, 530.0f};
    // The limit is the half extent less the 500 margin, 1024 - 500 = 524, on either side of the
    // centre. The return value tells whether anything was moved.
    EXPECT_TRUE(ClampToArea(outside, 1024.0f, 1024.0f));
    EXPECT_FLOAT_EQ(outside.x, -524.0f);
    EXPECT_FLOAT_EQ(outside.z, 524.0f);
    EXPECT_FLOAT_EQ(outside.y, 7.0f);
    // Narrower than twice the margin (384 and 500 half extents): held on the centre line.
    Vector3 narrow{-40.0f, 7.0f, 30.0f};
    // 384 - 500 would be a negative limit, so it is held at 0; 500 - 500 is 0 anyway.
    EXPECT_TRUE(ClampToArea(narrow, 384.0f, 500.0f));
    EXPECT_FLOAT_EQ(narrow.x, 0.0f);
    EXPECT_FLOAT_EQ(narrow.z, 0.0f);
    Vector3 centre{0.0f, 7.0f, 0.0f};
    // Already on the centre line nothing moves, so even this narrow area reports no edge.
    EXPECT_FALSE(ClampToArea(centre, 384.0f, 384.0f));
}
} // namespace
