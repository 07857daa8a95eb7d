/*
 * Flies an arrow along a ballistic curve, stops it at the nearest thing in its way and, when that
 * is a creature, does the damage and fixes the model to the bone struck. The constructor stores
 * the start position and orientation, and each frame's place is worked out from these and the
 * total flight time, not from the last step. Update flies the arrow until stopped is set and after
 * that only follows the bone, while Render ages it and tells when it is done. The model and both
 * sounds belong to the arrow and are freed together in Release.
 */
#include "game/equipment/Arrow.h"

#include "core/Matrix4.h"
#include "core/Random.h"
#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/equipment/AmmoInfo.h"
#include "game/equipment/ShotDamage.h"
#include "game/hunt/AmbientAnimal.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/Collision.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/RotationHelpers.h"
#include "game/shell/GameApp.h"
#include "model/qVisual.h"
#include "sound/Sound3D.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kModelScale = 0.1f;
constexpr float kSpeedPerPower = 40.0f;
//! The arrow stops this far short of what it struck; its point enters an animal at half that.
constexpr float kStandOff = 0.4f;
constexpr float kPointDepth = 0.2f;
//! Bone positions are in the model's space, which the creature scales by a tenth.
constexpr float kBoneScale = 0.1f;
const char* const kNumberedHits[3] = {"Sound/ArrowHit01.wav", "Sound/ArrowHit02.wav", "Sound/ArrowHit03.wav"};

// Orientations hold their axes in rows: FlightPosition takes row 1 as up and row 2 as forward.
Vector3 Row(const Matrix3& m, int r)
{
    return {m.at(r, 0), m.at(r, 1), m.at(r, 2)};
}

// For a pure rotation the transpose is the inverse, which lets StickInto take the bone's turn out
// of the arrow's orientation.
Matrix3 Transposed(const Matrix3& m)
{
    Matrix3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.at(r, c) = m.at(c, r);
    return out;
}

// The translation goes into row 3, to match vectors multiplied from the left. The last column
// stays as Matrix4's constructor leaves it.
Matrix4 Placement(const Matrix3& orientation, const Vector3& position)
{
    Matrix4 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.at(r, c) = orientation.at(r, c);
    out.at(3, 0) = position.x;
    out.at(3, 1) = position.y;
    out.at(3, 2) = position.z;
    return out;
}

float FrameSeconds()
{
    return gGameApp ? gGameApp->frameSeconds : 0.0f;
}
} // namespace

Arrow::Arrow(const Vector3& origin, const Vector3& direction, int32_t bowPower, const AmmoInfo* ammunition,
             float lookPitch, float lookYaw)
    : pitch(lookPitch), yaw(lookYaw), power(std::max(bowPower, 0)), ammo(ammunition)
{
    life = kLife;
    // A power of 5 gives 200, to which the ammunition's muzzle speed is added.
    speed = static_cast<float>(power) * kSpeedPerPower + (ammo ? ammo->muzzleSpeed : 0.0f);
    try
    {
        model = new qVisual;
        model->LoadModel(gGameApp ? gGameApp->device : nullptr, kModel, nullptr, 0);
        model->scale = Vector3{kModelScale, kModelScale, kModelScale};
        model->frustumTest = 0;
        model->SetParent(World());
        model->position = origin;
        LookAtMatrix3(model->orientation, origin, origin + direction, Vector3{0.0f, 1.0f, 0.0f});
        // Kept apart from the model's orientation, which Fly turns along the curve every frame.
        startOrientation = model->orientation;
        startPosition = origin;
        swoosh = PlaySound("Sound/ArrowSwoosh.wav", origin, &swooshChannel);
    }
    catch (...)
    {
        // The destructor does not run when a constructor throws, so what was already allocated is
        // freed here.
        Release();
        throw;
    }
}

Arrow::~Arrow()
{
    Release();
}

void Arrow::Release()
{
    delete swoosh;
    swoosh = nullptr;
    delete hitSound;
    hitSound = nullptr;
    delete model;
    model = nullptr;
}

// Pitch is negated, so a negative pitch shoots upwards. Gravity acts on the height alone. A level
// shot at speed 200 is, after 0.5 seconds, 100 along the forward axis and 4.9 * 0.25 = 1.225 lower
// when up.y is 1.
Vector3 Arrow::FlightPosition(float t) const
{
    const float a = -pitch;
    const float d = speed * std::cos(a) * t;
    const Vector3 forward = Row(startOrientation, 2), up = Row(startOrientation, 1);
    return {startPosition.x + d * forward.x,
            startPosition.y + (speed * std::sin(a) * t - kHalfGravity * t * t) * up.y,
            startPosition.z + d * forward.z};
}

void Arrow::Update()
{
    if (!model)
        return;
    if (!stopped)
        Fly(FrameSeconds());
    else if (struckCreature)
        RideBone();
}

void Arrow::Fly(float seconds)
{
    flightTime += seconds;
    // The model still stands where the last frame left it, so the line between the two points is
    // the piece of curve flown in this frame.
    const Vector3 from = model->position;
    const Vector3 to = FlightPosition(flightTime);
    if (swoosh && swoosh->IsPlaying(swooshChannel))
        swoosh->SetPosition(to.x, to.y, to.z, swooshChannel);
    LookAtMatrix3(model->orientation, from, to, Vector3{0.0f, 1.0f, 0.0f});

    // Only what lies on this frame's stretch of the curve stops the arrow.
    RayHit ray;
    ray.origin = from;
    ray.direction = Row(model->orientation, 2);
    const float stretch = Length(to - from);
    // Starts as the whole stretch and shrinks with each nearer hit, so the order of the tests
    // below does not decide the winner. With a stretch of 10 and terrain at 7, a creature at 8 is
    // passed over.
    float best = stretch;
    bool struck = false;
    Creature* creature = nullptr;
    Vector3 point;
    if (qTerrain* terrain = Terrain())
    {
        TerrainRayHit pick;
        terrain->PickTerrainRay(ray, &pick);
        if (pick.distance < best)
        {
            best = pick.distance;
            point = pick.point;
            struck = true;
        }
        terrain->PickObjectRay(ray, &pick, nullptr, &Collision::SolidSurface);
        if (pick.object && pick.distance < best)
        {
            best = pick.distance;
            point = pick.point;
            struck = true;
        }
    }
    if (gHuntSession)
    {
        for (qListNode<Creature>* node = gHuntSession->creatures.head; node; node = node->next)
        {
            // Each creature tests its own copy of the ray, so one creature's hit data does not
            // reach the next test.
            RayHit test = ray;
            if (!node->item->RayHit(&test) || !(test.distance < best) || !InsideBorder(test.hitPoint))
                continue;
            creature = node->item;
            hitBone = creature->hitBone;
            best = test.distance;
            point = test.hitPoint;
            struck = true;
        }
        for (qListNode<AmbientAnimal>* node = gHuntSession->ambientAnimals.head; node; node = node->next)
        {
            RayHit test = ray;
            if (!node->item->RayIntersect(&test) || !(test.distance < best))
                continue;
            // An ambient animal nearer than a creature found before shields it: with creature
            // cleared, StickInto is not called and no creature is hurt.
            creature = nullptr;
            best = test.distance;
            struck = true;
            life = 0;
            node->item->Die();
        }
    }
    if (!struck)
    {
        model->position = to;
        return;
    }

    stopped = 1;
    const Vector3 forward = ray.direction;
    // The distance counts from this frame's start: a hit at 7 stops the model at 6.6. For a
    // creature, StickInto then replaces this position.
    model->position = from + forward * (best - kStandOff);
    if (swoosh)
        swoosh->Stop(swooshChannel);
    hitSoundPath = creature ? "Sound/ArrowHitA.wav" : kNumberedHits[Rand() % 3];
    try
    {
        hitSound = PlaySound(hitSoundPath, model->position, nullptr);
    }
    catch (const TeskError& error)
    {
        // The arrow lands silently.
        Warn(error.what());
    }
    if (creature)
        StickInto(creature, point, forward);
}

void Arrow::StickInto(Creature* creature, const Vector3& hitPoint, const Vector3& forward)
{
    // ApplyDamage reads both the creature and the bone, so they are set before it is called.
    struckCreature = creature;
    hitBone = creature->hitBone;
    ApplyDamage(HitWeightOf(*creature, hitBone));

    // The arrow's frame in the creature's space: its world placement with the point a little
    // way in, brought through the inverse of the creature's world matrix.
    Matrix4 inverse = creature->world;
    InvertMatrix4(inverse);
    const Matrix4 local = Placement(model->orientation, hitPoint - forward * kPointDepth) * inverse;
    Matrix3 orientation;
    for (int r = 0; r < 3; ++r)
    {
        // Scale in the creature's matrix would stretch the axes, so each is brought back to unit
        // length. An axis of zero length is left as it is, which avoids a division by zero.
        Vector3 axis{local.at(r, 0), local.at(r, 1), local.at(r, 2)};
        const float length = Length(axis);
        if (length > 0.0f)
            axis *= 1.0f / length;
        orientation.at(r, 0) = axis.x;
        orientation.at(r, 1) = axis.y;
        orientation.at(r, 2) = axis.z;
    }
    const Vector3 position{local.at(3, 0), local.at(3, 1), local.at(3, 2)};
    // From here on the model's placement counts in the creature's space, so the local values are
    // written after the change of parent.
    model->SetParent(creature);
    model->orientation = orientation;
    model->position = position;

    Matrix3 bone;
    Vector3 bonePosition;
    if (GrannyModel* animator = creature->GetAnimator())
    {
        animator->GetBoneOrientation(hitBone, &bone);
        animator->GetBonePosition(hitBone, &bonePosition);
    }
    // RideBone applies these two offsets in reverse. With the bone at y 30 and the arrow at 3.5
    // the offset is 0.5; when the bone moves to 32, the arrow goes to 3.7.
    boneOffset = position - bonePosition * kBoneScale;
    boneOrientation = orientation * Transposed(bone);
    if (gHuntSession)
        gHuntSession->CheckKillRules(creature, true);
}

// The parent is tested before struckCreature is used, because that pointer dangles once the
// creature is deleted. Clearing it also stops Update and ApplyDamage from following it later.
void Arrow::RideBone()
{
    // A creature deleted under the arrow leaves the model without a parent.
    if (!model->GetParent())
    {
        life = 0;
        struckCreature = nullptr;
        return;
    }
    GrannyModel* animator = struckCreature->GetAnimator();
    if (!animator)
        return;
    Matrix3 bone;
    Vector3 bonePosition;
    animator->GetBoneOrientation(hitBone, &bone);
    animator->GetBonePosition(hitBone, &bonePosition);
    model->position = bonePosition * kBoneScale + boneOffset;
    model->orientation = boneOrientation * bone;
}

void Arrow::ApplyDamage(float multiplier)
{
    if (struckCreature)
        ApplyArrowDamage(*struckCreature, ammo, hitBone, multiplier);
}

bool Arrow::Render(qDevice* device)
{
    // Ageing comes before the model check, so an arrow without a model runs out as well.
    if (!Age(device))
        return false;
    if (!model)
        return true;
    FadeOut(model, life);
    model->Update(0.0f);
    model->Render(device);
    return true;
}
