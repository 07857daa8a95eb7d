#pragma once

#include "core/Vector3.h"
#include "game/hunt/AreaEdge.h"

#include <cstdint>

// The land vehicles' drive rules that need no terrain: sound pitches, the area edge, the shore
// and slope limits, the suspension's pitch and where the rider gets off.

//! Feet per metre: the integrator works in metres, the world in feet.
constexpr float kFeetPerMetre = 3.28084f;
//! Below this speed the rider may get off; the cursor is re-centred.
constexpr float kDismountSpeed = 1.5f;

//! The running engine's playback rate: 21050 above two thirds of the top speed, else
//! base + span x |speed / maxSpeed|, truncated.
int32_t RunSoundRate(float speed, float maxSpeed, int32_t base, int32_t span);
//! The rate a ride resumed at speed starts with: base + span x |speed / maxSpeed| with no cap.
int32_t ResumeSoundRate(float speed, float maxSpeed, int32_t base, int32_t span);

//! Takes off the part of the motion along the ground normal's horizontal direction, so the
//! vehicle slides along the shore instead of going in.
void SlideAlongShore(Vector3& motion, const Vector3& normal);
//! On ground too steep (normalised normal y below 0.7) and not leading downwards, the motion
//! loses each axis along which the normal leans by more than 0.1.
void BlockUphill(Vector3& motion, Vector3 normal, bool leadsDown);

//! The suspension's pitch choice over the contact points' height differences (ground minus
//! point): points with a difference above 0.1 are blocked, the largest (a later equal one
//! wins) gives the pitch.
struct PitchChoice
{
    int32_t blocked = 0;
    int32_t largestIndex = -1;
    float largest = 0.0f;
};
PitchChoice ChoosePitch(const float* differences, const bool* counted, int32_t count);
//! 0.2 x atan2(largest / 2, lever), positive for a rear point.
float PitchAngle(float largest, float lever, bool rear);

//! The heading that faces a vehicle whose forward axis is given, standing at its -x side:
//! the forward axis' angle from +z towards +x in [0, 2 pi), plus pi / 2, wrapped.
float DismountHeading(const Vector3& forward);
