/*
 * Turns a volume and a pan into mixer settings for a sound with no place in space. Init stops the
 * play and restores the settings, SetNamedData loads a sample through Attach, and Place writes
 * gain, position and stereo angles to the source. SetPan reaches a usable voice at once; otherwise
 * the value waits until Start calls Place.
 */
#include "platform/audio/PannedVoice.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/Output.h"
#include "platform/audio/SoundImage.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace audio
{

namespace
{
constexpr float kHalfPi = 1.57079633f;
constexpr float kSixthPi = 0.52359878f;
} // namespace

void PannedVoice::Init()
{
    End();
    volume = 127;
    pan = 64;
    loopCount = 1;
    loopStart = -1;
    loopEnd = -1;
    reverbRoom = 0;
    reverbLevel = 0.0f;
    reverbTime = 0.0f;
    rate = data && data->rate > 0 ? data->rate : output.Rate();
}

bool PannedVoice::SetNamedData(const char* name, SoundImage& image)
{
    std::shared_ptr<const PcmData> decoded = image.Decoded();
    if (!decoded)
    {
        // Copied out first, as the new message is built from the old one.
        std::string why = LastError();
        SetLastError("%s: %s", name ? name : "sample", why.c_str());
        // Leaves the voice empty, so a later Start cannot play the previous sample.
        Attach(nullptr);
        return false;
    }
    Attach(decoded);
    return true;
}

void PannedVoice::SetPan(int value)
{
    pan = std::clamp(value, 0, 127);
    if (Usable())
        Place();
}

void PannedVoice::SetReverb(int room, float level, float time)
{
    reverbRoom = room;
    reverbLevel = level;
    reverbTime = time;
}

void PannedVoice::SetEndNotice(EndNotice value)
{
    notice = value;
}

void PannedVoice::Place()
{
    // -1 full left, +1 full right.
    float side = std::clamp((pan - 64) / 63.0f, -1.0f, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_GAIN, volume / 127.0f);
    // A mono sample sits on the front half circle; a stereo one turns both channels
    // towards the side (the mixer's angles grow to the left).
    alSource3f(source, AL_POSITION, side, 0.0f, -std::sqrt(1.0f - side * side));
    float angles[2];
    // Pan 64 gives side 0 and angles of +30 and -30 degrees; pan 127 gives side 1 and -90 for
    // both; pan 0 gives -64/63, clamped to -1, and +90 for both.
    if (side >= 0.0f)
    {
        angles[0] = kSixthPi + side * (-kHalfPi - kSixthPi);
        angles[1] = -kSixthPi + side * (-kHalfPi + kSixthPi);
    }
    else
    {
        angles[0] = kSixthPi - side * (kHalfPi - kSixthPi);
        angles[1] = -kSixthPi - side * (kHalfPi + kSixthPi);
    }
    alSourcefv(source, AL_STEREO_ANGLES, angles);
}

} // namespace audio
