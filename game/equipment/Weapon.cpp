/*
 * Runs a gun or bow in the hunter's hands, from loading its model, sounds and ammo to the shot.
 * Load needs the hunt session and the game; Activate then mounts the model and Deactivate gives
 * the hunter its modes back. While it is held, Update handles idling, delayed sounds and recoil,
 * and Render draws the flash, the swaying crosshair and the model or scope view. Mouse and key
 * input start chains of timed animations, and AtRest, which looks at the one that started last,
 * decides whether new input is accepted. spareRounds, recoilTimer, aiming and scoped link these
 * paths.
 */
#include "game/equipment/Weapon.h"

#include "core/Random.h"
#include "core/RayHit.h"
#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "game/equipment/AmmoInfo.h"
#include "game/equipment/GunInfo.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/ProjectileMaker.h"
#include "game/equipment/Scope4X.h"
#include "game/equipment/WeaponAim.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/LightMapTint.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/InputSystem.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameApp.h"
#include "model/qParticleSystem.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// The order has to match the animation ids from kIdle1 on, because Load sets the speed of entry i
// under kIdle1 + i.
constexpr const char* kAnimationFiles[] = {"Idle_01",      "Idle_02",    "Walk_01",     "Equip_01", "UnEquip_01",
                                           "ReadyShot_01", "AimShot_01", "FireShot_01", "Cock_01",  "Reload_01"};
//! Shotgun, rifle and bow: cock, open, close and shell-in samples.
constexpr const char* kActionSounds[3][4] = {
    {"Sound/SCock.wav", "Sound/SOpen.wav", "Sound/SClose.wav", "Sound/SShellIn.wav"},
    {"Sound/RCock.wav", "Sound/RBoltOp.wav", "Sound/RBoltCl.wav", "Sound/RShellIn.wav"},
    {"Sound/bow_load.wav", "Sound/RBoltOp.wav", "Sound/RBoltCl.wav", "Sound/RShellIn.wav"}};
//! Hand pictures of the outfits 6..9.
constexpr const char* kHandPictures[] = {"Objects/player/hand01_B.tga", "Objects/player/hand01_S.tga",
                                         "Objects/player/hand01_F.tga", "Objects/player/hand01_D.tga"};
constexpr int32_t kFirstHandOutfit = 6;
//! Seconds before the end of one animation at which the next one starts.
constexpr double kBlend = 0.3;
constexpr int32_t kIdleVariationTime = 168000;
//! DirectInput scan codes of the Ctrl and Shift keys.
constexpr int32_t kLeftCtrl = 29, kRightCtrl = 157, kLeftShift = 42, kRightShift = 54;
// Virtual keys.
constexpr int32_t kEscape = 0x1B, kSpace = 0x20;
constexpr int32_t kOpenBracket = 0xDB, kCloseBracket = 0xDD, kSemicolon = 0xBA, kQuote = 0xDE, kPeriod = 0xBE,
                  kSlash = 0xBF, kMinus = 0xBD, kEquals = 0xBB;
constexpr int32_t kLeftButton = 0, kRightButton = 1;
//! Career areas below this are ranges, where shots are not counted.
constexpr int32_t kFirstHuntArea = -1;
//! Gun numbers whose smoke is the black powder's.
constexpr int32_t kBlackPowderGuns[] = {7, 16};

bool KeyHeld(int32_t first, int32_t second)
{
    InputSystem* input = gGameApp ? gGameApp->input : nullptr;
    // DirectInput sets the high bit of a key's state while it is down; joining both states with OR
    // tests the two keys at once.
    return input && ((input->GetKeyState(first) | input->GetKeyState(second)) & 0x80) != 0;
}

void ShowHudMessage(const char* text, int32_t ms)
{
    if (!gHuntSession)
        return;
    // Going through "%s" keeps percent signs in the text literal, and a text too long for the
    // buffer is cut.
    std::snprintf(gHuntSession->hudMessage, sizeof gHuntSession->hudMessage, "%s", text);
    gHuntSession->hudMessageTime = ms;
}

Hunter* TheHunter()
{
    return gHuntSession ? gHuntSession->hunter : nullptr;
}

qCamera* Camera()
{
    Hunter* hunter = TheHunter();
    return hunter ? hunter->camera : nullptr;
}

bool InHunt()
{
    return gHuntSession && gHuntSession->career.area >= kFirstHuntArea;
}

void AddShotNoise(const GunInfo* gun)
{
    if (gHuntSession && gun)
        gHuntSession->extraNoise += gun->shotNoise;
}

void CheckShootingHours()
{
    if (gHuntSession)
        gHuntSession->CheckShootingHours();
}

int32_t IdleDraw()
{
    // Relies on kIdle2 following kIdle1 directly.
    return Weapon::kIdle1 + Rand() % 2;
}
} // namespace

Weapon::Weapon()
{
    movable = 1;
    allowsRunning = 1;
    wantsUpdate = 1;
}

Weapon::~Weapon()
{
    Weapon::Release();
}

std::string Weapon::ModelFolder(const GunInfo& info, int32_t kind)
{
    // The model's file name is replaced by a subfolder: "a/b/Gun.grn" gives "a/b/NoScope/" for
    // kind 0 and "a/b/Scope/" for both scope powers. A path without a slash gives just the
    // subfolder.
    std::string folder = info.modelPath;
    const size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + (kind != 0 ? "Scope/" : "NoScope/");
}

Sound2D* Weapon::LoadSound(const char* path)
{
    // The pointer is guarded until Create succeeds, so a failed load frees the sound when it
    // throws. On success the caller owns it.
    auto sound = std::make_unique<Sound2D>();
    if (sound->Create(gGameApp->soundSystem, path) < 0)
        throw TeskError("%s", sound->lastError ? sound->lastError : path);
    return sound.release();
}

void Weapon::Load(qDevice* device, const GunInfo* info)
{
    // Has to come before gun is set, since Release clears gun. It also drops what an earlier load
    // left, including one that threw halfway.
    Release();
    gun = info;
    LoadIcon(device, gun->icon);
    CareerRecord& career = gHuntSession->career;
    // The fitted scope picks the model folder, so a change of scope takes effect only with the
    // next Load.
    scopeKind = career.scopes[gun->gunNumber];

    const std::string folder = ModelFolder(*gun, scopeKind);
    model = new GrannyModel;
    model->LoadModel(device, (folder + "Base.grn").c_str(), nullptr);
    model->scale = Vector3(0.1f, 0.1f, 0.1f);
    for (const char* name : kAnimationFiles)
        model->OpenAnimation((folder + name + ".grn").c_str());

    WeaponSpeeds speeds;
    ReadWeaponSpeeds(folder, speeds, device);
    for (int32_t i = 0; i < WeaponSpeeds::kAnimations; ++i)
        model->SetAnimationSpeed(speeds.animationSpeeds[i], kIdle1 + i);
    modelOffset = speeds.modelOffset;
    flashOffset = speeds.flashOffset;

    fireSound = LoadSound(gun->fireSound);
    // The type indexes the sound table directly. A gun of another type has just its fire sound,
    // which is why the handling sounds are tested before use.
    if (gun->actionType >= GunInfo::kShotgun && gun->actionType <= GunInfo::kBow)
    {
        const auto& names = kActionSounds[gun->actionType];
        cockSound = LoadSound(names[0]);
        openSound = LoadSound(names[1]);
        closeSound = LoadSound(names[2]);
        shellInSound = LoadSound(names[3]);
    }
    fireChannel = cockChannel = openChannel = shellInChannel = closeChannel = -1;
    cockPending = reloadPending = 0;
    shellsToInsert = reloadStep = 0;

    // Outfits 6 to 9 map to entries 0 to 3, so outfit 7 takes the second picture. With other
    // outfits the hands keep the model's own texture.
    if (career.outfit >= kFirstHandOutfit && career.outfit < kFirstHandOutfit + 4)
    {
        qBitmap* hands = nullptr;
        device->CreateTexture(&hands);
        if (hands->Load(kHandPictures[career.outfit - kFirstHandOutfit], 0, 0) < 0)
        {
            // The text is copied before the bitmap is released, because it may belong to the
            // bitmap.
            const std::string why = hands->GetErrorString(0) ? hands->GetErrorString(0) : "";
            hands->Release();
            throw TeskError("Can't load %s: %s", kHandPictures[career.outfit - kFirstHandOutfit], why.c_str());
        }
        bool placed = false;
        for (int32_t i = 0; i < model->GetMaterialCount() && !placed; ++i)
        {
            qMaterial* material = model->GetMaterial(i);
            if (material->texture && std::strstr(material->texture->GetName(), "hand01"))
            {
                // The first material whose texture name contains "hand01" gives up its old texture
                // and takes over the reference to the new one. If none matches, that reference is
                // released after the loop.
                material->texture->Release();
                material->texture = hands;
                placed = true;
            }
        }
        if (!placed)
            hands->Release();
    }

    scoped = 0;
    // Starts below any model coordinate, so the first vertex replaces it. The search over the rest
    // pose then keeps the vertex furthest along +z, and the earlier one on a tie.
    muzzle = Vector3(0.0f, 0.0f, -3.4e38f);
    if (const GrannyModel::ModelEntry* entry = model->GetModelEntry())
        for (int g = 0; g < entry->model->GroupCount(); ++g)
        {
            const anim::DrawState group = entry->model->RestState(g);
            for (int v = 0; v < group.vertexCount; ++v)
                if (group.positions[v * 3 + 2] > muzzle.z)
                    muzzle = Vector3(group.positions[v * 3], group.positions[v * 3 + 1], group.positions[v * 3 + 2]);
        }

    crosshair = new qSprite;
    crosshair->Load(device, "GameData/crosshair.tga");
    // Hidden until Render places it.
    crosshair->x = -1000;
    crosshair->y = -1000;
    // One round counts as loaded and the others as spare, so a capacity of 5 starts at 4. Shoot,
    // Update and KeyDown all treat capacity - 1 as full.
    spareRounds = gun->capacity - 1;
    reloading = new qSprite;
    reloading->Load(device, "GameData/reloading.tga");
    reloading->material.SetBlendPreset(13);
    flash = new qSprite;
    flash->Load(device, "GameData/gunflash.tga");
    flash->material.SetBlendPreset(7);
    flashSize = device->GetScreenWidth() < 640 ? 1.5f : 3.0f;

    int32_t ammoId = -1;
    // The first carried item that fits either of the gun's two ammo ids is used, so the order of
    // the career's list decides when both are carried.
    for (int32_t slot : career.ammoItems)
        if (slot == gun->ammoIdA || slot == gun->ammoIdB)
        {
            ammoId = slot;
            break;
        }
    if (ammoId < 0)
        throw TeskError("No ammo for gun %s", gun->name);
    ammo = FindAmmoInfo(gHuntSession->ammo, ammoId);
    if (!ammo)
        throw TeskError("Can't find ammo info for %d", ammoId);
}

void Weapon::Release()
{
    // Pointers are nulled as they are deleted, so a repeated Release is harmless; Load and the
    // destructor both rely on that.
    for (qSprite** sprite : {&flash, &crosshair, &reloading})
    {
        delete *sprite;
        *sprite = nullptr;
    }
    for (Sound2D** sound : {&fireSound, &cockSound, &openSound, &shellInSound, &closeSound})
    {
        delete *sound;
        *sound = nullptr;
    }
    if (model)
    {
        // The model is taken off its parent frame before it is deleted.
        model->SetParent(nullptr);
        delete model;
        model = nullptr;
    }
    // The gun and ammo records are not owned here and are only forgotten.
    gun = nullptr;
    ammo = nullptr;
    Tool::Release();
}

void Weapon::Play(int32_t id, double delay, bool once)
{
    if (!model)
        return;
    // An animation already active is stopped at once so that it starts over from its beginning.
    if (model->IsAnimationActive(id))
        model->StopAnimation(0.0, id);
    model->SetAnimationLoops(once ? 1.0 : -1.0, id);
    model->PlayAnimation(delay, id);
    // Set at once even when the start is delayed, so after a chain of calls it names the last one
    // queued, not the one on screen. After Shoot it is already an idle while the shot still runs.
    animation = id;
}

void Weapon::BlendTo(int32_t id, bool once)
{
    if (!model)
        return;
    // The others fade out over kBlend while the new animation starts at once. Anything meant to
    // follow has to be queued with Play after this call, or it could be stopped here.
    for (int32_t other = kIdle1; other <= kReload; ++other)
        if (other != id && model->IsAnimationActive(other))
            model->StopAnimation(kBlend, other);
    Play(id, 0.0, once);
}

double Weapon::Duration(int32_t id) const
{
    return model ? model->GetAnimationDuration(id) : 0.0;
}

bool Weapon::AtRest() const
{
    if (!model)
        return false;
    // The animation running now is the one that started last.
    int32_t current = kNoAnimation;
    double latest = -1.0;
    // The start times decide because two animations overlap during a blend. With an equip of 1.5 s
    // the idle starts at 1.2 s, and from then on the weapon counts as at rest although the equip
    // is still fading.
    for (int32_t id = kIdle1; id <= kReload; ++id)
    {
        GrannyModel::Animation* entry = model->FindAnimation(id);
        if (entry && model->IsAnimationRunning(id) && entry->startTime >= latest)
        {
            latest = entry->startTime;
            current = id;
        }
    }
    // Relies on the two idles and the walk having neighbouring ids, with kWalk last.
    return current >= kIdle1 && current <= kWalk;
}

bool Weapon::Activate()
{
    cockPending = reloadPending = 0;
    shellsToInsert = reloadStep = 0;
    Hunter* hunter = TheHunter();
    qDevice* device = gGameApp->device;
    if (hunter)
    {
        // Kept for Deactivate, so they have to be read before the modes are changed below.
        savedControlMode = hunter->controlMode;
        savedViewMode = hunter->viewMode;
        savedRunning = hunter->running;
        hunter->controlMode = Hunter::kMouseLook;
        hunter->backpackOpen = 0;
    }
    gGameApp->SetMousePos(device->GetScreenWidth() / 2, device->GetScreenHeight() / 2);
    if (hunter)
    {
        hunter->SetViewMode(0, false);
        hunter->heldWeapon = this;
        if (model)
            model->SetParent(hunter->weaponMount);
    }
    if (model)
        model->position = modelOffset;
    sway[0] = sway[1] = 0.0f;
    // Targets run from -10 to 9 pixels off the screen's centre.
    swayTarget[0] = Rand() % 20 - 10;
    swayTarget[1] = Rand() % 20 - 10;
    aiming = scoped = drawing = 0;
    recoilTimer = -1;
    if (model)
    {
        model->StopAnimation(0.0, -1);
        Play(kEquip, 0.0, true);
        // The idle is queued 0.3 s before the equip ends, so the two blend without a gap.
        Play(IdleDraw(), Duration(kEquip) - kBlend, false);
    }
    return false;
}

bool Weapon::Deactivate()
{
    // The fire sound is not in this list, so a shot just fired may ring out after the weapon is
    // gone.
    for (auto [sound, channel] : {std::pair{cockSound, cockChannel}, std::pair{openSound, openChannel},
                                  std::pair{shellInSound, shellInChannel}, std::pair{closeSound, closeChannel}})
        if (sound && channel >= 0)
            sound->Stop(channel);
    cockChannel = openChannel = shellInChannel = closeChannel = -1;
    Hunter* hunter = TheHunter();
    if (hunter)
    {
        // The control mode goes back before the running check at the end, which has to see the
        // restored mode and not the weapon's own.
        hunter->controlMode = savedControlMode;
        hunter->SetViewMode(savedViewMode, false);
        if (hunter->heldWeapon == this)
            hunter->heldWeapon = nullptr;
    }
    if (model)
    {
        model->SetParent(nullptr);
        model->StopAnimation(0.0, -1);
    }
    animation = kNoAnimation;
    CloseScope();
    if (hunter)
    {
        hunter->hudVisible = 1;
        // Running resumes only if the hunter ran before, is not running now and may run: neither
        // crouched nor locked in place.
        if (savedRunning && !hunter->running && !hunter->crouched && hunter->controlMode != Hunter::kLocked)
            hunter->ToggleRun();
    }
    return false;
}

void Weapon::CloseScope()
{
    // savedFieldOfView holds a usable value only after the scope has been opened, hence the test.
    if (scoped)
        if (qCamera* camera = Camera())
            camera->SetFieldOfView(savedFieldOfView);
    scoped = 0;
}

void Weapon::PlayReloadSounds()
{
    if (!openSound || !shellInSound || !closeSound)
        return;
    // The opening sound starts a chain, and its id is the anchor for the rest: three shells give
    // open, three shell sounds, then close. With no shells to insert the chain is just open and
    // close.
    soundAnchor = openSound->Cue(kNewChain);
    openChannel = soundAnchor;
    for (int32_t i = 0; i < shellsToInsert; ++i)
    {
        // The rate is drawn anew for each shell so that repeated shells do not sound alike.
        shellInSound->SetPlaybackRate(Rand() % kShellRateSpread + kShellRateBase, kStoredValueOnly);
        shellInChannel = shellInSound->Cue(soundAnchor);
    }
    closeChannel = closeSound->Cue(soundAnchor);
}

const Matrix4* Weapon::Update(float seconds)
{
    // Second half of PutAway: the unequip animation has run out, so the hunt lets go of the tool.
    // The id is cleared first so that this does not happen twice, and nothing more is done with
    // the weapon in this frame.
    if (model && animation == kUnEquip && !model->IsAnimationActive(kUnEquip))
    {
        animation = kNoAnimation;
        if (gHuntSession)
            gHuntSession->SetActiveTool(nullptr);
        return &world;
    }
    Hunter* hunter = TheHunter();
    if (model && AtRest())
    {
        if (hunter && hunter->IsInSpecialPosture())
        {
            if (animation != kWalk)
                BlendTo(kWalk);
        }
        else
        {
            // The timer has to run out before a new idle is drawn, but leaving the walk draws one
            // at once. A draw equal to the current idle just restarts the timer.
            idleTimer -= gClockDifference;
            if (idleTimer < 0 || animation == kWalk)
            {
                const int32_t idle = Rand() % 100 < 50 ? kIdle2 : kIdle1;
                if (idle != animation)
                    BlendTo(idle);
                idleTimer = kIdleVariationTime;
            }
        }
    }
    // The handling sound waits until the shot's own sound has ended; without a playing fire sound
    // it starts in the next Update. A pending reload takes precedence over a pending cock.
    if ((cockPending || reloadPending) && !(fireSound && fireChannel >= 0 && fireSound->IsPlaying(fireChannel)))
    {
        if (reloadPending)
            PlayReloadSounds();
        else if (cockSound)
            cockChannel = cockSound->Play(kKeepStoredValue, kKeepStoredValue);
        cockPending = reloadPending = 0;
        shellsToInsert = reloadStep = 0;
    }
    if (recoilTimer >= 0)
    {
        // FireBullet sets exactly this value, and the subtraction below moves the timer off it, so
        // the kick comes once, right after a scoped shot. A 20 ms frame changes the pitch by about
        // 0.0205.
        if (hunter && recoilTimer == kScopedRecoilMs)
            hunter->lookPitch -= seconds * 1.027f;
        recoilTimer -= gGameApp->device->GetFrameTime();
        // While more than a second is left, the pitch creeps back at a much slower rate.
        if (hunter && recoilTimer > 1000)
            hunter->lookPitch += seconds * 0.022f;
        if (recoilTimer < 0)
        {
            recoilTimer = -1;
            // -1 means no recoil, which MouseUp and PutAway test for. A full count at this point
            // means the gun was just reloaded, so the hunter is taken out of the scope. A gun of
            // capacity 1 leaves it after each shot.
            if (gun && spareRounds >= gun->capacity - 1)
                CloseScope();
        }
    }
    return &world;
}

Vector3 Weapon::FlashPoint() const
{
    return model ? TransformPoint(flashOffset, model->world) : flashOffset;
}

void Weapon::PlaceFlash(qDevice* device, float played)
{
    if (!flash)
        return;
    const Vector3 point = FlashPoint();
    const float in[3] = {point.x, point.y, point.z};
    float out[4] = {};
    // The point is in world space already.
    device->SetWorldMatrix(IdentityMatrix4.m);
    device->ProjectPoint(out, in);
    flash->scale = flashSize;
    // Half the scaled size is taken off below, so the picture is centred on the projected point.
    const float width = static_cast<float>(SpriteWidth(*flash)) * flashSize;
    const float height = static_cast<float>(SpriteHeight(*flash)) * flashSize;
    flash->x = static_cast<int32_t>(out[0] - width / 2.0f);
    flash->y = static_cast<int32_t>(out[1] - height / 2.0f);
    // Fades in over the first 0.2 s: at 0.1 s the alpha is 0.5.
    flash->alpha = played < 0.2f ? played * 5.0f : 1.0f;
}

void Weapon::UpdateSway(float seconds)
{
    // Five pixels a second, and a fifth of that while aiming.
    float step = seconds * 5.0f;
    if (aiming)
    {
        step *= 0.2f;
        // Without a scope the hand tires after three seconds. At 7000 ms this adds 0.1 pixel per
        // call, and more the longer the aim is held.
        if (aimTime > 3000 && scopeKind == 0)
            step += static_cast<float>(aimTime) * 0.000014285714f;
    }
    bool arrived = true;
    for (int i = 0; i < 2; ++i)
    {
        const float target = static_cast<float>(swayTarget[i]);
        if (sway[i] < target)
            sway[i] = std::min(sway[i] + step, target);
        else if (sway[i] > target)
            sway[i] = std::max(sway[i] - step, target);
        // New targets are drawn only once both axes are within a step of theirs. They lie from -3
        // to 2 while aiming and from -10 to 9 otherwise.
        arrived = arrived && std::abs(sway[i] - target) <= step;
    }
    if (arrived)
        for (int32_t& target : swayTarget)
            target = aiming ? Rand() % 6 - 3 : Rand() % 20 - 10;
}

void Weapon::DrawModel(qDevice* device)
{
    Hunter* hunter = TheHunter();
    qCamera* camera = Camera();
    if (!model || !camera)
        return;
    const float fieldOfView = camera->GetFieldOfView();
    const float nearClip = camera->GetNearClip();
    // The wider view and the nearer clip plane apply to the weapon alone. Its slice of the depth
    // range lies in front of the 0.1 to 1.0 set afterwards, so the model does not sink into nearby
    // walls or ground.
    camera->SetFieldOfView(fieldOfView * 1.3f);
    device->SetDepthRange(0.0f, 0.1f);
    camera->SetNearClip(0.1f);
    // The camera hands a changed projection to the device only when it updates.
    camera->Update(0.0f);
    LightMapTint tint;
    tint.Apply(device, qTerrainPatch::terrain, (hunter ? hunter->position : Vector3()) + Vector3(0.0f, 2.0f, 0.0f));
    model->Render(device);
    tint.Restore(device);
    device->SetDepthRange(0.1f, 1.0f);
    camera->SetNearClip(nearClip);
    camera->SetFieldOfView(fieldOfView);
    // Without this second update the device would go on drawing with the weapon's projection.
    camera->Update(0.0f);
    if (hunter)
        hunter->hudVisible = 1;
}

void Weapon::ReleaseArrow()
{
    if (fireSound)
        fireChannel = fireSound->Play(100, 1);
    drawing = 0;
    // Once the bow is fully drawn, the shot animation starts at once. Otherwise the draw is played
    // first: with a draw of 1.0 s and a shot of 0.8 s, the shot starts at 0.7 s and the idle at
    // 1.2 s. The arrow itself leaves within this call either way.
    if (model && model->IsAnimationRunning(kAimShot))
    {
        BlendTo(kFireShot, true);
        Play(IdleDraw(), Duration(kFireShot) - kBlend, false);
    }
    else
    {
        BlendTo(kReadyShot, true);
        const double ready = Duration(kReadyShot) - kBlend;
        Play(kFireShot, ready, true);
        Play(IdleDraw(), ready + Duration(kFireShot) - kBlend, false);
    }
    if (InHunt())
        ++gHuntSession->career.shotsFired;
    CheckShootingHours();
    FireArrow();
    AddShotNoise(gun);
}

bool Weapon::Render(qDevice* device)
{
    const bool bow = gun && gun->actionType == GunInfo::kBow;
    frameMs = device->GetFrameTime();
    const float seconds = gGameApp->frameSeconds;
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();

    if (model && flash)
    {
        // The flash belongs to the first 0.3 s of the shot animation. Tuning mode shows it
        // permanently instead, so that its offset can be adjusted by eye.
        const double played = model->GetAnimationTime(kFireShot);
        if (tuningMode)
        {
            PlaceFlash(device, 1.0f);
            if (showFlash)
                flash->Draw(device);
            if (showSmoke)
                SpawnGunSmoke();
        }
        else if (model->IsAnimationRunning(kFireShot) && played < 0.3 && !scoped && !bow)
        {
            PlaceFlash(device, static_cast<float>(played));
            flash->Draw(device);
        }
    }
    // An aim held too long is given up. ReturnToIdle clears aiming, so letting go of the button
    // afterwards fires nothing.
    if (aimTime > kLongestAimMs)
        ReturnToIdle();
    UpdateSway(seconds);
    if (crosshair)
    {
        // The 16 is added again where the shot's ray is picked, so the bullet follows the
        // crosshair as drawn. At width 800 with a sway of 3.7 the picture is at 387 and the ray
        // goes through 403.
        crosshair->x = width / 2 - 16 + static_cast<int32_t>(sway[0]);
        crosshair->y = height / 2 - 16 + static_cast<int32_t>(sway[1]);
    }
    if (reloading)
    {
        reloading->x = width / 2 - SpriteWidth(*reloading) / 2;
        reloading->y = height / 2 - SpriteHeight(*reloading) / 2;
    }
    if (model && ((animation <= kFireShot && !scoped) || bow))
    {
        const bool equipping = model->IsAnimationRunning(kEquip) || model->IsAnimationRunning(kUnEquip);
        // Tested through the running animations because the animation field may already name the
        // idle queued behind them.
        const bool busy = equipping || model->IsAnimationRunning(kFireShot) || model->IsAnimationRunning(kCock) ||
                          model->IsAnimationRunning(kReload);
        if (busy)
        {
            if (!equipping && reloading)
                reloading->Draw(device);
        }
        else if (crosshair)
            crosshair->Draw(device);
    }
    Hunter* hunter = TheHunter();
    if (scoped && hunter)
    {
        // Through the scope the sway moves the hunter's own view, so its effect stays after the
        // scope closes.
        hunter->lookPitch += seconds * sway[0] * 0.0002f;
        hunter->heading += seconds * sway[1] * 0.0002f;
    }
    if (model)
        EulerMatrix3(model->orientation, sway[1] * 0.001f, sway[0] * 0.001f, 0.0f);
    if (scoped)
    {
        if (hunter)
            hunter->hudVisible = 0;
        // Set again in each scoped frame; CloseScope puts the saved value back. The weapon model
        // is not drawn while the scope view is up.
        if (qCamera* camera = Camera())
            camera->SetFieldOfView(scopeFieldOfView);
        const SetupTool kind = scopeKind == 2 ? SetupTool::Scope6X : SetupTool::Scope4X;
        if (scopeKind == 1 || scopeKind == 2)
            if (auto* scope = static_cast<Scope4X*>(GetSetupTool(kind)))
                scope->DrawView(device);
    }
    else
        DrawModel(device);
    if (aiming)
        aimTime += frameMs;
    // Looses an arrow whose button was let go during the draw: MouseUp then clears aiming but
    // leaves drawing set, and this waits for the draw to finish. ReleaseArrow clears drawing, so
    // it happens once.
    if (bow && drawing && !aiming && model && !model->IsAnimationActive(kReadyShot))
        ReleaseArrow();
    if (gun && gun->sightable && gHuntSession && !gHuntSession->career.sighted[gun->gunNumber])
        if (BitmapFont* font = gGameApp->fonts[GameApp::kRegularFont])
        {
            const char* text = "Gun unsighted";
            font->DrawText(device, (width - font->GetTextWidth(text)) / 2, height - 120, 1.0f, text);
        }
    return true;
}

bool Weapon::MouseDown(int32_t button, int32_t, int32_t)
{
    if (button != kLeftButton || !AtRest())
        return false;
    // A scoped gun does nothing on the press; MouseUp opens the scope and fires through it.
    if (scopeKind == 0)
    {
        aiming = 1;
        aimTime = 0;
        if (gun && gun->actionType == GunInfo::kBow)
            drawing = 1;
        BlendTo(kReadyShot, true);
        // The aim pose loops until a shot or ReturnToIdle replaces it.
        Play(kAimShot, Duration(kReadyShot) - kBlend, false);
    }
    return false;
}

void Weapon::Shoot()
{
    drawing = 0;
    if (InHunt())
        ++gHuntSession->career.shotsFired;
    if (fireSound)
        fireChannel = fireSound->Play(kKeepStoredValue, kKeepStoredValue);
    CheckShootingHours();
    BlendTo(kFireShot, true);
    const double fired = Duration(kFireShot);
    double rest = fired - kBlend;
    // With rounds left the gun is cocked after the shot: a shot of 0.8 s and a cock of 1.0 s start
    // the cock at 0.8 s and the idle at 1.5 s. On the last round a reload overlaps the shot
    // instead: a reload of 2.0 s starts at 0.5 s and the idle at 2.2 s.
    if (spareRounds > 0)
    {
        // Only marks the sound as due; Update plays it once the shot has faded.
        cockPending = 1;
        Play(kCock, fired, true);
        rest = fired + Duration(kCock) - kBlend;
    }
    else if (gun->shellsPerReload != 0)
    {
        reloadPending = 1;
        shellsToInsert = gun->shellsPerReload;
        // One more than full, because the count is lowered below for this shot too. A capacity of
        // 5 goes 4, 3, 2, 1, 0 and the fifth shot brings it back to 4.
        spareRounds = gun->capacity;
        Play(kReload, fired - kBlend, true);
        rest = fired - kBlend + Duration(kReload) - kBlend;
    }
    Play(IdleDraw(), rest, false);
    // A gun that cannot reload keeps no negative count of rounds.
    spareRounds = std::max(spareRounds - 1, 0);
    if (gun->actionType == GunInfo::kShotgun || gun->actionType == GunInfo::kRifle)
        FireBullet();
    else if (gun->actionType == GunInfo::kBow)
        FireArrow();
    // The noise is added for a shot of either kind, also when no projectile could be made.
    AddShotNoise(gun);
}

bool Weapon::MouseUp(int32_t button, int32_t, int32_t)
{
    if (!model || !gun)
        return false;
    if (button == kRightButton)
        PutAway();
    else if ((aiming || scoped) && recoilTimer == -1)
    {
        // A bow let go before it is fully drawn does not shoot here; drawing stays set and Render
        // finishes the shot.
        if (gun->actionType == GunInfo::kBow && !model->IsAnimationRunning(kAimShot))
            aiming = 0;
        else
            Shoot();
    }
    else if (button == kLeftButton && scopeKind != 0 && AtRest())
    {
        if (qCamera* camera = Camera())
        {
            // Taken before Render narrows the view, so that CloseScope can restore it.
            savedFieldOfView = camera->GetFieldOfView();
            scopeFieldOfView = ScopeFieldOfView(savedFieldOfView, scopeKind);
            scoped = 1;
        }
    }
    aiming = 0;
    // Comes after Shoot, so the jump of the sway does not affect the shot just fired.
    sway[1] = static_cast<float>(swayTarget[1]);
    return false;
}

void Weapon::PutAway()
{
    if (scoped)
    {
        // The first request only leaves the scope, and not while recoil is running; a second one
        // is needed to put the weapon away.
        if (recoilTimer == -1)
            CloseScope();
        return;
    }
    if (AtRest())
    {
        // Only starts the movement. Update sees it end and takes the weapon out of the hunter's
        // hands.
        BlendTo(kUnEquip, true);
    }
    else
        ReturnToIdle();
}

void Weapon::ReturnToIdle()
{
    aiming = drawing = 0;
    aimTime = 0;
    // A running shot, cock or reload is left to finish; only the aiming poses are cut short.
    if (model && (model->IsAnimationRunning(kReadyShot) || model->IsAnimationRunning(kAimShot)))
        BlendTo(IdleDraw());
}

bool Weapon::TuningKey(int32_t key)
{
    const struct
    {
        int32_t key;
        float* value;
        float sign;
    } moves[] = {{kOpenBracket, &modelOffset.x, -1}, {kCloseBracket, &modelOffset.x, 1},
                 {kSemicolon, &modelOffset.y, -1},   {kQuote, &modelOffset.y, 1},
                 {kPeriod, &modelOffset.z, -1},      {kSlash, &modelOffset.z, 1},
                 {'I', &flashOffset.x, -1},          {'O', &flashOffset.x, 1},
                 {'J', &flashOffset.y, -1},          {'K', &flashOffset.y, 1},
                 {'N', &flashOffset.z, -1},          {'M', &flashOffset.z, 1}};
    bool known = false;
    // The table ties a key to the field it moves and the direction, so a new tuning key is one
    // more row.
    for (const auto& move : moves)
        if (key == move.key)
        {
            *move.value += move.sign * tuningStep;
            known = true;
        }
    if (key == 'L')
        tuningStep = std::max(tuningStep - 0.1f, 0.1f);
    else if (key == 'P')
        tuningStep += 0.1f;
    else if (key == kMinus)
        showFlash = !showFlash;
    else if (key == kEquals)
        showSmoke = !showSmoke;
    else if (!known)
        return false;
    // The model takes its new place at once; the flash offset is read afresh by FlashPoint.
    if (model)
        model->position = modelOffset;
    // sizeof only looks at the type, so this line needs no session.
    char text[sizeof gHuntSession->hudMessage];
    std::snprintf(text, sizeof text,
                  "Weapon: X(SqBrackets) = %3.3f  Y(;') = %3.3f  Z(./) = %3.3f\nFlash:  X(IO) = %3.3f  Y(JK) = "
                  "%3.3f  Z(NM) = %3.3f\nIncrement(PL) = %f  Flash(-) = %s  Smoke(=) = %s",
                  modelOffset.x, modelOffset.y, modelOffset.z, flashOffset.x, flashOffset.y, flashOffset.z,
                  tuningStep, showFlash ? "On" : "Off", showSmoke ? "On" : "Off");
    ShowHudMessage(text, 8000);
    return true;
}

bool Weapon::SightKey(int32_t key)
{
    if (!gun || !gun->sightable || !gHuntSession)
        return false;
    CareerRecord& career = gHuntSession->career;
    int32_t* value = nullptr;
    int32_t change = 0;
    const char* format = nullptr;
    switch (key)
    {
    case 'I': value = &career.elevation[gun->gunNumber], change = 1, format = "Elevation: %d MOA"; break;
    case 'M': value = &career.elevation[gun->gunNumber], change = -1, format = "Elevation: %d MOA"; break;
    case 'K': value = &career.windage[gun->gunNumber], change = 1, format = "Windage: %d MOA"; break;
    case 'J': value = &career.windage[gun->gunNumber], change = -1, format = "Windage: %d MOA"; break;
    default: return false;
    }
    *value = std::clamp(*value + change, -kSightLimit, kSightLimit);
    char text[64];
    std::snprintf(text, sizeof text, format, *value);
    ShowHudMessage(text, 2000);
    // Touching an adjustment counts as sighting the gun, even when the value was already at its
    // limit. Render then stops showing the unsighted note.
    career.sighted[gun->gunNumber] = 1;
    return true;
}

bool Weapon::KeyDown(int32_t key)
{
    const bool ctrl = KeyHeld(kLeftCtrl, kRightCtrl);
    const bool letter = key >= 'A' && key <= 'Z';
    if (ctrl && (letter || (key >= '0' && key <= '9') || key == ' '))
    {
        size_t length = std::strlen(typedKeys);
        // A full buffer starts over from its beginning, which leaves room for the new character
        // and the terminator.
        if (length >= kTypedKeys - 1)
            length = 0;
        // Key codes arrive as capitals, so letters are lowered unless Shift is held.
        typedKeys[length] = letter && !KeyHeld(kLeftShift, kRightShift) ? static_cast<char>(std::tolower(key))
                                                                        : static_cast<char>(key);
        typedKeys[length + 1] = '\0';
        if (std::strstr(typedKeys, kTuningWord))
        {
            tuningMode = !tuningMode;
            ShowHudMessage(tuningMode ? "This gun is now moveable!" : "This gun will not move.", 2000);
            // Emptied so that the same word does not switch the mode back on the next key.
            typedKeys[0] = '\0';
            return false;
        }
    }
    // Comes before SightKey because both use I, J, K and M: in tuning mode those keys move the
    // flash, not the sights.
    if (tuningMode && !ctrl && TuningKey(key))
        return false;
    if (key == kEscape)
    {
        PutAway();
        return false;
    }
    if (key == kSpace)
    {
        // Reloading by hand needs a gun at rest with at least one round missing.
        if (gun && AtRest() && spareRounds < gun->capacity - 1)
        {
            shellsToInsert = gun->shellsPerReload;
            // Played directly, not through reloadPending, since there is no shot sound to wait
            // for.
            if (gun->shellsPerReload != 0)
                PlayReloadSounds();
            shellsToInsert = 0;
            spareRounds = gun->capacity - 1;
            if (scoped)
                recoilTimer = kRecoilMs;
            // Read before Play overwrites it, so that the weapon returns to the same idle or walk
            // after the reload.
            const int32_t idle = animation;
            Play(kReload, 0.0, true);
            Play(idle >= kIdle1 && idle <= kWalk ? idle : kIdle1, Duration(kReload) - kBlend, false);
        }
        return false;
    }
    if (SightKey(key))
        return false;
    // Keys handled above give false; any other key gives true only while the weapon is at rest.
    return AtRest();
}

void Weapon::FireBullet()
{
    SpawnGunSmoke();
    qCamera* camera = Camera();
    // A camera is reached through the session and its hunter, so past this test gHuntSession is
    // set.
    if (!camera || !crosshair || !gun || !ammo)
        return;
    RayHit ray;
    camera->PickRay(crosshair->x + 16, crosshair->y + 16, &ray);
    const Hunter* hunter = TheHunter();
    const float drift = WindDrift(gHuntSession->windSpeed, gHuntSession->windDirection, hunter ? hunter->heading : 0.0f,
                                  gun->driftFactor, gun->driftDivisor);
    const CareerRecord& career = gHuntSession->career;
    SightSettings sights;
    sights.sightable = gun->sightable != 0;
    sights.hiddenYawError = career.hiddenYawError[gun->gunNumber];
    sights.hiddenPitchError = career.hiddenPitchError[gun->gunNumber];
    sights.windage = career.windage[gun->gunNumber];
    sights.elevation = career.elevation[gun->gunNumber];
    // The ray through the crosshair is turned by the ammo's pitch, the wind and the sights, so a
    // gun may hit beside the point shown.
    ray.direction = AimShot(ray.direction, ammo->pitchOffset, drift, sights);
    FireProjectiles(ray);
    // Keeps MouseUp from firing again until Update has counted it down to -1.
    recoilTimer = scoped ? kScopedRecoilMs : kRecoilMs;
}

void Weapon::FireProjectiles(RayHit& ray)
{
    if (!ammo || !gun || ammo->pellets <= 0)
        return;
    bool hit = false, clean = false, overpowered = false;
    for (int32_t pellet = 0; pellet < ammo->pellets; ++pellet)
    {
        // The last argument stays true until a pellet has hit, then turns false for the rest of
        // the shot.
        const PelletResult result = GetProjectileMaker().MakeBullet(ray.origin, ray.direction, gun->gunNumber, ammo, !hit);
        hit = hit || result.hit;
        clean = clean || result.cleanKill || result.killedUnhurt;
        overpowered = overpowered || result.overpowered;
        const PelletSpread spread = DrawPelletSpread();
        // The first pellet flies along the aimed ray. The turns add up, so the third carries the
        // spread drawn after the first and after the second. The caller's ray is changed too.
        ray.direction = TurnDirection(ray.direction, spread.vertical, 0.0f);
        ray.direction = TurnDirection(ray.direction, 0.0f, spread.horizontal);
    }
    if (!gHuntSession)
        return;
    // Counted once per shot, however many pellets hit.
    if (hit)
        ++gHuntSession->career.shotsHit;
    if (clean)
    {
        ++gHuntSession->career.cleanKills;
        gHuntSession->lastShot.notClean = overpowered ? 1 : 0;
    }
}

void Weapon::FireArrow()
{
    qCamera* camera = Camera();
    const Hunter* hunter = TheHunter();
    if (!camera || !crosshair || !gun || !hunter)
        return;
    RayHit ray;
    camera->PickRay(crosshair->x + 16, crosshair->y + 16, &ray);
    // Unlike a bullet, the arrow leaves along the picked ray without wind drift or sight settings.
    GetProjectileMaker().MakeArrow(ray.origin, ray.direction, gun->gunNumber - 5, ammo, hunter->lookPitch,
                                   hunter->heading);
}

void Weapon::SpawnGunSmoke()
{
    if (!gun || !gHuntSession)
        return;
    const bool blackPowder = std::find(std::begin(kBlackPowderGuns), std::end(kBlackPowderGuns), gun->gunNumber) !=
                             std::end(kBlackPowderGuns);
    // Guarded while loading, so a failure frees it; once loaded, the pointer is handed to the
    // session.
    auto smoke = std::make_unique<qParticleSystem>();
    qDevice* device = gGameApp->device;
    try
    {
        smoke->Load(device, blackPowder ? "fx/GunSmokeBP.par" : "fx/GunSmoke.par");
    }
    catch (const TeskError& error)
    {
        // The shot goes on without its smoke.
        device->DebugLog("Warning: %s", error.what());
        return;
    }
    qParticleSystem* effect = smoke.release();
    gHuntSession->AddParticleEffect(effect);
    effect->position = FlashPoint();
}

void Weapon::DrawIcon(qDevice* device, int32_t x, int32_t y)
{
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    if (font)
    {
        // The colour stays set on the shared font, so it also applies to text drawn later without
        // a colour of its own.
        font->red = 0.96f;
        font->green = 1.0f;
        font->blue = 0.62f;
    }
    Tool::DrawIcon(device, x, y);
    if (!font || !gun)
        return;
    // Without ammo the line stays empty, and the name and scope are still drawn.
    const char* ammoName = ammo ? ammo->name : "";
    if (device->GetScreenWidth() < 640)
    {
        if (scopeKind == 2)
            font->DrawText(device, x + 17, y + 3, 1.0f, "6X");
        font->DrawText(device, x, y + 13, 1.0f, gun->name);
        font->DrawText(device, x, y + 21, 0.5f, ammoName);
        return;
    }
    if (scopeKind == 1 || scopeKind == 2)
        font->DrawText(device, x + 43, y + 54, 1.0f, scopeKind == 1 ? "4X" : "6X");
    font->DrawText(device, x, y + 44, 1.0f, gun->name);
    font->DrawText(device, x, y + 54, 0.5f, ammoName);
}
