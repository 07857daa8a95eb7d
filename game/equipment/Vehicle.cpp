// What every vehicle shares: boarding and getting off, the engine sounds, the pause menu it
// returns to, parking, loading its parts and the frame helpers.
#include "game/equipment/Vehicle.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/equipment/HuntMessages.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/LandDriveRules.h"
#include "game/hunt/ChildList.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/InputSystem.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/Sound2D.h"
#include "game/shell/EscMenuPanel.h"
#include "game/shell/GameApp.h"
#include "model/DataPath.h"
#include "model/TeskFile.h"
#include "model/qParticleSystem.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr const char* kDriverMaterial = "huntr1mp";
//! The driver's picture of outfits 6 to 9.
constexpr const char* kDriverPictures[] = {"Objects/player/hunter_B.tga", "Objects/player/hunter_S.tga",
                                           "Objects/player/hunter_F.tga", "Objects/player/hunter_D.tga"};
constexpr int32_t kFirstOutfit = 6;
constexpr float kRiderLookPitch = 0.2f;
} // namespace

Vehicle::Vehicle()
{
    movable = 1;
}

Vehicle::~Vehicle()
{
    // Named with its class because virtual calls made during destruction no longer reach a derived
    // Release; a derived class has to call its own from its own destructor, as Truck does.
    Vehicle::Release();
}

bool Vehicle::Held(int32_t first, int32_t second)
{
    InputSystem* input = gGameApp ? gGameApp->input : nullptr;
    // Either key counts, and passing the same code twice tests just one. Bit 0x80 of a key's state
    // marks it as held; without an input system nothing is held.
    return input && ((input->GetKeyState(first) | input->GetKeyState(second)) & 0x80) != 0;
}

qTerrain* Vehicle::Ground()
{
    return qTerrainPatch::terrain;
}

// Side, Up and Forward are the rows of the body's orientation, which is relative to its parent.
// Board parents the body to the world, which makes them world directions. They need a loaded body.
Vector3 Vehicle::Side() const
{
    const Matrix3& m = body->orientation;
    return {m.m[0], m.m[1], m.m[2]};
}

Vector3 Vehicle::Up() const
{
    const Matrix3& m = body->orientation;
    return {m.m[3], m.m[4], m.m[5]};
}

Vector3 Vehicle::Forward() const
{
    const Matrix3& m = body->orientation;
    return {m.m[6], m.m[7], m.m[8]};
}

Vector3 Vehicle::ToWorld(const Vector3& p) const
{
    // A row vector times the world matrix: the point (0, 0, 0) gives elements 12 to 14, the body's
    // origin. The result follows body->world as last updated, not a change just made to position
    // or orientation.
    const Matrix4& w = body->world;
    return {p.x * w.m[0] + p.y * w.m[4] + p.z * w.m[8] + w.m[12], p.x * w.m[1] + p.y * w.m[5] + p.z * w.m[9] + w.m[13],
            p.x * w.m[2] + p.y * w.m[6] + p.z * w.m[10] + w.m[14]};
}

void Vehicle::RotateAxes(Matrix3& orientation, const Vector3& axis, float angle)
{
    if (angle == 0.0f)
        return;
    // Row vectors times the matrix turn by minus its angle.
    Matrix3 rotation;
    AxisAngleMatrix3(rotation, -angle, axis);
    // Multiplied on the right, so the axis is taken in the parent's coordinates; TurnLocal
    // converts its axis for this reason.
    orientation = orientation * rotation;
}

void Vehicle::TurnLocal(qFrame* frame, const Vector3& axis, float angle)
{
    if (!frame)
        return;
    const Matrix3& m = frame->orientation;
    // The local axis times the orientation: (0, 1, 0) comes out as the frame's up row, so the
    // frame turns about its own up.
    const Vector3 inParent{axis.x * m.m[0] + axis.y * m.m[3] + axis.z * m.m[6],
                           axis.x * m.m[1] + axis.y * m.m[4] + axis.z * m.m[7],
                           axis.x * m.m[2] + axis.y * m.m[5] + axis.z * m.m[8]};
    RotateAxes(frame->orientation, inParent, angle);
}

void Vehicle::TurnTowardsUpright(qFrame* frame, float fraction)
{
    if (!frame)
        return;
    Matrix3& o = frame->orientation;
    Vector3 up(o.m[3], o.m[4], o.m[5]);
    const float length = Length(up);
    if (length == 0.0f)
        return;
    up *= 1.0f / length;
    const Vector3 turn(-up.z, 0.0f, up.x); // up x vertical
    const float turnLength = Length(turn);
    // The axis vanishes when the frame is exactly upright, and also when it is exactly upside
    // down; both are left as they are.
    if (turnLength < 1e-6f)
        return;
    // Clamped because rounding can put up.y just past 1, where acos gives NaN. For a frame on its
    // side up.y is 0 and the angle about 1.571, so a fraction of 0.1 turns it by about 0.157.
    const float angle = std::acos(std::clamp(up.y, -1.0f, 1.0f));
    RotateAxes(o, turn * (1.0f / turnLength), angle * fraction);
}

void Vehicle::SetEmitting(qParticleSystem* emitter, bool emit)
{
    if (!emitter)
        return;
    // Cleared only on the change from stopped to emitting, so repeated calls while it runs keep
    // the remainder already built up.
    if (emit && emitter->stopped)
        emitter->emissionRemainder = 0.0f;
    emitter->stopped = emit ? 0 : 1;
}

qFrame* Vehicle::LoadParts(qDevice* device, const char* model)
{
    // "../Objects/..." names a folder beside the area's: joined to the area's folder, so the
    // process's current folder never changes.
    std::string path = model;
    // The two strings are joined as they are, so the folder has to bring its own trailing
    // separator. Without an area folder the model path is used as given.
    if (gHuntSession && gHuntSession->areaFile.folder[0])
        path = std::string(gHuntSession->areaFile.folder) + model;
    auto parts = std::make_unique<qFrame>();
    try
    {
        TeskFile file;
        file.Load(device, path.c_str(), parts.get(), nullptr);
    }
    catch (const TeskError& error)
    {
        device->DebugLog("Vehicle model missing: %s (%s)", path.c_str(), error.what());
        // Load may have attached some children before it threw. The loop relies on a deleted child
        // leaving its parent, so that GetChild(0) gives the next one.
        while (qFrame* child = parts->GetChild(0))
            delete child;
        return nullptr;
    }
    return parts.release();
}

void Vehicle::DressDriver(qDevice* device, qMesh* mesh, const char* kind)
{
    if (!mesh || !gHuntSession)
        return;
    const int32_t outfit = gHuntSession->career.outfit - kFirstOutfit;
    // Outfit 8 gives index 2, the third picture; an outfit outside 6 to 9 gets the first.
    const bool known = outfit >= 0 && outfit < static_cast<int32_t>(std::size(kDriverPictures));
    const char* path = kDriverPictures[known ? outfit : 0];
    qMaterial** materials = mesh->GetMaterials();
    if (!materials)
        return;
    qBitmap* picture = nullptr;
    for (qMaterial** m = materials; *m; ++m)
    {
        if (std::strcmp((*m)->name, kDriverMaterial) != 0)
            continue;
        // Loaded at the first matching material and shared by later ones, so a mesh without that
        // material loads no file. If loading fails, the materials keep their textures.
        if (!picture)
            picture = LoadModelTexture(device, path, kind);
        if (!picture)
            break;
        qBitmap* old = (*m)->texture;
        (*m)->texture = picture->AddRef();
        if (old)
            old->Release();
    }
    delete[] materials;
    // The materials hold their own references now.
    if (picture)
        picture->Release();
}

// The caller receives one reference and must release it. Null means that creation or loading
// failed, and nothing is left to release.
qBitmap* Vehicle::LoadModelTexture(qDevice* device, const char* path, const char* kind, int32_t format, int32_t flags)
{
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (!texture)
        return nullptr;
    if (texture->Load(DataFilePath(path).c_str(), format, flags) < 0)
    {
        device->DebugLog("%s texture missing: %s", kind, path);
        texture->Release();
        return nullptr;
    }
    return texture;
}

void Vehicle::LoadSounds(const char* idle, const char* run, const char* start, const char* stop)
{
    struct Slot
    {
        Sound2D*& sound;
        const char* file;
    };
    // The slots refer to the members themselves, so a sound whose Create fails is already stored
    // when the throw leaves, and Release deletes it.
    Slot slots[] = {{idleSound, idle}, {runSound, run}, {startSound, start}, {stopSound, stop}};
    for (Slot& slot : slots)
    {
        slot.sound = new Sound2D;
        if (slot.sound->Create(gGameApp->soundSystem, slot.file) < 0)
            throw TeskError("%s", slot.sound->lastError ? slot.sound->lastError : slot.file);
    }
    idleSound->SetLoopCount(0, kStoredValueOnly);
    runSound->SetLoopCount(0, kStoredValueOnly);
    idlePlay = runPlay = -1;
}

qParticleSystem* Vehicle::LoadEmitter(qDevice* device, const char* path)
{
    auto emitter = std::make_unique<qParticleSystem>();
    try
    {
        emitter->Load(device, path);
    }
    catch (const TeskError& error)
    {
        device->DebugLog("Vehicle effect missing: %s (%s)", path, error.what());
        return nullptr;
    }
    emitter->Reset();
    emitter->stopped = 1;
    return emitter.release();
}

bool Vehicle::Board(const Vector3& riderOffset)
{
    HuntSession* hunt = gHuntSession;
    Hunter* hunter = hunt ? hunt->hunter : nullptr;
    if (!hunt || !hunter || !body)
        return false;
    if (hunt->projectiles)
        hunt->projectiles->DeleteAll();

    Matrix3 rotation = IdentityMatrix3;
    if (parkedObject)
    {
        // The parked object and the body stand for the same vehicle, so the object is hidden while
        // the body is ridden; Park reverses this.
        parkedObject->hidden = 1;
        parkedObject->GetRotation(&rotation);
        body->position = Vector3(parkedObject->instance->x, parkedObject->instance->y, parkedObject->instance->z);
    }
    else
    {
        body->position = hunter->position;
        rotation = hunter->orientation;
    }
    body->orientation = rotation;
    body->SetParent(hunt->world);
    hunter->compassOrientation = rotation;

    // PutRiderOff restores the control mode, view mode and look pitch saved here, so it must
    // follow a successful Board.
    savedControlMode = hunter->controlMode;
    savedViewMode = hunter->viewMode;
    hunter->SetViewMode(0, true);
    hunter->controlMode = Hunter::kLocked;
    hunter->backpackOpen = 0;
    savedLookPitch = hunter->lookPitch;
    savedHeading = hunter->heading;
    hunter->SetAngles(kRiderLookPitch, 0.0f, 0.0f);
    hunter->SetParent(body);
    // Set after SetParent, so the offset is relative to the body and the rider moves with it.
    hunter->position = riderOffset;

    // The press that mounted must not drive the vehicle backwards.
    leftButton = rightButton = 0;
    return true;
}

void Vehicle::StartEngine()
{
    // OpenEscMenu stores savedVelocity, so a return from the menu at speed, forwards or backwards,
    // goes straight to the running sound. Otherwise idle is cued to follow the start sound.
    if (std::fabs(savedVelocity.z) > kDismountSpeed)
        runPlay = runSound->Play(kKeepStoredValue, kKeepStoredValue);
    else
    {
        const int32_t start = startSound->Cue(kNewChain);
        idlePlay = idleSound->Cue(start);
    }
}

void Vehicle::StartRide(qFrame* exhaustParent)
{
    if (gGameApp && gGameApp->device)
        gGameApp->SetMousePos(gGameApp->device->GetScreenWidth() / 2, gGameApp->device->GetScreenHeight() / 2);
    body->UpdateTree(0.0f);
    if (exhaust)
    {
        exhaust->Reset();
        exhaust->stopped = 0;
        exhaust->SetParent(exhaustParent);
    }
}

// Repeated calls with the same state do not stack plays: the running sound starts again only when
// it is not playing, and idle only when no play is held, which may be the one StartEngine cued.
void Vehicle::SwitchEngineSounds(bool running)
{
    if (running)
    {
        while (idlePlay != -1 && idleSound->IsPlaying(idlePlay))
            idleSound->Stop(idlePlay);
        idlePlay = -1;
        if (runPlay == -1 || !runSound->IsPlaying(runPlay))
            runPlay = runSound->Play(kKeepStoredValue, kKeepStoredValue);
    }
    else
    {
        if (runPlay != -1)
            runSound->Stop(runPlay);
        runPlay = -1;
        if (idlePlay == -1)
            idlePlay = idleSound->Play(kKeepStoredValue, kKeepStoredValue);
    }
}

void Vehicle::StopEngine(bool forgetPlays)
{
    while (idlePlay != -1 && idleSound->IsPlaying(idlePlay))
        idleSound->Stop(idlePlay);
    if (runPlay != -1)
        runSound->Stop(runPlay);
    // Otherwise the stopped play numbers stay in the fields until a later engine call replaces
    // them.
    if (forgetPlays)
        idlePlay = runPlay = -1;
}

void Vehicle::OpenEscMenu(const char* message)
{
    HuntSession* hunt = gHuntSession;
    savedVelocity = Motion().velocity;
    ShowHudMessage(message, 2000);
    // The menu's activation forgets any return tool: this vehicle is set after it.
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    hunt->SetActiveTool(menu);
    if (menu)
        menu->returnTool = this;
}

void Vehicle::PutRiderOff(float heading)
{
    HuntSession* hunt = gHuntSession;
    if (hunt->rangeExitPicture)
    {
        hunt->rangeExitPicture->Release();
        hunt->rangeExitPicture = nullptr;
    }
    Hunter* hunter = hunt->hunter;
    if (!hunter)
        return;
    hunter->SetParent(hunt->world);
    hunter->SetAngles(savedLookPitch, heading, 0.0f);
    hunter->position = dismountPoint;
    hunter->SetVehicle(nullptr);
    hunter->controlMode = savedControlMode;
    hunter->SetViewMode(savedViewMode, false);
    // Written again after SetViewMode, so the saved pitch stands whatever that call did to it.
    hunter->lookPitch = savedLookPitch;
    if (savedControlMode == Hunter::kMouseLook && gGameApp && gGameApp->device)
        gGameApp->SetMousePos(gGameApp->device->GetScreenWidth() / 2, gGameApp->device->GetScreenHeight() / 2);
    hunter->hudVisible = 1;
}

void Vehicle::Park(float height)
{
    if (parkedObject)
    {
        parkedObject->SetRotation(body->orientation);
        // The body gives x and z, but the height is the caller's, so the object need not stand at
        // the body's own height.
        parkedObject->SetPosition(body->position.x, height, body->position.z);
        parkedObject->hidden = 0;
    }
    body->Detach();
    if (exhaust)
    {
        exhaust->stopped = 1;
        // The exhaust may hang under the body, which has just been detached; its new parent keeps
        // it in the world.
        if (gHuntSession)
            exhaust->SetParent(gHuntSession->world);
    }
    if (stopSound)
        stopSound->Play(kKeepStoredValue, kKeepStoredValue);
}

bool Vehicle::MouseDown(int32_t button, int32_t, int32_t)
{
    if (button == 0)
        leftButton = 1;
    else if (button == 1)
        rightButton = 1;
    return false;
}

bool Vehicle::MouseUp(int32_t button, int32_t, int32_t)
{
    if (button == 0)
        leftButton = 0;
    else if (button == 1)
        rightButton = 0;
    return false;
}

void Vehicle::Release()
{
    // Pointers are nulled after deletion, so a second call, such as the destructor's after an
    // explicit Release, deletes nothing twice.
    for (Sound2D** sound : {&idleSound, &runSound, &startSound, &stopSound})
    {
        delete *sound;
        *sound = nullptr;
    }
    // The exhaust can be a descendant of the body, so it is deleted while its parent still exists.
    delete exhaust;
    exhaust = nullptr;
    delete body;
    body = nullptr;
    Tool::Release();
}
