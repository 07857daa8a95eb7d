/*
 * Averages the two channels of a stereo sample; other data comes back as a copy.
 */
#include "platform/audio/PcmData.h"

namespace audio
{

PcmData MixToMono(const PcmData& data)
{
    if (data.channels != 2)
        return data;
    PcmData mono;
    mono.rate = data.rate;
    mono.channels = 1;
    // Stays the stereo file's frame size, so byte offsets still find the same frame.
    mono.sourceFrameBytes = data.sourceFrameBytes;
    size_t frames = data.Frames();
    mono.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i)
        mono.samples[i] = static_cast<int16_t>((data.samples[2 * i] + data.samples[2 * i + 1]) / 2);
    return mono;
}

} // namespace audio
