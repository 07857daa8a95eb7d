/*
 * Opens an OpenAL Soft device, or a loopback device rendered here when there is no sound card, and
 * drives everything that plays on it. Pump is the heart: on a silent output it turns elapsed time
 * into rendered frames, and on either kind it then lets voices, streams and movie buffers refill
 * their queues. OpenAL has one current context while several outputs may be open, so work on the
 * mixer goes through Bind first. Release and Reacquire hold and resume the players but leave movie
 * buffers running. Close makes the players drop their mixer objects while the context still
 * exists, and the objects themselves live on.
 */
#include "platform/audio/Output.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/Listener.h"
#include "platform/audio/MovieBuffer.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/PannedVoice.h"
#include "platform/audio/PositionalVoice.h"
#include "platform/audio/Provider.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdio>

namespace audio
{

namespace
{

// Read by Output::Open only, so a change doesn't touch outputs already open.
OutputPolicy policy = OutputPolicy::DeviceOrSilent;
bool silentClock = true;
// Outputs with a live context, not owned here; the constructor adds and Close removes.
std::vector<Output*> openOutputs;

// The silent output renders at most this much real time at once, so a program that
// stalled does not spend long catching up.
constexpr double kMaxCatchUpSeconds = 10.0;
// Voices, streams and movie buffers are fed between blocks, as a sound device's mixer is
// fed between its periods.
constexpr int kRenderBlock = 1024;

// Context attributes: the rate, HRTF on or off, and for the silent output the sample
// layout it renders.
std::vector<ALCint> Attributes(bool silent, int rate, bool hrtf)
{
    // Pairs of attribute and value, ended by the single zero added last.
    std::vector<ALCint> attributes = {ALC_FREQUENCY, rate, ALC_HRTF_SOFT, hrtf ? ALC_TRUE : ALC_FALSE};
    if (silent)
    {
        attributes.insert(attributes.end(),
                          {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT});
    }
    attributes.push_back(0);
    return attributes;
}

// The name of the device as opened (the plain specifier only names the library).
const char* DeviceName(ALCdevice* device)
{
    const char* name = nullptr;
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT"))
        name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name || !*name)
        name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

} // namespace

void SetOutputPolicy(OutputPolicy value)
{
    policy = value;
}

void SetSilentClock(bool running)
{
    silentClock = running;
}

Output* Output::Open(int rate)
{
    if (policy == OutputPolicy::RefuseAll)
    {
        SetLastError("Sound output refused");
        return nullptr;
    }
    if (rate <= 0)
    {
        SetLastError("Invalid output rate %d", rate);
        return nullptr;
    }
    if (policy == OutputPolicy::DeviceOrSilent)
    {
        if (ALCdevice* device = alcOpenDevice(nullptr))
        {
            std::vector<ALCint> attributes = Attributes(false, rate, false);
            if (ALCcontext* context = alcCreateContext(device, attributes.data()))
                return new Output(device, context, false, rate);
            // A device without a context is of no use; close it and fall through to the silent
            // output.
            alcCloseDevice(device);
        }
    }
    // No sound card: a loopback device that the layer renders itself keeps everything
    // working, silently.
    if (ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr))
    {
        std::vector<ALCint> attributes = Attributes(true, rate, false);
        // The render format must be supported before the context is made, since Render always asks
        // for 16-bit stereo.
        if (alcIsRenderFormatSupportedSOFT(device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT))
            if (ALCcontext* context = alcCreateContext(device, attributes.data()))
                return new Output(device, context, true, rate);
        alcCloseDevice(device);
    }
    SetLastError("No sound output could be opened");
    return nullptr;
}

Output::Output(ALCdevice* device, ALCcontext* context, bool silent, int rate)
    : device(device), context(context), silent(silent), rate(rate)
{
    // Must come before any al call, which acts on the current context.
    alcMakeContextCurrent(context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    lastRender = std::chrono::steady_clock::now();
    providers.emplace_back(new Provider(*this, ProviderKind::StereoPan));
    providers.emplace_back(new Provider(*this, ProviderKind::Spatial));
    // Added last, so the indices of the first two providers don't depend on HRTF.
    if (HrtfAvailable())
        providers.emplace_back(new Provider(*this, ProviderKind::Hrtf));
    openOutputs.push_back(this);
}

// The player classes share no base here; each must offer the method the action calls by name. The
// action must not add or remove players, because the lists are being walked.
template <class Action> void Output::ForEachPlayer(Action action)
{
    for (auto& voice : voices)
        action(voice.get());
    for (auto& provider : providers)
        for (auto& voice : provider->voices)
            action(voice.get());
    for (MusicStream* stream : streams)
        action(stream);
}

Output::~Output()
{
    // Players must drop their mixer objects while their output pointers still work. Streams and
    // movie buffers belong to others and may outlive this object, so their pointers are cleared
    // afterwards.
    Close();
    for (MusicStream* stream : streams)
        stream->output = nullptr;
    for (MovieBuffer* buffer : movieBuffers)
        buffer->output = nullptr;
}

// The gate for mixer work: false once closed, otherwise this output's context is current on
// return.
bool Output::Bind() const
{
    if (!context)
        return false;
    if (alcGetCurrentContext() != context)
        alcMakeContextCurrent(context);
    return true;
}

std::string Output::Description() const
{
    // The requested rate stands in unless the device reports its actual one.
    ALCint frequency = rate;
    if (device)
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    char text[512];
    if (silent)
        std::snprintf(text, sizeof text, "silent output (no sound device could be opened), %d Hz, 16-bit stereo",
                      frequency);
    else
        std::snprintf(text, sizeof text, "%s, %d Hz, 16-bit stereo", device ? DeviceName(device) : "closed output",
                      frequency);
    return text;
}

std::string Output::VersionText() const
{
    if (!Bind())
        return std::string();
    const char* version = alGetString(AL_VERSION);
    const char* renderer = alGetString(AL_RENDERER);
    return std::string(renderer ? renderer : "") + " " + (version ? version : "");
}

void Output::SetMasterVolume(int volume)
{
    if (Bind())
        alListenerf(AL_GAIN, static_cast<float>(std::clamp(volume, 0, 127)) / 127.0f);
}

bool Output::Release()
{
    if (!Bind())
    {
        SetLastError("The output is closed");
        return false;
    }
    if (released)
    {
        SetLastError("The output is already released");
        return false;
    }
    // Brings a silent output up to the present, so the time before the release is still played.
    Pump();
    // Set before the players are held; MusicStream::Start reads it, so a stream started during the
    // loan waits too.
    released = true;
    ForEachPlayer([](auto* player) { player->Hold(); });
    return true;
}

bool Output::Reacquire()
{
    if (!Bind())
    {
        SetLastError("The output is closed");
        return false;
    }
    if (!released)
    {
        SetLastError("The output is not released");
        return false;
    }
    released = false;
    ForEachPlayer([](auto* player) { player->Resume(); });
    return true;
}

unsigned Output::NewSource()
{
    if (!Bind())
    {
        SetLastError("The output is closed");
        return 0;
    }
    // Clears any error left by an earlier call, which would otherwise be taken for a failure of
    // alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0)
    {
        SetLastError("No more voices available");
        return 0;
    }
    return source;
}

PannedVoice* Output::AllocateVoice()
{
    unsigned source = NewSource();
    if (!source)
        return nullptr;
    // Held by unique_ptr, so the pointer handed out stays good when the vector grows.
    voices.emplace_back(new PannedVoice(*this, source));
    return voices.back().get();
}

void Output::FreeVoice(PannedVoice* voice)
{
    // A pointer that isn't in the list, null included, is ignored.
    auto it = std::find_if(voices.begin(), voices.end(), [voice](const auto& v) { return v.get() == voice; });
    if (it != voices.end())
        voices.erase(it);
}

Provider* Output::GetProvider(int index)
{
    return index >= 0 && index < ProviderCount() ? providers[index].get() : nullptr;
}

void Output::Pump()
{
    // A call made while a pump is already running returns at once instead of recursing.
    if (pumping || !Bind())
        return;
    pumping = true;
    if (silent && silentClock)
    {
        auto now = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(now - lastRender).count();
        lastRender = now;
        // The fraction is carried over so the clock doesn't drift: at 22050 Hz, 0.01 s owes 220.5
        // frames, of which 220 are rendered and 0.5 waits for the next pump. A long stall owes at
        // most 220500.
        framesOwed += std::min(seconds, kMaxCatchUpSeconds) * rate;
        int frames = static_cast<int>(framesOwed);
        framesOwed -= frames;
        Render(frames);
    }
    // Render feeds the queues before each block, so what the last block used up is replaced here;
    // on a sound device this is the only feeding.
    ServiceAll();
    pumping = false;
}

void Output::Render(int frames)
{
    if (!silent || frames <= 0 || !Bind())
        return;
    scratch.resize(kRenderBlock * 2);
    // 2500 frames go as 1024, 1024 and 452, with the queues fed before each; rendered in one go, a
    // queue could run dry midway.
    while (frames > 0)
    {
        int block = std::min(frames, kRenderBlock);
        ServiceAll();
        alcRenderSamplesSOFT(device, scratch.data(), block);
        frames -= block;
    }
}

void Output::RenderSilently(int frames)
{
    // Does nothing on a sound device, where the call comes down to a Pump.
    Render(frames);
    Pump();
}

void Output::Poll()
{
    Pump();
    // Walks by index because a notice may allocate a voice, and a growing vector would invalidate
    // iterators.
    for (size_t i = 0; i < voices.size(); ++i)
    {
        PannedVoice* voice = voices[i].get();
        if (voice->NoticePending() && voice->PlayedOut())
        {
            // Cleared before the call, so a value the callback sets isn't wiped afterwards.
            voice->noticeDue = false;
            voice->notice(voice);
        }
    }
}

bool Output::HrtfAvailable()
{
    ALCint count = 0;
    if (device && alcIsExtensionPresent(device, "ALC_SOFT_HRTF"))
        alcGetIntegerv(device, ALC_NUM_HRTF_SPECIFIERS_SOFT, 1, &count);
    if (count <= 0)
        return false;
    // A sound device moves to the rate of the HRTF data; the silent output cannot, so
    // there HRTF works only at the data's own rates.
    if (!silent)
        return true;
    // Tried for real, then switched back off, so the output starts without HRTF.
    bool works = SetHrtf(true);
    SetHrtf(false);
    return works;
}

bool Output::SetHrtf(bool enabled)
{
    if (!Bind())
        return false;
    ALCint current = ALC_FALSE;
    alcGetIntegerv(device, ALC_HRTF_SOFT, 1, &current);
    // Already in the wanted state, so the device is spared a reset.
    if ((current == ALC_TRUE) == enabled)
        return true;
    std::vector<ALCint> attributes = Attributes(silent, rate, enabled);
    if (!alcResetDeviceSOFT(device, attributes.data()))
        return false;
    // A reset can succeed without granting HRTF, so the result is judged by the state read back.
    alcGetIntegerv(device, ALC_HRTF_SOFT, 1, &current);
    return (current == ALC_TRUE) == enabled;
}

void Output::AddStream(MusicStream* stream)
{
    // Not owned: a stream registers in its constructor and must be taken out in its destructor.
    streams.push_back(stream);
}

void Output::RemoveStream(MusicStream* stream)
{
    streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
}

void Output::AddMovieBuffer(MovieBuffer* buffer)
{
    movieBuffers.push_back(buffer);
}

void Output::RemoveMovieBuffer(MovieBuffer* buffer)
{
    movieBuffers.erase(std::remove(movieBuffers.begin(), movieBuffers.end(), buffer), movieBuffers.end());
}

void Output::ServiceAll()
{
    ForEachPlayer([](auto* player) { player->Service(); });
    // Fed even while the output is lent, since that is when the movie plays.
    for (MovieBuffer* buffer : movieBuffers)
        buffer->Service();
}

void Output::Close()
{
    if (!context)
        return;
    // Another output's context may be current, and Forget must delete objects in this one.
    Bind();
    ForEachPlayer([](auto* player) { player->Forget(); });
    for (MovieBuffer* buffer : movieBuffers)
        buffer->Forget();
    // A context must not be current when destroyed, and it must be gone before its device closes.
    // Other outputs make their own current again at their next Bind.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    // A null context makes Bind fail and a second Close return at once.
    context = nullptr;
    device = nullptr;
    openOutputs.erase(std::remove(openOutputs.begin(), openOutputs.end(), this), openOutputs.end());
}

void Shutdown()
{
    // Close takes the output off the list, which ends the loop; the Output objects are not
    // deleted.
    while (!openOutputs.empty())
        openOutputs.back()->Close();
}

} // namespace audio
