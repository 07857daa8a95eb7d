#pragma once

#include "platform/audio/PcmData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio
{

//! A whole sound file read into memory, with its decoded samples kept once they are
//! first needed. Voices play from the decoded samples; the image may be dropped while
//! they still play.
class SoundImage
{
public:
    //! Reads the file (a name from data: see FindDataFile). Null, with LastError set,
    //! when it cannot be read; the content is not examined here.
    static SoundImage* ReadFile(const char* path);

    explicit SoundImage(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}

    size_t Size() const { return bytes.size(); }
    const uint8_t* Bytes() const { return bytes.data(); }

    //! The samples as the file holds them (RIFF WAVE or MPEG audio, told by content).
    //! Null, with LastError set, when the content does not decode.
    std::shared_ptr<const PcmData> Decoded();
    //! The samples folded to one channel.
    std::shared_ptr<const PcmData> DecodedMono();
    //! The file's own sample rate, 0 when it does not decode.
    int SampleRate();

private:
    std::vector<uint8_t> bytes;
    std::shared_ptr<const PcmData> decoded;
    std::shared_ptr<const PcmData> mono;
    bool tried = false;
    std::string failure;
};

} // namespace audio
