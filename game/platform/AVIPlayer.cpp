/*
 * Plays a movie's pictures into a bitmap, keeping time by the movie's own sound where there is a
 * sound buffer and by the device clock otherwise. Open borrows the sound output and reads the
 * streams, and Prepare must follow before Update can show a frame. An update finds the time in
 * StreamAudio or from the device, passes it through SeekVideo or AdvanceVideo to ShowFrame, and
 * ends in CopyFrame. Sound stream n belongs to video stream n. Close gives the sound output back.
 */
#include "game/platform/AVIPlayer.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "model/DataPath.h"
#include "platform/audio/MovieBuffer.h"
#include "platform/audio/Output.h"
#include "platform/movie/AudioDecoder.h"
#include "platform/movie/VideoDecoder.h"
#include "sound/SoundSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
struct CodeName
{
    uint32_t code;
    const char* name;
};

const CodeName kCodeNames[] = {
    {0x00000000u, "AVIERR_OK"},
    {0x80040154u, "REGDB_E_CLASSNOTREG"},
    {0x80044065u, "AVIERR_UNSUPPORTED"},
    {0x80044066u, "AVIERR_BADFORMAT"},
    {0x80044067u, "AVIERR_MEMORY"},
    {0x80044068u, "AVIERR_INTERNAL"},
    {0x80044069u, "AVIERR_BADFLAGS"},
    {0x8004406Au, "AVIERR_BADPARAM"},
    {0x8004406Bu, "AVIERR_BADSIZE"},
    {0x8004406Cu, "AVIERR_BADHANDLE"},
    {0x8004406Du, "AVIERR_FILEREAD"},
    {0x8004406Eu, "AVIERR_FILEWRITE"},
    {0x8004406Fu, "AVIERR_FILEOPEN"},
    {0x80044070u, "AVIERR_COMPRESSOR"},
    {0x80044071u, "AVIERR_NOCOMPRESSOR"},
    {0x80044072u, "AVIERR_READONLY"},
    {0x80044073u, "AVIERR_NODATA"},
    {0x80044074u, "AVIERR_BUFFERTOOSMALL"},
    {0x80044075u, "AVIERR_CANTCOMPRESS"},
    {0x800440C6u, "AVIERR_USERABORT"},
    {0x800440C7u, "AVIERR_ERROR"},
    {0x800441F4u, "AVIPLAYERR_NOMOREFRAMES"},
    {0x800441F5u, "AVIPLAYERR_INVALIDSTREAM"},
    {0x800441F6u, "AVIPLAYERR_GETFRAMEOPENFAIL"},
    {0x800441F7u, "AVIPLAYERR_NOSUCHFILE"},
    {0x800441F8u, "AVIPLAYERR_LOOPED"},
    {0x800441F9u, "AVIPLAYERR_NOTINIT"},
};

// The sound buffer holds two seconds of sound; shorter movies get their own length.
constexpr int32_t kBufferMilliseconds = 2000;

//! The player's code for what the movie layer reported.
int32_t CodeOf(movie::Status status)
{
    switch (status)
    {
    case movie::Status::Ok:
        return AVIERR_OK;
    // Running out of data counts as a failed read here; ReadAudio handles the normal end of a
    // sound itself, without this mapping.
    case movie::Status::EndOfStream:
    case movie::Status::ReadError:
        return AVIERR_FILEREAD;
    case movie::Status::BadFormat:
        return AVIERR_BADFORMAT;
    case movie::Status::NoDecoder:
        return AVIERR_NOCOMPRESSOR;
    case movie::Status::NoMemory:
        return AVIERR_MEMORY;
    }
    return AVIERR_ERROR;
}

//! Counts and times of a file fit the player's 32-bit fields; absurd ones are cut.
int32_t Clamp32(int64_t value)
{
    // Negative values become 0 and 3000000000 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

//! The layout a bitmap's pixels have, by its depth and for 16 bits its format.
movie::PixelLayout LayoutOf(qBitmap* bitmap)
{
    const int bits = bitmap->GetBytesPerPixel() * 8;
    if (bits != 16)
        return movie::PixelLayout::Bits(bits);
    // Formats 5 and 8 have five bits a channel, 9 and 10 have four, and the rest are taken as
    // 5-6-5.
    switch (bitmap->GetFormat())
    {
    case 5:
    case 8:
        return movie::PixelLayout::Masks16(0x7C00, 0x03E0, 0x001F);
    case 9:
    case 10:
        return movie::PixelLayout::Masks16(0x0F00, 0x00F0, 0x000F);
    default:
        return movie::PixelLayout::Masks16(0xF800, 0x07E0, 0x001F);
    }
}
} // namespace

AVIPlayer::AVIPlayer()
{
    Reset();
}

AVIPlayer::~AVIPlayer()
{
    Close();
}

// Forgets the sound system without asking for the output back, so a player that has borrowed it
// must go through Close, which calls this last.
void AVIPlayer::Reset()
{
    audioCount = videoCount = 0;
    soundSystem = nullptr;
    window = 0;
    output = nullptr;
    for (AudioStream& stream : audio)
        stream = AudioStream{};
    for (VideoStream& stream : video)
        stream = VideoStream{};
    file = movie::MovieFile{};
    fileOpen = false;
}

const char* AVIPlayer::ErrorName(int32_t code)
{
    for (const CodeName& entry : kCodeNames)
        if (entry.code == static_cast<uint32_t>(code))
            return entry.name;
    return "Unknown AVI File error.";
}

int32_t AVIPlayer::Open(const char* path, SoundSystem* sounds, WindowHandle windowHandle)
{
    Close();
    soundSystem = sounds;
    window = windowHandle;
    // The output is lent even when the movie turns out to have no sound; a system that
    // fails to lend it is still remembered, so that Close asks for it back.
    if (soundSystem != nullptr && soundSystem->Release() == 0 && soundSystem->digitalDriver != nullptr &&
        soundSystem->digitalDriver->IsReleased())
        output = soundSystem->digitalDriver;

    const std::string diskPath = DataFilePath(path != nullptr ? path : "");
    // The trial opening tells a file that cannot be opened from one that cannot be read as a
    // movie. A null path ends here as well, and Close then returns the output already borrowed
    // above.
    FILE* probe = path != nullptr ? std::fopen(diskPath.c_str(), "r") : nullptr;
    if (probe == nullptr)
    {
        Close();
        return Result(AVIPLAYERR_NOSUCHFILE);
    }
    std::fclose(probe);

    const int32_t code = OpenStreams(diskPath.c_str());
    if (code != AVIERR_OK)
    {
        Close();
        return Result(code);
    }
    return Result(AVIERR_OK);
}

// One sound stream that cannot be decoded fails the whole movie. Video streams get just their
// format here, since their decoders need the bitmap's layout and size, which PrepareVideo knows.
int32_t AVIPlayer::OpenStreams(const char* path)
{
    std::string reason;
    const movie::Status status = file.Open(path, &reason);
    if (status != movie::Status::Ok)
        return CodeOf(status);
    fileOpen = true;
    for (const movie::AudioStreamInfo& info : file.Audio())
    {
        AudioStream& stream = audio[audioCount];
        movie::Status opened = movie::Status::Ok;
        stream.stream = movie::AudioDecoder::Open(path, info, &opened);
        if (!stream.stream)
            return CodeOf(opened);
        stream.format = info;
        ++audioCount;
    }
    for (const movie::VideoStreamInfo& info : file.Video())
        video[videoCount++].format = info;
    return AVIERR_OK;
}

int32_t AVIPlayer::Prepare(int32_t stream, qBitmap* bitmap)
{
    if (bitmap == nullptr)
        return Result(AVIERR_BADPARAM);
    return PrepareVideo(stream, bitmap, bitmap->GetWidth(), bitmap->GetHeight());
}

// Preparing again drops the old decoder and sound buffer first. The prepared mark is set last, so
// after a failure the stream stays unprepared and updates answer AVIPLAYERR_NOTINIT.
int32_t AVIPlayer::PrepareVideo(int32_t stream, qBitmap* bitmap, int32_t width, int32_t height)
{
    if (stream < 0 || stream >= videoCount)
        return Result(AVIPLAYERR_INVALIDSTREAM);
    VideoStream& v = video[stream];
    if (v.prepared)
        UnprepareVideo(stream);

    const movie::PixelLayout layout = LayoutOf(bitmap);
    movie::Status status = movie::Status::Ok;
    v.frames = movie::VideoDecoder::Open(file.Path(), v.format, layout, width, height, &status);
    if (!v.frames)
        return Result(status == movie::Status::NoDecoder ? AVIPLAYERR_GETFRAMEOPENFAIL : CodeOf(status));

    const movie::SampleTime& time = v.format.time;
    // The duration is the end of the stream in movie time, its start offset included: a start of
    // 10 and a length of 100 give the time of sample 110. PrepareAudio sizes its buffer by this,
    // so it has to come later.
    v.duration = Clamp32(movie::SampleToTime(time, v.format.length + v.format.start));
    v.length = Clamp32(v.format.length);
    v.currentTime = 0;
    v.startMark = kNotStarted;
    v.lastSample = 0;
    v.decoded = false;
    v.width = width;
    v.height = height;
    v.stride = v.frames->Stride();
    v.bitsPerPixel = layout.bits;
    PrepareAudio(stream);
    v.prepared = true;
    return Result(AVIERR_OK);
}

void AVIPlayer::PrepareAudio(int32_t stream)
{
    if (output == nullptr || stream >= audioCount)
        return;
    AudioStream& a = audio[stream];
    a.length = Clamp32(a.format.length);
    // A sound without samples has no position to clock the pictures by.
    if (a.length <= 0)
        return;
    const int64_t bytesPerSecond = a.format.BytesPerSecond();
    const int64_t blockAlign = a.format.BlockAlign();
    const int64_t ms = video[stream].duration;
    // A movie of 1500 ms at 88200 bytes a second needs 88200 + 44100 = 132300 bytes. With sample
    // frames of 4 bytes that is cut to a multiple of 8, 132296.
    int64_t size = 2 * bytesPerSecond;
    if (ms < kBufferMilliseconds)
        size = (ms / 1000) * bytesPerSecond + (ms % 1000) * bytesPerSecond / 1000;
    // Whole sample frames in each half, or the refills would split frames (noise, or the
    // channels changing places).
    size -= size % (2 * blockAlign);
    size = std::max(size, 2 * blockAlign);
    a.bufferSize = static_cast<int32_t>(size);
    a.started = false;
    a.halfToggle = 0;
    a.readPosition = 0;
    a.playedSamples = 0;
    a.data.assign(static_cast<size_t>(size), 0);
    // Without a buffer the stream plays silently, on the device clock.
    a.buffer.reset(audio::MovieBuffer::Open(*output, a.format.rate, a.format.channels, static_cast<size_t>(size)));
}

// Leaves the sound's decoder open, so the stream can be prepared again without reopening the file.
// The caller must have checked the stream number.
void AVIPlayer::UnprepareVideo(int32_t stream)
{
    if (stream < audioCount)
    {
        StopAudio(stream);
        audio[stream].buffer.reset();
        audio[stream].data.clear();
    }
    video[stream].frames.reset();
    video[stream].prepared = false;
}

int32_t AVIPlayer::Update(int32_t stream, qDevice* device, qBitmap* bitmap, bool loop)
{
    if (stream < 0 || stream >= videoCount)
        return Result(AVIPLAYERR_INVALIDSTREAM);
    return UpdateStream(stream, device, bitmap, 0, 0, video[stream].width, video[stream].height, loop);
}

// Decides which clock a stream runs on. A movie without sound, without a borrowed output or whose
// buffer failed to open falls back to the device clock.
bool AVIPlayer::HasSoundClock(int32_t stream) const
{
    return stream < audioCount && audio[stream].buffer != nullptr;
}

int32_t AVIPlayer::UpdateStream(int32_t stream, qDevice* device, qBitmap* bitmap, int32_t x, int32_t y, int32_t width,
                                int32_t height, bool loop)
{
    if (stream < 0 || stream >= videoCount)
        return Result(AVIPLAYERR_INVALIDSTREAM);
    VideoStream& v = video[stream];
    if (HasSoundClock(stream))
    {
        // With sound, startMark holds one of three states, and an ended movie stays ended until it
        // is prepared again. Without sound the same field holds the device time of the last
        // update.
        if (v.startMark == kEnded)
            return Result(AVIPLAYERR_NOMOREFRAMES);
        const bool restart = v.startMark == kNotStarted;
        if (restart)
            v.startMark = kRunning;
        const int32_t time = StreamAudio(stream, restart, loop);
        // The sound could not be read on: that ends the movie, rather than showing the
        // frame of a time before its start.
        if (time < 0)
            return Result(AVIERR_FILEREAD);
        return SeekVideo(stream, time, bitmap, x, y, width, height, loop);
    }
    if (device == nullptr)
        return Result(AVIERR_BADPARAM);
    const int32_t now = static_cast<int32_t>(device->GetTime());
    // The first update has no earlier time to measure from and shows the movie's start. After
    // that, marks of 1000 and 1040 give an elapsed time of 40.
    const int32_t elapsed = v.startMark == kNotStarted ? 0 : now - v.startMark;
    v.startMark = now;
    return AdvanceVideo(stream, elapsed, bitmap, x, y, width, height, loop);
}

// Rewinds the sound, so the next StreamAudio fills the whole buffer from the beginning.
// playedSamples is left alone and cleared at that restart.
void AVIPlayer::StopAudio(int32_t stream)
{
    AudioStream& a = audio[stream];
    if (a.buffer)
        a.buffer->Stop();
    a.started = false;
    a.halfToggle = 0;
    a.readPosition = 0;
}

// Fills the first bytes of a.data; readPosition counts sample frames, not bytes. If 88200 bytes of
// 4-byte frames are wanted and 10000 frames remain, 40000 bytes are read before the end. Looping
// then takes the other 12050 frames from the start, while without looping they stay silent and the
// result is still true.
bool AVIPlayer::ReadAudio(AudioStream& a, int32_t bytes, bool loop)
{
    // 16-bit samples: silence is 0.
    std::fill(a.data.begin(), a.data.begin() + bytes, 0);
    const int32_t blockAlign = a.format.BlockAlign();
    int32_t got = 0;
    while (got + blockAlign <= bytes)
    {
        int64_t read = 0;
        const movie::Status status = a.stream->Read(a.readPosition, reinterpret_cast<int16_t*>(a.data.data() + got),
                                                    (bytes - got) / blockAlign, &read);
        if (status == movie::Status::Ok)
        {
            got += static_cast<int32_t>(read) * blockAlign;
            a.readPosition = Clamp32(static_cast<int64_t>(a.readPosition) + read);
            continue;
        }
        if (status != movie::Status::EndOfStream)
            return false;
        // At the end: round again when looping, unless the sound has nothing to give from
        // its start either (it would never fill the buffer).
        if (!loop || a.readPosition == 0)
            break;
        a.readPosition = 0;
    }
    return true;
}

// Keeps the looping buffer filled and returns the play time in milliseconds, or -1 when there is
// no buffer or the sound cannot be read. It must be called at least once while each half plays,
// because a full pass between two calls goes unnoticed.
int32_t AVIPlayer::StreamAudio(int32_t stream, bool restart, bool loop)
{
    if (stream < 0 || stream >= audioCount || !audio[stream].buffer)
        return -1;
    AudioStream& a = audio[stream];
    audio::MovieBuffer& buffer = *a.buffer;
    if (restart)
        StopAudio(stream);
    int64_t cursor = 0;
    if (!a.started)
    {
        if (!ReadAudio(a, a.bufferSize, loop))
        {
            StopAudio(stream);
            return -1;
        }
        buffer.Write(0, a.data.data(), static_cast<size_t>(a.bufferSize));
        buffer.SetPosition(0);
        buffer.Play();
        a.playedSamples = 0;
        a.started = true;
        a.halfToggle = 0;
    }
    else
    {
        const int32_t half = a.bufferSize / 2;
        cursor = static_cast<int64_t>(buffer.PlayCursor());
        const int32_t cursorHalf = cursor >= half ? 1 : 0;
        // halfToggle is the half the cursor was last seen in. Once the cursor has left it, that
        // half has been played and takes the next sound, while the other one is being heard.
        // Writing to the cursor's own half would overwrite sound in play.
        if (cursorHalf != a.halfToggle)
        {
            // The cursor came round to the start again: a whole pass has played.
            if (cursorHalf == 0)
                a.playedSamples = Clamp32(static_cast<int64_t>(a.playedSamples) + a.bufferSize / a.format.BlockAlign());
            if (!ReadAudio(a, half, loop))
            {
                StopAudio(stream);
                return -1;
            }
            buffer.Write(a.halfToggle == 1 ? static_cast<size_t>(half) : 0, a.data.data(), static_cast<size_t>(half));
            a.halfToggle ^= 1;
        }
    }
    // For a sound of 100000 sample frames and a buffer of 44100, three passes make 132300, which
    // wraps to 32300. The length is not 0 here, since PrepareAudio opens no buffer for an empty
    // sound.
    if (loop && a.playedSamples > a.length)
        a.playedSamples %= a.length;
    // The cursor is in bytes: 44100 bytes of 4-byte frames are 11025, and with 44100 frames played
    // before that makes 55125, or 2500 ms at a rate of 22050.
    int64_t position = cursor / a.format.BlockAlign() + a.playedSamples;
    if (loop && position > a.length)
        position %= a.length;
    return Clamp32(position * 1000 / a.format.rate);
}

int32_t AVIPlayer::SeekVideo(int32_t stream, int32_t time, qBitmap* bitmap, int32_t x, int32_t y, int32_t width,
                             int32_t height, bool loop)
{
    VideoStream& v = video[stream];
    if (!v.prepared)
        return Result(AVIPLAYERR_NOTINIT);
    int32_t code = AVIERR_OK;
    bool ended = false;
    // The time comes from the sound and may pass the end of the pictures. When looping, the first
    // frame is then shown with AVIPLAYERR_LOOPED until the sound itself wraps.
    if (time > v.duration)
    {
        if (loop)
        {
            code = AVIPLAYERR_LOOPED;
            time = 0;
        }
        else
        {
            code = AVIPLAYERR_NOMOREFRAMES;
            ended = true;
        }
    }
    if (!ended)
        v.currentTime = time;
    return ShowFrame(stream, ended, code, bitmap, x, y, width, height);
}

int32_t AVIPlayer::AdvanceVideo(int32_t stream, int32_t elapsed, qBitmap* bitmap, int32_t x, int32_t y, int32_t width,
                                int32_t height, bool loop)
{
    VideoStream& v = video[stream];
    if (!v.prepared)
        return Result(AVIPLAYERR_NOTINIT);
    if (v.currentTime >= v.duration && !loop)
    {
        if (stream < audioCount)
            StopAudio(stream);
        return Result(AVIPLAYERR_NOMOREFRAMES);
    }
    int32_t code = AVIERR_OK;
    bool ended = false;
    // A clock that went backwards counts as no time passed. When looping, time past the end is
    // dropped: 4990 + 40 in a movie of 5000 goes to 0, not to 30.
    v.currentTime = Clamp32(static_cast<int64_t>(v.currentTime) + std::max(elapsed, 0));
    if (v.currentTime > v.duration)
    {
        if (loop)
        {
            code = AVIPLAYERR_LOOPED;
            v.currentTime = 0;
        }
        else
        {
            code = AVIPLAYERR_NOMOREFRAMES;
            // Holding the time at the duration makes the next call without looping stop at the
            // check above.
            v.currentTime = v.duration;
            ended = true;
        }
    }
    return ShowFrame(stream, ended, code, bitmap, x, y, width, height);
}

int32_t AVIPlayer::ShowFrame(int32_t stream, bool ended, int32_t code, qBitmap* bitmap, int32_t x, int32_t y,
                             int32_t width, int32_t height)
{
    VideoStream& v = video[stream];
    if (!ended)
    {
        const int32_t sample = Clamp32(movie::TimeToSample(v.format.time, v.currentTime));
        // An unchanged sample is not decoded again; the decoder's last picture is copied once
        // more. Sample 0 is excepted because lastSample is 0 after preparing, and the first frame
        // would otherwise never be drawn.
        if (sample != v.lastSample || sample == 0)
        {
            v.lastSample = sample;
            v.decoded = v.frames->Draw(sample) == movie::Status::Ok;
        }
    }
    // kEnded may be stored for streams with sound only, as the others would take it for a device
    // time.
    if (ended && HasSoundClock(stream))
    {
        v.startMark = kEnded;
        StopAudio(stream);
    }
    if (v.decoded && !ended)
    {
        const int32_t copied = CopyFrame(stream, bitmap, x, y, width, height);
        return Result(copied != AVIERR_OK ? copied : code);
    }
    return Result(AVIPLAYERR_NOMOREFRAMES);
}

int32_t AVIPlayer::CopyFrame(int32_t stream, qBitmap* bitmap, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const VideoStream& v = video[stream];
    if (bitmap == nullptr || x < 0 || y < 0)
        return AVIERR_BADPARAM;
    uint8_t* pixels = static_cast<uint8_t*>(bitmap->Lock(2));
    if (pixels == nullptr)
        return AVIERR_ERROR;
    const int32_t pitch = bitmap->GetPitch();
    const int32_t bytesPerPixel = bitmap->GetBytesPerPixel();
    // A frame 320 wide at x = 100 in a bitmap 400 wide is cut to 300 pixels. An x beyond the
    // bitmap makes the width negative, so no row is copied, yet the bitmap is still unlocked and
    // the result is AVIERR_OK.
    width = std::min({width, bitmap->GetWidth() - x, v.frames->Width()});
    height = std::min({height, bitmap->GetHeight() - y, v.frames->Height()});
    // A bitmap changed since Prepare takes no more than its rows hold.
    const int32_t rowBytes = std::min(width * (v.bitsPerPixel / 8), pitch - x * std::max(bytesPerPixel, 0));
    const uint8_t* source = v.frames->Pixels();
    for (int32_t row = 0; row < height && rowBytes > 0; ++row)
        std::memcpy(pixels + static_cast<size_t>(y + row) * pitch + static_cast<size_t>(x) * bytesPerPixel,
                    source + static_cast<size_t>(row) * v.stride, static_cast<size_t>(rowBytes));
    bitmap->Unlock();
    return AVIERR_OK;
}

int32_t AVIPlayer::GetCurrentFrame(int32_t stream)
{
    // An invalid stream answers 0, the same as a movie at its first frame.
    if (stream < 0 || stream >= videoCount)
        return 0;
    return video[stream].lastSample;
}

// The buffers are stopped and freed before Reacquire, because they play on the output that is
// given back there. The loop covers all stream slots rather than the counted ones, so it also
// clears up after an opening that failed halfway. Reset then forgets the sound system, so a second
// Close does not ask for the output again.
void AVIPlayer::Close()
{
    for (int32_t stream = 0; stream < kMaxStreams; ++stream)
    {
        AudioStream& a = audio[stream];
        if (a.buffer)
            a.buffer->Stop();
        a.buffer.reset();
        a.stream.reset();
        a.data.clear();
    }
    output = nullptr;
    if (soundSystem != nullptr)
        soundSystem->Reacquire();
    for (VideoStream& v : video)
        v.frames.reset();
    Reset();
}
