#pragma once

#include "platform/audio/PcmData.h"

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct mpg123_handle_struct mpg123_handle;

namespace audio
{

//! Decodes a whole MPEG audio file (layer I, II or III) held in memory. False, with the
//! reason in error, when no audio frame decodes.
bool DecodeMp3(const uint8_t* data, size_t size, PcmData& out, std::string& error);

//! An MPEG audio file decoded from disk a piece at a time, for streamed playing.
class Mp3FileReader
{
public:
    Mp3FileReader() = default;
    ~Mp3FileReader();
    Mp3FileReader(const Mp3FileReader&) = delete;
    Mp3FileReader& operator=(const Mp3FileReader&) = delete;

    //! Opens the file and decodes its first frame; false, with the reason in error, when
    //! the file is missing or holds no decodable audio.
    bool Open(const std::string& path, std::string& error);
    int Rate() const { return rate; }
    int Channels() const { return channels; }
    //! Decodes up to frames frames into out; the number decoded, 0 at the end.
    size_t Read(int16_t* out, size_t frames);
    //! Goes back to the first frame.
    bool Rewind();

private:
    mpg123_handle* handle = nullptr;
    int rate = 0;
    int channels = 0;
    bool ended = false;
};

} // namespace audio
