/*
 * Runs the life of one hunt creature frame by frame. Update checks the wounds, hands over to the
 * handler of the current state, lets the senses and the area's border override what it asked for,
 * then settles ground height, sounds and spoor. A change asked for on the way waits in
 * requestedState and becomes the state at the end, so the steps of one frame work from the same
 * state. SetState is the exception: it switches state and animation at once, for hits. Sound
 * channels and the kick emitter are kept across frames.
 */
#include "game/hunt/Creature.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/RivalHunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/hunt/Steering.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/RandomUnit.h"
#include "game/platform/RotationHelpers.h"
#include "game/shell/GameApp.h"
#include "model/qParticleSystem.h"
#include "sound/Sound3D.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <memory>

int32_t Creature::NoiseLevel = 0;
int32_t Creature::ScentLevel = 0;
uint8_t Creature::HunterVisible = 0;
uint8_t Creature::HunterInvisible = 0;
uint8_t Creature::ShowObstacles = 0;

namespace
{
constexpr float kPi = 3.14159265358979f;
// Seconds of overlap between two animations.
constexpr float kFade = 0.3f;
//! Clock units between two losses of health while bleeding.
constexpr int32_t kBleedPeriod = 24000;
//! Wounded animals do not bleed this close to the area's border.
constexpr float kNoBleedMargin = 500.0f;
// Square of 2000 units, compared with a squared distance so that no root is needed.
constexpr float kCalmDistance2 = 4000000.0f;
} // namespace

Creature::Creature()
{
    // From 10000 to 70000 in steps of 10000, which spreads the first spoor of creatures made
    // together.
    spoorTimer = (Rand() % 7) * 10000 + 10000;
}

Creature::~Creature()
{
    RivalHunter::ForgetTarget(this);
    Release();
}

void Creature::Release()
{
    // Each pointer is nulled after its delete, so the destructor can call this again after an
    // earlier Release.
    delete steering;
    steering = nullptr;
    delete shadow;
    shadow = nullptr;
    delete model;
    model = nullptr;
    hitWeights.clear();
    hitReactions.clear();
    deathAnimations.clear();
    delete kickEmitter;
    kickEmitter = nullptr;
}

void Creature::Attract(float factor, float rate)
{
    approachFactor = factor;
    approachDecay = factor * 0.0014005603f * rate;
    // Aims the pull back at the hunter, so SetAttractPoint has to come after Attract, not before
    // it.
    attractPoint = Vector3{};
}

void Creature::SetAttractPoint(float x, float y, float z)
{
    attractPoint = Vector3{x, y, z};
}

void Creature::SetHealth(int32_t value)
{
    health = value;
    // Gives a full period before the first loss; the timer starts at 0 and would otherwise run out
    // in the first bleeding frame.
    if (value < 100)
        bleedTimer = kBleedPeriod;
}

bool Creature::ShouldCharge()
{
    if (!species)
        return false;
    // Tested before the roll, so other species draw nothing from the shared generator.
    const int32_t index = species->index;
    if (index != 23 && index != 24 && index != 33 && index != 34)
        return false;
    return Rand() % 100 < 50;
}

void Creature::SetChargingFrom(bool on)
{
    charging = on ? 1 : 0;
    rescueCalled = 0;
}

void Creature::Turn(float angle)
{
    Matrix3 yaw;
    EulerMatrix3(yaw, 0.0f, angle, 0.0f);
    // Multiplied on the right, the yaw turns the body about its own up axis and keeps the lean
    // FollowGround gave it.
    orientation = orientation * yaw;
    heading += angle;
}

bool Creature::GetWaypointPosition(float* x, float* z) const
{
    if (!waypoint)
    {
        *x = 0.0f;
        *z = 0.0f;
        return false;
    }
    *x = WaypointPoint(waypoint).x;
    *z = WaypointPoint(waypoint).z;
    return true;
}

void Creature::GetHeadPosition(Vector3* out)
{
    *out = Vector3{};
    if (!model)
        return;
    const int32_t bone = model->GetBoneIndex("Bip01 Head");
    if (bone >= 0)
        model->GetBonePosition(bone, out);
}

// ---- animation ----

void Creature::Blend(int32_t id, int32_t loops)
{
    if (model)
    {
        if (animation >= 0)
            model->StopAnimation(kFade, animation);
        model->SetAnimationLoops(loops, id);
        model->PlayAnimation(0.0, id);
    }
    // Recorded even without a model, since SetState chooses reactions by this id.
    animation = id;
}

void Creature::BlendThen(int32_t first, int32_t second)
{
    Blend(first, 1);
    if (model)
    {
        model->SetAnimationLoops(-1, second);
        const double duration = model->GetAnimationDuration(first);
        // The second clip starts kFade before the first ends: after a 2.0 s clip it starts at 1.7
        // s. A clip shorter than the fade would give a negative start, hence the floor of 0.
        model->PlayAnimation(std::max(0.0, duration - kFade), second);
    }
    // The second id counts as current while the first still plays, so a hit during a startle
    // already finds kRun.
    animation = second;
}

void Creature::FadeInto(int32_t id, float fade)
{
    if (model)
    {
        if (animation >= 0)
            model->StopAnimation(fade, animation);
        model->SetAnimationLoops(-1, id);
        // With a fade of 1.5 s the old clip fades for 1.5 s and the new one starts after 1.2 s.
        // The fade must be at least kFade, or the start turns negative.
        model->PlayAnimation(fade - kFade, id);
    }
    animation = id;
}

float Creature::FirstFade()
{
    if (!firstAnimation)
        return kFade;
    // Used up by the first call: only the first blend gets a random length, which puts creatures
    // out of step with each other.
    firstAnimation = 0;
    return RandomUnit() * 3.0f + kFade;
}

// ---- hits ----

void Creature::SetState(int32_t newState, int32_t bone)
{
    if (species && species->status == kSpeciesProtected)
        return;
    previousState = state;
    // Holds from now on, and the next Update starts from it. Set in the middle of an Update, it
    // would be overwritten by requestedState at the end.
    state = newState;
    const int32_t bones = model ? model->GetBoneCount() : 0;
    // Bone 0, a bone past the tables or a missing model counts as an unknown hit. Only the size of
    // hitReactions is tested, so deathAnimations must be as long.
    const bool known = bone >= 1 && bone <= bones && static_cast<size_t>(bone) < hitReactions.size();
    // A rest of 30 to 60 times 24000 ms, that is 12 to 24 minutes of hunt clock.
    if (newState == kFeeding)
        idleTimer = (Rand() % 31 + 30) * 24000;
    else if (newState == kFleeing)
    {
        // Rolled anew at every such hit, so a second one can turn a charge into flight or the
        // reverse.
        SetChargingFrom(ShouldCharge());
        // Brings the next spoor to five seconds from now instead of up to ten minutes.
        spoorTimer = 5000;
        int32_t startle = animation == kRun ? kPainRun : kPainIdle;
        if (known && hitReactions[bone] != -1)
            startle = hitReactions[bone];
        BlendThen(startle, kRun);
    }
    else if (newState == kDead)
    {
        // The table gives the first id of a group and the roll picks within it: head 26 or 27,
        // heart 28 to 30, neck 32 alone. For an unknown zone a runner gets 16 or 17, others 3 to
        // 6.
        const int32_t group = known ? deathAnimations[bone] : -1;
        int32_t death;
        if (group == kDeathHead)
            death = kDeathHead + Rand() % 2;
        else if (group == kDeathHeart)
            death = kDeathHeart + Rand() % 3;
        else if (group == kDeathNeck)
            death = kDeathNeck;
        else
            death = animation == kRun ? kRunDie1 + Rand() % 2 : kDie1 + Rand() % 4;
        Blend(death, 1);
    }
}

// ---- the frame ----

const Matrix4* Creature::Update(float seconds)
{
    HuntSession* hunt = gHuntSession;
    // A frame in which nothing asks for a change keeps its state.
    requestedState = state;
    const Vector3 camera = CameraPosition();
    const Vector3 offset = position - camera;
    const float d2 = Dot(offset, offset);

    // A pull lasts only while travelling; given to a creature in another state, it is gone at the
    // next Update.
    if (state != kTravelling)
        approachFactor = 0.0f;
    if (d2 > kCalmDistance2 && state == kFleeing && waypoint)
        requestedState = kTravelling;

    // Wounds.
    bool dying = false;
    qTerrain* terrain = CreatureTerrain();
    const Vector3 half = AreaHalfExtent(terrain);
    if (species && species->status == kSpeciesVarmint)
    {
        // Any damage at all kills a varmint; it never bleeds.
        if (health < maxHealth)
        {
            health = 0;
            if (state != kDead)
            {
                requestedState = kDead;
                dying = true;
                if (hunt)
                    hunt->OnCreatureKilled(this);
            }
        }
    }
    else
    {
        // Integer arithmetic rounds the limit down: with a maximum of 150 it is 112, and bleeding
        // starts at 111.
        if (health < maxHealth * 75 / 100)
        {
            bleedTimer -= gClockDifference;
            if (bleedTimer <= 0)
            {
                // Restarted in full even near the border, and one frame costs at most one point
                // however far the clock jumped.
                bleedTimer = kBleedPeriod;
                if (position.x >= kNoBleedMargin - half.x && position.x <= half.x - kNoBleedMargin &&
                    position.z >= kNoBleedMargin - half.z && position.z <= half.z - kNoBleedMargin)
                    health -= 1;
            }
        }
        // The state test keeps a death from being reported again once the animal is dead.
        if (health <= 0 && state != kDead)
        {
            requestedState = kDead;
            dying = true;
            if (hunt)
                hunt->OnCreatureKilled(this);
        }
    }

    UpdateKickEmitter();

    // Chosen by the state the frame began with, so an animal dying now still runs its old handler
    // once.
    switch (state)
    {
    case kDead:
        UpdateDead(d2);
        break;
    case kFeeding:
    case kBedded:
        UpdateResting(d2);
        break;
    case kRising:
        UpdateRising(d2);
        break;
    case kTravelling:
        UpdateTravelling(d2);
        break;
    case kAlert:
        UpdateAlert(d2);
        break;
    case kFleeing:
        UpdateFleeing(d2);
        break;
    default:
        break;
    }
    // Runs after the handler, so what the senses ask for wins over it. Dead and fleeing animals do
    // not sense.
    if (state >= kFeeding && state <= kAlert)
        Sense(d2);
    // Both are tested, because a flight asked for in this frame may already carry its charge.
    if (state != kFleeing && requestedState != kFleeing)
        SetChargingFrom(false);

    // The area's border pushes back and asks for a new destination.
    if (terrain)
    {
        for (int axis : {0, 2})
        {
            // With a half extent of 3000, a creature at -2996 is put back at -2970, well clear of
            // the 5 unit strip.
            if (position[axis] < 5.0f - half[axis])
            {
                position[axis] = 30.0f - half[axis];
                borderHit = 1;
            }
            else if (position[axis] > half[axis] - 5.0f)
            {
                position[axis] = half[axis] - 30.0f;
                borderHit = 1;
            }
        }
    }
    // A dead animal stays dead: the flag may still be set from the frame before its death.
    if (borderHit && state != kDead)
    {
        fleeTimer = -1;
        requestedState = kTravelling;
    }

    const float viewDistance = hunt ? hunt->ViewDistance() : 0.0f;
    const float viewDistance2 = viewDistance * viewDistance;
    // Beyond the view distance the creature keeps its last ground height and lean. Without a hunt
    // the distance is 0 and this branch is not taken.
    if (d2 < viewDistance2)
    {
        FollowGround();
        UpdateSounds();
    }
    else
        StopSounds();

    // Called at any distance, so trails also grow out of view; only the call needs the hunter
    // near.
    DropSpoorAndCall(d2, viewDistance2);
    // The new state is not yet in force here, so the call of an animal dying in this Update stops
    // in the next one.
    if (callSoundChannel >= 0 && state == kDead)
    {
        if (species && species->callSoundObject)
            species->callSoundObject->Stop(callSoundChannel);
        callSoundChannel = -1;
    }

    // A death asked for this frame stands whatever the handlers or the border asked after
    // it; otherwise the animal would live on and be reported killed again next frame.
    if (dying)
        requestedState = kDead;
    previousState = state;
    state = requestedState;
    if (state != kFleeing)
        fleeTimer = -1;

    // Added after FollowGround, which sets the height anew and would wipe out the sinking.
    position.y += sinkOffset;
    return qFrame::Update(seconds);
}

void Creature::FollowGround()
{
    qTerrain* terrain = CreatureTerrain();
    if (!terrain)
        return;
    TerrainRayHit hit;
    const float ground = terrain->TraceGround(Vector3{position.x, 2000.0f, position.z}, &hit, nullptr);
    if (ground == kNoHit)
        return;
    position.y = ground;
    // A body still rests on the ground but keeps the lean it died with.
    if (state == kDead)
        return;
    // The body leans toward the slope, at most 0.01 radians a frame.
    const float normalLength = Length(hit.normal);
    if (normalLength == 0.0f)
        return;
    const Vector3 n = hit.normal * (1.0f / normalLength);
    const Vector3 up{orientation[3], orientation[4], orientation[5]};
    Vector3 axis = Cross(n, up);
    const float axisLength = Length(axis);
    // Already square to the slope: there is no axis to turn about, and dividing by the length
    // would fail.
    if (axisLength == 0.0f)
        return;
    axis *= 1.0f / axisLength;
    // Rounding can push the product just past 1, where acos gives no number.
    const float angle = std::acos(std::clamp(Dot(n, up), -1.0f, 1.0f));
    Matrix3 tilt;
    // A slope 0.3 radians away is reached in about 30 frames.
    AxisAngleMatrix3(tilt, std::min(angle, 0.01f), axis);
    orientation = tilt * orientation;
}

void Creature::StopSounds()
{
    HuntSession* hunt = gHuntSession;
    if (!hunt)
        return;
    if (foliageSoundChannel >= 0)
    {
        if (Sound3D* sound = hunt->foliageSounds[foliageSoundIndex])
            sound->Stop(foliageSoundChannel);
        foliageSoundChannel = -1;
    }
    if (runSoundChannel >= 0)
    {
        // The channel does not tell which footstep sound it came from, and the snow flag may have
        // changed since, so each one is told to stop.
        for (Sound3D* sound : hunt->footstepSounds)
            if (sound)
                sound->Stop(runSoundChannel);
        runSoundChannel = -1;
    }
}

void Creature::UpdateSounds()
{
    HuntSession* hunt = gHuntSession;
    const bool moving = (state == kTravelling || state == kFleeing) && species && species->status != kSpeciesVarmint;
    if (!hunt || !moving)
    {
        StopSounds();
        return;
    }
    // Index 0 is light, 1 heavy, 2 light on snow and 3 heavy on snow.
    Sound3D* step = hunt->footstepSounds[(hunt->snowFootstepsInUse ? 2 : 0) + (big ? 1 : 0)];
    const int rate = state == kFleeing ? 30000 : 22050;
    if (step)
    {
        if (runSoundChannel < 0)
        {
            // The sound is shared by the hunt's creatures, so its stored values are set just
            // before Play takes them up. Later changes go to this creature's channel alone.
            step->SetDistances(1000.0f, 40.0f, kStoredValueOnly);
            step->SetLoopCount(0, kStoredValueOnly);
            step->SetPosition(position.x, position.y, position.z, kStoredValueOnly);
            step->SetPlaybackRate(rate, kStoredValueOnly);
            runSoundChannel = step->Play(kKeepStoredValue, kKeepStoredValue);
        }
        else
        {
            step->SetPosition(position.x, position.y, position.z, runSoundChannel);
            step->SetPlaybackRate(rate, runSoundChannel);
        }
    }

    UpdateFoliageSound();
}

void Creature::UpdateFoliageSound()
{
    HuntSession* hunt = gHuntSession;
    if (!hunt)
        return;
    // 100 is the square of the 10 unit reach.
    if (NearestPatchObject(position, 100.0f))
    {
        if (foliageSoundChannel < 0)
        {
            // Kept while the channel plays, because moving and stopping must reach the same sound.
            // If that sound is missing, the channel stays -1 and the next frame rolls again.
            foliageSoundIndex = Rand() % 2;
            if (Sound3D* rustle = hunt->foliageSounds[foliageSoundIndex])
            {
                rustle->SetPosition(position.x, position.y, position.z, kStoredValueOnly);
                rustle->SetDistances(1000.0f, 40.0f, kStoredValueOnly);
                rustle->SetLoopCount(0, kStoredValueOnly);
                foliageSoundChannel = rustle->Play(kKeepStoredValue, kKeepStoredValue);
            }
        }
        else if (Sound3D* rustle = hunt->foliageSounds[foliageSoundIndex])
            rustle->SetPosition(position.x, position.y, position.z, foliageSoundChannel);
    }
    else if (foliageSoundChannel >= 0)
    {
        if (Sound3D* rustle = hunt->foliageSounds[foliageSoundIndex])
            rustle->Stop(foliageSoundChannel);
        foliageSoundChannel = -1;
    }
}

void Creature::UpdateKickEmitter()
{
    HuntSession* hunt = gHuntSession;
    const float precipitation = hunt ? hunt->GetPrecipitation() : 0.0f;
    const int32_t weather = hunt ? hunt->WeatherKind() : 0;
    if (state == kFleeing && !(weather == 1 && precipitation != 0.0f))
    {
        // Kind 2 with precipitation counts as snow even where the ground has none.
        const bool snow = (hunt && hunt->IsSnowAt(position)) || (weather == 2 && precipitation > 0.0f);
        const int32_t wanted = snow ? 2 : 1;
        // Also taken after a failed load, when the kind is set but there is no emitter.
        if (wanted == kickKind)
            return;
        delete kickEmitter;
        kickEmitter = nullptr;
        kickKind = wanted;
        // Owned here until it is fully set up, so a Load that throws leaves nothing behind.
        auto emitter = std::make_unique<qParticleSystem>();
        const char* file = snow ? "fx/DeerSnowKick.par" : "fx/DeerDirtKick.par";
        qDevice* device = gGameApp ? gGameApp->device : nullptr;
        try
        {
            emitter->Load(device, file);
        }
        catch (const TeskError& error)
        {
            // Flight goes on without its dust; the kind is kept so the file is tried once.
            if (device)
                device->DebugLog("Warning: %s\n", error.what());
            return;
        }
        emitter->Reset();
        emitter->stopped = 0;
        emitter->SetParent(this);
        emitter->position = Vector3{0.0f, 0.0f, -2.0f};
        kickEmitter = emitter.release();
        return;
    }
    if (!kickEmitter)
    {
        // After a failed load this lets the next flight try the file again.
        kickKind = 0;
        return;
    }
    // Emission ends first, and the emitter is deleted only once its last particle has gone.
    kickEmitter->stopped = 1;
    if (kickEmitter->liveCount == 0)
    {
        delete kickEmitter;
        kickEmitter = nullptr;
        kickKind = 0;
    }
}

void Creature::DropSpoorAndCall(float d2, float viewDistance2)
{
    HuntSession* hunt = gHuntSession;
    if ((state != kRising && state != kTravelling && state != kFleeing) || !species ||
        species->status == kSpeciesVarmint)
        return;
    spoorTimer -= gClockDifference;
    if (spoorTimer >= 0)
        return;
    // About 9.5 to 10.5 minutes of hunt clock.
    spoorTimer = Rand() % 60000 + 570000;
    // Out of 100 rolls, 20 give kind 0 when wounded or 1 when unhurt, 50 give kind 2 and 30 give
    // kind 3.
    const int32_t roll = Rand() % 100;
    int32_t kind;
    if (roll < 20)
        kind = health >= maxHealth ? 1 : 0;
    else if (roll < 70)
        kind = 2;
    else
        kind = 3;
    if (state == kFleeing && health < maxHealth)
    {
        // A wounded runner leaves blood, and eight times as often.
        spoorTimer /= 8;
        kind = 0;
    }
    if (hunt)
    {
        qTerrain* terrain = CreatureTerrain();
        const float ground = terrain ? terrain->GetHeightAt(position) : position.y;
        Vector3 point{position.x, ground + 0.1f, position.z};
        hunt->DropSpoor(kind, species->index, heading + kPi, point, scale.x);
    }
    Sound3D* call = species->callSoundObject.get();
    // Reached only when spoor is dropped, so calls are at least as rare. The channel is remembered
    // for Update to silence at death.
    if (call && species->value > 0 && state == kTravelling && Rand() % 100 < 30 && d2 < viewDistance2)
    {
        call->SetPosition(position.x, position.y, position.z, kStoredValueOnly);
        callSoundChannel = call->Play(kKeepStoredValue, kKeepStoredValue);
    }
}
