/*
 * Lists a movie file's sound and picture streams as plain descriptions and converts between sample
 * numbers and milliseconds. Open walks the demuxer's streams once and closes the demuxer on
 * return; the descriptions hold copied numbers only. Starts and lengths are rescaled from the
 * file's units into each stream's own sample unit, 1/rate seconds for sound and the stream's time
 * base for pictures.
 */
#include "platform/movie/MovieFile.h"

#include "platform/movie/FormatContext.h"

extern "C"
{
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace movie
{

namespace
{
// Rates that no sound stream has; beyond them the sample arithmetic could overflow.
constexpr int kMaxRate = 768000;

// The stream's length in its samples of sampleTime: the stream's own duration, else the
// file's, else the frame count it declares.
int64_t StreamLength(const AVFormatContext* file, const AVStream* stream, const SampleTime& sampleTime)
{
    const AVRational unit{static_cast<int>(sampleTime.num), static_cast<int>(sampleTime.den)};
    // A duration of 180000 in units of 1/90000 second is 2 seconds, or 96000 samples for sound at
    // 48000.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, unit);
    if (file->duration != AV_NOPTS_VALUE && file->duration > 0)
        return av_rescale_q(file->duration, AVRational{1, AV_TIME_BASE}, unit);
    // An audio frame usually holds many samples, so its frame count is no length in samples; sound
    // without a duration gets 0.
    return stream->nb_frames > 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? stream->nb_frames : 0;
}

int64_t StreamStart(const AVStream* stream, const SampleTime& sampleTime)
{
    // An unknown or negative start counts as 0, so no stream begins before the movie does.
    if (stream->start_time == AV_NOPTS_VALUE || stream->start_time < 0)
        return 0;
    return av_rescale_q(stream->start_time, stream->time_base,
                        AVRational{static_cast<int>(sampleTime.num), static_cast<int>(sampleTime.den)});
}

bool UsableTimeBase(AVRational base)
{
    // Both parts end up as divisors, den in SampleToTime and num in TimeToSample, so neither may
    // be 0.
    return base.num > 0 && base.den > 0;
}
} // namespace

int64_t SampleToTime(const SampleTime& time, int64_t sample)
{
    // At 1/44100 second per sample, sample 22050 gives 22050 * 1000 / 44100 = 500 ms.
    return av_rescale(sample, time.num * 1000, time.den);
}

int64_t TimeToSample(const SampleTime& time, int64_t ms)
{
    // Rounded down because a sample plays until the next one starts: at 1/25 second, 79 ms is
    // 1.975 and gives sample 1; sample 2 starts at 80 ms.
    return av_rescale_rnd(ms, time.den, time.num * 1000, AV_ROUND_DOWN);
}

Status MovieFile::Open(const std::string& filePath, std::string* reason)
{
    path = filePath;
    // Cleared first so that a second Open does not add to the old lists. A BadFormat return can
    // leave the streams listed before the bad one, so the lists count only after Ok.
    audio.clear();
    video.clear();
    Status status = Status::Ok;
    std::unique_ptr<FormatContext> file = FormatContext::Open(path, &status, reason);
    if (!file)
        return status;
    const AVFormatContext* context = file->Get();
    for (unsigned index = 0; index < context->nb_streams; ++index)
    {
        const AVStream* stream = context->streams[index];
        const AVCodecParameters* parameters = stream->codecpar;
        // Once a kind has kMaxStreams entries, further streams of it are passed over unchecked and
        // cannot fail the file.
        if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && audio.size() < kMaxStreams)
        {
            const int channels = parameters->ch_layout.nb_channels;
            if (parameters->sample_rate <= 0 || parameters->sample_rate > kMaxRate || channels <= 0)
            {
                *reason = "Sound stream " + std::to_string(index) + " has no usable rate or channels";
                return Status::BadFormat;
            }
            AudioStreamInfo info;
            info.fileIndex = static_cast<int>(index);
            info.rate = parameters->sample_rate;
            // This is the delivered channel count, not the file's: six channels become 2, and
            // AudioDecoder converts to that.
            info.channels = channels > 2 ? 2 : channels;
            // The time has to be set before the start and length, which are expressed in it.
            info.time = SampleTime{1, info.rate};
            info.start = StreamStart(stream, info.time);
            info.length = StreamLength(context, stream, info.time);
            audio.push_back(info);
        }
        else if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && video.size() < kMaxStreams)
        {
            // A cover picture attached to a sound file is no picture stream.
            if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
                continue;
            if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxSide ||
                parameters->height > kMaxSide || !UsableTimeBase(stream->time_base))
            {
                *reason = "Picture stream " + std::to_string(index) + " has an unusable size or rate";
                return Status::BadFormat;
            }
            VideoStreamInfo info;
            info.fileIndex = static_cast<int>(index);
            info.width = parameters->width;
            info.height = parameters->height;
            info.time = SampleTime{stream->time_base.num, stream->time_base.den};
            info.start = StreamStart(stream, info.time);
            info.length = StreamLength(context, stream, info.time);
            video.push_back(info);
        }
    }
    return Status::Ok;
}

} // namespace movie
