/*
 * Turns throttle, steering and ground contacts into the motion of the land vehicles and the boat.
 * SetupMotion has to fill a record first. In a frame the input then becomes forces, ApplyForces
 * adds them to the acceleration, and Step derives velocity, displacement and yawStep from it. The
 * decay functions belong after those results have been used, because they zero the displacement,
 * the yaw step and the input. Velocity and acceleration carry over between frames, and the damping
 * factors apply per call, whatever the frame's length.
 */
#include "game/equipment/VehicleIntegrator.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;
//! Beyond this yaw rate steering no longer adds to it; only the clamp applies.
constexpr float kSteerableYawRate = 120.0f;
constexpr float kSnowmobileYawRateLimit = 50.0f;
//! Engine force per unit of throttle and engine power.
constexpr float kEngineForce = 60.0f * 700.0f;

//! sin(atan(rise / run)), with no force where the two contacts share the coordinate: a
//! degenerate model would otherwise leave a NaN in the kind's record until the next mount.
float SlopeSine(float rise, float run)
{
    // The sign of the run carries through to the result: a rise of 3 over a run of 4 gives 0.6,
    // over -4 it gives -0.6.
    if (run == 0.0f)
        return 0.0f;
    return std::sin(std::atan(rise / run));
}

//! Velocity and displacement decay shared by the land kinds.
void DampLand(VehicleIntegrator& r)
{
    // The steering is tested before it is cleared below, so a turn fades only in frames without
    // steering input. The forward acceleration is left as it is.
    if (r.steer == 0.0f)
    {
        r.acceleration.x *= 0.9f;
        r.yawRate *= 0.9f;
    }
    r.throttle = 0.0f;
    r.steer = 0.0f;
    r.yawStep = 0.0f;
    r.velocity *= 0.9f;
    r.displacement = {};
    r.acceleration.y = 0.0f;
    r.velocity.y = 0.0f;
}
} // namespace

// The values are positional and follow the field order of VehicleKindConstants. The inverses are
// written out, not computed, so a new mass or inertia needs its inverse changed too: 4.0 goes with
// 0.25.
const VehicleKindConstants kAtvConstants = {
    VehicleIntegrator::kWheeled, 4.0f, 0.25f, 0.7104f, 1.4076577f, 1.8f, 0.4f, 1.0f, -4.0f, 50.0f, 0.24f,
    2.0f * kPi * 0.24f};
const VehicleKindConstants kBoatConstants = {
    VehicleIntegrator::kBoat, 1.6f, 0.625f, 0.6333333f, 1.5789473f, 3.0f, 0.4f, 0.12f, 0.0f, 0.0f, 0.0f, 0.0f};
const VehicleKindConstants kSnowmobileConstants = {
    VehicleIntegrator::kSnowmobile, 4.0f, 0.25f, 0.7104f, 1.4076577f, 1.8f, 0.4f, 1.0f, -4.0f,
    kSnowmobileYawRateLimit,        0.0f, 0.0f};
const VehicleKindConstants kTruckConstants = {VehicleIntegrator::kWheeled,
                                              900.0f,
                                              1.0f / 900.0f,
                                              906.6507f,
                                              0.0011029605f,
                                              4.8f,
                                              0.4f,
                                              190.0f,
                                              -5.0f,
                                              40.0f,
                                              0.38f,
                                              2.0f * kPi * 0.38f};

// Until SetupMotion runs, mode is 0, which ApplyForces and Step both ignore.
VehicleIntegrator gAtvMotion;
VehicleIntegrator gBoatMotion;
VehicleIntegrator gSnowmobileMotion;
VehicleIntegrator gTruckMotion;

void VehicleIntegrator::ApplyForces(float fx, float fy, float fz, VehicleIntegrator& r)
{
    if (r.mode == kBoat)
    {
        r.acceleration.z += fz * r.inverseMass;
        // The boat turns through its side acceleration.
        r.acceleration.x += fx * r.inverseInertia;
        return;
    }
    if (r.mode != kWheeled && r.mode != kSnowmobile)
        return;
    r.acceleration.z += fz * r.inverseMass;
    const float speed = r.velocity.z;
    const bool wheeled = r.mode == kWheeled;
    const float threshold = wheeled ? 1.0f : 0.01f;
    // Near standstill the factor is 0, which avoids a division by almost nothing and keeps the
    // vehicle from turning on the spot. At speed 10 a wheeled kind gets 0.07, at speed 20 only
    // 0.035.
    const float g = std::fabs(speed) > threshold ? (wheeled ? 0.7f : 0.45f) / speed : 0.0f;
    // The turn uses the accumulated forward acceleration, not the force passed in, so a second
    // call in the same frame turns the yaw rate again.
    if (std::fabs(r.yawRate) < kSteerableYawRate)
        r.yawRate += std::sin(r.steer) * r.inverseInertia * r.mass * g * r.acceleration.z;
    const float limit = wheeled ? r.yawRateLimit : kSnowmobileYawRateLimit;
    r.yawRate = std::clamp(r.yawRate, -limit, limit);
    r.acceleration.x += fx * r.inverseMass;
    r.acceleration.y += fy * r.inverseMass;
}

void VehicleIntegrator::Step(VehicleIntegrator& r, float dt)
{
    if (r.mode == kBoat)
    {
        const float oldSpeed = r.velocity.z;
        r.velocity.z += r.acceleration.z * dt;
        r.displacement.z += dt * (oldSpeed + r.acceleration.z);
        // The side acceleration takes the place of a yaw rate here; the boat's yawRate is not
        // used.
        r.yawStep = r.acceleration.x * r.yawGain * dt * dt / 3.0f;
        return;
    }
    if (r.mode != kWheeled && r.mode != kSnowmobile)
        return;
    for (int axis = 0; axis < 3; ++axis)
    {
        // The velocity moves first and the displacement uses the new value: speed 10, acceleration
        // 2 and 0.1 s give 10.2 and a displacement of 1.02.
        r.velocity[axis] += r.acceleration[axis] * dt;
        r.displacement[axis] += r.velocity[axis] * dt;
    }
    // A yaw rate of 50 with gain 1.8 over 0.1 s gives 50 * 1.8 * 0.01 / 3 = 0.3 radians.
    r.yawStep = r.yawRate * r.yawGain * dt * dt / 3.0f;
}

void SetupMotion(VehicleIntegrator& r, const VehicleKindConstants& kind, const Vector3& savedVelocity)
{
    r.mode = kind.mode;
    r.mass = kind.mass;
    r.inverseMass = kind.inverseMass;
    r.inertia = kind.inertia;
    r.inverseInertia = kind.inverseInertia;
    r.yawGain = kind.yawGain;
    r.groundFriction = kind.groundFriction;
    r.enginePower = kind.enginePower;
    r.maxReverse = kind.maxReverse;
    r.yawRateLimit = kind.yawRateLimit;
    r.wheelRadius = kind.wheelRadius;
    r.wheelCircumference = kind.wheelCircumference;
    r.displacement = {};
    r.acceleration = {};
    r.velocity = savedVelocity;
}

float ForceStepSeconds(float frameSeconds)
{
    return frameSeconds < 0.3f ? frameSeconds : 0.2f;
}

float SnowmobileStepSeconds(float frameSeconds)
{
    // A frame of exactly 0.3 s passes unchanged here, where ForceStepSeconds returns 0.2.
    return frameSeconds > 0.3f ? 0.2f : frameSeconds;
}

void ApplyGroundForces(VehicleIntegrator& r, const GroundContacts& c, float seconds)
{
    const Vector3& a = c.local[0];
    const Vector3& b = c.local[1];
    const Vector3& front = c.local[2];
    const float hA = c.height[0], hB = c.height[1], hC = c.height[2];

    // The rise is unsigned, so the sign is set afterwards. With heights 10 at A and 13 at C, a run
    // of 4 and mass 4, the slope is 0.6 * 4 = 2.4 and becomes -2.4.
    float slope = SlopeSine(std::fabs(hA - hC), front.z - a.z) * r.mass;
    if (hC > hA)
        slope = -slope; // front higher: the slope pulls backwards
    // With A on the larger x, a higher B gives a positive force, towards the lower side A.
    float roll = SlopeSine(std::fabs(hA - hB), a.x - b.x) * r.mass * 0.3f;
    if (!(hB > hA))
        roll = -roll;

    const float up = std::clamp(c.upY, -1.0f, 1.0f);
    const float speed = r.velocity.z;
    float friction = 0.0f;
    if (std::fabs(speed) > 0.01f)
    {
        // The magnitude is taken so that an overturned body still has friction; the sign then
        // opposes the speed. Upright, the all-terrain vehicle gets 0.4 * 4 = 1.6.
        friction = std::fabs(up * r.groundFriction * r.mass);
        if (speed > 0.0f)
            friction = -friction;
    }

    float engine = 0.0f, steering = 0.0f;
    if (r.throttle != 0.0f)
    {
        engine = kEngineForce * r.enginePower * r.throttle;
        steering = speed > 0.05f ? std::sin(r.steer) * engine : 0.0f;
    }
    const Vector3 force{steering + roll, 0.0f, engine + slope};
    if (std::fabs(r.acceleration.z * r.mass + force.z) < std::fabs(friction))
        friction = force.z;

    VehicleIntegrator::ApplyForces(force.x, 0.0f, force.z, r);
    // Friction goes in as a call of its own, so the yaw rate is turned twice per frame, the second
    // time with friction already in the acceleration. Step has to follow both calls.
    VehicleIntegrator::ApplyForces(0.0f, 0.0f, friction, r);
    VehicleIntegrator::Step(r, seconds);
    if (r.mode == VehicleIntegrator::kWheeled && r.wheelCircumference != 0.0f)
        r.wheelSpin = -r.displacement.z / r.wheelCircumference;
}

void ApplyBoatThrust(VehicleIntegrator& r, float seconds)
{
    if (r.throttle != 0.0f)
    {
        // A throttle of 0.001 gives 42000 * 0.12 * 0.001 = 5.04, which adds 3.15 to the forward
        // acceleration.
        const float thrust = kEngineForce * r.enginePower * r.throttle;
        VehicleIntegrator::ApplyForces(std::sin(0.2f * r.steer) * thrust, 0.0f, thrust, r);
    }
    else if (r.steer != 0.0f)
    {
        // The coasting boat still turns in proportion to its remaining drive.
        r.acceleration.x = std::sin(0.2f * r.steer) * r.acceleration.z;
    }
    VehicleIntegrator::Step(r, seconds);
}

void DecayWheeledMotion(VehicleIntegrator& r)
{
    DampLand(r);
}

void DecaySnowmobileMotion(VehicleIntegrator& r)
{
    DampLand(r);
    // Tested after the damping: a speed of 0.055 falls to 0.0495 and so ends at zero.
    if (std::fabs(r.velocity.z) < 0.05f)
    {
        r.velocity.z = 0.0f;
        r.velocity.x = 0.0f;
    }
}

void DecayBoatMotion(VehicleIntegrator& r)
{
    // The turn dies faster than on land, from 1 to 0.4 to 0.16 in two frames without steering.
    if (r.steer == 0.0f)
        r.acceleration.x *= 0.4f;
    r.throttle = 0.0f;
    r.steer = 0.0f;
    r.yawStep = 0.0f;
    r.velocity *= 0.9f;
    r.displacement = {};
}

void BrakeMotion(VehicleIntegrator& r)
{
    // Steering and yaw rate are left alone, so the brake does not itself end a turn.
    r.velocity *= 0.9f;
    if (std::fabs(r.velocity.z) < 0.1f)
        r.velocity = {};
    r.displacement = {};
    r.acceleration = {};
    r.throttle = 0.0f;
}
