/*
 * Moves, startles and animates one scenery animal, frame by frame. Update measures the distance to
 * the hunter, sets the animal on the ground, runs Flee or Wander, lets Startle begin a flight, and
 * then animates the model. The drawn flag links the two passes: Render sets it, and the next
 * Update neither startles nor animates an animal that was not drawn. The model's current animation
 * also serves as state, since Startle needs the idle one and the dying one stops movement.
 */
#include "game/hunt/AmbientAnimal.h"

#include "core/Random.h"
#include "game/hunt/Creature.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Steering.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/qMorph.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>

namespace
{
//! Squared distances: beyond 2000 units only the frame moves, within 300 the model animates.
constexpr float kFarSquared = 4000000.0f;
constexpr float kAnimateSquared = 90000.0f;
//! Startled at 25 units always, at 500 by a noise above kLoudNoise.
constexpr float kNearSquared = 625.0f;
constexpr float kHearSquared = 250000.0f;
constexpr int32_t kLoudNoise = 100;
constexpr float kFleeSpeed = 30.0f, kWalkSpeed = 5.0f;
constexpr float kQuarterPi = 0.78539816f, kPi = 3.14159265f;
//! The largest wander turn a frame.
constexpr float kMaxTurn = kPi / 64.0f;

// The third row is the forward axis, matching the rows Startle writes: right, up, forward.
Vector3 ForwardOf(const Matrix3& m)
{
    return Vector3{m[6], m[7], m[8]};
}

// With row vectors the right-hand factor applies last, so this turns about the parent's vertical
// axis rather than the animal's own.
Matrix3 Yawed(const Matrix3& orientation, float angle)
{
    Matrix3 yaw;
    EulerMatrix3(yaw, 0.0f, angle, 0.0f);
    return orientation * yaw;
}
} // namespace

AmbientAnimal::~AmbientAnimal()
{
    Release();
}

void AmbientAnimal::Load(qMorph* shared)
{
    // Loading twice must not leak the first clone; a null shared model leaves the animal empty.
    Release();
    if (!shared)
        return;
    model = shared->Clone();
    model->SetParent(this);
    const MorphAnimation* idle = shared->GetAnimation(kIdle);
    const int32_t keys = idle ? idle->keyCount : 0;
    // The random key keeps animals of one kind out of step; an animation without keys starts at 0,
    // avoiding a modulo by zero.
    model->PlayAnimation(kIdle, false, keys > 0 ? Rand() % keys : 0);
    steering = new Steering;
    steering->SetWanderWeights();
    drawn = 0;
}

void AmbientAnimal::Release()
{
    // Nulling both pointers lets the destructor or another Load call this again without a double
    // delete.
    delete steering;
    steering = nullptr;
    delete model;
    model = nullptr;
}

bool AmbientAnimal::RayIntersect(RayHit* ray)
{
    ray->distance = kNoHit;
    return model && model->RayIntersect(ray, nullptr);
}

bool AmbientAnimal::Render(qDevice* device)
{
    drawn = model && model->Render(device) ? 1 : 0;
    return drawn != 0;
}

void AmbientAnimal::Die()
{
    if (!model)
        return;
    model->PlayAnimation(kDying, false, 0);
    model->Stop(true);
}

bool AmbientAnimal::Dying() const
{
    return model && model->currentAnimation == kDying;
}

const Matrix4* AmbientAnimal::Update(float seconds)
{
    Vector3 hunter;
    Matrix3 facing;
    if (!HunterPlace(&hunter, &facing))
        return qFrame::Update(seconds);
    const Vector3 offset = position - hunter;
    const float d2 = Dot(offset, offset);
    if (d2 >= kFarSquared)
        return qFrame::Update(seconds);
    // Set before the step below, so a move gets its ground height in the next frame.
    if (qTerrain* terrain = CreatureTerrain())
        position.y = terrain->GetHeightAt(position);
    if (!Dying())
    {
        if (fleeing)
            Flee(seconds, hunter);
        else
            Wander(seconds);
        Startle(d2, hunter);
    }
    if (drawn && d2 < kAnimateSquared && model)
        model->Animate(seconds);
    return qFrame::Update(seconds);
}

void AmbientAnimal::Flee(float seconds, const Vector3& hunter)
{
    position += ForwardOf(orientation) * (kFleeSpeed * seconds);
    // Whole milliseconds only: a frame of 0.0167 s takes off 16.
    fleeTurnTimer -= static_cast<int32_t>(seconds * 1000.0f);
    if (fleeTurnTimer >= 0)
        return;
    fleeTurnTimer = 250 + Rand() % 1250;
    // Of the headings 45 degrees either side, the one pointing more away from the hunter.
    const Vector3 toHunter = hunter - position;
    const Matrix3 left = Yawed(orientation, kQuarterPi), right = Yawed(orientation, -kQuarterPi);
    // The smaller dot product with the direction to the hunter points further away from it; a tie
    // takes the right turn.
    orientation = Dot(ForwardOf(left), toHunter) < Dot(ForwardOf(right), toHunter) ? left : right;
}

void AmbientAnimal::Wander(float seconds)
{
    walkTimer -= static_cast<int32_t>(seconds * 1000.0f);
    // Without reacts the timer still runs down but never switches, so the animal stays at rest.
    if (walkTimer < 0 && reacts)
    {
        walking = walking ? 0 : 1;
        if (model)
            model->PlayAnimation(walking ? kMoving : kIdle, false, 0);
        // Walks last 3 to 5 seconds, rests 3 to 10.
        walkTimer = walking ? 3000 + Rand() % 2000 : 3000 + Rand() % 7000;
    }
    if (!walking || !steering)
        return;
    steering->Wander();
    const float turn = std::clamp(steering->Combine(position, orientation), -kMaxTurn, kMaxTurn);
    orientation = Yawed(orientation, turn);
    position += ForwardOf(orientation) * (kWalkSpeed * seconds);
}

void AmbientAnimal::Startle(float d2, const Vector3& hunter)
{
    if (Creature::HunterInvisible || !drawn || !reacts || !gHuntSession || !gHuntSession->creatures.head)
        return;
    // A walking or fleeing animal plays kMoving, so only a resting one is startled and a flight is
    // not restarted.
    if (!model || model->currentAnimation != kIdle)
        return;
    // At 300 units d2 is 90000, so the noise level must exceed 100; at 20 units d2 is 400 and no
    // noise is needed.
    if (!(d2 < kNearSquared || (d2 < kHearSquared && Creature::GetNoiseLevel() > kLoudNoise)))
        return;
    fleeing = 1;
    model->PlayAnimation(kMoving, false, 0);
    // Face straight away from the hunter.
    Vector3 away = position - hunter;
    away.y = 0.0f;
    const float length = std::sqrt(Dot(away, away));
    // Straight above or below the hunter there is no direction to normalise; the animal flees on
    // its old heading.
    if (length <= 0.0f)
        return;
    const Vector3 forward = away * (1.0f / length);
    const Vector3 up{0.0f, 1.0f, 0.0f};
    // Both factors are perpendicular unit vectors, so right has unit length too: forward (0, 0, 1)
    // gives (1, 0, 0).
    const Vector3 right = Cross(up, forward);
    orientation = Matrix3{};
    orientation[0] = right.x, orientation[1] = right.y, orientation[2] = right.z;
    orientation[3] = 0.0f, orientation[4] = 1.0f, orientation[5] = 0.0f;
    orientation[6] = forward.x, orientation[7] = forward.y, orientation[8] = forward.z;
}
