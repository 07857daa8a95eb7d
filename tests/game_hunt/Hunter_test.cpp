// The hunter on a small terrain with water and a steep hill: speeds, water, slope and the
// area's edge; life, noise and scent; crouching and running; views and look limits; HUD
// clicks and the clock; the developer camera adjustment; and the hunt session's use of it.
#include "HunterFixture.h"

#include "game/equipment/Tool.h"
#include "game/hunt/Creature.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/Sound2D.h"
#include "game/platform/qMorph.h"
#include "props/SoundProps.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Drives the hunter through held keys, mouse position and frame time, and reads back its public
// fields. The usual path is Place, then the fields under test, then Hold, then Frame with a time
// in milliseconds. A key stays down until it is let go and the hunter is shared by all rows of a
// table, so rows set again what they depend on. At heading 0 the hunter looks along +z, at pi/2
// along +x. Other tests call the hunter's methods directly, and the last one goes through the hunt
// session.
constexpr int32_t kW = 17, kS = 31, kA = 30, kD = 32, kQ = 16, kE = 18;
constexpr int32_t kLeftCtrl = 29, kLeftShift = 42;
constexpr float kPi = 3.14159265f;

// A tool with nothing but a counter of its own; everything else is the default behaviour of Tool,
// which some tests rely on.
class FocusTool : public Tool
{
public:
    // Counting shows whether a click got as far as the tool.
    bool Activate() override
    {
        ++activations;
        return true;
    }
    int activations = 0;
};

// A single half-second frame a row, so the distances are half the speed per second: 2 is a walk of
// 4 units a second, 8 a run of 16, and 100 a free flight of 200.
TEST_F(HunterTest, SpeedsByKeysPostureAndState)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> keys;
        bool running, crouched;
        // State 8 is free flight and 9 a fixed place; control 2 locks the hunter. The setting 1
        // raises the walk from 4 to 6 units a second.
        int32_t state, control, walkSetting;
        float dx, dz;
        // The expected movementCode: 1 forward, 2 back, 3 running, 6 and 7 strafing left and
        // right. Free flight and a fixed place report their state, 8 or 9, even with a key down.
        int32_t code;
    } cases[] = {
        {"walk", {kW}, false, false, 0, 0, 0, 0, 2, 1},
        {"back", {kS}, false, false, 0, 0, 0, 0, -2, 2},
        {"run", {kW}, true, false, 0, 0, 0, 0, 8, 3},
        {"crouched", {kW}, false, true, 0, 0, 0, 0, 1, 1},
        {"crouched back", {kS}, false, true, 0, 0, 0, 0, -1, 2},
        {"fast walk", {kW}, false, false, 0, 0, 1, 0, 3, 1},
        {"fast back", {kS}, false, false, 0, 0, 1, 0, -3, 2},
        {"free flight", {kW}, false, false, 8, 0, 0, 0, 100, 8},
        {"fixed", {kW}, false, false, 9, 0, 0, 0, 0, 9},
        {"locked", {kW}, false, false, 0, 2, 0, 0, 0, 0},
        {"strafe adds", {kW, kD}, false, false, 0, 0, 0, 2, 2, 7},
        {"strafe left", {kA}, false, false, 0, 0, 0, -2, 0, 6},
        {"running strafe", {kD}, true, false, 0, 0, 0, 8, 0, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Place(200, 400);
        hunter->running = c.running;
        hunter->crouched = c.crouched;
        hunter->motionState = c.state;
        hunter->controlMode = c.control;
        app.settings.playerWalkSpeed = c.walkSetting;
        for (int32_t key : c.keys)
            Hold(key);
        // Measured from where Place actually put the hunter, so the check does not depend on the
        // rounding of 200 and 400.
        const Vector3 start = hunter->position;
        Frame(500);
        EXPECT_NEAR(hunter->position.x - start.x, c.dx, 0.02f);
        EXPECT_NEAR(hunter->position.z - start.z, c.dz, 0.02f);
        EXPECT_EQ(hunter->movementCode, c.code);
        // A key left down would add its movement to the next row.
        for (int32_t key : c.keys)
            Hold(key, false);
    }
    // Forward with a strafe key walks; the strafe decides the movement code.
    Place(200, 400);
    hunter->motionState = 0;
    hunter->controlMode = 0;
    hunter->running = 0;
    Hold(kW);
    Hold(kA);
    Frame(100);
    EXPECT_EQ(hunter->movementCode, 6);
    // Animation 3 is the forward walk, although the movement code says strafe left.
    EXPECT_EQ(hunter->currentAnimation, 3);
}

// The ground at negative z is under water, shallower at -300 than at -100. Crouching lowers the
// depth the hunter may enter, so the same shallows let a standing hunter in and stop a crouched
// one.
TEST_F(HunterTest, WaterDeeperThanTheLimitStopsAtThePreviousPoint)
{
    const struct
    {
        const char* name;
        float z;
        bool crouched, enters;
    } cases[] = {
        {"deep", -100, false, false}, {"shallow", -300, false, true},    {"shallow crouched", -300, true, false},
        {"dry", 100, false, true},    {"dry crouched", 100, true, true},
    };
    // Held for the whole table; the rows differ in place and posture alone.
    Hold(kW);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts half a unit short of x = 0, facing +x. A walk of 2 units ends at 1.5 and a
        // crouched one of 1 unit at 0.5; a refused step leaves -0.5.
        Place(-0.5f, c.z, kPi / 2);
        hunter->crouched = c.crouched;
        Frame(500);
        EXPECT_NEAR(hunter->position.x, c.enters ? (c.crouched ? 0.5f : 1.5f) : -0.5f, 0.02f);
    }
}

// The hill rises towards +x: the first half walks up it, the second turns round and walks down.
TEST_F(HunterTest, SteepSlopeRefusesUphillAndAllowsDownhill)
{
    Hold(kW);
    Place(-300, 500, kPi / 2);
    const Vector3 below = hunter->position;
    Frame(500);
    // A refused step leaves both the place and the height untouched; the hunter does not slide
    // along the slope.
    EXPECT_FLOAT_EQ(hunter->position.x, below.x);
    EXPECT_FLOAT_EQ(hunter->position.y, below.y);

    Place(-250, 500, 3 * kPi / 2);
    const Vector3 above = hunter->position;
    Frame(500);
    // A loose bound: the exact distance down the hill is not the point, just that the step was
    // taken.
    EXPECT_LT(hunter->position.x, above.x - 1.0f);
    EXPECT_LT(hunter->position.y, above.y);
}

// The hunter may go as far as 524, which is 500 inside an edge at 1024. From 523 a step of 2 would
// reach 525 and is cut back to 524.
TEST_F(HunterTest, TheEdgeHoldsFiveHundredInsideWithItsMessage)
{
    Hold(kW);
    Place(523, 400, kPi / 2);
    Frame(500);
    EXPECT_FLOAT_EQ(hunter->position.x, 524.0f);
    EXPECT_STREQ(hunt->hudMessage, "You've reached the edge of the hunting area");
    // The message is given just 10 ms, less than one 16 ms frame, so it has to be renewed for as
    // long as the hunter pushes.
    EXPECT_EQ(hunt->hudMessageTime, 10);
    // Pushing on keeps the message up frame after frame.
    host.device.frameTime = 16;
    // The order matters: Draw uses up the message's time, then Frame finds the hunter still
    // pushing and sets it to 10 again.
    hunt->Draw();
    Frame(16);
    EXPECT_EQ(hunt->hudMessageTime, 10);
    // Let go: one frame later it is gone.
    Hold(kW, false);
    Frame(16);
    // Here Draw comes after Frame: with the key up nothing renews the 10 ms, and one frame of 16
    // uses them up.
    hunt->Draw();
    EXPECT_LE(hunt->hudMessageTime, 0);
    // The far side in z as well.
    Hold(kS);
    // Walking backwards at heading 0 leads towards -z, so -523 - 2 is held at -524.
    Place(0, -523);
    Frame(500);
    EXPECT_FLOAT_EQ(hunter->position.z, -524.0f);
}

// Maps too narrow for the 500-unit margin on both sides (768 and 1000 across) hold the hunter
// on the centre line of that axis, while the long axis keeps its band; one just wider (1024)
// leaves 12 each side.
TEST_F(HunterTest, ANarrowMapHoldsTheHunterOnItsCentreLine)
{
    struct Case
    {
        int32_t samples;
        // Half the width less 500, but not below 0: 384 - 500 gives 0, 500 - 500 gives 0, 512 -
        // 500 gives 12.
        float cellSize, limit;
    } cases[] = {{48, kCellSize, 0.0f}, {32, 31.25f, 0.0f}, {64, kCellSize, 12.0f}};
    for (const Case& c : cases)
    {
        // The old terrain goes first; the assignment alone would build the new one while the old
        // one still existed.
        terrain.reset();
        terrain = std::make_unique<TerrainWorld>(c.samples, kSamples, c.cellSize);
        terrain->AddTile(0);
        terrain->Build();
        // The band of the long axis, worked out from the same rule for each cell size.
        const float alongZ = kSamples * c.cellSize * 0.5f - 500.0f;
        hunt->hudMessageTime = 0;

        Hold(kW);
        // x = 100 lies outside the band in each of the three maps, so the hunter is brought back
        // to its limit, not merely stopped there.
        Place(100, 0, kPi / 2);
        Frame(500);
        EXPECT_FLOAT_EQ(hunter->position.x, c.limit) << c.samples;
        EXPECT_STREQ(hunt->hudMessage, "You've reached the edge of the hunting area");
        EXPECT_EQ(hunt->hudMessageTime, 10) << c.samples;

        // Along the centre line the hunter walks freely up to the far edge's band.
        hunt->hudMessageTime = 0;
        // Ten units short of the limit, half a second of walking covers 2 and leaves 8.
        Place(0, alongZ - 10.0f);
        Frame(500);
        EXPECT_FLOAT_EQ(hunter->position.x, 0.0f) << c.samples;
        EXPECT_NEAR(hunter->position.z, alongZ - 8.0f, 1e-3f) << c.samples;
        // On the two narrowest maps x = 0 is itself the limit, yet standing on it without pushing
        // outwards raises no message.
        EXPECT_LE(hunt->hudMessageTime, 0) << c.samples;
        // Three seconds would cover 12 units where 8 are left, so the walk ends at the limit.
        Frame(3000);
        EXPECT_FLOAT_EQ(hunter->position.z, alongZ) << c.samples;
        Hold(kW, false);
    }
}

// Forward, backward and running cost life, and so does standing idle; turning and strafing cost
// nothing. Each row is one frame of its own length.
TEST_F(HunterTest, LifeFallsByMovementAndTimeScaleNeverBelowTen)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> keys;
        bool running;
        // The loss grows with the time scale: 700 ms of standing costs 0.01 at scale 1 and 0.04 at
        // scale 4.
        int32_t timeScale, ms;
        float before, after;
    } cases[] = {
        {"idle", {}, false, 1, 700, 100, 99.99f},        {"walking", {kW}, false, 1, 1000, 100, 99.98f},
        {"backward", {kS}, false, 1, 1000, 100, 99.98f}, {"running", {kW}, true, 1, 600, 100, 99.98f},
        {"fast time", {}, false, 4, 700, 100, 99.96f},   {"turning", {kQ}, false, 1, 1000, 100, 100},
        {"strafing", {kD}, false, 1, 1000, 100, 100},    {"floor", {}, false, 1, 700, 10.005f, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Place(200, 400);
        hunter->running = c.running;
        // In the floor row 10.005 - 0.01 would be 9.995, which is held at 10.
        hunter->life = c.before;
        hunt->timeScale = c.timeScale;
        for (int32_t key : c.keys)
            Hold(key);
        Frame(c.ms);
        EXPECT_NEAR(hunter->life, c.after, 1e-4f);
        for (int32_t key : c.keys)
            Hold(key, false);
    }
}

// Calls StepEvent directly, once a foot in each row, and finds out afterwards which sound it
// played and how loud the step was.
TEST_F(HunterTest, StepEventsPanVolumeAndNoise)
{
    const struct
    {
        const char* name;
        float z;
        int32_t state;
        bool crouched;
        // Four sounds make a group, two for each foot: walking has 0 and 1 for the left and 2 and
        // 3 for the right, and running starts at 4.
        int first; // first sound of the group
        int32_t leftPan, rightPan, volume;
        float noise;
    } cases[] = {
        {"water", -300, 1, false, 8, 14, 114, 75, 70},
        {"running", 100, 3, false, 4, 14, 114, 30, 60},
        {"crouched", 100, 1, true, 12, 34, 94, 15, 0},
        {"walking", 100, 1, false, 0, 14, 114, 30, 41},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int foot = 0; foot < 2; ++foot)
        {
            Place(100, c.z);
            hunter->motionState = c.state;
            hunter->crouched = c.crouched;
            // Without speed the step would make no noise, as the end of the test shows.
            hunter->speed = 4.0f;
            // Agrees with the ground, so the splash for entering or leaving water stays out of
            // these figures.
            hunter->inWater = c.z < 0;
            hunter->footToggle = foot;
            hunter->noise = 0;
            // Sets every sound to 64, a pan no row expects, so the sound that was played can be
            // recognised by its new pan.
            for (Sound2D* sound : hunter->footstepSounds)
                sound->SetPan(64, kStoredValueOnly);
            hunter->StepEvent();
            EXPECT_FLOAT_EQ(hunter->noise, c.noise);
            EXPECT_EQ(hunter->footToggle, 1 - foot);
            const int32_t pan = foot == 0 ? c.leftPan : c.rightPan;
            Sound2D* first = hunter->footstepSounds[c.first + 2 * foot];
            Sound2D* second = hunter->footstepSounds[c.first + 2 * foot + 1];
            // Which of the foot's two sounds is taken is left open; the pan tells which one it
            // was.
            Sound2D* played = first->pan == pan ? first : second;
            EXPECT_EQ(played->pan, pan);
            EXPECT_EQ(played->volume, c.volume);
        }
    }
    // Into the water and out again: 140 each, with the step's own noise.
    Place(100, -300);
    hunter->motionState = 1;
    // Claims dry feet while standing in the shallows, so the next step counts as going in.
    hunter->inWater = 0;
    hunter->noise = 0;
    hunter->StepEvent();
    EXPECT_FLOAT_EQ(hunter->noise, 140 + 70);
    // The step before has recorded the water, so moving to dry ground is enough for the second
    // splash.
    Place(100, 100);
    hunter->noise = 0;
    hunter->StepEvent();
    EXPECT_FLOAT_EQ(hunter->noise, 140 + 41);
    // Standing still, or flying, leaves only the splash.
    hunter->speed = hunter->strafeSpeed = 0;
    hunter->noise = 0;
    hunter->StepEvent();
    EXPECT_FLOAT_EQ(hunter->noise, 0);
}

TEST_F(HunterTest, CrouchedNoiseIsLowerAndScentDrifts)
{
    // Stepping out of the shallows crouched: the splash of 140 counts 0.6 of it.
    Place(100, 100);
    hunter->crouched = 1;
    hunter->inWater = 1;
    // Puts the stride just short of a step, so the short frame below brings on the step event by
    // itself.
    hunter->stepPhase = -0.39f;
    hunter->stepDirection = -1.0f;
    Hold(kW);
    Frame(100);
    // A crouched step on dry ground adds no noise of its own, so what remains is the splash: 140 *
    // 0.6 = 84.
    EXPECT_FLOAT_EQ(hunter->noise, 140 * 0.6f);
    Hold(kW, false);

    // Scent drifts towards (100 - life + 40) / 2 by 0.1 a second, up or down.
    const struct
    {
        float life, before, after;
        // For a life of 60 the goal is (100 - 60 + 40) / 2 = 40, for 100 it is 20. The third and
        // fourth rows start within 0.05 of the goal and must stop on it instead of running past by
        // a step of 0.1.
        int32_t ms;
    } drifts[] = {{60, 0, 0.1f, 1000}, {60, 45, 44.8f, 2000}, {60, 39.95f, 40, 1000}, {100, 20.05f, 20, 1000}};
    for (const auto& d : drifts)
    {
        hunter->life = d.life;
        hunter->scent = d.before;
        hunter->crouched = 0;
        Frame(d.ms);
        EXPECT_NEAR(hunter->scent, d.after, 1e-4f) << d.life << " " << d.before;
    }
}

// Crouching is tried in four situations, then running. A refusal leaves the posture alone, and of
// these refusals only the one in water tells the player why.
TEST_F(HunterTest, CrouchAndRunRefusals)
{
    struct Case
    {
        const char* name;
        float z;
        int32_t control, state;
        // The dry row starts out running: going down on a knee ends the run.
        bool runningBefore, crouches, runningAfter;
        const char* message;
    } cases[] = {
        {"dry", 100, 0, 0, true, true, false, ""},
        {"water", -300, 0, 0, false, false, false, "Cannot crouch in water"},
        {"locked", 100, 2, 0, false, false, false, ""},
        {"fixed", 100, 0, 9, false, false, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Place(100, c.z);
        // Cleared for each row, so the message of the water row cannot pass for one of the next.
        hunt->hudMessage[0] = '\0';
        hunt->hudMessageTime = 0;
        hunter->crouched = 0;
        hunter->running = c.runningBefore;
        hunter->controlMode = c.control;
        hunter->motionState = c.state;
        hunter->ToggleCrouch();
        EXPECT_EQ(hunter->crouched != 0, c.crouches);
        EXPECT_EQ(hunter->running != 0, c.runningAfter);
        EXPECT_STREQ(hunt->hudMessage, c.message);
        EXPECT_EQ(hunt->hudMessageTime, c.message[0] ? 3000 : 0);
    }
    // No running while crouched, nor while locked; otherwise Shift toggles it.
    hunter->controlMode = 0;
    hunter->motionState = 0;
    hunter->crouched = 1;
    hunter->ToggleRun();
    EXPECT_EQ(hunter->running, 0);
    hunter->crouched = 0;
    hunter->controlMode = 2;
    hunter->ToggleRun();
    EXPECT_EQ(hunter->running, 0);
    hunter->controlMode = 0;
    hunter->ToggleRun();
    EXPECT_EQ(hunter->running, 1);
    // A tool that forbids running stops it.
    FocusTool tool;
    // The session keeps a bare pointer to this local tool, so it has to be cleared again before
    // the test ends.
    hunt->activeTool = &tool;
    // The run switched on above is ended by the frame's update; ToggleRun is not called again.
    Frame(16);
    EXPECT_EQ(hunter->running, 0);
    hunt->activeTool = nullptr;
}

// Three things in turn: repeated choice of one mode, NextView through the full cycle, and the
// forced return to first person.
TEST_F(HunterTest, ViewModesSubViewsAndTheWayBack)
{
    // Stepping the current mode's sub-view wraps at 1, 3, 2 and 1.
    const int32_t wraps[4][4] = {{0, 0, 0, 0}, {1, 2, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}};
    for (int32_t mode = 0; mode < 4; ++mode)
    {
        // This first call may just change the mode, so the sub-view is set to 0 afterwards and the
        // four counted calls start from a known place.
        hunter->SetViewMode(mode, true);
        hunter->subView[mode] = 0;
        for (int k = 0; k < 4; ++k)
        {
            hunter->SetViewMode(mode, true);
            EXPECT_EQ(hunter->subView[mode], wraps[mode][k]) << mode << " " << k;
        }
        // The walk through the views below expects every mode to start at sub-view 0.
        hunter->subView[mode] = 0;
    }
    // NextView walks every sub-view, and from mode 3 comes back to 0.
    hunter->SetViewMode(0, false);
    const std::pair<int32_t, int32_t> order[] = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {3, 0}, {0, 0}};
    for (const auto& [mode, sub] : order)
    {
        hunter->NextView();
        EXPECT_EQ(hunter->viewMode, mode);
        EXPECT_EQ(hunter->subView[mode], sub);
        // Mode 0 is the first-person view; the other three ask for the hunter's body to be seen.
        EXPECT_EQ(hunter->thirdPersonWanted != 0, mode != 0);
        // In modes 0 and 1 the view frame hangs below the hunter and moves with it; in 2 and 3 it
        // is detached.
        EXPECT_EQ(hunter->viewFrame->GetParent() == hunter, mode <= 1);
    }
    // On a tree stand the view comes back to first person.
    Place(200, 400);
    hunter->SetViewMode(2, false);
    // State 9 holds the hunter in place, and the next frame takes an outside view back to mode 0
    // without touching the state.
    hunter->motionState = 9;
    Frame(16);
    EXPECT_EQ(hunter->viewMode, 0);
    EXPECT_EQ(hunter->viewFrame->GetParent(), hunter);
    EXPECT_EQ(hunter->motionState, 9);
}

// Compares the camera with the hunter in world space. Mode 1 turns with the heading, so (0, 3, -8)
// becomes (-8, 3, 0) at pi/2; mode 2 keeps its offset whatever the heading; mode 3 stands 30 in
// front and turns too.
TEST_F(HunterTest, EachViewPutsTheCameraInItsPlace)
{
    const struct
    {
        int32_t mode, sub;
        float heading;
        Vector3 offset;
    } views[] = {
        {0, 0, 0, {0, 3.4f, 0}}, {1, 0, 0, {0, 3, -8}},        {1, 0, kPi / 2, {-8, 3, 0}},   {1, 1, 0, {0, 3, -16}},
        {1, 2, 0, {0, 11, -37}}, {2, 0, 0, {0, 40, -19}},      {2, 0, kPi / 2, {0, 40, -19}}, {2, 1, 0, {0, 3, -13}},
        {3, 0, 0, {0, 10, 30}},  {3, 0, kPi / 2, {30, 10, 0}},
    };
    for (const auto& view : views)
    {
        SCOPED_TRACE(std::to_string(view.mode) + "/" + std::to_string(view.sub) + " " + std::to_string(view.heading));
        Place(200, 400, view.heading);
        hunter->SetViewMode(view.mode, false);
        // The sub-view is written after the mode is chosen, and the frame then moves the camera
        // there.
        hunter->subView[view.mode] = view.sub;
        Frame(16);
        // Elements 12 to 14 of the world matrix hold the position.
        const Vector3 camera(hunter->camera->world[12], hunter->camera->world[13], hunter->camera->world[14]);
        const Vector3 offset = camera - hunter->position;
        EXPECT_NEAR(offset.x, view.offset.x, 1e-3f);
        EXPECT_NEAR(offset.y, view.offset.y, 1e-3f);
        EXPECT_NEAR(offset.z, view.offset.z, 1e-3f);
        hunter->subView[view.mode] = 0;
    }
    // Crouched, the first-person eye sinks by 3 units a second, down to 3 below.
    hunter->SetViewMode(0, false);
    Place(200, 400);
    hunter->crouched = 1;
    for (const float eye : {-1.5f, -3.0f})
    {
        // Half a second lowers the eye by 1.5, so two frames reach the full 3.
        Frame(500);
        EXPECT_NEAR(hunter->camera->world[13] - hunter->position.y, 3.4f + eye, 1e-3f);
    }
    hunter->crouched = 0;
}

// The pointer turns the view while it rests on the border of the 640 by 480 screen: 0.1 in 100 ms
// is one radian a second. In the middle of the screen nothing turns.
TEST_F(HunterTest, PointerModeTurnsAtTheScreenEdges)
{
    Place(200, 400, 1.0f);
    hunter->controlMode = Hunter::kPointer;
    const struct
    {
        int32_t x, y;
        float turn, pitch;
    } edges[] = {{0, 240, -0.1f, 0}, {639, 240, 0.1f, 0}, {320, 0, 0, -0.1f}, {320, 479, 0, 0.1f}, {320, 240, 0, 0}};
    for (const auto& edge : edges)
    {
        // Turns would add up from row to row without this.
        hunter->heading = 1.0f;
        hunter->lookPitch = 0;
        host.mouseX = edge.x;
        host.mouseY = edge.y;
        Frame(100);
        EXPECT_NEAR(hunter->heading, 1.0f + edge.turn, 1e-5f) << edge.x << "," << edge.y;
        EXPECT_NEAR(hunter->lookPitch, edge.pitch, 1e-5f) << edge.x << "," << edge.y;
        // The pointer stays where it is and shows the arrow.
        EXPECT_EQ(host.mouseX, edge.x);
        EXPECT_EQ(app.cursor->material.texture, app.cursorImages[GameApp::kArrowCursor]);
    }
    // Back in mouse look the cursor sprite loses its picture after the next frame.
    hunter->controlMode = Hunter::kMouseLook;
    Frame(16);
    EXPECT_EQ(app.cursor->material.texture, nullptr);
}

TEST_F(HunterTest, RemovePackItemEmptiesOnlyASlotWithAnItem)
{
    // One tool gets an item id, the other keeps the default; RemovePackItem has to tell them
    // apart.
    FocusTool stamped, unstamped;
    stamped.itemId = 21;
    hunter->pack[3] = &stamped;
    hunter->pack[4] = &unstamped;
    // -1 and 12 lie outside the slots 0 to 11, slot 0 is empty, and slot 4 holds a tool without an
    // item id. None of these calls may change the pack.
    for (int32_t n : {-1, 12, 0, 4})
        hunter->RemovePackItem(n);
    EXPECT_EQ(hunter->pack[3], &stamped);
    EXPECT_EQ(hunter->pack[4], &unstamped);
    hunter->RemovePackItem(3);
    EXPECT_EQ(hunter->pack[3], nullptr);
    hunter->quickSlots[0] = &unstamped;
    // Clearing does not look at item ids: the unstamped tool goes too, from the pack and from the
    // quick slots.
    hunter->ClearPack();
    EXPECT_EQ(hunter->pack[4], nullptr);
    EXPECT_EQ(hunter->quickSlots[0], nullptr);
}

TEST_F(HunterTest, WindFlagTurnsToTheWindAndWavesOnlyWhenShown)
{
    Place(200, 400, 0.25f);
    hunt->windDirection = 1.0f;
    hunt->windSpeed = 2.0f;
    const struct
    {
        int32_t area;
        uint8_t hud;
        // The flag waves in areas 0 and -1 with the HUD shown, not on a range and not while the
        // HUD is hidden.
        bool waves;
    } cases[] = {{0, 1, true}, {-1, 1, true}, {-2, 1, false}, {0, 0, false}};
    for (const auto& c : cases)
    {
        hunt->career.area = c.area;
        hunter->hudVisible = c.hud;
        hunter->windFlag->PlayAnimation(0, false, 0);
        // Animation progress shows in the blend between two keys or in the key counter, so both
        // are kept and a change in either counts as waving.
        const float blend = hunter->windFlag->blend;
        const int32_t keys = hunter->windFlag->keyCounter;
        hunter->heading = 0.25f;
        Frame(50);
        // Pitched by pi/4, turned by the wind's direction less the heading.
        Matrix3 expected;
        // The turn is 1.0 - 0.25 = 0.75. It is checked in every row, so the flag follows the wind
        // even when it does not wave.
        EulerMatrix3(expected, kPi / 4, 0.75f, 0.0f);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(hunter->windFlag->orientation[k], expected[k], 1e-5f) << k;
        EXPECT_EQ(hunter->windFlag->blend != blend || hunter->windFlag->keyCounter != keys, c.waves)
            << c.area << " " << int(c.hud);
    }
}

// Covers mouse look in mouse mode, the fixed pitch limit, and the yaw and pitch ranges that can be
// set from outside.
TEST_F(HunterTest, LookPitchAndHeadingLimits)
{
    // The pointer's offset turns by 0.003 x the field of view a pixel; pitch stops at pi/4,
    // in free flight at pi/2.
    const float perPixel = 0.003f * hunter->camera->GetFieldOfView();
    Place(200, 400);
    // Ten pixels right of and below the middle of the screen, 320 by 240.
    host.mouseX = 330;
    host.mouseY = 250;
    Frame(16);
    EXPECT_NEAR(hunter->heading, 10 * perPixel, 1e-5f);
    EXPECT_NEAR(hunter->lookPitch, 10 * perPixel, 1e-5f);
    // The pointer is put back in the middle once its offset is read, so the next frame measures
    // new movement alone.
    EXPECT_EQ(host.mouseX, 320);
    EXPECT_EQ(host.mouseY, 240);
    for (int32_t state : {0, 8})
    {
        hunter->motionState = state;
        // 2000 pixels ask for far more pitch than either limit allows, so the result is the limit
        // itself.
        host.mouseY = 240 + 2000;
        Frame(16);
        EXPECT_FLOAT_EQ(hunter->lookPitch, state == 8 ? kPi / 2 : kPi / 4);
    }
    hunter->motionState = 0;

    // A centre of 3.4e38 means no limit.
    hunter->yawLimitCentre = 3.4e38f;
    // The half range of 0.1 has no effect while the centre says no limit; a heading of 5 passes
    // through.
    hunter->yawLimitHalfRange = 0.1f;
    hunter->heading = 5.0f;
    Frame(16);
    EXPECT_FLOAT_EQ(hunter->heading, 5.0f);
    // A range across 0 holds on both sides, before and after the wrap into 0..2 pi.
    hunter->yawLimitCentre = 0.1f;
    hunter->yawLimitHalfRange = 0.3f;
    const struct
    {
        // The range runs from -0.2 to 0.4. -0.5 goes to the nearer end, -0.2, stored as 2 pi -
        // 0.2; 0.7 goes to 0.4; -0.1 is inside and is merely wrapped.
        float before, after;
    } turns[] = {{-0.1f, 2 * kPi - 0.1f},
                 {2 * kPi - 0.1f, 2 * kPi - 0.1f},
                 {-0.5f, 2 * kPi - 0.2f},
                 {2 * kPi - 0.5f, 2 * kPi - 0.2f},
                 {0.7f, 0.4f}};
    for (const auto& t : turns)
    {
        hunter->heading = t.before;
        Frame(16);
        EXPECT_NEAR(hunter->heading, t.after, 1e-4f) << t.before;
    }
    hunter->pitchLimitCentre = 0.2f;
    hunter->pitchLimitHalfRange = 0.1f;
    // 0.6 is above 0.2 + 0.1 and comes back to 0.3.
    hunter->lookPitch = 0.6f;
    Frame(16);
    EXPECT_FLOAT_EQ(hunter->lookPitch, 0.3f);
}

// Clicks through the whole HUD at both screen sizes. HudClick says whether it took the click, and
// much of the test is about clicks it takes without doing anything.
TEST_F(HunterTest, HudClicksAt640And800)
{
    FocusTool slotTool, packTool;
    hunter->quickSlots[2] = &slotTool;
    hunter->pack[5] = &packTool;
    hunt->career.area = 0;
    for (int32_t width : {640, 800})
    {
        host.device.screenWidth = width;
        host.device.screenHeight = width == 640 ? 480 : 600;
        // Setup lays the HUD out for the new size. The two tools are put in again after it, since
        // Setup fills the slots from the career.
        hunter->Setup(1000.0f);
        hunter->hudVisible = 1;
        hunter->quickSlots[2] = &slotTool;
        hunter->pack[5] = &packTool;
        const int32_t height = host.device.screenHeight;
        // The 640-wide HUD is centred, so it starts at 0 on the narrow screen and at 80 on the
        // wide one.
        const int32_t left = width / 2 - 320;
        SCOPED_TRACE(width);
        // The backpack button: at the left edge above the stealth picture on narrow screens,
        // left of it at the bottom on wide ones.
        const int32_t buttonX = width < 800 ? 0 : left - 48;
        const int32_t buttonY = width < 800 ? height - 64 - 40 - 4 : height - 40;
        EXPECT_EQ(hunter->backpackButton->x, buttonX);
        EXPECT_EQ(hunter->backpackButton->y, buttonY);
        EXPECT_TRUE(hunter->HudClick(0, buttonX + 5, buttonY + 5));
        EXPECT_EQ(hunter->backpackOpen, 1);
        // The open pack: its picture (128 high) above the bar; icon 5 is row 1, column 1.
        const int32_t packY = height - 64 - 128;
        slotTool.activations = packTool.activations = 0;
        // Button 1 on an icon is taken, but neither uses the tool nor closes the pack.
        EXPECT_TRUE(hunter->HudClick(1, left + 15 + 56 + 10, packY + 60 + 55 + 10));
        EXPECT_EQ(packTool.activations, 0);
        EXPECT_EQ(hunter->backpackOpen, 1);
        // Slot 0 of the pack is empty, so the click is not taken.
        EXPECT_FALSE(hunter->HudClick(0, left + 15 + 10, packY + 60 + 10));
        // Using a tool from the pack makes it the active one and closes the pack.
        EXPECT_TRUE(hunter->HudClick(0, left + 15 + 56 + 10, packY + 60 + 55 + 10));
        EXPECT_EQ(packTool.activations, 1);
        EXPECT_EQ(hunt->activeTool, &packTool);
        EXPECT_EQ(hunter->backpackOpen, 0);
        // The top strip of the open panel closes it.
        hunter->backpackOpen = 1;
        EXPECT_TRUE(hunter->HudClick(0, left + 100, packY + 63));
        EXPECT_EQ(hunter->backpackOpen, 0);
        // The weekday switches fast time on and off.
        const int32_t dayX = left + 640 - 112, dayY = height - 64 - 16;
        hunt->timeScale = 1;
        EXPECT_TRUE(hunter->HudClick(0, dayX + 3, dayY + 3));
        EXPECT_EQ(hunt->timeScale, 4);
        // Switching fast time on also starts a 3-second indicator at the clock.
        EXPECT_EQ(hunter->clockIndicatorTimer, 3000);
        EXPECT_TRUE(hunter->HudClick(0, dayX + 3, dayY + 3));
        EXPECT_EQ(hunt->timeScale, 1);
        // Quick slot 2 lies from width / 2 - 128 to width / 2 - 64; slot 1 is empty.
        EXPECT_TRUE(hunter->HudClick(0, width / 2 - 128, height - 10));
        EXPECT_EQ(hunt->activeTool, &slotTool);
        // 150 left of the middle falls in quick slot 1, which holds nothing.
        EXPECT_FALSE(hunter->HudClick(0, width / 2 - 150, height - 10));
        // The posture rows: crouch, run, nothing.
        hunter->crouched = hunter->running = 0;
        hunter->controlMode = 0;
        hunter->motionState = 0;
        Place(200, 400);
        EXPECT_TRUE(hunter->HudClick(0, left + 600, height - 64 + 25));
        EXPECT_EQ(hunter->running, 1);
        // Crouching from a run ends the run here as well, just as ToggleCrouch does.
        EXPECT_TRUE(hunter->HudClick(0, left + 600, height - 64 + 5));
        EXPECT_EQ(hunter->crouched, 1);
        EXPECT_EQ(hunter->running, 0);
        // Below the two rows the click is still taken, but the posture stays.
        EXPECT_TRUE(hunter->HudClick(0, left + 600, height - 64 + 50));
        EXPECT_EQ(hunter->crouched, 1);
        hunter->crouched = 0;
        // Lets go of the tool before the next screen size sets the hunter up again.
        hunt->SetActiveTool(nullptr);
    }
    // Nothing while the HUD is hidden; on a range the weekday keeps the clock.
    hunter->hudVisible = 0;
    EXPECT_FALSE(hunter->HudClick(0, 5, 5));
    hunter->hudVisible = 1;
    hunt->career.area = -2;
    // The screen is still 800 by 600, so this is the weekday's place from the last round: left
    // edge 80, height 600.
    EXPECT_FALSE(hunter->HudClick(0, 80 + 640 - 112 + 3, 600 - 64 - 16 + 3));
    EXPECT_EQ(hunt->timeScale, 1);
    // The slots point at tools local to this test, so they are emptied before those go away.
    hunter->ClearPack();
}

// Hour n is shown as the hour it ends on: n % 12 + 1. Half of the day and weekday also go by n +
// 1, so 11 is 12 pm, 23 is 12 am of the next day, and 167 gives 168 / 24 = 7, which wraps to
// weekday 0.
TEST_F(HunterTest, TheClockOfHourCounts)
{
    const struct
    {
        int32_t hour, shown;
        bool pm;
        int32_t weekday;
    } hours[] = {{0, 1, false, 0},  {6, 7, false, 0},   {7, 8, false, 0},    {10, 11, false, 0},
                 {11, 12, true, 0}, {12, 1, true, 0},   {22, 11, true, 0},   {23, 12, false, 1},
                 {24, 1, false, 1}, {47, 12, false, 2}, {167, 12, false, 0}, {185, 6, true, 0}};
    for (const auto& h : hours)
    {
        hunt->hour = h.hour;
        EXPECT_EQ(Hunter::ClockHour(h.hour), h.shown) << h.hour;
        EXPECT_EQ(Hunter::ClockIsPm(h.hour), h.pm) << h.hour;
        EXPECT_EQ(hunt->GetDayOfWeek(), h.weekday) << h.hour;
    }
}

TEST_F(HunterTest, CameraWordTogglesTheAdjustmentFromTheSetting)
{
    // Keys arrive as capital codes whatever case is written here, so Shift alone decides the case
    // that is kept. The hunter does not claim these keys while the word is typed.
    auto type = [&](const char* letters)
    {
        for (const char* c = letters; *c; ++c)
            EXPECT_FALSE(hunter->CameraAdjustKey(*c == ' ' ? ' ' : std::toupper(*c)));
    };
    // Without Ctrl the letters are not kept.
    type("skyhook");
    EXPECT_EQ(hunter->cameraAdjustMode, 0);
    Hold(kLeftCtrl);
    // The word is looked for at the end of what was typed, so the letters in front do not spoil
    // it. A match empties the buffer.
    type("xxSKYHOOK");
    EXPECT_EQ(hunter->cameraAdjustMode, 1);
    EXPECT_STREQ(hunt->hudMessage, "The cameras are now moveable!");
    EXPECT_EQ(hunt->hudMessageTime, 2000);
    EXPECT_STREQ(hunter->typedLetters, "");
    // With Shift the letters stay capitals and do not match.
    Hold(kLeftShift);
    type("skyhook");
    EXPECT_STREQ(hunter->typedLetters, "SKYHOOK");
    EXPECT_EQ(hunter->cameraAdjustMode, 1);
    Hold(kLeftShift, false);
    // The unmatched capitals are still in the buffer, and the word after them is found all the
    // same, this time switching the mode off.
    type("a skyhook");
    EXPECT_EQ(hunter->cameraAdjustMode, 0);
    EXPECT_STREQ(hunt->hudMessage, "This cameras will not move.");

    // A full buffer starts again instead of writing past its end.
    std::memset(hunter->typedLetters, 'q', Hunter::kTypedLetters - 1);
    hunter->typedLetters[Hunter::kTypedLetters - 1] = '\0';
    type("z");
    EXPECT_STREQ(hunter->typedLetters, "z");

    // Without a word in the settings nothing switches it on.
    app.settings.cameraAdjustWord.clear();
    // The mode is off before this, so it must still be off afterwards: an empty word matches
    // nothing.
    type("skyhook");
    EXPECT_EQ(hunter->cameraAdjustMode, 0);
    Hold(kLeftCtrl, false);
}

// Edits one placement key by key and reads the numbers back from the message, which counts cameras
// and views from 1: mode 1, sub-view 1 is "Camera 2, View 2".
TEST_F(HunterTest, CameraAdjustmentEditsTheCurrentView)
{
    // The adjustment keys work once the mode is on, so the word is typed first.
    Hold(kLeftCtrl);
    for (char c : std::string("SKYHOOK"))
        hunter->CameraAdjustKey(c);
    Hold(kLeftCtrl, false);
    hunter->SetViewMode(1, false);
    hunter->subView[1] = 1;
    // The increment starts at 1, so x goes from 0 to 1.00.
    hunter->CameraAdjustKey(0xDD); // ] : x up
    hunter->CameraAdjustKey('O');  // increment down to 0.95
    // The increment is now 0.95, and z goes from -16 to -16.95.
    hunter->CameraAdjustKey(0xBE); // . : z down
    // Rotations count in steps of 1/64, so the message shows -1.00 whatever the increment is.
    hunter->CameraAdjustKey(0x67); // numpad 7: rotation x down
    hunter->CameraAdjustKey('L');
    EXPECT_STREQ(hunt->hudMessage,
                 "Camera 2, View 2\nCam Location: X(SqBrackets) = 1.00  Y(;') = 3.00 Z(./) = -16.95\nCam Location "
                 "increment(OP): 0.95\n1/64 Rotation: Rx(Num:79) = -1.00  Ry(Num:46) = 0.00  Rz(Num:13) = 0.00\nCama "
                 "moves up-down with view?(L) Yes");
    EXPECT_EQ(hunt->hudMessageTime, 3000);
    // The placements are static and outlast this hunter, so the defaults are copied back for the
    // tests that follow.
    std::copy(&Hunter::kDefaultPlacements[0][0], &Hunter::kDefaultPlacements[0][0] + 12, &Hunter::placements[0][0]);
    // P raises the increment again, undoing the O above.
    hunter->CameraAdjustKey('P');
}

// Runs the hunt's own Update instead of the fixture's Frame, to see that it updates the hunter and
// passes position, noise and scent to the props and creatures.
TEST_F(HunterTest, TheSessionRunsTheHunterAndHandsItsSensesOn)
{
    Place(200, 400);
    hunter->life = 60;
    hunter->scent = 33.7f;
    hunt->creatures.AddHead(new Creature);
    app.SetScreen(hunt);
    for (uint8_t near : {0, 1})
    {
        SoundProxProp::inRange = near;
        host.device.NextFrame(16);
        // Update is called directly, so the frame time is set by hand to match the device's 16 ms.
        app.frameSeconds = 0.016f;
        hunt->Update();
        // The hunter notes the frame it was last updated in, which shows that the session reached
        // it.
        EXPECT_EQ(hunter->lastFrameNumber, host.device.frameCount);
        // The props are given the address of the position, not a copy, so they follow the hunter
        // as it moves.
        EXPECT_EQ(SoundProxProp::ViewerPosition, &hunter->position.x);
        // The fraction is cut off, and a sound prop in range adds 100 to the noise.
        EXPECT_EQ(Creature::NoiseLevel, static_cast<int32_t>(hunter->noise) + (near ? 100 : 0));
        // The scent starts at 33.7 and barely drifts in 16 ms, so creatures are given 33: cut off,
        // not rounded.
        EXPECT_EQ(Creature::ScentLevel, static_cast<int32_t>(hunter->scent));
    }
    // The flag is static and would otherwise stay set for the tests after this one.
    SoundProxProp::inRange = 0;
    // The tags-filled question puts the hunter into pointer mode.
    hunt->tagsLeft = 0;
    // With no tags left and the mission result still at -1, the next update asks its question.
    hunt->career.missionResult = -1;
    host.device.NextFrame(16);
    hunt->Update();
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    // Takes the hunt off the screen before the fixture is torn down.
    app.SetScreen(nullptr);
}
} // namespace
