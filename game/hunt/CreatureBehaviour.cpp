// The creature's state handlers: dead, resting (feeding and bedded), rising, travelling,
// alert and fleeing, and the obstacle scan travelling and flight share.
#include "game/hunt/Creature.h"

#include "core/Random.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/hunt/Steering.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/RandomUnit.h"
#include "game/shell/GameApp.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "render/qMesh.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;
// Blend time the handlers share; UpdateResting also uses it as the overlap between lying down and
// sleeping.
constexpr float kFade = 0.3f;

// Without an app the frame lasts zero, so the distances moved and the turn limits derived from it
// are zero as well.
float FrameSeconds()
{
    return gGameApp ? gGameApp->frameSeconds : 0.0f;
}

// The hour is wrapped first, so 26 reads as 2 and is night. Without a session it is taken as noon,
// which lets a resting animal's timer run.
bool Night()
{
    const int32_t hour = gHuntSession ? gHuntSession->hour % 24 : 12;
    return hour < 5 || hour >= 20;
}

bool SnowFootsteps()
{
    return gHuntSession && gHuntSession->snowFootstepsInUse;
}

//! An orientation that does not lead a seek target: the aim is the point itself.
const Matrix3 kFixedPoint{{1, 0, 0, 0, 1, 0, 0, 0, 0}};
} // namespace

// Two independent jobs: a varmint's carcass ages, sinks and is flagged for removal, and an animal
// that died without a death clip is given one.
void Creature::UpdateDead(float)
{
    if (species && species->status == kSpeciesVarmint)
    {
        deadTime += gClockDifference;
        if (deadTime > 144000)
        {
            // One unit down per 96000 clock units once 144000 have passed: at 240000 the offset is
            // -1, and around 720000 it passes -6 and the carcass is marked removed.
            sinkOffset = -static_cast<float>(deadTime - 144000) * 0.000010416667f;
            if (sinkOffset < -6.0f)
                removed = 1;
        }
    }
    // A fall already under way must not be started again on each update, so the clips chosen below
    // have to be ones IsDeathAnimation accepts.
    if (IsDeathAnimation(animation))
        return;
    // Bled to death: a generic fall.
    Blend(animation == kRun ? kRunDie1 + Rand() % 2 : kDie1 + Rand() % 4, 1);
}

bool Creature::IsDeathAnimation(int32_t id)
{
    return (id >= kDie1 && id <= 6) || id == kRunDie1 || id == 17 || (id >= kDeathHead && id <= kDeathNeck);
}

// Serves feeding and, in its else branch, bedded. Both share the countdown at the end, which ends
// the rest through kRising, but only by day.
void Creature::UpdateResting(float)
{
    const bool night = Night();
    if (state == kFeeding)
    {
        if (animation == kEatIdle || animation == kIdle1 || animation == kIdle2)
        {
            animationTimer -= gClockDifference;
            if (animationTimer < 0)
            {
                // Eating tends to go on: a roll of 75 leads from eating to kIdle2, while from
                // either idle it leads to kIdle1. From an idle the odds are 30 eat, 30 kIdle2, 40
                // kIdle1.
                const int32_t roll = Rand() % 100;
                int32_t next;
                if (animation == kEatIdle)
                    next = roll < 70 ? kEatIdle : (roll < 82 ? kIdle2 : kIdle1);
                else
                    next = roll < 30 ? kEatIdle : (roll < 60 ? kIdle2 : kIdle1);
                // Blending only on a change lets a clip that was rolled again run on without a
                // restart.
                if (next != animation)
                    Blend(next, -1);
                animationTimer = 96000;
            }
        }
        else
        {
            FadeInto(kIdle1, FirstFade());
            animationTimer = 96000;
        }
        if (night)
        {
            // Clearing the timer means the bedded animal has nothing left to wait for and asks to
            // rise on its first daylight update.
            idleTimer = 0;
            requestedState = kBedded;
        }
    }
    else if (animation != kLayDown && animation != kSleep)
    {
        // The whole sequence is queued once: a short idle, lying down once, then sleep in a loop.
        // Sleep starts kFade before lying down ends; with a fade of 0.3 and a clip of 2.0 that is
        // at 2.0, not 2.3. The max keeps a very short clip from giving a negative start.
        const float fade = FirstFade();
        if (model)
        {
            if (animation >= 0)
                model->StopAnimation(kFade, animation);
            model->PlayAnimation(0.0, kIdle1);
            model->StopAnimation(fade + kFade, kIdle1);
            model->SetAnimationLoops(1, kLayDown);
            model->PlayAnimation(fade, kLayDown);
            model->SetAnimationLoops(-1, kSleep);
            model->PlayAnimation(std::max(0.0, fade + model->GetAnimationDuration(kLayDown) - kFade), kSleep);
        }
        // Set to the last clip of the queue at once, although lying down plays first; otherwise
        // the next update would queue everything again.
        animation = kSleep;
    }
    // Night holds the countdown, so time in the dark does not use up the rest.
    if (night)
        return;
    if (idleTimer <= 0)
    {
        idleTimer = 0;
        requestedState = kRising;
    }
    else
        idleTimer -= gClockDifference;
}

void Creature::UpdateRising(float)
{
    if (animation != kGetUp)
    {
        // Clears the first-clip mark, so the walk that follows takes the plain kFade and not the
        // long random one in UpdateTravelling.
        firstAnimation = 0;
        Blend(kGetUp, 1);
    }
    else if (model && model->IsAnimationActive(kGetUp))
    {
        // The value -1 is a signal to ReachedWaypoint: it counts as arrival once, so the animal
        // picks a new destination instead of resting again at the waypoint where it stands.
        idleTimer = -1;
        requestedState = kTravelling;
    }
}

// The animal first moves along its present facing, then settles its destination, gathers steering
// wishes and turns last, so a turn shows in the next update's step.
void Creature::UpdateTravelling(float d2)
{
    const float seconds = FrameSeconds();
    const float walkSpeed = species ? species->walkSpeed : 0.0f;
    if (animation == kWalk1 || animation == kWalk2)
    {
        // Snow shortens the step only; the steering calls and the turn limit below keep the full
        // walk speed.
        const float speed = walkSpeed * (SnowFootsteps() ? 0.8f : 1.0f);
        position += Vector3{orientation[6], orientation[7], orientation[8]} * (speed * seconds);
        animationTimer -= gClockDifference;
        if (animationTimer < 0)
        {
            const int32_t next = Rand() % 100 < 20 ? kWalk2 : kWalk1;
            if (next != animation)
                Blend(next, -1);
            animationTimer = 168000;
        }
    }
    else
    {
        float fade = kFade;
        if (firstAnimation)
        {
            firstAnimation = 0;
            // The very first walk fades in over 0.3 to just under 3.3, so animals that begin
            // together fall out of step.
            fade = static_cast<float>(Rand() % 32000) * 0.00009375f + kFade;
        }
        FadeInto(kWalk1, fade);
        animationTimer = 168000;
    }

    bool newLeg = false;
    if (ReachedWaypoint())
    {
        PickDestination();
        newLeg = true;
    }
    if (steering)
    {
        // While the attraction lasts it replaces the path. A zero attractPoint stands for the
        // hunter's current place. The factor drains by approachDecay per second, so 1.0 at a decay
        // of 0.1 holds for ten seconds.
        if (approachFactor > 0.0f)
        {
            Vector3 target = attractPoint;
            Matrix3 targetOrientation = kFixedPoint;
            if (attractPoint == Vector3{})
                HunterPlace(&target, &targetOrientation);
            steering->Seek(position, orientation, target, targetOrientation, walkSpeed);
            approachFactor -= seconds * approachDecay;
        }
        else if (waypoint)
        {
            const Vector3 end = WaypointPoint(waypoint);
            // Measured on the ground plane when a leg begins; later updates reuse it, as both ends
            // of the leg stay put.
            if (newLeg)
                legLength = std::sqrt((end.x - legStart.x) * (end.x - legStart.x) +
                                      (end.z - legStart.z) * (end.z - legStart.z));
            steering->FollowPath(position, orientation, walkSpeed, legStart.x, legStart.z, end.x, end.z, legLength);
        }
        // The returned side is not needed here; UpdateFleeing uses it to choose which way to turn
        // at water.
        steering->Probe(position, orientation, walkSpeed * 87.0f, WaterBlocks, nullptr);
    }
    // Both sides are squared, which saves a root. Without a session the distance is zero and the
    // obstacle scan is skipped.
    const float viewDistance = gHuntSession ? gHuntSession->ViewDistance() : 0.0f;
    if (d2 < viewDistance * viewDistance)
        AvoidObjects();
    if (steering)
    {
        // Caps the turn in proportion to speed and frame time: a walk speed of 2 allows 2 * 0.05 *
        // 1.3 = 0.13 radians per second, whatever the frame rate.
        const float limit = walkSpeed * 0.05f * seconds * 1.3f;
        Turn(std::clamp(steering->Combine(position, orientation), -limit, limit));
    }
}

// Entering the state records the alarm and rolls two deadlines. After the first, a risen alarm or
// loud noise means flight and a fallen one means travel; anything between waits for the second
// deadline and then flees.
void Creature::UpdateAlert(float)
{
    if (animation != kAlertIdle1 && animation != kAlertIdle2)
    {
        Blend(kAlertIdle1 + Rand() % 2, -1);
        // Here the timer counts up from zero, unlike in the resting and walking handlers, where it
        // counts down.
        animationTimer = 0;
        // Gives 48000 to 72000 clock units before any decision; the give-up time below falls
        // between 144000 and 192000, so it comes later in every case.
        alertDecideTime = static_cast<int32_t>((RandomUnit() + 2.0f) * 24000.0f);
        alertGiveUpTime =
            static_cast<int32_t>((static_cast<float>(Rand() % 32000) * 0.0000625f - 1.0f + 7.0f) * 24000.0f);
        alertStartAlarm = alertPeak = alarm;
    }
    // The peak is kept because the alarm is worked out afresh by Sense: a brief rise before the
    // decision still counts after it has faded.
    alertPeak = std::max(alertPeak, alarm);
    animationTimer += gClockDifference;
    if (animationTimer <= alertDecideTime)
        return;
    const int32_t threshold = species ? species->alarmThreshold : 0;
    if (alertPeak > alertStartAlarm || loudNoise)
    {
        requestedState = kFleeing;
        // Cleared once acted on, so an old shot does not decide the next alert.
        loudNoise = 0;
        SetChargingFrom(ShouldCharge());
    }
    else if (alarm < threshold * 3 / 4)
        requestedState = kTravelling;
    else if (animationTimer > alertGiveUpTime)
    {
        requestedState = kFleeing;
        SetChargingFrom(ShouldCharge());
    }
}

void Creature::UpdateFleeing(float d2)
{
    const float seconds = FrameSeconds();
    const float runSpeed = species ? species->runSpeed : 0.0f;
    // -1 means no flight is being timed. A new one gets 20 to 40 times 24000 clock units, and the
    // mark is restored at the end so the next flight rolls again.
    if (fleeTimer == -1)
        fleeTimer = (Rand() % 21 + 20) * 24000;
    else
    {
        fleeTimer -= gClockDifference;
        if (fleeTimer <= 0)
        {
            fleeTimer = -1;
            requestedState = kTravelling;
        }
    }
    // Last update's result is kept so that the turning side is chosen only when the animal first
    // meets water; choosing again each frame could make it swing to and fro.
    const bool wasBlocked = blocked != 0;
    blocked = 0;

    bool slopeTurn = false;
    float slopeAngle = 0.0f;
    qTerrain* terrain = CreatureTerrain();
    // A pain clip is left to play out: the animal neither runs forward nor fades into the run
    // meanwhile, though it may still turn.
    const bool startled = animation == kPainIdle || animation == kPainRun ||
                          (animation >= kPainHead && animation <= kPainLBackLeg);
    if (animation == kRun)
    {
        const float speed = runSpeed * (SnowFootsteps() ? 0.8f : 1.0f);
        const Vector3 previous{world[12], world[13], world[14]};
        const Vector3 next = position + Vector3{orientation[6], orientation[7], orientation[8]} * (speed * seconds);
        position = next;
        TerrainRayHit hit;
        const float ground = terrain ? terrain->TraceGround(Vector3{next.x, 2000.0f, next.z}, &hit, nullptr) : kNoHit;
        const float normalLength = Length(hit.normal);
        const Vector3 n = normalLength > 0.0f ? hit.normal * (1.0f / normalLength) : Vector3{0, 1, 0};
        // A normal with y below 0.7 is a slope steeper than about 45 degrees. It stops the animal
        // only where the ground is not lower than before, so steep descents remain open.
        if (ground != kNoHit && n.y < 0.7f && !(ground < previous.y))
        {
            // Too steep uphill: back, and turn along the slope.
            position = previous;
            Vector3 flat{n.x, 0.0f, n.z};
            const float flatLength = Length(flat);
            if (flatLength > 0.0f)
                flat *= 1.0f / flatLength;
            // Angle between the slope's level outward direction and the way back. Running straight
            // up a 50 degree slope, the way back dips 50 degrees below level, so the turn is about
            // 50 degrees; the side the normal leans to gives its sign.
            Vector3 back = previous - Vector3{next.x, ground, next.z};
            const float backLength = Length(back);
            if (backLength > 0.0f)
                back *= 1.0f / backLength;
            slopeAngle = SteeringAcos(Dot(flat, back));
            if (!(Dot(n, Vector3{orientation[0], orientation[1], orientation[2]}) > 0.0f))
                slopeAngle = -slopeAngle;
            slopeTurn = true;
        }
        if (terrain)
        {
            const float depth = terrain->GetWaterHeight(position) - position.y;
            if (depth > -0.5f && !(terrain->GetWaterHeight(previous) - position.y > depth))
            {
                position = previous;
                blocked = 1;
            }
        }
    }
    else if (!startled)
    {
        FadeInto(kRun, FirstFade());
    }

    Vector3 hunter;
    Matrix3 hunterOrientation;
    HunterPlace(&hunter, &hunterOrientation);
    Vector3 away{};
    if (!charging)
    {
        // The flight target lies 6000 units from the hunter on the animal's side, far enough to
        // stay ahead of it. When charging, away stays zero and the target is the hunter himself.
        away = position - hunter;
        const float length = Length(away);
        if (length > 0.0f)
            away *= 6000.0f / length;
    }
    int probeSide = 0;
    if (steering)
    {
        probeSide = steering->Probe(position, orientation, runSpeed * 6.0f, WaterBlocks, nullptr);
        if (!blocked)
            steering->Seek(position, orientation, hunter + away, kFixedPoint, runSpeed);
    }
    if (blocked)
    {
        if (!wasBlocked && probeSide != 0)
            turnDirection = probeSide;
        // One full circle per second until the way is free; a frame of 0.05 turns it 18 degrees.
        // Seek is left out meanwhile, so the pull of the target does not work against the turn.
        Turn(seconds * static_cast<float>(turnDirection) * 2.0f * kPi);
    }

    const Vector3 toHunter = hunter - position;
    if (charging && !rescueCalled && gHuntSession && gHuntSession->hunter && Dot(toHunter, toHunter) < 25.0f)
    {
        // Once per charge: the rescue would otherwise start again and halve the hunter's
        // life every frame the animal stays on him.
        rescueCalled = 1;
        gHuntSession->StartRescue();
        gHuntSession->hunter->life *= 0.5f;
    }

    const float viewDistance = gHuntSession ? gHuntSession->ViewDistance() : 0.0f;
    if (d2 < viewDistance * viewDistance && !charging)
        AvoidObjects();
    if (steering)
    {
        const float limit = runSpeed * 0.05f * seconds;
        float turn = std::clamp(steering->Combine(position, orientation), -limit, limit);
        // The slope turn replaces the steering result and skips its limit, since a capped turn
        // would leave the animal facing the same slope for many frames.
        if (slopeTurn)
            turn = slopeAngle;
        Turn(turn);
    }
}

void Creature::AvoidObjects()
{
    // Cleared before the early returns, so no object from an earlier scan is left behind when
    // there is no patch to look at.
    avoidedObject = nullptr;
    qTerrain* terrain = CreatureTerrain();
    if (!terrain || !steering)
        return;
    int32_t column = 0, row = 0;
    terrain->WorldToGrid(position.x, position.z, &column, &row);
    // The sign is tested before dividing because integer division rounds toward zero: column -5 /
    // 16 would give patch 0. Only the patch under the animal is scanned.
    const qTerrainPatch* patch = column >= 0 && row >= 0 ? terrain->PatchAt(column / 16, row / 16) : nullptr;
    if (!patch)
        return;
    for (int32_t slot = 0; slot < qTerrainPatch::kMaxObjects; ++slot)
    {
        qTerrainObject* object = patch->objects[slot];
        if (!object || !object->instance || object->hidden)
            continue;
        const qTerrainDB* entry = object->GetEntry();
        const qMesh* mesh = entry ? entry->GetMesh() : nullptr;
        // Objects up to one unit tall after scaling are stepped over: a mesh 0.8 high at scale 1.2
        // is 0.96 and does not count.
        if (!mesh || (mesh->bounds.max.y - mesh->bounds.min.y) * object->instance->scale <= 1.0f)
            continue;
        float obstacleRadius = mesh->radius;
        if (auto* collision = static_cast<CollisionProp*>(object->FindPropByCreator(&CollisionProp::Create)))
            obstacleRadius = collision->radius;
        const Vector3 at{object->instance->x, object->instance->y, object->instance->z};
        // Each object that qualifies is passed to the steering; avoidedObject merely keeps the
        // last one that it reacted to.
        if (steering->Avoid(position, world, radius, 3600.0f, at, obstacleRadius))
            avoidedObject = object;
    }
    if (ShowObstacles && avoidedObject)
        avoidedObject->selected = 1;
}
