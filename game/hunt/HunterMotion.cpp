// The hunter's walking: the two input routines, the speeds and the motion of a frame, the
// collision move with its ground, water, slope and edge rules, and the step event.
#include "game/hunt/Hunter.h"

#include "core/Random.h"
#include "core/RayHit.h"
#include "driver/qDevice.h"
#include "game/hunt/AreaEdge.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/Collision.h"
#include "game/platform/InputSystem.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameApp.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <cmath>

namespace
{
// Scan codes of the movement keys.
constexpr int32_t kUp = 200, kW = 17;
constexpr int32_t kDown = 208, kS = 31;
constexpr int32_t kDelete = 211, kQ = 16;
constexpr int32_t kPageDown = 209, kE = 18;
constexpr int32_t kLeft = 203, kA = 30;
constexpr int32_t kRight = 205, kD = 32;

constexpr float kWalk = 4.0f, kRun = 16.0f, kCrawl = 2.0f;
constexpr float kWalkRate = 1.9f, kBackRate = 1.8f, kRunRate = 4.0f, kCrawlRate = 2.0f;
constexpr float kFastWalk = 1.5f;
constexpr float kFlightSpeed = 50.0f;
constexpr float kLookRate = 0.003f;
// A hunter on the ground still falls at 5 units a second, so each move presses him down and meets
// the ground again when he walks downhill.
constexpr float kRestingFall = 5.0f, kGravity = 30.0f;
constexpr float kLowestFloor = -5000.0f, kFloorProbeHeight = 5000.0f;
constexpr float kHighestSample = 2560.0f;
constexpr float kWadingDepth = 2.0f, kCrouchedWadingDepth = 0.01f;
constexpr float kSteepest = 0.7f;
constexpr int32_t kWaterNoise = 140;

// Either scan code will do; bit 0x80 marks a key that is down, and without an input system each
// key reads as up.
bool KeyDown(InputSystem* input, int32_t first, int32_t second)
{
    return input && ((input->GetKeyState(first) | input->GetKeyState(second)) & 0x80) != 0;
}

//! The sound's pan and volume for later plays, then a play with them.
void PlayStep(Sound2D* sound, int32_t pan, int32_t volume)
{
    if (!sound)
        return;
    sound->SetPan(pan, kStoredValueOnly);
    sound->SetVolume(volume, kStoredValueOnly);
    sound->Play(kKeepStoredValue, kKeepStoredValue);
}
} // namespace

// The checks run in a fixed order and each held key overwrites movementCode, so the last match
// wins, while forward and backward are flags of their own. W with D leaves code 7 and forward 1,
// from which Motion builds a diagonal walk. The flags are only set here, not cleared.
void Hunter::ReadMovementKeys(float seconds)
{
    InputSystem* input = gGameApp->input;
    if (KeyDown(input, kUp, kW))
    {
        movementCode = running && !crouched ? 3 : 1;
        forward = 1;
    }
    if (KeyDown(input, kDown, kS))
    {
        movementCode = 2;
        backward = 1;
    }
    if (KeyDown(input, kDelete, kQ))
    {
        movementCode = 4;
        heading -= seconds;
    }
    if (KeyDown(input, kPageDown, kE))
    {
        movementCode = 5;
        heading += seconds;
    }
    if (KeyDown(input, kLeft, kA))
        movementCode = 6;
    if (KeyDown(input, kRight, kD))
        movementCode = 7;
}

void Hunter::MouseLook()
{
    GameApp& app = *gGameApp;
    app.SetCursorImage(nullptr);
    const int32_t centreX = app.device->GetScreenWidth() / 2;
    const int32_t centreY = app.device->GetScreenHeight() / 2;
    int32_t x = 0, y = 0;
    app.GetMousePos(&x, &y);
    // The cursor returns to the centre after it is read, so the next offset holds only the
    // movement since then and the screen edge does not stop a turn.
    app.SetMousePos(centreX, centreY);
    const float dx = static_cast<float>(x - centreX);
    float dy = static_cast<float>(y - centreY);
    if (app.settings.invertMouseY)
        dy = -dy;
    // Narrower optics turn more slowly.
    const float factor = kLookRate * (camera ? camera->GetFieldOfView() : 1.0f);
    // At a field of view of 1.0, also assumed without a camera, 100 pixels turn the heading by
    // 0.3; at 0.5 they turn it by 0.15.
    heading += dx * factor;
    lookPitch += dy * factor;
    ReadMovementKeys(app.frameSeconds);
}

void Hunter::KeyMove()
{
    GameApp& app = *gGameApp;
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    const float seconds = app.frameSeconds;
    ReadMovementKeys(seconds);
    int32_t x = 0, y = 0;
    app.GetMousePos(&x, &y);
    if (x <= 0)
        heading -= seconds;
    // The last column is the width less one: on a screen 800 wide the turn starts at x = 799.
    if (x >= app.device->GetScreenWidth() - 1)
        heading += seconds;
    if (y <= 0)
        lookPitch -= seconds;
    if (y >= app.device->GetScreenHeight() - 1)
        lookPitch += seconds;
}

// Turns the movement flags and the hunter's state into the displacement that Move takes. The
// speeds are rebuilt from zero on each call, forward wins when both flags are set, and later cases
// override earlier ones, so their order matters.
Vector3 Hunter::Motion(float seconds)
{
    speed = strafeSpeed = stepRate = 0.0f;
    if (forward)
    {
        speed = crouched ? kCrawl : (running ? kRun : kWalk);
        stepRate = crouched ? kCrawlRate : (running ? kRunRate : kWalkRate);
    }
    else if (backward)
    {
        speed = crouched ? -kCrawl : -kWalk;
        stepRate = crouched ? kCrawlRate : kBackRate;
    }
    // This scales the forward and backward speed alone: a run of 16 becomes 24, while a sidestep
    // at a run stays at 16.
    if (gGameApp->settings.playerWalkSpeed == 1)
        speed *= kFastWalk;
    if (movementCode == 6 || movementCode == 7)
    {
        strafeSpeed = crouched ? kCrawl : (running ? kRun : kWalk);
        // A diagonal walk keeps the step rate of its forward or backward part; only a pure
        // sidestep takes this one.
        if (stepRate == 0.0f)
            stepRate = kWalkRate;
    }
    if (motionState == kFreeFlight && speed != 0.0f)
        speed *= kFlightSpeed;
    if (motionState == kFixed)
    {
        speed = stepRate = 0.0f;
        thirdPersonWanted = 0;
    }
    if (controlMode == kLocked)
        speed = 0.0f;
    if (motionState == kFreeFlight || motionState == kFixed)
        movementCode = motionState;

    const Vector3 ahead(orientation[6], orientation[7], orientation[8]);
    const Vector3 right(orientation[0], orientation[1], orientation[2]);
    Vector3 motion = ahead * (seconds * speed);
    if (motionState != kFreeFlight)
        motion.y -= seconds * fallSpeed;
    if (movementCode == 6)
        motion -= right * (seconds * strafeSpeed);
    else if (movementCode == 7)
        motion += right * (seconds * strafeSpeed);
    return motion;
}

void Hunter::Move(float seconds, const Vector3& motion)
{
    const Vector3 previous = position;
    Collision::SetFlags(0, 0);
    Collision::SetRadius(radii.x, radii.y, radii.z);
    Collision::SetMotion(position, orientation, motion);
    Vector3 moved;
    Matrix3 turned;
    Collision::Move(&moved, &turned);

    // The motion passed in already holds this frame's fall, so the increase counts from the next
    // one. When the collision changed the height by more than 0.01, something broke the fall, and
    // it starts over from the resting speed.
    fallSpeed += seconds * kGravity;
    if (std::fabs(moved.y - (position.y + motion.y)) > 0.01f || motionState == kFreeFlight)
        fallSpeed = kRestingFall;
    // An axis without requested motion keeps its old value, so the collision response cannot push
    // a standing hunter sideways, for instance down a slope.
    if (motion.x != 0.0f)
        position.x = moved.x;
    if (motion.z != 0.0f)
        position.z = moved.z;
    position.y = moved.y;

    qTerrain* ground = Ground();
    if (!ground)
        return;
    float floor = ground->GetFloorHeight(position);
    // A height outside the plausible range is asked for once more from 5000 units up, at the same
    // x and z.
    if (floor < kLowestFloor || floor > kHighestSample * ground->HeightScale())
        floor = ground->GetFloorHeight(Vector3(position.x, kFloorProbeHeight, position.z));
    // Off the map there is no floor at all, and nothing to stand on.
    if (floor < kNoHit && (floor > position.y || position.y - floor > kFloorProbeHeight))
    {
        position.y = floor + 5.0f;
        fallSpeed = kRestingFall;
    }

    bool waded = false;
    const float water = ground->GetWaterHeight(position);
    const float depth = water - ground->GetHeightAt(position);
    // Past the limit only a step into deeper water is undone: from 2.3 to 2.5 the hunter is put
    // back, from 2.5 to 2.3 he goes through, so he can wade out.
    if (depth > (crouched ? kCrouchedWadingDepth : kWadingDepth) && water > 0.0f)
    {
        const float oldDepth = ground->GetWaterHeight(previous) - ground->GetHeightAt(previous);
        if (motionState != kFreeFlight && oldDepth < depth)
        {
            position = previous;
            waded = true;
        }
    }

    TerrainRayHit hit;
    if (!waded && ground->TraceGround(position, &hit, nullptr) < kNoHit)
    {
        Vector3 normal = hit.normal;
        if (const float length = Length(normal); length > 0.0f)
            normal *= 1.0f / length;
        // Only a step that does not lose height is undone, so steep ground can be descended but
        // not climbed.
        if (normal.y < kSteepest && position.y >= previous.y && motionState != kFreeFlight)
            position = previous;
    }

    const float halfWidth = static_cast<float>(ground->width) * ground->cellSize * 0.5f;
    const float halfDepth = static_cast<float>(ground->height) * ground->cellSize * 0.5f;
    if (ClampToArea(position, halfWidth, halfDepth))
        ShowMessage("You've reached the edge of the hunting area", 10);
}

void Hunter::StepEvent()
{
    qTerrain* ground = Ground();
    const float water = ground ? ground->GetWaterHeight(position) : 0.0f;
    // The feet stand the ellipsoid's height below its centre; the water is measured there,
    // or no walk through water that the wading limit allows would ever splash.
    const uint8_t nowInWater = water > 0.0f && water > position.y - radii.y - stepPhase;
    // The splash belongs to the crossing of the surface, in or out, so it comes once per change;
    // its noise counts even when no sound is loaded.
    if (nowInWater != inWater)
    {
        Sound2D* splash = nowInWater ? waterInSound : waterOutSound;
        if (splash)
            splash->Play(100, 1);
        noise += kWaterNoise;
    }
    // Stored before the return below, or a hunter standing still in water would splash again at
    // each event.
    inWater = nowInWater;
    if ((speed == 0.0f && strafeSpeed == 0.0f) || motionState >= kFreeFlight)
        return;

    // Sound group (walk, run, water, crawl), pans of the left and right foot, volume, noise.
    struct Step
    {
        int group, leftPan, rightPan, volume;
        float noise;
    };
    Step step{0, 14, 114, 30, 41.0f};
    // Water outranks running, and running outranks crouching: a crouched step is silent to the
    // noise count on land but adds 70 in water.
    if (inWater)
        step = {2, 14, 114, 75, 70.0f};
    else if (motionState == 3)
        step = {1, 14, 114, 30, 60.0f};
    else if (crouched)
        step = {3, 34, 94, 15, 0.0f};
    // Each group has four sounds, two per foot: group 2 with footToggle 1 gives 8 + 2 plus 0 or 1,
    // so sound 10 or 11. Groups 0 to 3 need 16 entries.
    const int index = step.group * 4 + footToggle * 2 + Rand() % 2;
    PlayStep(footstepSounds[index], footToggle == 0 ? step.leftPan : step.rightPan, step.volume);
    noise += step.noise;
    footToggle ^= 1;
}
