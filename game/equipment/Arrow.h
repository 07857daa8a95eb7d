#pragma once

#include "core/Matrix3.h"
#include "core/Vector3.h"
#include "game/equipment/Projectile.h"

#include <cstdint>

class Creature;
class Sound3D;
class qVisual;
struct AmmoInfo;

//! A bow's arrow: it flies along a ballistic curve from the shot, sticks where it lands (riding
//! the bone of an animal it struck as the animal moves) and stays a minute in all, fading in
//! its last second.
class Arrow : public Projectile
{
public:
    static constexpr int32_t kLife = 60000;
    static constexpr const char* kModel = "Objects/Arrow/arrow.tesk";
    //! Gravity's pull in the flight formula, per second squared (half of 9.8).
    static constexpr float kHalfGravity = 4.9f;

    //! The model at the ray's origin facing along it, the swoosh playing. A power below 0 (a
    //! bow whose data gives a gun number below 5) counts as 0. Throws TeskError when the model
    //! or the swoosh does not load.
    Arrow(const Vector3& origin, const Vector3& direction, int32_t power, const AmmoInfo* ammo, float pitch,
          float yaw);
    //! Deletes the sounds and the model.
    ~Arrow() override;
    Arrow(const Arrow&) = delete;
    Arrow& operator=(const Arrow&) = delete;

    //! Flight and landing, or riding the struck animal's bone.
    void Update() override;
    //! Ages, fades in the last second and draws; false when its time is up.
    bool Render(qDevice* device) override;
    //! Damage to the struck creature (see ApplyArrowDamage).
    void ApplyDamage(float multiplier);

    //! Where the flight formula puts the arrow t seconds after the shot.
    Vector3 FlightPosition(float t) const;

    float pitch = 0, yaw = 0;
    int32_t power = 0;
    const AmmoInfo* ammo = nullptr;
    //! Owned; a child of the world, then of the struck creature.
    qVisual* model = nullptr;
    Sound3D* swoosh = nullptr;
    Sound3D* hitSound = nullptr;
    int32_t swooshChannel = -1;
    float flightTime = 0;
    uint8_t stopped = 0;
    Matrix3 startOrientation;
    Vector3 startPosition;
    //! Not owned; cleared when the creature is deleted under the arrow.
    Creature* struckCreature = nullptr;
    int32_t hitBone = -1;
    Matrix3 boneOrientation;
    Vector3 boneOffset;
    float speed = 0;
    //! The hit sound played ("Sound/ArrowHitA.wav" or "Sound/ArrowHit0<n>.wav"); empty in flight.
    const char* hitSoundPath = "";

private:
    void Fly(float seconds);
    void RideBone();
    void StickInto(Creature* creature, const Vector3& hitPoint, const Vector3& forward);
    void Release();
};
