/*
 * Places a mono sample around the listener in one of two ways, chosen by the provider's kind. For
 * StereoPan, Place works out side, distance falloff and cone gain itself; for the other kinds it
 * passes the raw placement on and the mixer does that work. Setters whose values Place uses call
 * it at once on a usable voice. The listener's pose is read from the provider, so under StereoPan
 * a moved listener means running Place again.
 */
#include "platform/audio/PositionalVoice.h"

#include "platform/audio/Listener.h"
#include "platform/audio/Provider.h"
#include "platform/audio/SoundImage.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace audio
{

namespace
{

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Length(const float* a)
{
    return std::sqrt(Dot(a, a));
}

void Set3(float* to, float x, float y, float z)
{
    to[0] = x;
    to[1] = y;
    to[2] = z;
}

constexpr float kRadiansToDegrees = 57.2957795f;

} // namespace

PositionalVoice::PositionalVoice(Provider& provider, Output& output, unsigned source)
    : Voice(output, source), provider(provider)
{
}

bool PositionalVoice::SetData(SoundImage& image)
{
    std::shared_ptr<const PcmData> mono = image.DecodedMono();
    Attach(mono);
    return mono != nullptr;
}

void PositionalVoice::SetCone(float inner, float outer, int outerVol)
{
    innerAngle = inner;
    outerAngle = outer;
    outerVolume = std::clamp(outerVol, 0, 127);
    if (Usable())
        Place();
}

void PositionalVoice::SetDistances(float maximum, float minimum)
{
    maxDistance = maximum;
    minDistance = minimum;
    if (Usable())
        Place();
}

void PositionalVoice::SetEffectsLevel(float level)
{
    effectsLevel = level;
}

void PositionalVoice::SetObstruction(float value)
{
    obstruction = value;
}

void PositionalVoice::SetOcclusion(float value)
{
    occlusion = value;
}

void PositionalVoice::SetOrientation(float facingX, float facingY, float facingZ, float upX, float upY, float upZ)
{
    Set3(facing, facingX, facingY, facingZ);
    Set3(up, upX, upY, upZ);
    if (Usable())
        Place();
}

void PositionalVoice::SetPosition(float x, float y, float z)
{
    Set3(position, x, y, z);
    if (Usable())
        Place();
}

void PositionalVoice::SetVelocity(float x, float y, float z)
{
    Set3(velocity, x, y, z);
    if (Usable())
        Place();
}

// Compares the angle between the facing and the listener with half of each cone angle, since those
// span both sides of the axis. With inner 90, outer 180 and outerVolume 0, a listener 67.5 degrees
// off the axis lies midway between 45 and 90 and gets 0.5.
float PositionalVoice::ConeGain(const float* toListener) const
{
    if (innerAngle >= 360.0f && outerAngle >= 360.0f)
        return 1.0f;
    float along = Length(facing) * Length(toListener);
    // There is no angle to measure when the facing is zero or the listener is at the voice.
    if (along <= 0.0f)
        return 1.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float angle = std::acos(std::clamp(Dot(facing, toListener) / along, -1.0f, 1.0f)) * kRadiansToDegrees;
    float inner = innerAngle * 0.5f;
    float outer = std::max(outerAngle * 0.5f, inner);
    float outside = outerVolume / 127.0f;
    if (angle <= inner)
        return 1.0f;
    // Equal cones have no band to fade over; catching them here also keeps the division below from
    // being by zero.
    if (angle >= outer || outer <= inner)
        return outside;
    return 1.0f + (outside - 1.0f) * (angle - inner) / (outer - inner);
}

void PositionalVoice::Place()
{
    float minimum = std::max(minDistance, 0.0f);
    // Keeps maximum at or above minimum, as std::clamp requires.
    float maximum = std::max(maxDistance, minimum);
    float gain = volume / 127.0f;
    if (provider.Kind() == ProviderKind::StereoPan)
    {
        // Pan by the side the voice lies on, attenuate by distance and cone; the mixer only
        // receives a gain and a direction on the front half circle.
        float toVoice[3] = {position[0] - provider.position[0], position[1] - provider.position[1],
                            position[2] - provider.position[2]};
        float toListener[3] = {-toVoice[0], -toVoice[1], -toVoice[2]};
        const float* f = provider.facing;
        const float* u = provider.up;
        // The engine is left-handed: right = up x facing.
        float right[3] = {u[1] * f[2] - u[2] * f[1], u[2] * f[0] - u[0] * f[2], u[0] * f[1] - u[1] * f[0]};
        float distance = Length(toVoice);
        float rightLength = Length(right);
        // Stays centred when the voice is at the listener or the axes give no right vector.
        float side = 0.0f;
        if (distance > 1e-6f && rightLength > 1e-6f)
            side = std::clamp(Dot(toVoice, right) / (distance * rightLength), -1.0f, 1.0f);
        // With minimum 1 and maximum 200, distance 4 gives a quarter of the gain, and 200 or more
        // gives 1/200. A minimum of 0 skips the falloff, as the quotient would silence the voice.
        if (minimum > 0.0f)
            gain *= minimum / std::clamp(distance, minimum, maximum);
        gain *= ConeGain(toListener);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        // Distance and cone are already in gain, so rolloff and direction are zeroed to keep the
        // mixer from applying them again.
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(source, AL_POSITION, side, 0.0f, -std::sqrt(1.0f - side * side));
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_GAIN, gain);
        return;
    }
    // The mixer is right-handed: the engine's z axis points the other way.
    bool cone = innerAngle < 360.0f || outerAngle < 360.0f;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(source, AL_REFERENCE_DISTANCE, minimum);
    alSourcef(source, AL_MAX_DISTANCE, maximum);
    alSource3f(source, AL_POSITION, position[0], position[1], -position[2]);
    alSource3f(source, AL_VELOCITY, velocity[0], velocity[1], -velocity[2]);
    if (cone)
        alSource3f(source, AL_DIRECTION, facing[0], facing[1], -facing[2]);
    else
        alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_CONE_INNER_ANGLE, std::clamp(innerAngle, 0.0f, 360.0f));
    alSourcef(source, AL_CONE_OUTER_ANGLE, std::clamp(outerAngle, 0.0f, 360.0f));
    alSourcef(source, AL_CONE_OUTER_GAIN, outerVolume / 127.0f);
    alSourcef(source, AL_GAIN, gain);
}

} // namespace audio
