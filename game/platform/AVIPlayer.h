#pragma once

#include "driver/DriverApi.h"
#include "platform/movie/MovieFile.h"

#include <cstdint>
#include <memory>
#include <vector>

class SoundSystem;
class qBitmap;
class qDevice;

namespace audio
{
class MovieBuffer;
class Output;
} // namespace audio

namespace movie
{
class AudioDecoder;
class VideoDecoder;
} // namespace movie

// Result codes of the movie player: the movie file family's, then the player's own.
constexpr int32_t AVIERR_OK = 0;
constexpr int32_t AVIERR_BADFORMAT = static_cast<int32_t>(0x80044066u);
constexpr int32_t AVIERR_MEMORY = static_cast<int32_t>(0x80044067u);
constexpr int32_t AVIERR_BADPARAM = static_cast<int32_t>(0x8004406Au);
constexpr int32_t AVIERR_FILEREAD = static_cast<int32_t>(0x8004406Du);
constexpr int32_t AVIERR_NOCOMPRESSOR = static_cast<int32_t>(0x80044071u);
constexpr int32_t AVIERR_ERROR = static_cast<int32_t>(0x800440C7u);
//! The stream reached its end and is not looping.
constexpr int32_t AVIPLAYERR_NOMOREFRAMES = static_cast<int32_t>(0x800441F4u);
//! Stream index not below the video (or audio) count.
constexpr int32_t AVIPLAYERR_INVALIDSTREAM = static_cast<int32_t>(0x800441F5u);
//! No decoder for the video stream.
constexpr int32_t AVIPLAYERR_GETFRAMEOPENFAIL = static_cast<int32_t>(0x800441F6u);
//! The file does not exist.
constexpr int32_t AVIPLAYERR_NOSUCHFILE = static_cast<int32_t>(0x800441F7u);
//! The stream passed its end and started again.
constexpr int32_t AVIPLAYERR_LOOPED = static_cast<int32_t>(0x800441F8u);
//! The stream was not prepared.
constexpr int32_t AVIPLAYERR_NOTINIT = static_cast<int32_t>(0x800441F9u);

//! Plays a movie file's pictures into a bitmap that the caller draws, and its sound on the
//! game's output, lent to the player while the movie is open. A picture stream with sound
//! (the sound stream of the same index) is clocked by its sound; one without, or whose sound
//! has no buffer to play in, by the device's clock. Every operation stores its result as the
//! last error and returns it; nothing is thrown.
class AVIPlayer
{
public:
    static constexpr int kMaxStreams = movie::MovieFile::kMaxStreams;
    //! Start marks of a picture stream: not started, and for one clocked by its sound,
    //! running and ended. A stream on the device clock keeps the device time of its last
    //! update instead of running.
    static constexpr int32_t kNotStarted = -1;
    static constexpr int32_t kRunning = 0;
    static constexpr int32_t kEnded = -2;

    //! What the player keeps of a sound stream.
    struct AudioStream
    {
        movie::AudioStreamInfo format;
        std::unique_ptr<movie::AudioDecoder> stream;
        //! The looping buffer the sound plays in; made by Prepare of the partner picture stream.
        std::unique_ptr<audio::MovieBuffer> buffer;
        bool started = false;
        //! The half of the buffer to refill next time the cursor leaves it.
        int32_t halfToggle = 0;
        //! Next sample to read.
        int32_t readPosition = 0;
        int32_t bufferSize = 0;
        //! One half or the whole buffer of sound, as read.
        std::vector<uint8_t> data;
        int32_t length = 0;
        //! Samples played in completed passes through the buffer.
        int32_t playedSamples = 0;
    };

    //! What the player keeps of a picture stream.
    struct VideoStream
    {
        movie::VideoStreamInfo format;
        //! The frame decoder with the picture it draws into, in the target bitmap's layout.
        std::unique_ptr<movie::VideoDecoder> frames;
        int32_t duration = 0;
        int32_t length = 0;
        int32_t currentTime = 0;
        int32_t startMark = kNotStarted;
        int32_t lastSample = 0;
        //! The decoder gave a frame for the last sample asked.
        bool decoded = false;
        int32_t width = 0, height = 0, stride = 0, bitsPerPixel = 0;
        bool prepared = false;
    };

    AVIPlayer();
    virtual ~AVIPlayer();
    AVIPlayer(const AVIPlayer&) = delete;
    AVIPlayer& operator=(const AVIPlayer&) = delete;

    //! Opens the movie, lending the sound system's output to it (given back by Close).
    //! 0 or a result code; after a failure the player is closed again.
    int32_t Open(const char* path, SoundSystem* soundSystem, WindowHandle window);
    //! Readies the picture stream to draw into the bitmap at its size; the bitmap must stay
    //! alive while the stream plays.
    int32_t Prepare(int32_t stream, qBitmap* bitmap);
    //! Once per rendered frame: draws the current frame into the bitmap at (0, 0). 0 or
    //! AVIPLAYERR_LOOPED while the movie goes on, AVIPLAYERR_NOMOREFRAMES at its end, or
    //! another code.
    int32_t Update(int32_t stream, qDevice* device, qBitmap* bitmap, bool loop);
    //! The number of the last sample drawn; 0 for a bad index.
    int32_t GetCurrentFrame(int32_t stream);
    //! The name of a result code, or "Unknown AVI File error.".
    static const char* ErrorName(int32_t code);
    //! Releases everything and gives the sound output back.
    void Close();

    int32_t audioCount = 0, videoCount = 0;
    int32_t lastError = 0;
    SoundSystem* soundSystem = nullptr;
    WindowHandle window = 0;
    //! The output lent by the sound system, on which the sound buffers play; null when
    //! none was lent.
    audio::Output* output = nullptr;
    AudioStream audio[kMaxStreams];
    VideoStream video[kMaxStreams];

private:
    int32_t Result(int32_t code) { return lastError = code; }
    void Reset();
    int32_t OpenStreams(const char* path);
    int32_t PrepareVideo(int32_t stream, qBitmap* bitmap, int32_t width, int32_t height);
    void PrepareAudio(int32_t stream);
    void UnprepareVideo(int32_t stream);
    int32_t UpdateStream(int32_t stream, qDevice* device, qBitmap* bitmap, int32_t x, int32_t y, int32_t width,
                         int32_t height, bool loop);
    //! Keeps the sound buffer filled by halves; the sound's position in ms, or -1.
    int32_t StreamAudio(int32_t stream, bool restart, bool loop);
    void StopAudio(int32_t stream);
    //! Reads bytes of sound into the stream's data from its read position; false on a failure.
    bool ReadAudio(AudioStream& audio, int32_t bytes, bool loop);
    int32_t SeekVideo(int32_t stream, int32_t time, qBitmap* bitmap, int32_t x, int32_t y, int32_t width,
                      int32_t height, bool loop);
    int32_t AdvanceVideo(int32_t stream, int32_t elapsed, qBitmap* bitmap, int32_t x, int32_t y, int32_t width,
                         int32_t height, bool loop);
    //! Draws the frame at the stream's current time unless it has ended, and copies it out.
    int32_t ShowFrame(int32_t stream, bool ended, int32_t code, qBitmap* bitmap, int32_t x, int32_t y, int32_t width,
                      int32_t height);
    int32_t CopyFrame(int32_t stream, qBitmap* bitmap, int32_t x, int32_t y, int32_t width, int32_t height);
    bool HasSoundClock(int32_t stream) const;

    movie::MovieFile file;
    bool fileOpen = false;
};
