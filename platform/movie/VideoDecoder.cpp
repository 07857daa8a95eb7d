/*
 * Turns a sample number into a finished picture by decoding one video stream forward. Open builds
 * the decoder and the black picture; Draw then reads frames until the one after the wanted time is
 * known, and Convert writes the frame before it into the picture. Two frames are held for this:
 * the one shown, and a pending one that is not due yet. Moving back in time means Rewind, which
 * drops both frames and restarts the stream.
 */
#include "platform/movie/VideoDecoder.h"

#include "platform/movie/FormatContext.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace movie
{

namespace
{
// The converter writes whole machine words at the end of a row.
constexpr size_t kPadding = 64;
} // namespace

// Owns the two frames and the converter, and frees them itself. Being defined here keeps the
// FFmpeg types out of the header.
struct VideoDecoder::Internals : DecodedStream
{
    //! The frame in the picture, and the one decoded after it that is not due yet.
    AVFrame* shown = av_frame_alloc();
    AVFrame* pending = av_frame_alloc();
    int64_t shownTime = 0, pendingTime = 0;
    bool hasShown = false, hasPending = false, draining = false;
    //! The time of the last frame decoded; frames without one follow it.
    int64_t lastTime = -1;
    SwsContext* converter = nullptr;
    //! What the converter writes: the target's own layout, or for 16-bit targets 32-bit rows
    //! that are then packed into the target's masks.
    AVPixelFormat convertedFormat = AV_PIX_FMT_NONE;
    std::vector<uint8_t> row32;

    ~Internals()
    {
        av_frame_free(&shown);
        av_frame_free(&pending);
        sws_freeContext(converter);
    }


    int64_t TimeOf(const AVFrame* frame)
    {
        int64_t time = frame->best_effort_timestamp;
        if (time == AV_NOPTS_VALUE)
            time = frame->pts;
        // With lastTime at -1, a first frame without a time gets 0, and the next such frame gets
        // 1.
        if (time == AV_NOPTS_VALUE)
            time = lastTime + 1;
        lastTime = time;
        return time;
    }

    // The frame times may stay stale, because they are read only while hasShown or hasPending is
    // set.
    void Forget()
    {
        av_frame_unref(shown);
        av_frame_unref(pending);
        hasShown = hasPending = draining = false;
        lastTime = -1;
    }
};

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, const VideoStreamInfo& stream,
                                                 const PixelLayout& layout, int width, int height, Status* status)
{
    if (!Drawable(layout) || width <= 0 || height <= 0 || width > MovieFile::kMaxSide || height > MovieFile::kMaxSide)
    {
        *status = Status::BadFormat;
        return nullptr;
    }
    std::unique_ptr<VideoDecoder> result(new VideoDecoder);
    result->inner = std::make_unique<Internals>();
    // The frames were allocated by the member initialisers, which cannot report failure, so the
    // result is checked here before use.
    if (!result->inner->buffers.Ok() || result->inner->shown == nullptr || result->inner->pending == nullptr)
    {
        *status = Status::NoMemory;
        return nullptr;
    }
    if (!result->inner->Open(path, stream.fileIndex, AVMEDIA_TYPE_VIDEO, status))
        return nullptr;
    result->inner->convertedFormat = layout.bits == 24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
    result->path = path;
    result->stream = stream;
    result->layout = layout;
    result->width = width;
    result->height = height;
    // Rows start on 4-byte boundaries, as device-independent pictures keep them.
    result->stride = (width * layout.BytesPerPixel() + 3) & ~3;
    // The zeros stay wherever a frame is smaller than the picture, since Convert writes only the
    // part both share.
    result->pixels.assign(static_cast<size_t>(result->stride) * height + kPadding, 0);
    *status = Status::Ok;
    return result;
}

// Defined here because deleting inner needs the complete Internals type.
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Rewind()
{
    Internals& in = *inner;
    in.Forget();
    return in.Restart(path, stream.fileIndex, AVMEDIA_TYPE_VIDEO);
}

Status VideoDecoder::Draw(int64_t sample)
{
    Internals& in = *inner;
    const int64_t target = stream.start + sample;
    // Only a target before the shown frame needs a restart; one between the shown and the pending
    // frame is answered without decoding.
    if (in.hasShown && target < in.shownTime && !Rewind())
        return Status::ReadError;
    bool changed = false;
    // With frames at times 0, 4 and 8 and a target of 5, the loop shows 0, then 4, and stops with
    // 8 pending.
    while (!(in.hasPending && in.pendingTime > target))
    {
        if (in.hasPending)
        {
            // The move overwrites its destination without releasing it, so the old frame must be
            // unreferenced first.
            av_frame_unref(in.shown);
            av_frame_move_ref(in.shown, in.pending);
            in.shownTime = in.pendingTime;
            in.hasShown = true;
            in.hasPending = false;
            changed = true;
            continue;
        }
        if (NextFrame(in.file->Get(), stream.fileIndex, in.decoder.get(), in.buffers, &in.draining) != Status::Ok)
            break;
        av_frame_unref(in.pending);
        av_frame_move_ref(in.pending, in.buffers.frame);
        in.pendingTime = in.TimeOf(in.pending);
        in.hasPending = true;
    }
    // Frames that were passed over are never converted; only the last one shown is.
    if (changed && !Convert())
        return Status::BadFormat;
    return in.hasShown ? Status::Ok : Status::EndOfStream;
}

bool VideoDecoder::Convert()
{
    Internals& in = *inner;
    const AVFrame* frame = in.shown;
    if (frame->format < 0 || frame->width <= 0 || frame->height <= 0)
        return false;
    // Source and result have the same size, so the frame is cropped and not scaled: 640 by 480 in
    // a 320 by 240 picture gives its top-left quarter.
    const int copyWidth = std::min(frame->width, width);
    const int copyHeight = std::min(frame->height, height);
    // The call may free the old context and return another, so its result must replace the stored
    // pointer.
    in.converter =
        sws_getCachedContext(in.converter, copyWidth, copyHeight, static_cast<AVPixelFormat>(frame->format), copyWidth,
                             copyHeight, in.convertedFormat, SWS_POINT, nullptr, nullptr, nullptr);
    if (in.converter == nullptr)
        return false;
    if (layout.bits != 16)
    {
        uint8_t* target[4] = {pixels.data(), nullptr, nullptr, nullptr};
        const int targetStride[4] = {stride, 0, 0, 0};
        return sws_scale(in.converter, frame->data, frame->linesize, 0, copyHeight, target, targetStride) > 0;
    }
    // Whole channels first, then packed by the target's masks, so that every 16-bit layout
    // keeps the top bits of each channel, undithered.
    const int rowBytes = copyWidth * 4;
    in.row32.resize(static_cast<size_t>(rowBytes) * copyHeight + kPadding);
    uint8_t* target[4] = {in.row32.data(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {rowBytes, 0, 0, 0};
    if (sws_scale(in.converter, frame->data, frame->linesize, 0, copyHeight, target, targetStride) <= 0)
        return false;
    for (int y = 0; y < copyHeight; ++y)
        PackRow16(layout, in.row32.data() + static_cast<size_t>(y) * rowBytes,
                  reinterpret_cast<uint16_t*>(pixels.data() + static_cast<size_t>(y) * stride), copyWidth);
    return true;
}

} // namespace movie
