/*
 * Calculates sound rates, motion limits, body pitch and the dismount heading for land vehicles. No
 * state is kept, so the functions can be called in any order. The two motion limits change the
 * caller's vector in place and touch x and z but not y.
 */
#include "game/equipment/LandDriveRules.h"

#include <cmath>

namespace
{
constexpr float kTwoPi = 6.28318530717959f;
constexpr float kHalfPi = 1.5707963267949f;
constexpr int32_t kTopRunRate = 21050;
constexpr float kSteepest = 0.7f;
constexpr float kLean = 0.1f;
constexpr float kBlockedRise = 0.1f;
} // namespace

// With top speed 30, base 11000 and span 10000, speed 15 gives 16000 and speed 25 gives 21050.
int32_t RunSoundRate(float speed, float maxSpeed, int32_t base, int32_t span)
{
    if (speed > 2.0f / 3.0f * maxSpeed)
        return kTopRunRate;
    return ResumeSoundRate(speed, maxSpeed, base, span);
}

int32_t ResumeSoundRate(float speed, float maxSpeed, int32_t base, int32_t span)
{
    // A top speed of zero gives the base rate instead of a division by zero.
    const float fraction = maxSpeed != 0.0f ? std::fabs(speed / maxSpeed) : 0.0f;
    return static_cast<int32_t>(static_cast<float>(base) + static_cast<float>(span) * fraction);
}

// Motion (3, 0, 4) with normal (1, 1, 0) becomes (0, 0, 4).
void SlideAlongShore(Vector3& motion, const Vector3& normal)
{
    const float length = std::sqrt(normal.x * normal.x + normal.z * normal.z);
    if (length == 0.0f)
        return; // level ground has no shore direction
    const Vector3 across{normal.x / length, 0.0f, normal.z / length};
    const float along = motion.x * across.x + motion.z * across.z;
    motion.x -= along * across.x;
    motion.z -= along * across.z;
}

// The unit normal (0.8, 0.6, 0) stops x and leaves z.
void BlockUphill(Vector3& motion, Vector3 normal, bool leadsDown)
{
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (length == 0.0f || leadsDown)
        return;
    normal *= 1.0f / length;
    if (normal.y >= kSteepest)
        return;
    if (std::fabs(normal.x) > kLean)
        motion.x = 0.0f;
    if (std::fabs(normal.z) > kLean)
        motion.z = 0.0f;
}

// Differences 0.05, 0.3, 0.3 give blocked 2 and largestIndex 2. A null counted admits all points.
PitchChoice ChoosePitch(const float* differences, const bool* counted, int32_t count)
{
    PitchChoice choice;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!(differences[i] > kBlockedRise) || (counted && !counted[i]))
            continue;
        ++choice.blocked;
        if (choice.largestIndex < 0 || differences[i] >= choice.largest)
        {
            choice.largest = differences[i];
            choice.largestIndex = i;
        }
    }
    return choice;
}

float PitchAngle(float largest, float lever, bool rear)
{
    const float pitch = 0.2f * std::atan2(largest / 2.0f, lever);
    return rear ? pitch : -pitch;
}

// A forward axis halfway between -x and +z gives 7/4 pi, then 9/4 pi, wrapped to pi / 4.
float DismountHeading(const Vector3& forward)
{
    float h = std::atan2(forward.x, forward.z);
    if (h < 0.0f)
        h += kTwoPi;
    h += kHalfPi;
    if (h > kTwoPi)
        h -= kTwoPi;
    return h;
}
