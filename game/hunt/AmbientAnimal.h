#pragma once

#include "core/RayHit.h"
#include "qFrame/qFrame.h"

#include <cstdint>

class Steering;
class qDevice;
class qMorph;

//! A small harmless scenery animal near the hunter. The hunt owns it through its ambient
//! list, updates it through the world and draws it; the spawner removes it when far away.
//! It follows the ground, rests and wanders in turns, runs from the hunter when startled and
//! can be shot. Its model is a clone of one of the hunt's shared scenery models.
class AmbientAnimal : public qFrame
{
public:
    //! Model animations.
    static constexpr int32_t kIdle = 0, kMoving = 1, kDying = 2;

    AmbientAnimal() = default;
    //! Release, then the frame's destruction.
    ~AmbientAnimal() override;

    //! Ground, flight or wander, startle and animation; beyond 2000 units only the frame's
    //! own update.
    const Matrix4* Update(float seconds) override;
    //! Clones the shared model as a child, starts the idle animation at a random key and
    //! makes the wander steering.
    virtual void Load(qMorph* shared);
    //! Deletes the steering and the model clone.
    virtual void Release();
    //! The world ray against the model's mesh; the distance starts at no hit. Whether it hit.
    virtual bool RayIntersect(RayHit* ray);
    //! Draws the animal and keeps in drawn whether it was drawn; without a model nothing is.
    virtual bool Render(qDevice* device);
    //! Plays the dying animation once; the animal moves and reacts no more.
    virtual void Die();

    //! Wanders and flees; cleared for a kind that only stands and animates.
    uint8_t reacts = 1;
    //! The spawner may remove it when far away; a projectile stuck in it clears it.
    uint8_t removable = 1;
    //! This animal's clone of the shared model, a child of the animal.
    qMorph* model = nullptr;
    //! Milliseconds until the next turn while fleeing.
    int32_t fleeTurnTimer = 1000;
    //! Milliseconds until resting and walking switch.
    int32_t walkTimer = 5000;
    //! It was drawn in the last frame.
    uint8_t drawn = 0;
    uint8_t fleeing = 0;
    uint8_t walking = 0;
    Steering* steering = nullptr;

private:
    void Flee(float seconds, const Vector3& hunter);
    void Wander(float seconds);
    void Startle(float d2, const Vector3& hunter);
    bool Dying() const;
};
