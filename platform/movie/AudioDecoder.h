#pragma once

#include "platform/movie/MovieFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace movie
{

//! Decodes one sound stream of a movie file into interleaved 16-bit PCM of the stream's
//! rate and its one or two channels (AudioStreamInfo), read from any sample position.
class AudioDecoder
{
public:
    //! Null, with status set, when the stream has no decoder or the file does not open again.
    static std::unique_ptr<AudioDecoder> Open(const std::string& path, const AudioStreamInfo& stream, Status* status);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    //! Reads from sample position (0 is the first sample the stream decodes to) at most
    //! maxSamples samples into out, as many as come conveniently (what one packet holds from
    //! there): Ok with *read above 0, or EndOfStream with *read 0 past the last sample.
    //! Reading on from where the last read ended costs no more than the decoding.
    Status Read(int64_t position, int16_t* out, int64_t maxSamples, int64_t* read);

private:
    AudioDecoder() = default;
    //! Decodes the next packet's samples into the held samples; false at the end.
    bool DecodeMore();
    bool Rewind();

    struct Internals;
    std::unique_ptr<Internals> inner;
    AudioStreamInfo stream;
    std::string path;
};

} // namespace movie
