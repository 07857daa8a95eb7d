// The land vehicles' common shape: mounting, the per-frame drive, getting off and drawing.
#include "game/equipment/LandVehicle.h"

#include "core/RayHit.h"
#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/LandDriveRules.h"
#include "game/hunt/ChildList.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/Collision.h"
#include "game/platform/InputSystem.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/Sound2D.h"
#include "game/shell/EscMenuPanel.h"
#include "game/shell/GameApp.h"
#include "model/TeskFile.h"
#include "model/qParticleSystem.h"
#include "props/qTerrainObject.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr int32_t kEnd = 207, kX = 45;

// Added once per ReadInput call, whatever the length of the frame.
constexpr float kThrottleStep = 0.0001f;
constexpr float kKeySteer = 0.1f;
// In pixels from the screen centre, to either side.
constexpr int32_t kDeadZone = 20;
constexpr float kRunningSpeed = 1.5f;
constexpr float kReverseYawSpeed = -0.7f;
constexpr float kShoreDepth = -3.0f;
constexpr float kDismountSide = 10.0f;
constexpr float kDismountLift = 5.0f;
constexpr float kAlignment = 0.025f;
constexpr float kEngineNoise = 1000.0f;

// The text goes through "%s" so that a percent sign in it is not read as a conversion; text longer
// than the buffer is cut.
void Message(char* text, size_t size, int32_t& time, const char* message, int32_t ms)
{
    std::snprintf(text, size, "%s", message);
    time = ms;
}

} // namespace

// Each test answers false while there is no hunt.
GroundTypes LandVehicle::groundTypes = {
    [](const Vector3& point) { return gHuntSession && gHuntSession->IsRoadAt(point) != 0; },
    [](const Vector3& point) { return gHuntSession && gHuntSession->IsDustyAt(point) != 0; },
    [](const Vector3& point) { return gHuntSession && gHuntSession->IsSnowAt(point) != 0; },
};

LandVehicle::LandVehicle() = default;

// Named with its class because overrides in derived classes no longer apply once this destructor
// runs.
LandVehicle::~LandVehicle()
{
    LandVehicle::Release();
}

void LandVehicle::PitchBody(float pitch, float lift)
{
    TurnLocal(body, Vector3(1.0f, 0.0f, 0.0f), pitch);
    body->position.y += lift;
}

// Positive when the ground is above the point, the sign ChoosePitch expects. Without terrain the
// gap is 0, but world is still written.
float LandVehicle::GroundGap(const Vector3& local, Vector3* world) const
{
    *world = ToWorld(local);
    qTerrain* ground = Ground();
    return ground ? ground->GetHeightAt(*world) - world->y : 0.0f;
}

// Sorts the loaded model's children into wheels and chassis and drops the rest. takeGear returns
// true when it takes ownership of the wheel; otherwise the part is deleted at the end of its pass.
void LandVehicle::LoadModelParts(qDevice* device, const char* model, int32_t gearCount,
                                 const std::function<bool(int32_t, qVisual*)>& takeGear,
                                 const std::function<bool(const char*)>& isChassis)
{
    savedVelocity = {};
    VehicleIntegrator& motion = Motion();
    motion.displacement = motion.velocity = motion.acceleration = {};
    // Made before the parts are loaded, so body and chassis exist even when LoadParts returns
    // nothing; the chassis then has no mesh from the model.
    body = new qFrame;
    chassis = new qVisual;
    std::unique_ptr<qFrame> parts(LoadParts(device, model));
    if (!parts)
        return;
    // Detaching makes the next child number 0, which is what lets this loop advance and end.
    while (qFrame* child = parts->GetChild(0))
    {
        child->Detach();
        std::unique_ptr<qFrame> owned(child);
        auto* part = dynamic_cast<qVisual*>(child);
        if (!part)
            continue;
        const size_t length = std::strlen(part->name);
        if (std::strstr(part->name, "wheel"))
        {
            // The last character of the name picks the slot: "wheel1" gives 0 and "wheel3" gives
            // 2. A name ending in anything outside the gear count is skipped.
            const int32_t slot = length ? part->name[length - 1] - '1' : -1;
            if (slot < 0 || slot >= gearCount)
                continue;
            if (part->mesh)
                part->mesh->Scale(0.1f);
            // The offset shrinks by the same factor as the mesh, or the wheels would stand ten
            // times too far out.
            part->position *= 0.1f;
            if (takeGear(slot, part))
                owned.release();
        }
        else if (isChassis(part->name) && part->mesh)
        {
            // If several parts pass isChassis, the last mesh stays. The part gives up its pointer
            // because the part itself is deleted at the end of the pass.
            delete chassis->mesh;
            chassis->mesh = part->mesh;
            part->mesh = nullptr;
        }
    }
}

// LoadModelParts must have run, since chassis and body are used unchecked. The shadow is made
// before TakeChassisBox, which sizes it.
void LandVehicle::FinishLoad(qDevice* device, const char* idle, const char* run, const char* start, const char* stop)
{
    chassis->SetParent(body);
    LoadSounds(idle, run, start, stop);
    shadow = new BlobShadow(device);
    if (gHuntSession && gHuntSession->world)
        shadow->SetParent(gHuntSession->world);
    TakeChassisBox();
}

// Hands three contact points, their world heights and the body's tilt to the free function of the
// same name; the leading colons are needed because the member hides it.
void LandVehicle::ApplyContactForces(const Vector3* contacts, float seconds)
{
    GroundContacts ground{};
    for (int32_t i = 0; i < 3; ++i)
    {
        ground.local[i] = contacts[i];
        ground.height[i] = ToWorld(contacts[i]).y;
    }
    const Vector3 up = Up();
    const float length = Length(up);
    // The cosine of the tilt: 1 upright, 0 on its side. A zero up axis counts as upright.
    ground.upY = length > 0.0f ? up.y / length : 1.0f;
    ::ApplyGroundForces(Motion(), ground, seconds);
}

// The bounds are read before the mesh is scaled, which is why size applies the 0.1 itself. A mesh
// 80 wide gives size 8, collision radius 4 and shadow scale 24. Each call shrinks the mesh again,
// so it belongs to one load.
void LandVehicle::TakeChassisBox()
{
    if (!chassis->mesh)
        return;
    BoundingBox box;
    chassis->mesh->GetBounds(&box);
    const Vector3 size{(box.max.x - box.min.x) * 0.1f, (box.max.y - box.min.y) * 0.1f, (box.max.z - box.min.z) * 0.1f};
    chassis->mesh->Scale(0.1f);
    chassis->mesh->ComputeBounds();
    collisionRadii = size * 0.5f;
    if (shadow)
        shadow->scale = Vector3(3.0f * size.x, 1.0f, 3.0f * size.z);
}

bool LandVehicle::Activate()
{
    if (!Board(RiderOffset()))
        return false;
    gHuntSession->hunter->SetVehicle(this);

    VehicleIntegrator& motion = Motion();
    const float speed = savedVelocity.z;
    // Either direction counts: a velocity above 1.5 left from an earlier ride presets the engine's
    // rate before StartEngine.
    if (std::fabs(speed) > kRunningSpeed)
    {
        // The limit of the ground the ride stopped on; off road before any drive.
        const float top = motion.maxSpeed > 0.0f ? motion.maxSpeed : MaxSpeed(false);
        runSound->SetPlaybackRate(ResumeSoundRate(speed, top, RunRateBase(), ResumeRateSpan()), kStoredValueOnly);
    }
    StartEngine();
    SetupMotion(motion, Constants(), savedVelocity);
    StartRide(chassis);
    MountGroundEffect();
    return true;
}

void LandVehicle::ReadInput(DriveInput& input)
{
    VehicleIntegrator& motion = Motion();
    GameApp& app = *gGameApp;
    const float speed = motion.velocity.z;
    const int32_t centreX = app.device->GetScreenWidth() / 2;
    const int32_t centreY = app.device->GetScreenHeight() / 2;
    // At near standstill the cursor is held in the centre, so the offset measured below does not
    // steer.
    if (std::fabs(speed) < kRunningSpeed)
        app.SetMousePos(centreX, centreY);

    input.forward = Held(kUp, kW) || rightButton;
    input.reverse = Held(kDown, kS) || leftButton;
    // Depends on the maxSpeed that Update has just set for this ground. At the limit the throttle
    // stops growing but is not reduced.
    if (input.forward && motion.maxSpeed > std::fabs(speed))
        motion.throttle += kThrottleStep;
    // Signed comparison: with a maxReverse of -5 the throttle is lowered until the speed reaches
    // -5.
    if (input.reverse && speed > motion.maxReverse)
        motion.throttle -= kThrottleStep;
    const bool braking = Held(kEnd, kX);
    if (braking)
        BrakeMotion(motion);

    int32_t x = 0, y = 0;
    app.GetMousePos(&x, &y);
    const int32_t dx = x - centreX;
    // Sets the steering outright, while the keys below add to it. An offset of 15 changes nothing;
    // 120 gives 120 x MouseSteering().
    if (std::abs(dx) > kDeadZone && motion.velocity.z != 0.0f)
        motion.steer = static_cast<float>(dx) * MouseSteering();

    input.left = Held(kLeft, kA);
    input.right = Held(kRight, kD);
    if (input.left)
    {
        // Centred so that the cursor's offset does not overwrite the key's steering on the next
        // frame.
        app.SetMousePos(centreX, centreY);
        // The sign flips in reverse, and at exactly zero speed the key has no effect on steer.
        if (motion.velocity.z > 0.0f)
            motion.steer -= kKeySteer;
        else if (motion.velocity.z < 0.0f)
            motion.steer += kKeySteer;
    }
    if (input.right)
    {
        app.SetMousePos(centreX, centreY);
        if (motion.velocity.z > 0.0f)
            motion.steer += kKeySteer;
        else if (motion.velocity.z < 0.0f)
            motion.steer -= kKeySteer;
    }
    KindControls(braking);
}

void LandVehicle::UpdateSounds(float speed)
{
    VehicleIntegrator& motion = Motion();
    if (runPlay != -1)
        runSound->SetPlaybackRate(RunSoundRate(speed, motion.maxSpeed, RunRateBase(), RunRateSpan()), runPlay);
    // The speed is signed here, so driving backwards does not count as running.
    SwitchEngineSounds(speed > kRunningSpeed);
}

// Runs one frame in a fixed order: ground type, input, sounds, forces, movement, running gear,
// alignment. Each step reads what earlier ones left in the motion or the body. If the hunt,
// hunter, body, terrain or device is absent, nothing moves.
const Matrix4* LandVehicle::Update(float frameSeconds)
{
    HuntSession* hunt = gHuntSession;
    qTerrain* ground = Ground();
    if (!hunt || !hunt->hunter || !body || !ground || !gGameApp || !gGameApp->device)
        return &world;
    VehicleIntegrator& motion = Motion();
    DriveInput input;
    // A frame of 0.25 s stays as it is, but one of 0.5 s counts as 0.2 s. This value reaches the
    // running gear through input; the forces use StepSeconds instead.
    input.seconds = frameSeconds > 0.3f ? 0.2f : frameSeconds;

    const bool road = groundTypes.road && groundTypes.road(body->position);
    const bool effectGround = GroundEffectAt(body->position);
    // Must precede ReadInput and UpdateSounds, which both read the limit.
    motion.maxSpeed = MaxSpeed(road);
    ReadInput(input);
    UpdateSounds(motion.velocity.z);

    // Kept before the forces run, so that the running gear gets the earlier acceleration too.
    input.accelerationBefore = motion.acceleration;
    ApplyGroundForces(StepSeconds(frameSeconds));
    UpdateGroundEffect(effectGround, motion.velocity.z);

    MoveBody(frameSeconds);
    AnimateRunningGear(input);
    AlignWithGround();

    Hunter* hunter = hunt->hunter;
    hunter->controlMode = Hunter::kLocked;
    if (shadow)
    {
        TerrainRayHit hit;
        const float g = ground->GetHeightAt(body->position, &hit);
        shadow->position = Vector3(body->position.x, g + 0.2f, body->position.z - 0.8f);
        shadow->orientation = body->orientation;
    }
    // Lets the next Render draw the body and decay the motion once.
    drawn = 0;
    Message(hunt->bottomMessage, sizeof hunt->bottomMessage, hunt->bottomMessageTime,
            "Use arrow keys or AWSD to control the vehicle, END or X to brake, ESC to exit.", 100);
    hunter->noise += kEngineNoise;
    return &world;
}

void LandVehicle::MoveBody(float frameSeconds)
{
    HuntSession* hunt = gHuntSession;
    qTerrain* ground = Ground();
    VehicleIntegrator& motion = Motion();
    const float speed = motion.velocity.z;

    // Converts metres to feet and keeps a quarter of the sideways part: a displacement of 1 m on
    // both axes gives about 3.28 feet forward and 0.82 sideways.
    Vector3 step =
        Forward() * (motion.displacement.z * kFeetPerMetre) + Side() * (motion.displacement.x * kFeetPerMetre * 0.25f);

    // Water within 3 feet below the ground ahead: slide along the shore.
    TerrainRayHit hit;
    const Vector3 ahead = body->position + step;
    const float g = ground->TraceGround(ahead, &hit, nullptr);
    if (g < kNoHit && ground->GetWaterHeight(ahead) - g > kShoreDepth)
        SlideAlongShore(step, hit.normal);

    // Traced anew because sliding along the shore may have changed the step.
    TerrainRayHit slope;
    const Vector3 target = body->position + step;
    if (ground->TraceGround(target, &slope, nullptr) < kNoHit)
        BlockUphill(step, slope.normal, ground->GetHeightAt(target) < body->world.m[13]);

    const float floor = ground->GetFloorHeight(body->position);
    Collision::SetFlags(0, 0);
    Collision::SetRadius(collisionRadii.x, collisionRadii.y, collisionRadii.z);
    // Lifts the centre by the vertical radius so the collision body rests on the floor: floor 10
    // and radius 2 give 12.
    if (floor < kNoHit)
        body->position.y = floor + collisionRadii.y;
    Collision::SetMotion(body->position, body->orientation, step);
    Vector3 reached;
    Matrix3 turned;
    Collision::Move(&reached, &turned);
    // An axis whose step is zero, for instance one stopped by BlockUphill, keeps its old
    // coordinate even if the collision pushed the body along it.
    if (step.x != 0.0f)
        body->position.x = reached.x;
    body->position.y = reached.y;
    if (step.z != 0.0f)
        body->position.z = reached.z;
    const float newFloor = ground->GetFloorHeight(body->position);
    if (newFloor < kNoHit && newFloor > body->position.y)
        body->position.y = newFloor;

    // The area is centred on the origin, so its limits are half its extent: 256 cells of size 8
    // give 1024 either way.
    const float halfWidth = static_cast<float>(ground->width) * ground->cellSize * 0.5f;
    const float halfDepth = static_cast<float>(ground->height) * ground->cellSize * 0.5f;
    if (ClampToArea(body->position, halfWidth, halfDepth))
        Message(hunt->hudMessage, sizeof hunt->hudMessage, hunt->hudMessageTime,
                "You've reached the edge of the hunting area", 10);

    ground->Update(frameSeconds);

    // Turning needs movement: more than 1.5 forward or 0.7 backward. The hunter's compass follows
    // the same turn.
    if (speed > kRunningSpeed || speed < kReverseYawSpeed)
    {
        // Positive yaw turns the forward axis towards +x, as the hunter's heading does.
        RotateAxes(body->orientation, Vector3(0.0f, 1.0f, 0.0f), motion.yawStep);
        hunt->hunter->compassOrientation = body->orientation;
    }
    // The final height is the ground plus rideHeight, whatever the collision left in y.
    body->position.y = ground->GetHeightAt(body->position) + rideHeight;
    body->UpdateTree(0.0f);
}

// Turns the body's up axis a small part of the way to the ground normal, so slopes are followed
// smoothly. An angle of 20 degrees is reduced by 0.5 in one call.
void LandVehicle::AlignWithGround()
{
    TerrainRayHit hit;
    qTerrain* ground = Ground();
    if (ground->TraceGround(body->position, &hit, nullptr) >= kNoHit)
        return;
    Vector3 normal = hit.normal;
    const Vector3 up = Up();
    const float nl = Length(normal), ul = Length(up);
    if (nl == 0.0f || ul == 0.0f)
        return;
    normal *= 1.0f / nl;
    const Vector3 axis = Cross(up * (1.0f / ul), normal);
    const float al = Length(axis);
    // Up and normal are parallel, so there is no usable axis to turn about or divide by.
    if (al < 1e-6f)
        return;
    // Rounding can push the dot product just past 1, where acos has no result.
    const float angle = std::acos(std::clamp(Dot(up * (1.0f / ul), normal), -1.0f, 1.0f));
    RotateAxes(body->orientation, axis * (1.0f / al), angle * kAlignment);
    body->UpdateTree(0.0f);
}

bool LandVehicle::Render(qDevice* device)
{
    if (!drawn && body)
    {
        device->SetLighting(false);
        device->SetAlphaBlend(false);
        if (shadow)
            shadow->Render(device);
        device->FlushScene();
        device->SetLighting(true);
        device->SetAlphaBlend(true);
        if (chassis)
            chassis->Render(device);
        RenderRunningGear(device);
        device->FlushScene();
        // Inside the drawn check so that several Render calls after one Update decay the motion
        // once.
        DecayMotion();
        drawn = 1;
    }
    // Outside the check: the ground effect and exhaust are drawn on each call.
    RenderGroundEffect(device);
    if (exhaust)
        exhaust->Render(device);
    device->FlushScene();
    return true;
}

bool LandVehicle::KeyDown(int32_t key)
{
    HuntSession* hunt = gHuntSession;
    if (key != kEscape || !hunt || !body)
        return false;
    qTerrain* ground = Ground();
    const Vector3 side = Side();
    // Set before the speed test because the menu branch needs it too. The point lies 10 feet out
    // on the negative side axis, the side DismountHeading assumes.
    dismountPoint = body->position - side * kDismountSide;
    if (ground)
    {
        // The search starts 5 feet up so that a somewhat higher floor beside the vehicle is still
        // found.
        const float floor =
            ground->GetFloorHeight(Vector3(dismountPoint.x, dismountPoint.y + kDismountLift, dismountPoint.z));
        if (floor < kNoHit)
            dismountPoint.y = floor + kDismountLift;
    }
    if (std::fabs(Motion().velocity.z) >= kRunningSpeed)
    {
        // While the menu is up the rider stands beside the vehicle, where a plain stop would
        // put him.
        OpenEscMenu("You are going too fast to get off");
        return false;
    }
    // The next Activate then starts from rest.
    savedVelocity = {};
    hunt->SetActiveTool(nullptr);
    return false;
}

bool LandVehicle::Deactivate()
{
    HuntSession* hunt = gHuntSession;
    if (!hunt || !body)
        return false;
    StopEngine(ResetsPlaysOnDismount());
    PutRiderOff(DismountHeading(Forward()));
    // The body's height includes rideHeight. Kinds whose parked object belongs on the ground take
    // the bare ground height instead, if there is terrain.
    float y = body->position.y;
    if (GroundsParkedObject())
        if (qTerrain* ground = Ground())
            y = ground->GetHeightAt(body->position);
    LeaveGroundEffect(hunt->world);
    Park(y);
    return false;
}

// Can run more than once, as the destructor calls it again: the pointers are nulled after
// deletion. The chassis hangs under body, so it goes before the base class releases its own parts.
void LandVehicle::Release()
{
    delete shadow;
    shadow = nullptr;
    delete chassis;
    chassis = nullptr;
    Vehicle::Release();
}
