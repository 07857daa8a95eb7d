#pragma once

// The aim of a shot as numbers: the turns the direction takes between the crosshair and the
// barrel, the pellets' spread, the scope's field of view. Directions are row vectors turned
// by EulerMatrix3 matrices.

#include "core/Vector3.h"

#include <cstdint>

//! One minute of angle in radians.
inline constexpr float kMinuteOfAngle = 0.000291f;
//! Feet per second in a mile per hour.
inline constexpr float kMphToFeetPerSecond = 1.46667f;

//! The direction turned by EulerMatrix3(a, b, c): about the horizontal axis by a, then about
//! the vertical axis by b.
Vector3 TurnDirection(const Vector3& direction, float a, float b, float c = 0.0f);

//! The crosswind's turn of a shot about the vertical axis: atan(c·s / divisor) with
//! c = sin(wind angle - yaw) and s = mph × 1.46667 × factor. A divisor of 0 gives none.
float WindDrift(float windMph, float windAngle, float yaw, float driftFactor, float driftDivisor);

//! What a gun's sights and hidden error are, in MOA.
struct SightSettings
{
    bool sightable = false;
    int32_t hiddenYawError = 0, hiddenPitchError = 0;
    int32_t windage = 0, elevation = 0;
};

//! The shot's direction from the crosshair ray's: the ammunition's pitch offset, the wind
//! drift, then for a sightable gun the hidden error and the sight settings.
Vector3 AimShot(const Vector3& direction, float pitchOffset, float drift, const SightSettings& sights);

//! One pellet's spread after it: a vertical turn within pi/128 and a horizontal one within
//! pi/256 either way, from two draws of the program's generator (vertical first).
struct PelletSpread
{
    float vertical = 0.0f, horizontal = 0.0f;
};
PelletSpread DrawPelletSpread();

//! The camera's field of view through a scope of kind 1 (4X) or 2 (6X) from the one outside;
//! any other kind keeps it.
float ScopeFieldOfView(float savedFieldOfView, int32_t scopeKind);

//! The sight limits in MOA.
inline constexpr int32_t kSightLimit = 25;
