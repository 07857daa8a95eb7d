#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio
{

//! Decoded sample data: interleaved signed 16-bit frames of one or two channels.
struct PcmData
{
    int rate = 0;
    int channels = 0;
    //! Bytes one frame took in the file's own encoding; loop-block offsets count in these.
    int sourceFrameBytes = 0;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

//! The data folded to one channel (the mean of the two for stereo), as positional voices need.
PcmData MixToMono(const PcmData& data);

} // namespace audio
