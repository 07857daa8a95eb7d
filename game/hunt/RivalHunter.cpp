/*
 * Runs a rival hunter that walks between waypoints, shoots creatures that come within his range
 * and walks on. Update calls the handler for the current state; handlers ask for a change through
 * requestedState, which Update takes over at the end, so the new state's handler first runs on the
 * next update. Resting leads to travelling, travelling to shooting or, when no path is found, to
 * feeding, and shooting back to travelling. The sounds are static and shared, while each rival
 * keeps his own walking channel.
 */
#include "game/hunt/RivalHunter.h"

#include "core/Random.h"
#include "driver/qDevice.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/hunt/Steering.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/GameApp.h"
#include "props/MarkerProps.h"
#include "qFrame/qCamera.h"
#include "sound/Sound3D.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// The three sounds are null before a Load makes them and when making one fails, so each use checks
// the pointer first.
Sound3D* RivalHunter::walkSound = nullptr;
Sound3D* RivalHunter::rifleSound = nullptr;
Sound3D* RivalHunter::bowSound = nullptr;
// Not owned. The constructor adds each rival and the destructor takes him out, so the list holds
// no destroyed rival.
std::vector<RivalHunter*> RivalHunter::rivals;

namespace
{
// Speed is in world units per second, hitChance in percent, and range is the distance below which
// a creature becomes a target. The flag runs picks the running animation; bow picks the bow's
// sound and aiming time.
struct Skill
{
    float speed;
    int32_t hitChance;
    float range;
    uint8_t runs;
    uint8_t bow;
};
//! Levels 1 to 7.
constexpr Skill kSkills[] = {
    {4.0f, 30, 100.0f, 0, 0},  {4.4f, 35, 150.0f, 0, 0},  {4.8f, 50, 250.0f, 0, 0}, {5.2f, 60, 200.0f, 0, 0},
    {18.2f, 80, 300.0f, 1, 1}, {17.0f, 80, 400.0f, 1, 0}, {19.2f, 90, 500.0f, 1, 1},
};

float FrameSeconds()
{
    // Without the application no time passes: a travelling rival neither steps nor turns.
    return gGameApp ? gGameApp->frameSeconds : 0.0f;
}

bool Night()
{
    // Hours 20 to 23 and 0 to 4 are night. An hour count of 29 wraps to 5, which is day, and
    // without a hunt it is noon.
    const int32_t hour = gHuntSession ? gHuntSession->hour % 24 : 12;
    return hour < 5 || hour >= 20;
}

qCamera* DeviceCamera()
{
    return gGameApp && gGameApp->device ? gGameApp->device->GetCamera() : nullptr;
}

Sound3D* MakeSound(const char* file)
{
    auto* sound = new Sound3D;
    if (sound->Create(gGameApp ? gGameApp->soundSystem : nullptr, file) < 0)
    {
        // The rival walks and shoots silently without it.
        delete sound;
        return nullptr;
    }
    return sound;
}

void DeleteSound(Sound3D*& sound)
{
    delete sound;
    sound = nullptr;
}
} // namespace

RivalHunter::RivalHunter()
{
    rivals.push_back(this);
}

RivalHunter::~RivalHunter()
{
    rivals.erase(std::remove(rivals.begin(), rivals.end(), this), rivals.end());
    Release();
}

void RivalHunter::ForgetTarget(const Creature* creature)
{
    // The target pointer is not owned, so it has to be cleared in every rival before the creature
    // is deleted.
    for (RivalHunter* rival : rivals)
        if (rival->target == creature)
            rival->target = nullptr;
}

bool RivalHunter::Load(SpeciesInfo* info)
{
    // After the body: the creature's Load releases what it held, the shared sounds with it.
    if (!Creature::Load(info))
        return false;
    // Made only if no rival has it yet. A sound that failed stays null and is tried again by the
    // next Load.
    if (!walkSound)
        walkSound = MakeSound("Sound/RivalWalk.wav");
    if (!rifleSound)
        rifleSound = MakeSound("Sound/RivalFire.wav");
    if (!bowSound)
        bowSound = MakeSound("Sound/Rec_bow/fire.wav");
    return true;
}

void RivalHunter::Release()
{
    // Comes before the sounds are deleted, because stopping the channel needs walkSound.
    StopWalkSound();
    Creature::Release();
    DeleteSound(walkSound);
    DeleteSound(rifleSound);
    DeleteSound(bowSound);
}

bool RivalHunter::RayHit(::RayHit*)
{
    // Reports no hit for any ray, so shots tested this way pass the rival by.
    return false;
}

void RivalHunter::SetSkill(int32_t level)
{
    // The species' walking speed stands for a level outside 1 to 7, which leaves the other skills
    // unchanged. Level 5 reads row 4: speed 18.2, 80 percent, range 300, running, with a bow.
    speed = species ? species->walkSpeed : speed;
    if (level < 1 || level > static_cast<int32_t>(std::size(kSkills)))
        return;
    const Skill& skill = kSkills[level - 1];
    speed = skill.speed;
    hitChance = skill.hitChance;
    range = skill.range;
    runs = skill.runs;
    bow = skill.bow;
}

const Matrix4* RivalHunter::Update(float seconds)
{
    HuntSession* hunt = gHuntSession;
    requestedState = state;
    const Vector3 offset = position - CameraPosition();
    const float d2 = Dot(offset, offset);
    switch (state)
    {
    case kFeeding:
    case kBedded:
        UpdateResting(d2);
        break;
    case kTravelling:
        UpdateTravelling(d2);
        break;
    case kShooting:
        UpdateShooting(d2);
        break;
    default:
        break;
    }
    GroundHeightAt(position, &position.y);

    // Without a hunt the distance is 0, no squared distance is below it, and the sounds are
    // stopped.
    const float viewDistance = hunt ? hunt->ViewDistance() : 0.0f;
    if (d2 < viewDistance * viewDistance && (state == kTravelling || state == kFleeing))
    {
        if (walkSound)
        {
            // A negative channel means the walking loop is not playing. It is started once and
            // afterwards only moved along with the rival.
            if (walkChannel < 0)
            {
                walkSound->SetDistances(1000.0f, 40.0f, kStoredValueOnly);
                walkSound->SetLoopCount(0, kStoredValueOnly);
                walkSound->SetPosition(position.x, position.y, position.z, kStoredValueOnly);
                walkChannel = walkSound->Play(kKeepStoredValue, kKeepStoredValue);
            }
            else
                walkSound->SetPosition(position.x, position.y, position.z, walkChannel);
        }
        UpdateFoliageSound();
    }
    else
    {
        StopWalkSound();
        StopSounds();
    }

    previousState = state;
    state = requestedState;

    if (model)
    {
        const qCamera* camera = DeviceCamera();
        if (camera && std::sqrt(d2) > camera->GetNearClip())
            model->DisableSequence();
        else
            model->EnableSequence();
    }
    return qFrame::Update(seconds);
}

void RivalHunter::StopWalkSound()
{
    if (walkChannel >= 0 && walkSound)
        walkSound->Stop(walkChannel);
    walkChannel = -1;
}

void RivalHunter::UpdateResting(float)
{
    if (animation == kIdleAnimation1 || animation == kIdleAnimation2)
    {
        animationTimer -= gClockDifference;
        if (animationTimer < 0)
        {
            // Draws 0 to 39 choose the second idle animation and 40 to 99 the first. Blending only
            // on a change lets the playing one run on.
            const int32_t next = Rand() % 100 < 40 ? kIdleAnimation2 : kIdleAnimation1;
            if (next != animation)
                Blend(next, -1);
            animationTimer = 96000;
        }
    }
    else
    {
        Blend(kIdleAnimation1, -1);
        animationTimer = 96000;
    }
    if (Night())
    {
        // Night cancels the rest still due, so the first update after daybreak asks for travelling
        // at once.
        idleTimer = 0;
        requestedState = kBedded;
        return;
    }
    if (idleTimer <= 0)
    {
        idleTimer = 0;
        requestedState = kTravelling;
    }
    else
        idleTimer -= gClockDifference;
}

bool RivalHunter::PickDestination()
{
    // The new leg starts where the rival stands now; UpdateTravelling measures its length from
    // here.
    legStart = position;
    std::vector<WaypointProp*> all;
    for (qListNode<WaypointProp>* node = WaypointProp::registry.head; node; node = node->next)
        all.push_back(node->item);
    // With no waypoint at all there is nothing to draw from: the rival rests as after
    // failed picks.
    if (!all.empty())
    {
        qTerrain* terrain = CreatureTerrain();
        int32_t fromColumn = 0, fromRow = 0;
        if (terrain)
            terrain->WorldToGrid(position.x, position.z, &fromColumn, &fromRow);
        for (int attempt = 0; attempt < kPickTries; ++attempt)
        {
            WaypointProp* candidate = all[static_cast<size_t>(Rand()) % all.size()];
            // Drawing the current waypoint uses up an attempt, so a rival whose area has only that
            // one waypoint fails and rests.
            if (candidate == waypoint)
                continue;
            int32_t toColumn = 0, toRow = 0;
            if (terrain)
                terrain->WorldToGrid(candidate->position[0], candidate->position[2], &toColumn, &toRow);
            if (IsPathClear(fromColumn, fromRow, toColumn, toRow))
            {
                waypoint = candidate;
                return true;
            }
        }
    }
    // The old waypoint is kept. Once the rest has run out in daylight, UpdateResting sends the
    // rival travelling again.
    idleTimer = kFailedPickRest;
    requestedState = kFeeding;
    return false;
}

void RivalHunter::UpdateTravelling(float d2)
{
    const float seconds = FrameSeconds();
    if (animation == kWalkAnimation || animation == kRunAnimation)
    {
        // The step follows the forward row of the orientation: speed 4.0 over 0.05 seconds moves
        // 0.2 units. Until the walking or running animation is set there is no step, so the body
        // does not slide.
        position += Vector3{orientation[6], orientation[7], orientation[8]} * (speed * seconds);
        GroundHeightAt(position, &position.y);
    }
    else
        Blend(runs ? kRunAnimation : kWalkAnimation, -1);

    bool newLeg = false;
    if (ReachedWaypoint())
    {
        // On failure PickDestination has already asked for feeding, so nothing more is to be done
        // here.
        if (!PickDestination())
            return;
        newLeg = true;
    }
    if (steering)
    {
        if (waypoint)
        {
            const Vector3 end = WaypointPoint(waypoint);
            // The length is measured over the ground, without height, and only when a leg begins;
            // FollowPath gets the same value until the next waypoint.
            if (newLeg)
                legLength = std::sqrt((end.x - legStart.x) * (end.x - legStart.x) +
                                      (end.z - legStart.z) * (end.z - legStart.z));
            steering->FollowPath(position, orientation, speed, legStart.x, legStart.z, end.x, end.z, legLength);
        }
        steering->Probe(position, orientation, speed * 87.0f, WaterBlocks, nullptr);
    }
    const float viewDistance = gHuntSession ? gHuntSession->ViewDistance() : 0.0f;
    // Obstacles are avoided only while the rival is within view distance of the camera.
    if (d2 < viewDistance * viewDistance && steering)
    {
        AvoidObjects();
        // The hunter himself is avoided last.
        if (steering->Avoid(position, world, radius, 3600.0f, CameraPosition(), 10.0f))
            avoidedObject = nullptr;
    }
    if (steering)
    {
        // The turn is capped by speed and frame time: at speed 4.0 the limit is 0.6 radians per
        // second, or 0.03 in a frame of 0.05 seconds.
        const float limit = speed * 0.05f * seconds * 3.0f;
        Turn(std::clamp(steering->Combine(position, orientation), -limit, limit));
    }

    if (!gHuntSession)
        return;
    // The first match in the list is taken, which need not be the nearest creature.
    for (qListNode<Creature>* node = gHuntSession->creatures.head; node; node = node->next)
        if (IsTarget(node->item))
        {
            target = node->item;
            FaceTarget();
            requestedState = kShooting;
            return;
        }
}

bool RivalHunter::IsTarget(const Creature* creature) const
{
    if (!creature || creature == this || creature->state == kDead || !creature->species || !species)
        return false;
    const SpeciesInfo& kind = *creature->species;
    // Protected creatures (the people among them) ignore a killing SetState and would stay
    // targets for ever.
    if (kind.index == species->index || kind.value < 0 || kind.status == kSpeciesProtected)
        return false;
    // Squares are compared to spare the root. At range 100 a creature 99 away is a target and one
    // exactly 100 away is not; height counts in the distance.
    const Vector3 offset = creature->position - position;
    return Dot(offset, offset) < range * range;
}

void RivalHunter::FaceTarget()
{
    if (!target)
        return;
    const Vector3 forward{orientation[6], 0.0f, orientation[8]};
    const Vector3 side{orientation[0], 0.0f, orientation[2]};
    const Vector3 toTarget{target->position.x - position.x, 0.0f, target->position.z - position.z};
    // A target on the very same spot gives no direction, so the heading stays.
    if (Dot(toTarget, toTarget) == 0.0f)
        return;
    // The angle is measured on the ground plane: 0 for a target straight ahead, a quarter turn for
    // one exactly along the side axis.
    Turn(std::atan2(Dot(toTarget, side), Dot(toTarget, forward)));
}

void RivalHunter::UpdateShooting(float)
{
    // The first update in this state only starts the animation and the aiming time; the shot comes
    // in a later one.
    if (animation != kShootAnimation)
    {
        Blend(kShootAnimation, 1);
        aimTimer = bow ? kBowAim : kRifleAim;
        FaceTarget();
        return;
    }
    HuntSession* hunt = gHuntSession;
    if (model && model->IsAnimationActive(kShootAnimation))
    {
        aimTimer -= gClockDifference;
        // shotFired limits the rival to one shot for each run of the animation.
        if (aimTimer <= 0 && !shotFired)
        {
            if (Sound3D* shot = bow ? bowSound : rifleSound)
            {
                shot->SetPosition(position.x, position.y, position.z, kStoredValueOnly);
                shot->SetDistances(1500.0f, 80.0f, kStoredValueOnly);
                shot->SetLoopCount(1, kStoredValueOnly);
                shot->Play(kKeepStoredValue, kKeepStoredValue);
            }
            shotFired = 1;
            // With hitChance 30 the draws 0 to 29 hit. A miss leaves the creature as it is, but
            // the shot's noise is added either way.
            if (target && Rand() % 100 < hitChance)
            {
                target->SetHealth(0);
                target->SetState(kDead, -1);
                target->deathHour = kKillDeathHour;
                const int32_t index = target->species ? target->species->index : -1;
                // The index is checked against the table's size before the kill is counted.
                if (hunt && index >= 0 && index < kSpeciesSlots)
                    hunt->career.rivalKills[index] += 1;
            }
            // The shot is a noise of the hunter's for every animal within his hearing.
            if (hunt)
                hunt->extraNoise += kShotNoise;
        }
    }
    else
    {
        // The animation has ended, or there is no model to play it, in which case no shot is
        // fired. Clearing shotFired readies the next one.
        requestedState = kTravelling;
        shotFired = 0;
        // Taken away through the hunt, which defers it past the world's update walk.
        if (target && target->state == kDead && hunt)
            hunt->RemoveCreature(target);
        // Dropped whether hit or missed, so no pointer to a removed creature is kept; the
        // FaceTarget below then does nothing. A creature that was missed can be chosen again while
        // travelling.
        target = nullptr;
    }
    FaceTarget();
}
