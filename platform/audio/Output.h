#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace audio
{

class MovieBuffer;
class MusicStream;
class PannedVoice;
class Provider;

//! Which outputs Output::Open may use. Programs keep the default; tests choose the
//! silent output, or refuse every output to reach their callers' failure paths.
enum class OutputPolicy
{
    DeviceOrSilent, //!< the default sound device, else the silent output
    SilentOnly,     //!< only the silent output
    RefuseAll,      //!< no output opens
};

void SetOutputPolicy(OutputPolicy policy);

//! Whether silent outputs advance with real time (the default). When off they advance
//! only through Output::RenderSilently, so a test decides how much has played.
void SetSilentClock(bool running);

//! The digital output: a stereo 16-bit mix at a rate, on the default sound device or,
//! when none opens, on a silent output that the layer renders and throws away, so that
//! playing, status and timing behave the same without a sound card.
//!
//! The output owns its 2D voices and its 3D providers. Everything runs on the program's
//! thread: end-of-sample notices are delivered by Poll, which the program calls once a
//! frame.
class Output
{
public:
    //! Opens an output at the rate in Hz. Null, with LastError set, when none opens.
    static Output* Open(int rate);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    int Rate() const { return rate; }
    bool IsSilent() const { return silent; }
    //! False after Close (or Shutdown); every operation then does nothing.
    bool IsOpen() const { return context != nullptr; }
    //! What the output plays on, for logs.
    std::string Description() const;
    //! Version of the mixing library, for logs.
    std::string VersionText() const;

    //! Overall volume, 0 to 127.
    void SetMasterVolume(int volume);

    //! Lends the output away (to a movie): whatever plays is held until Reacquire.
    //! False, with LastError set, when it is already lent.
    bool Release();
    //! Takes the output back and lets held sounds go on. False, with LastError set,
    //! when it was not lent.
    bool Reacquire();
    bool IsReleased() const { return released; }

    //! A new 2D voice, finished until its first start. Null, with LastError set, when the
    //! mixer has no voice left.
    PannedVoice* AllocateVoice();
    void FreeVoice(PannedVoice* voice);

    //! The 3D providers, always in this order: "Miles Fast 2D Positional Audio" (stereo
    //! panning by position, always present), "OpenAL Soft 3D", and "OpenAL Soft HRTF"
    //! where the mixer offers HRTF.
    int ProviderCount() const { return static_cast<int>(providers.size()); }
    Provider* GetProvider(int index);

    //! Advances the silent output by the time gone since the last call, keeps queued
    //! voices and streams fed, and delivers due end-of-sample notices.
    void Poll();
    //! Renders frames of a silent output at once (nothing on a sound device).
    void RenderSilently(int frames);

    //! Stops everything and closes the device; voices, providers and streams stay valid
    //! objects that do nothing.
    void Close();

private:
    friend class Voice;
    friend class Provider;
    friend class MusicStream;
    friend class MovieBuffer;

    Output(ALCdevice* device, ALCcontext* context, bool silent, int rate);
    bool Bind() const;
    //! A new mixer source, or 0 with LastError set.
    unsigned NewSource();
    //! Calls action with every 2D and positional voice and every stream.
    template <class Action> void ForEachPlayer(Action action);
    //! Keeps every voice and stream fed and the silent output advanced; called before
    //! any status is read.
    void Pump();
    void Render(int frames);
    bool HrtfAvailable();
    bool SetHrtf(bool enabled);
    void AddStream(MusicStream* stream);
    void RemoveStream(MusicStream* stream);
    void AddMovieBuffer(MovieBuffer* buffer);
    void RemoveMovieBuffer(MovieBuffer* buffer);
    //! Keeps every voice, stream and movie buffer fed.
    void ServiceAll();

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool silent = false;
    int rate = 0;
    bool released = false;
    bool pumping = false;
    std::chrono::steady_clock::time_point lastRender;
    double framesOwed = 0.0;
    std::vector<int16_t> scratch;
    std::vector<std::unique_ptr<PannedVoice>> voices;
    std::vector<std::unique_ptr<Provider>> providers;
    std::vector<MusicStream*> streams;
    //! The movie's buffers: they play while everything else is held, so they are not players
    //! that a release holds.
    std::vector<MovieBuffer*> movieBuffers;
};

//! Closes every output still open; safe to call more than once, and at program exit.
void Shutdown();

} // namespace audio
