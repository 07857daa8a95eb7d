#pragma once

#include "core/Vector3.h"

#include <cstdint>

//! The rigid-body record every vehicle kind moves through, one static record per kind. Vectors
//! are vehicle-local (x to the side, y up, z forward), in metres and seconds; velocity z is the
//! speed every vehicle rule tests.
struct VehicleIntegrator
{
    static constexpr int32_t kBoat = 1;
    static constexpr int32_t kWheeled = 2;
    static constexpr int32_t kSnowmobile = 3;

    //! Distance travelled in this frame; consumed by the drive, zeroed by the decay.
    Vector3 displacement;
    Vector3 velocity;
    //! Accumulated force over mass; not cleared between frames (friction, damping and the
    //! brake bring a vehicle to rest).
    Vector3 acceleration;
    float yawGain = 0.0f;
    float mass = 0.0f;
    float inverseMass = 0.0f;
    float inertia = 0.0f;
    //! Yaw angle (radians) to apply in this frame.
    float yawStep = 0.0f;
    float inverseInertia = 0.0f;
    float groundFriction = 0.0f;
    float yawRate = 0.0f;
    float enginePower = 0.0f;
    //! This frame's input; cleared by the decay every frame.
    float throttle = 0.0f;
    float steer = 0.0f;
    //! Forward speed above which the forward key adds no throttle (written by the drive).
    float maxSpeed = 0.0f;
    float maxReverse = 0.0f;
    float yawRateLimit = 0.0f;
    int32_t mode = 0;
    float wheelRadius = 0.0f;
    float wheelSpin = 0.0f;
    float wheelCircumference = 0.0f;

    //! Adds a force along the vehicle's axes; wheeled kinds and the snowmobile also turn the
    //! yaw rate by the steering. May be called several times a frame.
    static void ApplyForces(float fx, float fy, float fz, VehicleIntegrator& record);
    //! Advances the record by one time step.
    static void Step(VehicleIntegrator& record, float seconds);
};

//! The constants a kind's set-up writes on every mount.
struct VehicleKindConstants
{
    int32_t mode;
    float mass;
    float inverseMass;
    float inertia;
    float inverseInertia;
    float yawGain;
    float groundFriction;
    float enginePower;
    float maxReverse;
    float yawRateLimit;
    float wheelRadius;
    float wheelCircumference;
};

extern const VehicleKindConstants kAtvConstants;
extern const VehicleKindConstants kBoatConstants;
extern const VehicleKindConstants kSnowmobileConstants;
extern const VehicleKindConstants kTruckConstants;

//! The record of each kind, shared by every instance of the kind.
extern VehicleIntegrator gAtvMotion;
extern VehicleIntegrator gBoatMotion;
extern VehicleIntegrator gSnowmobileMotion;
extern VehicleIntegrator gTruckMotion;

//! Writes the kind's constants, zeroes displacement and acceleration and resumes the saved
//! velocity (zero unless the ESC menu kept it). The yaw rate keeps its value from the last ride.
void SetupMotion(VehicleIntegrator& record, const VehicleKindConstants& kind, const Vector3& savedVelocity);

//! The time step of a force step: a frame of 0.3 s or more counts as 0.2 s.
float ForceStepSeconds(float frameSeconds);
//! The snowmobile's: only a frame above 0.3 s counts as 0.2 s.
float SnowmobileStepSeconds(float frameSeconds);

//! Three contact points of a land vehicle: A and B across (A's side coordinate minus B's is
//! the roll lever), A and C along (C's forward coordinate minus A's is the slope lever).
struct GroundContacts
{
    //! Body-space points A, B, C.
    Vector3 local[3];
    //! Their world heights.
    float height[3];
    //! The vertical component of the body's normalised up axis.
    float upY;
};

//! The land kinds' force step: slope, roll, friction, engine and steering forces, then Step;
//! wheeled kinds also get the wheel spin.
void ApplyGroundForces(VehicleIntegrator& record, const GroundContacts& contacts, float seconds);
//! The boat's: thrust while the throttle is open, the coasting turn otherwise, then Step.
void ApplyBoatThrust(VehicleIntegrator& record, float seconds);

//! End-of-frame decay of the all-terrain vehicle and the truck (the wheels' reset is the
//! drive's).
void DecayWheeledMotion(VehicleIntegrator& record);
//! The snowmobile's: the same, and a dead stop below speed 0.05.
void DecaySnowmobileMotion(VehicleIntegrator& record);
void DecayBoatMotion(VehicleIntegrator& record);

//! The brake key: velocity down by a tenth (stopped below speed 0.1); displacement,
//! acceleration and throttle cleared.
void BrakeMotion(VehicleIntegrator& record);
