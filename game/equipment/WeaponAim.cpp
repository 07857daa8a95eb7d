/*
 * Turns a shot's direction by wind and sight settings, scatters pellets and narrows the view for a
 * scope. AimShot takes drift as an angle, the form WindDrift returns, and chains its corrections
 * through TurnDirection.
 */
#include "game/equipment/WeaponAim.h"

#include "core/Random.h"
#include "game/platform/RotationHelpers.h"

#include <cmath>

Vector3 TurnDirection(const Vector3& direction, float a, float b, float c)
{
    Matrix3 turn;
    EulerMatrix3(turn, a, b, c);
    // The direction is a row vector here; swapping the matrix indices would turn it the opposite
    // way.
    return Vector3(direction.x * turn.at(0, 0) + direction.y * turn.at(1, 0) + direction.z * turn.at(2, 0),
                   direction.x * turn.at(0, 1) + direction.y * turn.at(1, 1) + direction.z * turn.at(2, 1),
                   direction.x * turn.at(0, 2) + direction.y * turn.at(1, 2) + direction.z * turn.at(2, 2));
}

float WindDrift(float windMph, float windAngle, float yaw, float driftFactor, float driftDivisor)
{
    // Data may give a divisor of 0; the gun then does not drift rather than turn by a right angle.
    if (driftDivisor == 0.0f)
        return 0.0f;
    const float speed = windMph * kMphToFeetPerSecond * driftFactor;
    // Wind along the yaw gives no drift; at a quarter turn it counts fully.
    const float crosswind = std::sin(windAngle - yaw);
    return std::atan(crosswind * speed / driftDivisor);
}

Vector3 AimShot(const Vector3& direction, float pitchOffset, float drift, const SightSettings& sights)
{
    Vector3 aimed = TurnDirection(direction, pitchOffset, 0.0f);
    aimed = TurnDirection(aimed, 0.0f, drift);
    if (sights.sightable)
    {
        // Error and setting add up: a hidden yaw error of 3 is nearly cancelled by windage -3.
        aimed = TurnDirection(aimed, 0.0f, static_cast<float>(sights.hiddenYawError) * kMinuteOfAngle);
        aimed = TurnDirection(aimed, -(static_cast<float>(sights.hiddenPitchError) * kMinuteOfAngle), 0.0f);
        aimed = TurnDirection(aimed, 0.0f, static_cast<float>(sights.windage) * kMinuteOfAngle);
        aimed = TurnDirection(aimed, -(static_cast<float>(sights.elevation) * kMinuteOfAngle), 0.0f);
    }
    return aimed;
}

PelletSpread DrawPelletSpread()
{
    PelletSpread spread;
    // The remainder is 0 to 31999, giving about ±0.0245 radians, twice the horizontal spread.
    spread.vertical = static_cast<float>(Rand() % 32000) * 1.5339809e-6f - 0.024543693f;
    spread.horizontal = static_cast<float>(Rand() % 32000) * 7.6699047e-7f - 0.012271847f;
    return spread;
}

float ScopeFieldOfView(float savedFieldOfView, int32_t scopeKind)
{
    // Zoom divides the half-angle's tangent: 90 degrees becomes about 28 for kind 1.
    const float t = std::tan(savedFieldOfView / 2.0f);
    if (scopeKind == 1)
        return 2.0f * std::atan(t * 0.25f);
    if (scopeKind == 2)
        return 2.0f * std::atan(t / 6.0f);
    return savedFieldOfView;
}
