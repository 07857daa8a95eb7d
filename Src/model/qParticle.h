#pragma once

#include "core/Vector3.h"

class qParticleSystem;

//! One particle of a system, in world coordinates. A slot never used has age -2, an
//! expired particle age -1; a live one counts its age up from 0 to its life.
class qParticle
{
public:
    //! Ages of the slots that hold no live particle.
    static constexpr float kFresh = -2.0f;
    static constexpr float kExpired = -1.0f;
    //! The particles' own gravity unit (they fall by 9.8 × gravity per second squared).
    static constexpr float kGravity = 9.8f;

    Vector3 previousPosition;
    Vector3 position;
    //! Units per second.
    Vector3 velocity;
    //! Red, green, blue, 0 to 1, and their change per second.
    float color[3] = {1.0f, 0.0f, 0.0f};
    float colorRate[3] = {0.0f, 0.0f, 0.0f};
    //! Seconds since emission, or kFresh, or kExpired.
    float age = kFresh;
    float life = 0.0f;
    //! Half the side of the quad.
    float size = 1.0f;
    float sizeRate = 0.0f;
    float alpha = 0.0f;
    float alphaRate = 0.0f;
    float gravity = 0.0f;
    float gravityRate = 0.0f;
    //! Length of the line drawn along the motion; drawn as a quad while 0.
    float streak = 0.0f;
    float streakRate = 0.0f;
    //! Above 0: the age at which the streak starts; else -streakTime is how long it lasts.
    float streakTime = 0.0f;
    qParticleSystem* system = nullptr;

    qParticle() = default;
    virtual ~qParticle() = default;

    //! Moves the particle on by dt seconds under its system's floor, gravity and attractor
    //! and changes its colour, alpha, size, gravity and streak. False when it expires now.
    virtual bool Update(float dt);
};
