#pragma once

#include "platform/movie/MovieStatus.h"

#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace movie
{

//! One open demuxer of a movie file with its streams' parameters read. Each decoder opens
//! its own, so that every stream keeps its own read position, as the streams of a movie
//! file do for their callers.
class FormatContext
{
public:
    //! Opens the file; null, with status and reason set, when it is not a movie FFmpeg reads.
    static std::unique_ptr<FormatContext> Open(const std::string& path, Status* status, std::string* reason);
    ~FormatContext();
    FormatContext(const FormatContext&) = delete;
    FormatContext& operator=(const FormatContext&) = delete;

    AVFormatContext* Get() const { return context; }
    //! Back to the start of the file; false when the demuxer cannot go there.
    bool Rewind();

private:
    FormatContext() = default;
    AVFormatContext* context = nullptr;
};

//! A decoder opened for stream index of the file; null, with status set, when there is none.
std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> OpenDecoder(AVFormatContext* file, int index,
                                                                       Status* status);

//! What the decoders keep while they decode: the packet and frame buffers of FFmpeg.
struct DecodeBuffers
{
    DecodeBuffers();
    ~DecodeBuffers();
    DecodeBuffers(const DecodeBuffers&) = delete;
    DecodeBuffers& operator=(const DecodeBuffers&) = delete;
    bool Ok() const { return packet != nullptr && frame != nullptr; }

    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
};

//! One stream of a movie file being decoded: its own demuxer, decoder and buffers.
struct DecodedStream
{
    //! Opens the file and a decoder for stream index, which must be of mediaType (an
    //! AVMediaType); false, with status set, when it cannot.
    bool Open(const std::string& path, int index, int mediaType, Status* status);
    //! Back to the start of the stream: a seek, or for a file that cannot seek, the file read
    //! again from its start.
    bool Restart(const std::string& path, int index, int mediaType);

    std::unique_ptr<FormatContext> file;
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> decoder{nullptr, nullptr};
    DecodeBuffers buffers;
};

//! The next frame of the stream from decoder into buffers.frame: Ok, or EndOfStream once the
//! stream is drained (a file cut short ends where it is cut). Packets the decoder refuses are
//! skipped, so a damaged packet costs a frame, not the movie.
Status NextFrame(AVFormatContext* file, int index, AVCodecContext* decoder, DecodeBuffers& buffers, bool* draining);

} // namespace movie
