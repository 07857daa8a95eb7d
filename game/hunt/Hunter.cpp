/*
 * Carries the hunter through an area: Setup builds the frames, camera, interface pictures, sounds
 * and tools, and Update then does its full work once per frame. Update takes input by control
 * mode, picks the animation, moves the hunter, swings the step phase, clamps the angles and
 * rebuilds the matrices. movementCode belongs to this frame and motionState to the last one until
 * Update copies it near its end, so earlier steps can compare the two. The frames nest as hunter,
 * viewFrame, camera and wind flag, while weaponMount is copied from the finished world matrix.
 * Setup can run again for a new area and frees what the previous run made.
 */
#include "game/hunt/Hunter.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "driver/TextureFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/Tool.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/Sound2D.h"
#include "game/platform/qMorph.h"
#include "game/shell/GameApp.h"
#include "game/shell/TextLabel.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "sound/SoundSystem.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float kTwoPi = 6.2831853f;
constexpr const char* kWindFlagScript = "objects/windflag/flag.mph";
constexpr float kWindFlagLoadScale = 0.1f;
constexpr float kWindFlagScale = 0.005f;
constexpr const char* kWeekdays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// Four groups of four, walk, run, water and crawl, each ordered left 1, left 2, right 1, right 2.
// Index 7 is 1 * 4 + 1 * 2 + 1, the second right running step.
constexpr const char* kFootstepFiles[Hunter::kFootstepSounds] = {
    "Sound/WalkL_1.wav",  "Sound/WalkL_2.wav",  "Sound/WalkR_1.wav",  "Sound/WalkR_2.wav",
    "Sound/RunL_1.wav",   "Sound/RunL_2.wav",   "Sound/RunR_1.wav",   "Sound/RunR_2.wav",
    "Sound/WaterL_1.wav", "Sound/WaterL_2.wav", "Sound/WaterR_1.wav", "Sound/WaterR_2.wav",
    "Sound/crawlL_1.wav", "Sound/crawlL_2.wav", "Sound/crawlR_1.wav", "Sound/crawlR_2.wav"};
constexpr int32_t kRifleRange = -2;
//! Real milliseconds of life at each movement code: idle, walking, running.
constexpr float kIdleDrain = 1.0f / 70000.0f, kWalkDrain = 1.0f / 50000.0f, kRunDrain = 1.0f / 30000.0f;
constexpr float kLeastLife = 10.0f;
constexpr float kCrouchedNoise = 0.6f;
// Scent units per second: a change from 20 to 65 takes 450 seconds.
constexpr float kScentDrift = 0.1f;
constexpr float kCrouchEye = -3.0f, kEyeSpeed = 3.0f;

qSprite* LoadSprite(qDevice* device, const char* path)
{
    return new qSprite(device, path);
}

//! The sprite's picture width, 0 without one.
int32_t PictureWidth(const qSprite* sprite)
{
    return sprite && sprite->material.texture ? sprite->material.texture->GetWidth() : 0;
}

int32_t PictureHeight(const qSprite* sprite)
{
    return sprite && sprite->material.texture ? sprite->material.texture->GetHeight() : 0;
}

void DeleteSprite(qSprite*& sprite)
{
    delete sprite;
    sprite = nullptr;
}
} // namespace

Hunter::Hunter()
{
    std::fill(std::begin(animationSpeeds), std::end(animationSpeeds), 1.0f);
}

Hunter::~Hunter()
{
    DestroyItems();
    // Widgets and images are given back through the application, so this is skipped once it is
    // gone.
    if (gGameApp)
    {
        if (itemTooltip)
            gGameApp->RemoveWidget(itemTooltip);
        for (qBitmap*& picture : weekdayPictures)
            gGameApp->FreeImage(&picture);
        for (qBitmap** picture : {&amPicture, &pmPicture, &postureOff, &postureOn})
            gGameApp->FreeImage(picture);
    }
    if (lifeBarTexture)
        lifeBarTexture->Release();
    for (qSprite** sprite : {&compass, &slotFrame, &backpackButton, &oneTimesPicture, &fourTimesPicture, &tagsPanel})
        DeleteSprite(*sprite);
    for (qSprite*& sprite : stealthPictures)
        DeleteSprite(sprite);
    // Children go before the frames they hang from: the flag before the camera, the camera before
    // viewFrame.
    delete windFlag;
    delete blobShadow;
    delete bodyModel;
    delete camera;
    delete viewFrame;
    delete bodyFrame;
    delete weaponMount;
}

qTerrain* Hunter::Ground()
{
    return qTerrainPatch::terrain;
}

void Hunter::ShowMessage(const char* text, int32_t ms)
{
    if (!gHuntSession)
        return;
    // Passing the text through "%s" keeps percent signs in it literal, and text too long for the
    // HUD buffer is cut.
    std::snprintf(gHuntSession->hudMessage, sizeof gHuntSession->hudMessage, "%s", text);
    gHuntSession->hudMessageTime = ms;
}

// Needs gGameApp and its device; a session is optional, and without one the pack stays empty.
// viewDistance becomes the camera's far clip.
void Hunter::Setup(float viewDistance)
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    // A new area: what the last one made goes first.
    delete windFlag;
    // The new flag is made only after LoadBody, so the member is nulled to keep it from naming a
    // deleted object until then.
    windFlag = nullptr;
    delete camera;
    delete viewFrame;
    delete bodyFrame;
    delete weaponMount;
    viewFrame = new qFrame;
    viewFrame->SetParent(this);
    bodyFrame = new qFrame;
    bodyFrame->SetParent(this);
    // Gets no parent here, which is why Update copies the world matrix into it and updates it
    // separately.
    weaponMount = new qFrame;
    camera = new qCamera(device);
    camera->SetParent(viewFrame);
    camera->SetFarClip(viewDistance);
    camera->SetNearClip(1.0f);
    device->SetCamera(camera);
    LoadBody(device);

    HuntSession::ShowLoadProgress(3, "Loading Interface Elements");
    const int32_t width = device->GetScreenWidth();
    const int32_t height = device->GetScreenHeight();
    windFlag = new qMorph;
    windFlag->LoadScript(device, kWindFlagScript, kWindFlagLoadScale);
    windFlag->SetParent(camera);
    windFlag->position = Vector3(-0.45f, 0.3f, 100.0f);
    windFlag->scale = Vector3(kWindFlagScale, kWindFlagScale, kWindFlagScale);
    windFlag->PlayAnimation(0, false, 0);

    for (qSprite** sprite : {&compass, &slotFrame, &backpackButton, &oneTimesPicture, &fourTimesPicture, &tagsPanel})
        DeleteSprite(*sprite);
    for (qSprite*& sprite : stealthPictures)
        DeleteSprite(sprite);
    tagsPanel = LoadSprite(device, "GameData/IntFace/tags.tga");
    // Lines up with the right edge of a centred strip 640 wide. On a 1024 screen a picture 128
    // wide gets x = 512 - 128 + 320 = 704 and ends at 832; the stealth pictures start at the other
    // end, 192.
    tagsPanel->x = width / 2 - PictureWidth(tagsPanel) + 320;
    tagsPanel->y = height - 320;
    compass = LoadSprite(device, "GameData/IntFace/compass.tga");
    compass->x = compass->y = 2;
    char path[128];
    for (int i = 0; i < 7; ++i)
    {
        std::snprintf(path, sizeof path, "GameData/IntFace/%s.tga", kWeekdays[i]);
        app.FreeImage(&weekdayPictures[i]);
        app.LoadImage(path, &weekdayPictures[i]);
    }
    const struct
    {
        const char* path;
        qBitmap** slot;
    } pictures[] = {{"GameData/IntFace/AM.tga", &amPicture},
                    {"GameData/IntFace/PM.tga", &pmPicture},
                    {"GameData/IntFace/Settings0.tga", &postureOff},
                    {"GameData/IntFace/Settings1.tga", &postureOn}};
    for (const auto& picture : pictures)
    {
        app.FreeImage(picture.slot);
        app.LoadImage(picture.path, picture.slot);
    }
    if (lifeBarTexture)
        lifeBarTexture->Release();
    device->CreateTexture(&lifeBarTexture);
    // A failed load leaves Setup by exception, before loaded is set.
    if (lifeBarTexture->Load("GameData/IntFace/lifeBar.tga", 0, kBitmapNoMipMaps) < 0)
        throw TeskError("%s", device->GetErrorString());
    for (int i = 0; i < 5; ++i)
    {
        std::snprintf(path, sizeof path, "GameData/IntFace/Stealth%02d.tga", i + 1);
        stealthPictures[i] = LoadSprite(device, path);
        stealthPictures[i]->x = width / 2 - 320;
        stealthPictures[i]->y = height - 64;
    }
    slotFrame = LoadSprite(device, "GameData/IntFace/invslot.tga");
    backpackButton = LoadSprite(device, "GameData/IntFace/backpack.tga");
    // At width 640 the stealth pictures start at x 0 and leave no room beside them, so the button
    // goes above them with a gap of 4. From 800 on they start at 80 or more and the button goes to
    // their left.
    if (width < 800)
    {
        backpackButton->x = 0;
        backpackButton->y = height - PictureHeight(stealthPictures[0]) - PictureHeight(backpackButton) - 4;
    }
    else
    {
        backpackButton->x = stealthPictures[0]->x - PictureWidth(backpackButton);
        backpackButton->y = height - PictureHeight(backpackButton);
    }
    oneTimesPicture = LoadSprite(device, "GameData/IntFace/1X.tga");
    fourTimesPicture = LoadSprite(device, "GameData/IntFace/4X.tga");
    for (qSprite* picture : {oneTimesPicture, fourTimesPicture})
    {
        picture->x = (width - PictureWidth(picture)) / 2;
        picture->y = (height - PictureHeight(picture)) / 2;
    }

    stepPhase = 0.0f;
    stepDirection = 1.0f;
    crouchEyeOffset = 0.0f;
    lookPitch = heading = 0.0f;
    footToggle = 0;
    inWater = 0;
    viewMode = 0;
    std::fill(std::begin(subView), std::end(subView), 0);
    thirdPersonWanted = 0;
    backpackOpen = 0;
    crouched = running = 0;
    // ClampAngles skips a limit when its centre is kNoLimit or its half range is negative; both
    // are set here.
    yawLimitCentre = pitchLimitCentre = kNoLimit;
    yawLimitHalfRange = pitchLimitHalfRange = -1.0f;
    motionState = 0;
    controlMode = kMouseLook;
    // The slots are emptied before DestroyItems destroys the tools, so that none keeps pointing at
    // a destroyed one.
    ClearPack();

    DestroyItems();
    for (int i = 0; i < kFootstepSounds; ++i)
    {
        footstepSounds[i] = new Sound2D;
        footstepSounds[i]->Create(app.soundSystem, kFootstepFiles[i]);
    }
    waterInSound = new Sound2D;
    waterInSound->Create(app.soundSystem, "Sound/WaterInto.wav");
    waterOutSound = new Sound2D;
    waterOutSound->Create(app.soundSystem, "Sound/WaterOut.wav");
    slideSound = new Sound2D;
    slideSound->Create(app.soundSystem, "Sound/Slide.wav");

    if (gHuntSession)
    {
        int32_t ids[kPackSlots];
        AreaPackIds(gHuntSession->career.area, gHuntSession->career.packItems, ids);
        // Must follow DestroyItems above, which would otherwise take the new tools with it.
        SetupTools(ids);
    }

    if (itemTooltip)
        app.RemoveWidget(itemTooltip);
    itemTooltip = nullptr;
    tooltipTimer = 0;
    loaded = 1;
}

// Sound pointers are nulled after deletion, so a later call from Setup or the destructor does not
// delete them twice.
void Hunter::DestroyItems()
{
    DestroyAllTools();
    for (Sound2D*& sound : footstepSounds)
    {
        delete sound;
        sound = nullptr;
    }
    for (Sound2D** sound : {&waterInSound, &waterOutSound, &slideSound})
    {
        delete *sound;
        *sound = nullptr;
    }
}

void Hunter::ClearPack()
{
    std::fill(std::begin(quickSlots), std::end(quickSlots), nullptr);
    std::fill(std::begin(pack), std::end(pack), nullptr);
}

void Hunter::RemovePackItem(int32_t n)
{
    if (n < 0 || n >= kPackSlots || !pack[n] || pack[n]->itemId < 0)
        return;
    // The id is kept aside because the slot is emptied before the instance it named is destroyed.
    const int32_t id = pack[n]->itemId;
    pack[n] = nullptr;
    DestroyItemInstance(id);
}

void Hunter::SetViewDistance(float distance)
{
    if (camera)
        camera->SetFarClip(distance);
}

// Turns the hunter at once, pitch and roll included. The next full Update rebuilds the orientation
// from lookPitch and heading with no roll, so a roll given here does not last.
void Hunter::SetAngles(float pitch, float newHeading, float roll)
{
    EulerMatrix3(orientation, pitch, newHeading, roll);
    lookPitch = pitch;
    heading = newHeading;
}

// Refused while crouched, and ToggleCrouch clears running on the way down, so the two toggles
// never leave both flags set.
void Hunter::ToggleRun()
{
    if (crouched || controlMode == kLocked)
        return;
    running = !running;
}

void Hunter::ToggleCrouch()
{
    if (controlMode == kLocked || motionState == kFixed)
        return;
    if (crouched)
    {
        crouched = 0;
        // Draws 1 or 2, the standing idles of ChooseAnimation; the way down draws 13 or 14, the
        // crouched ones.
        PlayPostureChange(21, Rand() % 2 + 1);
        return;
    }
    // Water covers the spot when its surface is above the ground. Only going down is tested, so
    // standing up works anywhere the control mode and motion state allow.
    if (qTerrain* ground = Ground(); ground && ground->GetWaterHeight(position) > ground->GetHeightAt(position))
    {
        ShowMessage("Cannot crouch in water", 3000);
        return;
    }
    crouched = 1;
    PlayPostureChange(12, Rand() % 2 + 13);
    running = 0;
}

// Picks the body animation from the movement code, then lets the direction flags override it. The
// switch runs only when the code or a flag differs from last frame; otherwise the random idle
// would be drawn anew each frame.
void Hunter::ChooseAnimation()
{
    const uint8_t flags[4] = {forward, backward, running, crouched};
    const bool changed = movementCode != motionState || !std::equal(flags, flags + 4, previousFlags);
    int32_t choice = currentAnimation;
    if (changed)
    {
        switch (movementCode)
        {
        case 0:
            choice = crouched ? Rand() % 2 + 13 : Rand() % 2 + 1;
            break;
        case 1:
            choice = crouched ? 15 : 3;
            break;
        case 2:
            choice = crouched ? 16 : 4;
            break;
        case 3:
            choice = 9;
            break;
        case 4:
            choice = crouched ? 17 : 5;
            break;
        case 5:
            choice = crouched ? 18 : 6;
            break;
        case 6:
            choice = crouched ? 19 : (running ? 10 : 7);
            break;
        case 7:
            choice = crouched ? 20 : (running ? 11 : 8);
            break;
        default:
            break;
        }
    }
    // The flags win over the code: moving forward while running gives 9 whatever movementCode
    // says, and crouching takes precedence over running.
    if (forward)
        choice = crouched ? 15 : (running ? 9 : 3);
    else if (backward)
        choice = crouched ? 16 : 4;
    else if (movementCode == 4)
        choice = crouched ? 17 : 5;
    else if (movementCode == 5)
        choice = crouched ? 18 : 6;
    PlayBodyAnimation(choice);
}

void Hunter::ClampAngles()
{
    // A quarter turn up or down in free flight, an eighth otherwise.
    const float most = motionState == kFreeFlight ? 1.5707964f : 0.7853982f;
    lookPitch = std::clamp(lookPitch, -most, most);
    // Applied after the general limit and so stronger: a centre of 1.0 with half range 0.1 holds
    // the pitch at 0.9 or more, beyond the usual 0.785.
    if (pitchLimitCentre != kNoLimit && pitchLimitHalfRange >= 0.0f)
        lookPitch =
            std::clamp(lookPitch, pitchLimitCentre - pitchLimitHalfRange, pitchLimitCentre + pitchLimitHalfRange);
    if (yawLimitCentre != kNoLimit && yawLimitHalfRange >= 0.0f)
    {
        // Measured as the turn from the centre, so a range across 0 holds after the heading
        // has been wrapped into 0..2 pi.
        float turn = std::remainder(heading - yawLimitCentre, kTwoPi);
        // With centre 0.1, half range 0.3 and heading 6.2 the turn is about -0.18, which is within
        // range; the heading becomes -0.08 and is wrapped back to 6.2 below.
        turn = std::clamp(turn, -yawLimitHalfRange, yawLimitHalfRange);
        heading = yawLimitCentre + turn;
    }
    heading = std::fmod(heading, kTwoPi);
    if (heading < 0.0f)
        heading += kTwoPi;
    // A tiny negative heading plus two pi can round to two pi itself, which lies outside the
    // range. The negated test also turns a NaN into 0.
    if (!(heading < kTwoPi))
        heading = 0.0f;
}

void Hunter::UpdateWindFlag(int32_t frameMs)
{
    if (!windFlag || !gHuntSession)
        return;
    // The flag hangs from the camera, so the heading is subtracted to show the wind relative to
    // the view.
    EulerMatrix3(windFlag->orientation, 0.7853982f, gHuntSession->windDirection - heading, 0.0f);
    if (hudVisible && gHuntSession->career.area != kRifleRange)
        windFlag->Animate(static_cast<float>(frameMs) * 0.001f * gHuntSession->windSpeed);
}

// Lowers life by the time spent at this frame's movement code; codes above 3 cost nothing.
void Hunter::SpendLife(int32_t frameMs)
{
    float rate = 0.0f;
    if (movementCode == 0)
        rate = kIdleDrain;
    else if (movementCode == 1 || movementCode == 2)
        rate = kWalkDrain;
    else if (movementCode == 3)
        rate = kRunDrain;
    const float scale = gHuntSession ? static_cast<float>(gHuntSession->timeScale) : 1.0f;
    // At a timeScale of 1, running for 30000 ms costs one point and standing for 70000 ms costs
    // the same; a timeScale of 10 makes either ten times faster.
    life -= static_cast<float>(frameMs) * scale * rate;
    if (life < kLeastLife)
        life = kLeastLife;
}

void Hunter::UpdateTooltip(int32_t frameMs)
{
    tooltipTimer -= frameMs;
    // Closing the backpack takes the tooltip away at once, even with time left on its timer.
    if (itemTooltip && (tooltipTimer < 0 || !backpackOpen))
    {
        gGameApp->RemoveWidget(itemTooltip);
        itemTooltip = nullptr;
    }
}

void Hunter::UpdateListener()
{
    SoundSystem* sound = gGameApp->soundSystem;
    if (!sound)
        return;
    // Row 3 of the world matrix holds the position, row 2 the forward axis and row 1 the up axis.
    // They are current only after qFrame::Update, so Update calls this late.
    sound->SetListenerPosition(world[12], world[13], world[14]);
    sound->SetListenerOrientation(world[8], world[9], world[10], world[4], world[5], world[6]);
}

const Matrix4* Hunter::Update(float seconds)
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    const int32_t frame = device->GetFrameCount();
    // A further call within the same frame only refreshes the matrices; running the rest again
    // would move the hunter and spend life twice.
    if (frame == lastFrameNumber)
        return qFrame::Update(seconds);
    lastFrameNumber = frame;
    const int32_t frameMs = device->GetFrameTime();

    if (gHuntSession && gHuntSession->activeTool && !gHuntSession->activeTool->allowsRunning && running)
        ToggleRun();

    // Starts from 0 each frame, and the crouch factor is applied near the end, once the movement
    // steps have run.
    noise = 0.0f;
    // Lower life means a stronger scent to drift towards: life 100 gives 20, life 10 gives 65. The
    // min and max below stop the drift at the target.
    const float target = (100.0f - life + 40.0f) * 0.5f;
    const float drift = kScentDrift * seconds;
    scent = scent < target ? std::min(scent + drift, target) : std::max(scent - drift, target);
    scent = std::max(scent, 0.0f);

    movementCode = 0;
    forward = backward = 0;
    if (controlMode == kMouseLook)
        MouseLook();
    else if (controlMode == kPointer)
        KeyMove();
    else
    {
        // Any other mode puts the hunter upright by setting the flag directly, without the posture
        // change ToggleCrouch plays.
        crouched = 0;
        app.SetCursorImage(nullptr);
    }

    ChooseAnimation();
    const Vector3 motion = Motion(seconds);
    if (qTerrain* ground = Ground())
        ground->Update(seconds);
    if (controlMode != kLocked && motionState != kFixed)
        Move(seconds, motion);

    // The phase swings between -0.4 and 0.4 and a step falls at the low end. A full swing covers
    // 1.6, so a stepRate of 1.6 gives about one step a second.
    stepPhase += seconds * stepRate * stepDirection;
    if (stepPhase > 0.4f)
        stepDirection = -1.0f;
    else if (stepPhase < -0.4f)
    {
        stepDirection = 1.0f;
        if (controlMode != kLocked)
            StepEvent();
    }

    if (!thirdPersonWanted)
    {
        const float eye = crouched ? kCrouchEye : 0.0f;
        const float step = kEyeSpeed * seconds;
        // The eye sinks or rises 3 units at 3 per second, so a posture change takes one second;
        // the bounds stop it overshooting.
        crouchEyeOffset =
            crouchEyeOffset < eye ? std::min(crouchEyeOffset + step, eye) : std::max(crouchEyeOffset - step, eye);
    }

    ClampAngles();
    // Outside free flight the pitch is left out, so looking up or down does not tilt the hunter's
    // own frame.
    EulerMatrix3(orientation, motionState == kFreeFlight ? lookPitch : 0.0f, heading, 0.0f);
    // While locked the compass keeps its last orientation.
    if (controlMode != kLocked)
        compassOrientation = orientation;
    PlaceCamera(seconds);
    UpdateWindFlag(frameMs);

    // Copied only now because ChooseAnimation, ClampAngles and the movement test above need last
    // frame's value.
    motionState = movementCode;
    const Matrix4* result = qFrame::Update(seconds);

    SpendLife(frameMs);
    UpdateTooltip(frameMs);
    if (crouched)
        noise *= kCrouchedNoise;
    UpdateListener();
    if (heldWeapon && weaponMount)
    {
        // Copies the rotation part of the 4x4 world matrix into the mount's 3x3 one, after
        // qFrame::Update has brought it up to date.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                weaponMount->orientation[row * 3 + column] = world[row * 4 + column];
        weaponMount->position = Vector3(world[12], world[13], world[14]);
        weaponMount->UpdateTree(seconds);
    }
    // Kept in the order of the flags array in ChooseAnimation, which compares the two element by
    // element next frame.
    previousFlags[0] = forward;
    previousFlags[1] = backward;
    previousFlags[2] = running;
    previousFlags[3] = crouched;
    return result;
}
