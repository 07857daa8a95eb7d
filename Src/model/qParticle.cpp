/*
 * Advances one particle by a time step. Expiry is tested first, the move uses the velocity left by
 * the step before, and only after the floor test do gravity and the attractor change that velocity
 * for the next step.
 */
#include "model/qParticle.h"

#include "model/qParticleSystem.h"

#include <cmath>

bool qParticle::Update(float dt)
{
    if (age + dt >= life)
    {
        age = kExpired;
        return false;
    }
    age += dt;
    previousPosition = position;
    position += velocity * dt;

    if (system != nullptr && system->floor)
    {
        // The floor lies below the system's own position within its parent.
        const float floorHeight = system->position.y + system->floorOffset;
        if (floorHeight > position.y)
        {
            if (velocity.y <= std::fabs(system->bounceLimit))
            {
                position.y = previousPosition.y;
                velocity.y = -velocity.y * system->bounceFactor;
            }
            else
            {
                position.y = floorHeight;
                velocity.y = 0.0f;
            }
        }
    }
    velocity.y += dt * (-kGravity * gravity);
    if (system != nullptr && system->attractor)
    {
        const Vector3 d = system->position - position;
        const float distance = Length(d);
        // Dividing by the distance makes the pull equally strong everywhere. At distance 0, d is
        // zero too, so the divisor 1 adds nothing and avoids a NaN.
        velocity += d * (dt * system->attractorStrength / (distance != 0.0f ? distance : 1.0f));
    }

    for (int c = 0; c < 3; ++c)
        color[c] += colorRate[c] * dt;
    alpha += alphaRate * dt;
    size += sizeRate * dt;
    gravity += gravityRate * dt;

    // With streakTime 2 the streak grows once age passes 2; with -2 it changes until age 2 and is
    // 0 afterwards.
    if (streakTime > 0.0f)
    {
        if (age > streakTime)
        {
            if (streak == 0.0f && system != nullptr)
                streak = system->streakStart;
            streak += streakRate * dt;
        }
        else
            streak = 0.0f;
    }
    else if (age < -streakTime)
        streak += streakRate * dt;
    else
        streak = 0.0f;
    if (streak < 0.0f)
        streak = 0.0f;
    return true;
}
