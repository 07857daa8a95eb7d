/*
 * Drives a boat over the terrain's water. Activate boards the hunter and starts the engine; each
 * Update then turns keys and mouse into throttle and steering, applies thrust, moves and turns
 * body, leans hull and sets the height, and Render draws the result and lets the motion decay.
 * Position and heading live in body and the lean in its child hull, so leaning does not change the
 * course. KeyDown picks the landing point and side on Escape, and Deactivate reads them to put the
 * rider off.
 */
#include "game/equipment/Boat.h"

#include "core/RayHit.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "driver/qMaterial.h"
#include "game/equipment/BoatRules.h"
#include "game/equipment/HuntMessages.h"
#include "game/equipment/LandDriveRules.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/GameApp.h"
#include "model/qParticleSystem.h"
#include "render/qMesh.h"
#include "terrain/qTerrain.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
constexpr const char* kModel = "../Objects/Boat/boat.tesk";

const Vector3 kRiderOffset{0.0f, 6.0f, -15.0f};
constexpr float kThrottleStep = 0.0001f;
constexpr float kMouseSteer = 0.005f;
constexpr int32_t kDeadZone = 20;
constexpr float kSpraySpeed = 5.0f;
constexpr float kBobStep = 0.2f;
constexpr float kUpright = 0.89f;
constexpr float kLeanSpeed = 0.05f;
constexpr float kLeanShare = 0.3f;
constexpr float kLandingLift = 5.0f;
constexpr float kEngineNoise = 1000.0f;

//! Water depth at a point: the water's height over the ground's.
float Depth(const qTerrain& ground, const Vector3& point)
{
    // Negative where the ground stands above the water level.
    return ground.GetWaterHeight(point) - ground.GetHeightAt(point);
}
} // namespace

// One phase for all boats, which carries on from ride to ride.
float Boat::bobPhase = 0.0f;

Boat::Boat() = default;

Boat::~Boat()
{
    Boat::Release();
}

void Boat::Load(qDevice* device)
{
    savedVelocity = {};
    VehicleIntegrator& motion = Motion();
    motion.displacement = motion.velocity = motion.acceleration = {};
    body = new qFrame;
    hull = new qVisual;
    if (std::unique_ptr<qFrame> parts{LoadParts(device, kModel)})
    {
        // The file's last visual is the hull.
        if (auto* source = dynamic_cast<qVisual*>(parts->GetChild(0)); source && source->mesh)
        {
            // The mesh changes owner here. Clearing the source's pointer keeps the mesh alive when
            // the loaded parts are deleted below.
            hull->mesh = source->mesh;
            source->mesh = nullptr;
        }
        // A deleted child leaves its parent's list, which is what brings this loop to an end.
        while (qFrame* child = parts->GetChild(0))
            delete child;
    }
    if (hull->mesh)
    {
        // The bounds are computed again after scaling because halfSize comes from them: a mesh 60
        // long shrinks to 6 and gives a halfSize.z of 3.
        hull->mesh->Scale(0.1f);
        hull->mesh->ComputeBounds();
    }
    hull->SetParent(body);
    DressDriver(device, hull->mesh, "Boat");
    LoadSounds("Sound/boatidle.wav", "Sound/boatrun.wav", "Sound/boatstrt.wav", "Sound/boatstop.wav");
    if (hull->mesh)
    {
        BoundingBox box;
        hull->mesh->GetBounds(&box);
        halfSize = (box.max - box.min) * 0.5f;
    }
    exhaust = LoadEmitter(device, "fx/BoatExhaust.par");
    if (exhaust)
    {
        exhaust->position = Vector3(0.0f, halfSize.y, -5.0f);
        exhaust->SetParent(hull);
    }
    spray = LoadEmitter(device, "fx/BoatWaterSpray.par");
    if (spray)
    {
        spray->position = Vector3(0.0f, 1.0f, -4.0f);
        spray->SetParent(hull);
    }
}

// The ride starts from savedVelocity, which both Load and a press of Escape set to zero.
void Boat::SetupMotion()
{
    ::SetupMotion(Motion(), kBoatConstants, savedVelocity);
}

void Boat::ApplyThrust(float seconds)
{
    ApplyBoatThrust(Motion(), seconds);
}

void Boat::DecayMotion()
{
    DecayBoatMotion(Motion());
}

bool Boat::Activate()
{
    // A refused boarding leaves the engine, the motion and the spray untouched.
    if (!Board(kRiderOffset))
        return false;
    StartEngine();
    SetupMotion();
    StartRide(hull);
    // The spray starts with the drive.
    if (spray)
        spray->SetParent(hull);
    return true;
}

void Boat::ReadInput(float seconds)
{
    VehicleIntegrator& motion = Motion();
    GameApp& app = *gGameApp;
    const float speed = motion.velocity.z;
    const int32_t centreX = app.device->GetScreenWidth() / 2;
    const int32_t centreY = app.device->GetScreenHeight() / 2;
    // Centring the cursor before it is read below leaves no offset to steer with, so the mouse
    // takes effect only once the boat is moving fast enough.
    if (std::fabs(speed) < kDismountSpeed)
        app.SetMousePos(centreX, centreY);

    throttleUp = throttleDown = 0;
    // The limits test the speed, not the throttle. With both directions held the two steps cancel
    // out, yet both flags are set.
    if (Held(kUp, kW) || rightButton)
        if (std::fabs(speed) < kBoatTopSpeed)
        {
            motion.throttle += kThrottleStep;
            throttleUp = 1;
        }
    if (Held(kDown, kS) || leftButton)
        if (speed > kBoatTopReverse)
        {
            motion.throttle -= kThrottleStep;
            throttleDown = 1;
        }

    int32_t x = 0, y = 0;
    app.GetMousePos(&x, &y);
    const int32_t dx = x - centreX;
    // An offset of 20 pixels still lies in the dead zone; 60 sets the steering to 0.3. The mouse
    // sets the value, while the keys below add to it.
    const bool mouseSteers = std::abs(dx) > kDeadZone && speed != 0.0f;
    if (mouseSteers)
        motion.steer = static_cast<float>(dx) * kMouseSteer;

    leftPressed = Held(kLeft, kA) ? 1 : 0;
    rightPressed = Held(kRight, kD) ? 1 : 0;
    if (leftPressed)
    {
        // Centring the cursor keeps an old mouse offset from taking over when the key is let go.
        app.SetMousePos(centreX, centreY);
        motion.steer -= turnRate;
        turnRate = GrowTurnRate(turnRate, speed, seconds);
    }
    if (rightPressed)
    {
        app.SetMousePos(centreX, centreY);
        motion.steer += turnRate;
        turnRate = GrowTurnRate(turnRate, speed, seconds);
    }
    // The turn rate built up by a held key falls back only when neither keys nor mouse steer.
    if (!leftPressed && !rightPressed && !mouseSteers)
        turnRate = kBoatRestTurnRate;
}

const Matrix4* Boat::Update(float frameSeconds)
{
    HuntSession* hunt = gHuntSession;
    if (!hunt || !hunt->hunter || !body || !Ground() || !gGameApp || !gGameApp->device)
        return &world;
    VehicleIntegrator& motion = Motion();
    // A frame of 0.5 seconds counts as 0.2, which keeps a long stall from causing a jump in
    // steering or bobbing; 0.25 passes unchanged.
    const float seconds = frameSeconds > 0.3f ? 0.2f : frameSeconds;

    ReadInput(seconds);
    SwitchEngineSounds(Held(kUp, kW) || rightButton || Held(kDown, kS) || leftButton);

    // LeanHull compares the acceleration on either side of the thrust, so these copies must be
    // taken right before and right after it.
    accelerationXBefore = motion.acceleration.x;
    accelerationZBefore = motion.acceleration.z;
    ApplyThrust(ForceStepSeconds(frameSeconds));
    accelerationXAfter = motion.acceleration.x;
    accelerationZAfter = motion.acceleration.z;
    SetEmitting(spray, std::fabs(motion.velocity.z) >= kSpraySpeed);

    // Moving comes before floating, because Float reads the ground and water heights at the new
    // position.
    MoveOnWater(frameSeconds);
    LeanHull();
    Float(seconds);

    Hunter* hunter = hunt->hunter;
    hunter->controlMode = Hunter::kLocked;
    ShowBottomMessage("Use arrow keys or AWSD to control the vehicle. Press ESC to exit.", 100);
    hunter->noise += kEngineNoise;
    return &world;
}

void Boat::MoveOnWater(float)
{
    HuntSession* hunt = gHuntSession;
    const qTerrain& ground = *Ground();
    VehicleIntegrator& motion = Motion();

    // The boat's displacement is taken as it is, without the land vehicles' feet.
    Vector3 step = Forward() * motion.displacement.z;
    // Half the terrain's extent: 512 cells of size 8 reach 2048 each way.
    const float halfWidth = static_cast<float>(ground.width) * ground.cellSize * 0.5f;
    const float halfDepth = static_cast<float>(ground.height) * ground.cellSize * 0.5f;
    if (CorrectAtAreaEdge(body->position, step, halfWidth, halfDepth))
        ShowHudMessage("You've reached the edge of the hunting area", 10);

    // Worked out after the edge check, so the depth test sees the step as that check left it.
    const Vector3 target = body->position + step;
    // A refused step is dropped whole, but the turn below still happens, so the boat can be
    // steered back towards deeper water.
    if (!RefusedByShallows(Depth(ground, body->position), Depth(ground, target)))
        body->position += step;

    // Positive yaw turns the forward axis towards +x, as the hunter's heading does.
    RotateAxes(body->orientation, Vector3(0.0f, 1.0f, 0.0f), motion.yawStep);
    hunt->hunter->compassOrientation = body->orientation;
}

void Boat::LeanHull()
{
    const float speed = Motion().velocity.z;
    HullLeanInput input;
    input.accelerationXBefore = accelerationXBefore;
    input.accelerationZBefore = accelerationZBefore;
    input.accelerationXAfter = accelerationXAfter;
    input.accelerationZAfter = accelerationZAfter;
    input.throttleUp = throttleUp != 0;
    input.throttleDown = throttleDown != 0;
    input.left = leftPressed != 0;
    input.right = rightPressed != 0;
    const HullLean lean = ChooseHullLean(input);

    const bool turning = (leftPressed || rightPressed) && speed != 0.0f;
    // Set and used up within this call: 1 means the player is driving or turning and the hull may
    // lean, 0 lets it right itself.
    leanCountdown = throttleUp || throttleDown || turning ? 1 : 0;
    if (leanCountdown == 1)
    {
        const Matrix3& o = hull->orientation;
        const Vector3 up(o.m[3], o.m[4], o.m[5]);
        const float length = Length(up);
        const float upY = length > 0.0f ? up.y / length : 0.0f;
        // 0.89 is the cosine of about 27 degrees, the tilt beyond which no more lean is added. The
        // hull also leans only while running forward.
        if (lean.chosen && upY > kUpright && upY <= 1.0f && speed > kLeanSpeed)
            TurnLocal(hull, lean.axis, kLeanShare * lean.angle);
        leanCountdown = 0;
    }
    else if (lean.restore > 0.0f)
        TurnTowardsUpright(hull, lean.restore);
}

void Boat::Float(float seconds)
{
    const qTerrain& ground = *Ground();
    float y = ground.GetHeightAt(body->position);
    const float water = ground.GetWaterHeight(body->position);
    // The boat rests on whichever is higher, so over dry land it sits on the ground.
    if (water > y)
        y = water;
    if (Motion().velocity.z < kBoatBobSpeed)
    {
        // The phase moves by a fixed step per call, so a full bob takes about 31 calls. Its height
        // grows with the frame time: at 0.02 seconds it is at most 0.06 either way.
        bobPhase += kBobStep;
        y -= std::sin(bobPhase) * seconds * 3.0f;
    }
    body->position.y = y;
    body->UpdateTree(0.0f);
}

bool Boat::Render(qDevice* device)
{
    if (body)
    {
        // The boat gets the nearest tenth of the depth range, so scenery drawn in the rest cannot
        // cover it. Afterwards the range goes back to that rest for later drawing.
        device->SetDepthRange(0.0f, 0.1f);
        if (hull)
            hull->Render(device);
        if (spray)
            spray->Render(device);
        if (exhaust)
            exhaust->Render(device);
        device->SetDepthRange(0.1f, 1.0f);
    }
    // No drawn flag: only the hunt draws the boat, once a frame.
    DecayMotion();
    device->FlushScene();
    return true;
}

bool Boat::KeyDown(int32_t key)
{
    HuntSession* hunt = gHuntSession;
    if (key != kEscape || !hunt || !body)
        return false;
    savedVelocity = {};
    if (const qTerrain* ground = Ground())
        for (int32_t side = 0; side < kLandingSides; ++side)
        {
            // Sides are tried in order and the first whose ground lies above the water wins;
            // ground level with the water does not count as land.
            const Vector3 point = BoatLandingPoint(body->position, Forward(), Side(), side);
            if (ground->GetWaterHeight(point) < ground->GetHeightAt(point))
            {
                // Stored before the tool is dropped, since Deactivate takes the landing from these
                // two members.
                dismountPoint = point;
                dismountSide = side;
                hunt->SetActiveTool(nullptr);
                return false;
            }
        }
    // While the menu is up the hunter stands where the boat floats, not where he last landed.
    dismountPoint = body->position;
    dismountSide = kLandBehind;
    OpenEscMenu("You can only disembark near land");
    return false;
}

bool Boat::Deactivate()
{
    HuntSession* hunt = gHuntSession;
    if (!hunt || !body)
        return false;
    // The ids go with the plays, so the next ride's idle is heard again.
    StopEngine(true);
    if (const qTerrain* ground = Ground())
    {
        // The rider is set down 5 above the higher of ground and water: ground at 12 and water at
        // 10 give 17.
        const float floor = ground->GetHeightAt(dismountPoint);
        const float water = ground->GetWaterHeight(dismountPoint);
        dismountPoint.y = (water > floor ? water : floor) + kLandingLift;
    }
    PutRiderOff(BoatLandingHeading(Forward(), dismountSide));
    if (spray)
    {
        // The spray stays behind in the world, and Activate hangs it on the hull again.
        spray->stopped = 1;
        spray->SetParent(hunt->world);
    }
    Park(body->position.y);
    return false;
}

void Boat::Release()
{
    // After a ride the spray hangs on the world instead of the hull, so it is deleted by itself.
    // The cleared pointers let the destructor run after an explicit Release.
    delete spray;
    spray = nullptr;
    delete hull;
    hull = nullptr;
    Vehicle::Release();
}
