#pragma once

#include "core/Vector3.h"

#include <cstdint>

// The boat's drive rules that need no terrain: the throttle limits, the arrow keys' growing
// turn, the area edge, the shallows, the hull's lean and the places to get off.

//! Forward speed at and above which the forward key adds no throttle.
constexpr float kBoatTopSpeed = 10.0f;
//! Speed at and below which the reverse key adds no throttle.
constexpr float kBoatTopReverse = -2.0f;
//! The arrow keys' steering step when no turn key is held.
constexpr float kBoatRestTurnRate = 0.5f;
//! The boat bobs below this speed.
constexpr float kBoatBobSpeed = 2.0f;
//! How far from the boat land is looked for when getting off.
constexpr float kBoatLandingReach = 25.0f;

//! The turn rate after a frame with a turn key held: it grows by (1 - speed x 0.025) x dt x 3,
//! to at most 3.5.
float GrowTurnRate(float turnRate, float speed, float seconds);

//! Takes off the motion the excess of a position already beyond [500 - half, half - 500] on x
//! or z; true when it did.
bool CorrectAtAreaEdge(const Vector3& position, Vector3& motion, float halfWidth, float halfDepth);

//! The shallows: a move to water below 1.3 deep that is not deeper than the water here is
//! refused.
bool RefusedByShallows(float depthHere, float depthThere);

//! This frame's input and the drive's acceleration around the force step.
struct HullLeanInput
{
    float accelerationXBefore = 0.0f, accelerationZBefore = 0.0f;
    float accelerationXAfter = 0.0f, accelerationZAfter = 0.0f;
    bool throttleUp = false, throttleDown = false;
    bool left = false, right = false;
};

//! What the hull does this frame: a lean by angle about its forward (z) or side (x) axis, or,
//! when nothing leans it, the fraction by which it turns back towards upright.
struct HullLean
{
    bool chosen = false;
    Vector3 axis;
    float angle = 0.0f;
    //! 0 when it does not turn back.
    float restore = 0.0f;
};
HullLean ChooseHullLean(const HullLeanInput& input);

//! Where the hunter is tried when getting off, in order: behind, ahead, on the -side and on
//! the +side, 25 units from the boat.
enum BoatLandingSide : int32_t
{
    kLandBehind,
    kLandAhead,
    kLandMinusSide,
    kLandPlusSide,
    kLandingSides
};
Vector3 BoatLandingPoint(const Vector3& position, const Vector3& forward, const Vector3& side, int32_t landingSide);

//! The heading of a hunter landed on that side, facing the boat: the forward axis' angle from
//! +z towards +x, turned by pi ahead, pi / 2 on the -side and -pi / 2 on the +side, in
//! [0, 2 pi).
float BoatLandingHeading(const Vector3& forward, int32_t landingSide);
