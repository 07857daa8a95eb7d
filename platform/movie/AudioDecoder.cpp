/*
 * Serves 16-bit samples of one sound stream from any position by decoding forward and keeping a
 * window of converted samples. Read copies from that window, replaces it through DecodeMore when
 * the position lies past it, and goes back to the start through Rewind when the position lies
 * before it. Positions are counted from the samples decoded, not taken from timestamps, so the
 * window and its start must change together.
 */
#include "platform/movie/AudioDecoder.h"

#include "platform/movie/FormatContext.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace movie
{

struct AudioDecoder::Internals : DecodedStream
{
    SwrContext* converter = nullptr;
    //! The converter's input, to make it again when a frame differs.
    int inputFormat = -1, inputRate = 0;
    AVChannelLayout inputLayout{};
    //! Samples decoded and not yet passed by the reads, and the position of the first.
    std::vector<int16_t> held;
    int64_t heldStart = 0;
    // Set by NextFrame once the file is read out. Forget has to clear it, or a rewound stream
    // would end before reading its first packet.
    bool draining = false;

    ~Internals()
    {
        swr_free(&converter);
        av_channel_layout_uninit(&inputLayout);
    }


    void Forget()
    {
        held.clear();
        heldStart = 0;
        draining = false;
    }
};

std::unique_ptr<AudioDecoder> AudioDecoder::Open(const std::string& path, const AudioStreamInfo& stream, Status* status)
{
    // Read divides by the channel count and the converter is built for this rate, so both are
    // checked before anything opens.
    if (stream.channels < 1 || stream.channels > 2 || stream.rate <= 0)
    {
        *status = Status::BadFormat;
        return nullptr;
    }
    std::unique_ptr<AudioDecoder> result(new AudioDecoder);
    result->inner = std::make_unique<Internals>();
    if (!result->inner->buffers.Ok())
    {
        *status = Status::NoMemory;
        return nullptr;
    }
    if (!result->inner->Open(path, stream.fileIndex, AVMEDIA_TYPE_AUDIO, status))
        return nullptr;
    result->stream = stream;
    result->path = path;
    *status = Status::Ok;
    return result;
}

AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::Rewind()
{
    Internals& in = *inner;
    in.Forget();
    return in.Restart(path, stream.fileIndex, AVMEDIA_TYPE_AUDIO);
}

bool AudioDecoder::DecodeMore()
{
    Internals& in = *inner;
    for (;;)
    {
        if (NextFrame(in.file->Get(), stream.fileIndex, in.decoder.get(), in.buffers, &in.draining) != Status::Ok)
            return false;
        AVFrame* frame = in.buffers.frame;
        // An empty frame gives the converter nothing to work on; the loop asks for the next one.
        if (frame->nb_samples <= 0 || frame->sample_rate <= 0)
        {
            av_frame_unref(frame);
            continue;
        }
        // A frame that gives only a channel count, or none, gets the default layout for that count
        // or for the stream's, since the converter needs a definite layout on both sides.
        AVChannelLayout layout{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&layout, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels
                                                                                : stream.channels);
        else
            av_channel_layout_copy(&layout, &frame->ch_layout);
        // Frames may change format within a stream. Only the input side follows them; the output
        // keeps the stream's rate and channels, so the held samples stay uniform.
        if (in.converter == nullptr || frame->format != in.inputFormat || frame->sample_rate != in.inputRate ||
            av_channel_layout_compare(&layout, &in.inputLayout) != 0)
        {
            swr_free(&in.converter);
            AVChannelLayout output{};
            av_channel_layout_default(&output, stream.channels);
            const int made =
                swr_alloc_set_opts2(&in.converter, &output, AV_SAMPLE_FMT_S16, stream.rate, &layout,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&output);
            if (made < 0 || swr_init(in.converter) < 0)
            {
                // The converter is null again after this, so the next frame tries to build one
                // afresh.
                swr_free(&in.converter);
                av_channel_layout_uninit(&layout);
                av_frame_unref(frame);
                continue;
            }
            in.inputFormat = frame->format;
            in.inputRate = frame->sample_rate;
            av_channel_layout_uninit(&in.inputLayout);
            av_channel_layout_copy(&in.inputLayout, &layout);
        }
        av_channel_layout_uninit(&layout);
        // An upper bound in samples per channel, including what the converter still buffers from
        // earlier frames.
        const int room = swr_get_out_samples(in.converter, frame->nb_samples);
        if (room <= 0)
        {
            av_frame_unref(frame);
            continue;
        }
        const size_t kept = in.held.size();
        in.held.resize(kept + static_cast<size_t>(room) * stream.channels);
        // Packed 16-bit output has a single plane, so one pointer is enough for both channels.
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(in.held.data() + kept)};
        const int converted =
            swr_convert(in.converter, out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        av_frame_unref(frame);
        // Trims the window to what really arrived; an error counts as 0 and restores the old size.
        // In stereo with 200 values kept, room for 1200 samples makes 2600 values, and 1152
        // converted samples leave 2504.
        in.held.resize(kept + static_cast<size_t>(std::max(converted, 0)) * stream.channels);
        if (converted > 0)
            return true;
    }
}

Status AudioDecoder::Read(int64_t position, int16_t* out, int64_t maxSamples, int64_t* read)
{
    Internals& in = *inner;
    *read = 0;
    if (position < 0 || maxSamples <= 0)
        return Status::BadFormat;
    // Decoding only runs forward, so an earlier position means starting over and decoding up to it
    // again.
    if (position < in.heldStart && !Rewind())
        return Status::ReadError;
    const int channels = stream.channels;
    for (;;)
    {
        const int64_t heldSamples = static_cast<int64_t>(in.held.size()) / channels;
        if (position < in.heldStart + heldSamples)
        {
            // With heldStart 1000 and 2304 stereo samples held, position 1500 gives from 500, a
            // copy starting at value 1000, and at most 1804 samples.
            const int64_t from = position - in.heldStart;
            const int64_t count = std::min(maxSamples, heldSamples - from);
            std::memcpy(out, in.held.data() + from * channels, static_cast<size_t>(count * channels) * sizeof(int16_t));
            *read = count;
            return Status::Ok;
        }
        // Everything held lies before the position.
        in.heldStart += heldSamples;
        in.held.clear();
        // At the end the window is empty and heldStart equals the total decoded, so a later read
        // further back still rewinds.
        if (!DecodeMore())
            return Status::EndOfStream;
    }
}

} // namespace movie
