// The sound layer's WAV reading: whole-file decoding, and the mono folding that
// positional voices play.
#include "platform/audio/PcmData.h"
#include "platform/audio/SoundImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only the WAV path: anything that is not RIFF WAVE would go to the MPEG decoder.
    if (size < 12 || data[0] != 'R' || data[1] != 'I' || data[2] != 'F' || data[3] != 'F')
        return 0;
    audio::SoundImage image(std::vector<uint8_t>(data, data + size));
    if (auto pcm = image.Decoded())
    {
        if (pcm->channels < 1 || pcm->channels > 2 || pcm->samples.size() % pcm->channels != 0)
            __builtin_trap();
        auto mono = image.DecodedMono();
        if (!mono || mono->Frames() != pcm->Frames())
            __builtin_trap();
    }
    return 0;
}
