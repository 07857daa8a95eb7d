#include "platform/movie/FormatContext.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace movie
{

namespace
{
// The layer reports its failures to its caller, which says what they mean for the game;
// FFmpeg's own chatter would only repeat them on the console.
void QuietenLibrary()
{
    static std::once_flag once;
    std::call_once(once, []() { av_log_set_level(AV_LOG_QUIET); });
}

// Bounds on what probing a stream may read, so that a broken or hostile file cannot keep
// the opening busy for long.
constexpr int64_t kProbeBytes = 1 << 20;
constexpr int64_t kAnalyseMicroseconds = 2000000;

void FreeDecoder(AVCodecContext* decoder)
{
    avcodec_free_context(&decoder);
}
} // namespace

std::unique_ptr<FormatContext> FormatContext::Open(const std::string& path, Status* status, std::string* reason)
{
    QuietenLibrary();
    std::unique_ptr<FormatContext> result(new FormatContext);
    result->context = avformat_alloc_context();
    if (result->context == nullptr)
    {
        *status = Status::NoMemory;
        *reason = "Out of memory";
        return nullptr;
    }
    result->context->probesize = kProbeBytes;
    result->context->max_analyze_duration = kAnalyseMicroseconds;
    int code = avformat_open_input(&result->context, path.c_str(), nullptr, nullptr);
    if (code >= 0)
        code = avformat_find_stream_info(result->context, nullptr);
    if (code < 0)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = "";
        av_strerror(code, text, sizeof text);
        *status = code == AVERROR(ENOMEM) ? Status::NoMemory : Status::ReadError;
        *reason = text;
        return nullptr;
    }
    *status = Status::Ok;
    return result;
}

FormatContext::~FormatContext()
{
    avformat_close_input(&context);
}

bool FormatContext::Rewind()
{
    return avformat_seek_file(context, -1, INT64_MIN, 0, 0, 0) >= 0 ||
           av_seek_frame(context, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE) >= 0;
}

std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> OpenDecoder(AVFormatContext* file, int index, Status* status)
{
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> decoder(nullptr, FreeDecoder);
    const AVCodecParameters* parameters = file->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr)
    {
        *status = Status::NoDecoder;
        return decoder;
    }
    decoder.reset(avcodec_alloc_context3(codec));
    if (!decoder)
    {
        *status = Status::NoMemory;
        return decoder;
    }
    // One thread: the game decodes a frame at a time on its own thread.
    decoder->thread_count = 1;
    if (avcodec_parameters_to_context(decoder.get(), parameters) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
    {
        decoder.reset();
        *status = Status::NoDecoder;
        return decoder;
    }
    *status = Status::Ok;
    return decoder;
}

DecodeBuffers::DecodeBuffers() : packet(av_packet_alloc()), frame(av_frame_alloc()) {}

DecodeBuffers::~DecodeBuffers()
{
    av_packet_free(&packet);
    av_frame_free(&frame);
}

bool DecodedStream::Open(const std::string& path, int index, int mediaType, Status* status)
{
    std::string reason;
    file = FormatContext::Open(path, status, &reason);
    if (!file)
        return false;
    if (index < 0 || index >= static_cast<int>(file->Get()->nb_streams) ||
        file->Get()->streams[index]->codecpar->codec_type != mediaType)
    {
        *status = Status::BadFormat;
        return false;
    }
    decoder = OpenDecoder(file->Get(), index, status);
    return decoder != nullptr;
}

bool DecodedStream::Restart(const std::string& path, int index, int mediaType)
{
    if (file && file->Rewind())
    {
        avcodec_flush_buffers(decoder.get());
        return true;
    }
    Status status = Status::Ok;
    return Open(path, index, mediaType, &status);
}

Status NextFrame(AVFormatContext* file, int index, AVCodecContext* decoder, DecodeBuffers& buffers, bool* draining)
{
    for (;;)
    {
        const int received = avcodec_receive_frame(decoder, buffers.frame);
        if (received >= 0)
            return Status::Ok;
        // A decoder that fails on a frame is given the next packet; once the file is read
        // out, whatever it still holds is all there is.
        if (received == AVERROR_EOF || *draining)
            return Status::EndOfStream;
        // A file cut short ends where it ends: what was read plays.
        if (av_read_frame(file, buffers.packet) < 0)
        {
            *draining = true;
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (buffers.packet->stream_index == index)
            avcodec_send_packet(decoder, buffers.packet);
        av_packet_unref(buffers.packet);
    }
}

} // namespace movie
