/*
 * Gives the land vehicle its snowmobile parts: skis that steer, four contact points fixed at load
 * time, and a snow dust emitter. Load derives the contacts and the pitch levers from the resting
 * places of the skis. While driving, the contacts feed both the ground forces and the pitch pass,
 * which tilts or lifts the body over bumps. The shared motion state comes from Motion(), and the
 * base class calls in through the overrides.
 */
#include "game/equipment/Snowmobile.h"

#include "driver/qDevice.h"
#include "game/equipment/LandDriveRules.h"
#include "game/hunt/HuntSession.h"
#include "model/qParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr const char* kModel = "../Objects/SnoMo/SnoMo.tesk";
constexpr float kDustSpeed = 1.0f;
constexpr float kSkiTurnLimit = 0.5f;

} // namespace

Snowmobile::Snowmobile() = default;

Snowmobile::~Snowmobile()
{
    Snowmobile::Release();
}

void Snowmobile::Load(qDevice* device)
{
    LoadModelParts(
        device, kModel, 2,
        [this](int32_t slot, qVisual* part)
        {
            // The first part offered for a slot is kept; a later one is turned down.
            if (skis[slot])
                return false;
            skis[slot] = part;
            skiRest[slot] = part->position;
            part->SetParent(body);
            return true;
        },
        [](const char* name) { return std::strstr(name, "snowm01") != nullptr; });

    // All four contacts lie at ski 1's height. With skis at (-3, 0, 10) and (3, 0, 10), A is (3,
    // 0, 8) and B is (-3, 0, 8); pitchLever is then about 10.4 and liftLever 10.
    const Vector3 one = skiRest[0], two = skiRest[1];
    contactPoints[0] = Vector3(two.x, one.y, one.z - 2.0f);
    contactPoints[1] = Vector3(one.x, one.y, one.z - 2.0f);
    contactPoints[2] = one;
    contactPoints[3] = two;
    // Levers of the pitch pass from contact C, as the all-terrain vehicle's from its front
    // wheel: a zero lever would pitch every bump by a fixed 0.2 x pi / 2 with no lift.
    pitchLever = std::sqrt(one.x * one.x + one.z * one.z);
    liftLever = std::fabs(one.z);

    FinishLoad(device, "Sound/atv_idle.wav", "Sound/atv_run.wav", "Sound/atv_strt.wav", "Sound/atv_stop.wav");
    snowDust = LoadEmitter(device, "fx/SnoMoSnowDust.par");
    if (snowDust)
    {
        // A z radius of 12 puts the dust at z = -11, one unit short of the rear extent.
        snowDust->position = Vector3(0.0f, 0.2f, 1.0f - collisionRadii.z);
        snowDust->SetParent(chassis);
    }
    exhaust = LoadEmitter(device, "fx/SnoMoExhaust.par");
    if (exhaust)
    {
        exhaust->position = Vector3(collisionRadii.x, collisionRadii.y * 0.5f, 2.0f);
        exhaust->SetParent(chassis);
    }
}

bool Snowmobile::GroundEffectAt(const Vector3& point) const
{
    // Without a snow test no point counts as snow, and no dust is raised.
    return groundTypes.snow && groundTypes.snow(point);
}

void Snowmobile::ApplyGroundForces(float seconds)
{
    ApplyContactForces(contactPoints, seconds);
}

void Snowmobile::UpdateGroundEffect(bool snow, float speed)
{
    // The absolute speed lets the dust fly in reverse too.
    SetEmitting(snowDust, snow && std::fabs(speed) >= kDustSpeed);
}

void Snowmobile::AnimateRunningGear(const DriveInput&)
{
    const VehicleIntegrator& motion = Motion();
    if (skis[0])
    {
        const Matrix3& o = skis[0]->orientation;
        // The third row of the orientation is the ski's forward axis. It is normalised, and its z
        // clamped below, because acos has no result outside -1 to 1.
        skiForward = Vector3(o.m[6], o.m[7], o.m[8]);
        const float length = Length(skiForward);
        if (length > 0.0f)
            skiForward *= 1.0f / length;
        // The ski is the body's child: the body's forward axis is +z in its terms.
        if (std::acos(std::clamp(skiForward.z, -1.0f, 1.0f)) < kSkiTurnLimit)
        {
            // A yaw step of 0.03 turns the ski by 0.3 radians; 0.2 would give 2 and is held at
            // 0.9. Once the ski points 0.5 radians (about 29 degrees) or more off the body's axis,
            // it gets no further turn until its orientation is reset, as DecayMotion does.
            skiAngle = std::clamp(motion.yawStep * 10.0f, -0.9f, 0.9f);
            // Driving backwards, the same yaw needs the skis turned the other way.
            if (motion.velocity.z < 0.0f)
                skiAngle = -skiAngle;
            TurnLocal(skis[0], Vector3(0.0f, 1.0f, 0.0f), skiAngle);
            if (skis[1])
                skis[1]->orientation = skis[0]->orientation;
        }
    }
    PitchPass();
}

void Snowmobile::PitchPass()
{
    float differences[4] = {};
    for (int32_t i = 0; i < 4; ++i)
        differences[i] = GroundGap(contactPoints[i], &contactWorld[i]);
    const PitchChoice choice = ChoosePitch(differences, nullptr, 4);
    // With one to three contacts blocked the body tilts, and an index below 2 tells PitchAngle
    // that the largest gap is at A or B, behind the skis. With all four blocked there is nothing
    // to tilt about, so the body rises by half the largest gap.
    if (choice.blocked >= 1 && choice.blocked <= 3)
    {
        const float pitch = PitchAngle(choice.largest, pitchLever, choice.largestIndex < 2);
        PitchBody(pitch, std::fabs(std::sin(pitch) * liftLever));
    }
    else if (choice.blocked == 4)
        body->position.y += std::fabs(choice.largest) / 2.0f;
    body->UpdateTree(0.0f);
}

void Snowmobile::DecayMotion()
{
    DecaySnowmobileMotion(Motion());
    // The skis point along the body again.
    for (qVisual* ski : skis)
        if (ski)
            ski->orientation = IdentityMatrix3;
}

void Snowmobile::RenderRunningGear(qDevice* device)
{
    for (qVisual* ski : skis)
        if (ski)
            ski->Render(device);
}

void Snowmobile::RenderGroundEffect(qDevice* device)
{
    if (snowDust)
        snowDust->Render(device);
}

void Snowmobile::LeaveGroundEffect(qFrame* world)
{
    if (snowDust)
    {
        // The emitter stops and passes to the world, so it no longer follows the chassis once the
        // rider has left.
        snowDust->stopped = 1;
        snowDust->SetParent(world);
    }
}

// Only the parent is put back; whether dust flies is again up to UpdateGroundEffect.
void Snowmobile::MountGroundEffect()
{
    if (snowDust)
        snowDust->SetParent(chassis);
}

void Snowmobile::Release()
{
    delete snowDust;
    snowDust = nullptr;
    // Clearing the pointers makes a second Release harmless and reopens the slots, since Load
    // accepts a part only into an empty one.
    for (qVisual*& ski : skis)
    {
        delete ski;
        ski = nullptr;
    }
    LandVehicle::Release();
}
