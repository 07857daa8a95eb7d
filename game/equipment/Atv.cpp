/*
 * Gives a land vehicle its four wheels and turns the drive's motion into what is seen: the wheels
 * spin, steer and ride over bumps, the body pitches, the chassis leans and the tires smoke.
 * LoadWheeled has to run first, since it records the rest positions, probe points and lever
 * lengths that the later steps work from. In each animated frame the suspension moves the wheels
 * before the lean is applied, and then they creep back towards rest. Wheels hang on body while the
 * lean turns only chassis, so the two movements stay apart.
 */
#include "game/equipment/Atv.h"

#include "driver/qDevice.h"
#include "game/equipment/LandDriveRules.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "model/DataPath.h"
#include "model/qParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kModel = "../Objects/ATV/atv.tesk";
constexpr float kProbeDrop = 1.0f;
constexpr float kProbeReach = 1.0f;
constexpr float kMaxCompression = 0.5f;
constexpr float kSmokeSpeed = 3.0f;
constexpr float kSideLean = 0.035f;
constexpr float kPitchLean = 0.025f;
constexpr float kUpright = 0.9995f;
constexpr int32_t kLeanFrames = 4;
constexpr float kWheelReturn = 0.05f;

} // namespace

Atv::Atv() = default;

Atv::~Atv()
{
    // A destructor cannot reach an override in a derived class, and the qualified call makes that
    // plain.
    Atv::Release();
}

void Atv::Load(qDevice* device)
{
    LoadWheeled(device, kModel, "fx/ATVExhaust.par", "Sound/atv_idle.wav", "Sound/atv_run.wav", "Sound/atv_strt.wav",
                "Sound/atv_stop.wav");
}

void Atv::LoadWheeled(qDevice* device, const char* model, const char* exhaustFile, const char* idle, const char* run,
                      const char* start, const char* stop)
{
    // Set before the parts are loaded, because the wheel callback below reads it.
    probeOffset = 0.25f;
    LoadModelParts(
        device, model, kWheels,
        [this](int32_t slot, qVisual* part)
        {
            // The first part found for a slot is kept and a second one is refused.
            if (wheels[slot])
                return false;
            wheels[slot] = part;
            wheelRest[slot] = part->position;
            // Slots 0 and 1 probe behind their wheel, 2 and 3 ahead of it; even slots shift to +x,
            // odd ones to -x. A wheel in slot 2 at (3, 0, 5) gets its probe at (3.25, -1, 6).
            const float along = slot < 2 ? -kProbeReach : kProbeReach;
            const float across = slot % 2 == 0 ? probeOffset : -probeOffset;
            probePoints[slot] = part->position + Vector3(across, -kProbeDrop, along);
            return true;
        },
        [](const char*) { return true; });
    DressRider(device);

    for (int32_t i = 0; i < kWheels; ++i)
    {
        // Cleared before the wheel check, so a slot without a wheel starts at zero too.
        compression[i] = 0.0f;
        if (!wheels[i])
            continue;
        wheels[i]->SetParent(body);
        tireSmoke[i] = LoadEmitter(device, "fx/tireSmoke.par");
        if (tireSmoke[i])
        {
            tireSmoke[i]->position = Vector3(0.0f, -1.0f, 0.0f);
            tireSmoke[i]->SetParent(wheels[i]);
        }
    }
    // A rest position with x 3 and z 4 gives a halfLength of 5 and a suspensionHeight of 4.
    const Vector3& front = wheelRest[2];
    halfLength = std::sqrt(front.x * front.x + front.z * front.z);
    suspensionHeight = std::fabs(front.z);
    leanCountdown = 0;
    FinishLoad(device, idle, run, start, stop);
    exhaust = LoadEmitter(device, exhaustFile);
    if (exhaust)
    {
        exhaust->position = Vector3(1.0f - collisionRadii.x, 1.0f, -collisionRadii.z);
        exhaust->SetParent(chassis);
    }
}

void Atv::DressRider(qDevice* device)
{
    if (!chassis->mesh || !gHuntSession)
        return;
    const char* bodyPath = nullptr;
    const char* bagPath = nullptr;
    Hunter::OutfitPicturePaths(gHuntSession->career.outfit, gHuntSession->career.hunterKind, &bodyPath, &bagPath);
    qMaterial** materials = chassis->mesh->GetMaterials();
    if (!materials)
        return;
    qBitmap* pictures[2] = {LoadModelTexture(device, bodyPath, "ATV"), LoadModelTexture(device, bagPath, "ATV")};
    // A null pointer ends the array. Only the array itself is deleted afterwards, not the
    // materials it lists.
    for (qMaterial** m = materials; *m; ++m)
    {
        qBitmap* old = (*m)->texture;
        const char* name = old ? old->GetName() : nullptr;
        if (!name)
            continue;
        // The tests run in order, so a name holding both words gets the body picture. Other
        // textures stay as they are.
        qBitmap* picture = std::strstr(name, "body")     ? pictures[0]
                           : std::strstr(name, "gunbag") ? pictures[1]
                                                         : nullptr;
        if (!picture)
            continue;
        (*m)->texture = picture->AddRef();
        // Let go only after the new reference is taken, so the bitmap survives even if old and new
        // are the same one.
        old->Release();
    }
    delete[] materials;
    // The materials hold their own references now.
    for (qBitmap* picture : pictures)
        if (picture)
            picture->Release();
}

// The dusty test may be unset, and then no ground counts as dusty.
bool Atv::GroundEffectAt(const Vector3& point) const
{
    return groundTypes.dusty && groundTypes.dusty(point);
}

// Wheels 0 to 2 serve as the three contacts and wheel 3 takes no part. A missing wheel is replaced
// by its stored rest position.
void Atv::ApplyGroundForces(float seconds)
{
    Vector3 contacts[3];
    for (int32_t i = 0; i < 3; ++i)
        contacts[i] = wheels[i] ? wheels[i]->position : wheelRest[i];
    ApplyContactForces(contacts, seconds);
}

void Atv::UpdateGroundEffect(bool dusty, float speed)
{
    HuntSession* hunt = gHuntSession;
    // Without a hunt the weather counts as dry.
    const bool dry = !hunt || !hunt->precipitation || hunt->GetPrecipitation() == 0.0f;
    const bool emit = dusty && std::fabs(speed) >= kSmokeSpeed && dry;
    for (qParticleSystem* smoke : tireSmoke)
        SetEmitting(smoke, emit);
}

void Atv::AnimateRunningGear(const DriveInput& input)
{
    VehicleIntegrator& motion = Motion();
    const float speed = motion.velocity.z;
    if (wheels[0])
    {
        // Renormalise the first row so the spin's rounding never shears the wheel.
        Matrix3& o = wheels[0]->orientation;
        const float length = Length(Vector3(o.m[0], o.m[1], o.m[2]));
        if (length > 0.0f)
            for (int k = 0; k < 3; ++k)
                o.m[k] /= length;
        TurnLocal(wheels[0], Vector3(1.0f, 0.0f, 0.0f), motion.wheelSpin * kFeetPerMetre);
        for (int32_t i : {1, 2})
            if (wheels[i])
                wheels[i]->orientation = o;
    }
    // A yaw step of 0.05 turns the front wheels by 0.5, and steps beyond 0.09 stay at 0.9. The
    // sign flips in reverse.
    frontWheelAngle = std::clamp(motion.yawStep * 10.0f, -0.9f, 0.9f);
    if (speed < 0.0f)
        frontWheelAngle = -frontWheelAngle;
    if (wheels[2])
    {
        // Wheel 2 has just taken wheel 0's orientation, which carries spin but no steering, so the
        // steering angle does not add up from frame to frame.
        TurnLocal(wheels[2], Vector3(0.0f, 1.0f, 0.0f), frontWheelAngle);
        if (wheels[3])
            wheels[3]->orientation = wheels[2]->orientation;
    }
    Suspension();
    Lean(input);
    // A wheel within 0.05 of its rest height is left alone, since a full step could carry it past
    // and make it jitter.
    for (int32_t i = 0; i < kWheels; ++i)
        if (wheels[i] && std::fabs(wheels[i]->position.y - wheelRest[i].y) > kWheelReturn)
            wheels[i]->position.y += wheels[i]->position.y > wheelRest[i].y ? -kWheelReturn : kWheelReturn;
}

void Atv::Suspension()
{
    float differences[kWheels] = {};
    bool blocked[kWheels] = {};
    for (int32_t i = 0; i < kWheels; ++i)
    {
        const float diff = GroundGap(probePoints[i], &probeWorld[i]);
        differences[i] = diff;
        if (!(diff > 0.1f))
            continue;
        // The limit is tested before the gap is added, so the last step may pass it: at 0.4 a gap
        // of 0.3 still gives 0.7, and the next gap marks the wheel as blocked.
        if (compression[i] <= kMaxCompression)
        {
            compression[i] += diff;
            if (wheels[i])
                wheels[i]->position.y += diff;
            probePoints[i].y += diff;
        }
        else
            blocked[i] = true;
    }
    // Gaps the wheels could not take up move the body instead. One to three blocked wheels pitch
    // it; four lift it by half the largest gap, so 0.6 raises it by 0.3.
    const PitchChoice choice = ChoosePitch(differences, blocked, kWheels);
    if (choice.blocked >= 1 && choice.blocked <= 3)
    {
        const float pitch = PitchAngle(choice.largest, halfLength, choice.largestIndex < 2);
        PitchBody(pitch, std::fabs(std::sin(pitch) * suspensionHeight));
    }
    else if (choice.blocked == kWheels)
        body->position.y += std::fabs(choice.largest) / 2.0f;
    body->UpdateTree(0.0f);
}

void Atv::Lean(const DriveInput& input)
{
    if (leanCountdown > 0)
    {
        --leanCountdown;
        return;
    }
    const VehicleIntegrator& motion = Motion();
    const Vector3& before = input.accelerationBefore;
    const Vector3& now = motion.acceleration;
    float lean = 0.0f;
    Vector3 axis;
    bool chosen = false;
    bool restore = true;
    // Strong, growing sideways acceleration rolls the chassis about z; otherwise a change in
    // forward acceleration pitches it about x.
    if (std::fabs(now.x) > 0.5f && std::fabs(now.x) > std::fabs(before.x))
    {
        const float s = now.z > 0.01f ? 1.0f : -1.0f;
        axis = Vector3(0.0f, 0.0f, 1.0f);
        if (input.right)
            lean = -kSideLean * s, chosen = true;
        else if (input.left)
            lean = kSideLean * s, chosen = true;
        else
            restore = false;
    }
    else
    {
        // At or below 0.01 an unchanged acceleration counts as risen, so holding forward at a
        // steady zero still leans.
        const bool rose = now.z > 0.01f ? now.z > before.z : !(now.z < before.z);
        axis = Vector3(1.0f, 0.0f, 0.0f);
        if (rose && input.forward)
            lean = kPitchLean, chosen = true;
        else if (!rose && input.reverse)
            lean = -kPitchLean, chosen = true;
    }
    if (chosen)
    {
        const Matrix3& o = chassis->orientation;
        const Vector3 up(o.m[3], o.m[4], o.m[5]);
        const float length = Length(up);
        const float upY = length > 0.0f ? up.y / length : 0.0f;
        // 0.9995 is the cosine of about 1.8 degrees, so leaning stops adding up once the chassis
        // is tilted further than that. An up axis of zero length gives 0 and no turn.
        if (upY > kUpright && upY <= 1.0f)
            TurnLocal(chassis, axis, lean * input.seconds * 10.0f);
        // The next three calls only count down, so a held key leans the chassis on one call in
        // four.
        leanCountdown = kLeanFrames - 1;
        return;
    }
    if (!restore)
        return;
    // Back towards the body's upright.
    TurnTowardsUpright(chassis, input.seconds * 2.5f);
}

void Atv::DecayMotion()
{
    DecayWheeledMotion(Motion());
    RestWheels();
}

void Atv::RestWheels()
{
    for (int32_t i = 0; i < kWheels; ++i)
    {
        if (wheels[i])
            wheels[i]->position = wheelRest[i];
        // Suspension raises a probe along with its wheel, so both have to be put back together.
        probePoints[i] = wheelRest[i] - Vector3(0.0f, kProbeDrop, 0.0f);
    }
}

void Atv::RenderRunningGear(qDevice* device)
{
    for (qVisual* wheel : wheels)
        if (wheel)
            wheel->Render(device);
}

void Atv::RenderGroundEffect(qDevice* device)
{
    for (qParticleSystem* smoke : tireSmoke)
        if (smoke)
            smoke->Render(device);
}

void Atv::LeaveGroundEffect(qFrame* world)
{
    for (qParticleSystem* smoke : tireSmoke)
        if (smoke)
        {
            // Under the world the smoke no longer follows the wheel. MountGroundEffect hangs it
            // back but leaves stopped as it is.
            smoke->stopped = 1;
            smoke->SetParent(world);
        }
}

void Atv::MountGroundEffect()
{
    for (int32_t i = 0; i < kWheels; ++i)
        if (tireSmoke[i] && wheels[i])
            tireSmoke[i]->SetParent(wheels[i]);
}

void Atv::Release()
{
    // Smoke goes before the wheel it may hang on, and both before the base class frees its own
    // parts. The cleared pointers make a second call harmless to them, as when the destructor
    // follows an explicit Release.
    for (int32_t i = 0; i < kWheels; ++i)
    {
        delete tireSmoke[i];
        tireSmoke[i] = nullptr;
        delete wheels[i];
        wheels[i] = nullptr;
    }
    LandVehicle::Release();
}
