/*
 * Works out where and how a spoor mark lies on the ground: an orientation from the surface normal
 * and angle, a position just off the surface and a heading in 0 to 2 pi. SpoorKindName gives null
 * for a kind outside 0 to 3.
 */
#include "game/hunt/SpoorPlacement.h"

#include "game/platform/MatrixHelpers.h"
#include "game/platform/RotationHelpers.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr const char* kKindNames[] = {"BloodSpoor", "DungSpoor", "TrackSpoor", "TwigsSpoor"};
} // namespace

const char* SpoorKindName(int32_t kind)
{
    return kind >= 0 && kind < 4 ? kKindNames[kind] : nullptr;
}

SpoorPlacement PlaceSpoor(const Vector3& point, Vector3 normal, float angle)
{
    const float length = Length(normal);
    // A zero normal is left as it is, which avoids a division by zero.
    if (length != 0.0f)
        normal = normal * (1.0f / length);
    SpoorPlacement placement;
    Matrix3 look, tilt, turn, tilted;
    LookAtMatrix3(look, point, point + normal, Vector3{0.0f, 0.0f, 1.0f});
    EulerMatrix3(tilt, kPi / 2.0f, 0.0f, 0.0f);
    EulerMatrix3(turn, 0.0f, angle + kPi, 0.0f);
    Matrix3Multiply(look, tilted, tilt);
    Matrix3Multiply(tilted, placement.orientation, turn);
    placement.position = point + normal * 0.1f;
    float heading = angle - kPi;
    if (std::isfinite(heading))
    {
        // fmod first, so a huge angle does not loop for ever.
        heading = std::fmod(heading, kTwoPi);
        while (heading < 0.0f)
            heading += kTwoPi;
        // Still needed after the loop above: adding 2 pi to a tiny negative heading can round to
        // exactly 2 pi.
        while (heading >= kTwoPi)
            heading -= kTwoPi;
    }
    else
        heading = 0.0f;
    placement.heading = heading;
    return placement;
}
