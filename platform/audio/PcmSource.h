#pragma once

#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/PcmData.h"

#include <memory>
#include <string>

namespace audio
{

//! Decoded samples delivered a piece at a time, from the start again after Rewind.
class PcmSource
{
public:
    virtual ~PcmSource() = default;
    virtual int Rate() const = 0;
    virtual int Channels() const = 0;
    //! Up to frames frames into out (interleaved); the number delivered, 0 at the end.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    virtual bool Rewind() = 0;
};

//! Opens a sound file for streaming: a RIFF WAVE file is decoded whole, anything else
//! is decoded as MPEG audio from disk. Null, with the reason in error, when neither works.
std::unique_ptr<PcmSource> OpenPcmFile(const std::string& path, std::string& error);

} // namespace audio
