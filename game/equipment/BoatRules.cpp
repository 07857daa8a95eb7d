/*
 * Pure arithmetic for the boat's handling: plain values go in, and a result or a corrected motion
 * comes out. Nothing is stored between calls, so the caller keeps the turn rate and the
 * accelerations from frame to frame.
 */
#include "game/equipment/BoatRules.h"

#include "game/equipment/LandDriveRules.h"
#include "game/hunt/AreaEdge.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kTopTurnRate = 3.5f;
constexpr float kShallows = 1.3f;
constexpr float kSideLean = 0.01f;
constexpr float kPitchLean = 0.007f;
constexpr float kTurnRestore = 0.04f;
constexpr float kPitchRestore = 0.02f;
} // namespace

float GrowTurnRate(float turnRate, float speed, float seconds)
{
    // Growth slows with speed: 3 per second at rest but 2.25 at speed 10, so going from 0.5 to 3.5
    // takes 1 s or about 1.33 s.
    return std::min(turnRate + (1.0f - speed * 0.025f) * seconds * 3.0f, kTopTurnRate);
}

bool CorrectAtAreaEdge(const Vector3& position, Vector3& motion, float halfWidth, float halfDepth)
{
    // The hunter's own clamp, so a map narrower than its two margins holds the boat on the
    // centre line as it does the hunter.
    Vector3 inside = position;
    if (!ClampToArea(inside, halfWidth, halfDepth))
        return false;
    motion.x -= position.x - inside.x;
    motion.z -= position.z - inside.z;
    return true;
}

bool RefusedByShallows(float depthHere, float depthThere)
{
    // From 1.0 deep, a move to 1.2 is allowed, so a grounded boat can work its way out; equal
    // depths are refused.
    return depthThere < kShallows && depthHere >= depthThere;
}

HullLean ChooseHullLean(const HullLeanInput& in)
{
    HullLean lean;
    // Sideways acceleration above 0.5 decides alone, and the throttle's pitch is then not looked
    // at. If it grows with no turn key held, neither angle nor restore is set.
    if (std::fabs(in.accelerationXAfter) > 0.5f)
    {
        if (std::fabs(in.accelerationXAfter) > std::fabs(in.accelerationXBefore))
        {
            // Into the turn, against the way the boat moves.
            const float s = in.accelerationZAfter > 0.01f ? 1.0f : -1.0f;
            lean.axis = Vector3(0.0f, 0.0f, 1.0f);
            if (in.left)
                lean.angle = kSideLean * s, lean.chosen = true;
            else if (in.right)
                lean.angle = -kSideLean * s, lean.chosen = true;
        }
        else
            lean.restore = kTurnRestore;
        return lean;
    }
    // Above 0.01 the drive must have grown; at or below it, it must not have fallen.
    const float before = in.accelerationZBefore, after = in.accelerationZAfter;
    const bool rose = after > 0.01f ? after > before : !(after < before);
    lean.axis = Vector3(1.0f, 0.0f, 0.0f);
    if (rose && in.throttleUp)
        lean.angle = -kPitchLean, lean.chosen = true;
    else if (!rose && in.throttleDown)
        lean.angle = kPitchLean, lean.chosen = true;
    else
        lean.restore = kPitchRestore;
    return lean;
}

Vector3 BoatLandingPoint(const Vector3& position, const Vector3& forward, const Vector3& side, int32_t landingSide)
{
    switch (landingSide)
    {
    case kLandBehind:
        return position - forward * kBoatLandingReach;
    case kLandAhead:
        return position + forward * kBoatLandingReach;
    case kLandMinusSide:
        return position - side * kBoatLandingReach;
    default:
        return position + side * kBoatLandingReach;
    }
}

float BoatLandingHeading(const Vector3& forward, int32_t landingSide)
{
    static constexpr float kTurns[kLandingSides] = {0.0f, kPi, kPi / 2.0f, -kPi / 2.0f};
    // Keeps the index inside kTurns, whose entries follow the order of BoatLandingSide.
    const int32_t turn = std::clamp(landingSide, 0, kLandingSides - 1);
    float h = std::atan2(forward.x, forward.z) + kTurns[turn];
    h = std::fmod(h, kTwoPi);
    // fmod keeps the sign: forward +z on the +side gives -pi / 2, which becomes 3 pi / 2.
    if (h < 0.0f)
        h += kTwoPi;
    return h;
}
