/*
 * Manages one way of playing positional sound: its open count, its listener's pose and the voices
 * it owns. The first Open makes sure that no other provider of the output is open and sets the
 * HRTF mode; until then OpenListener and AllocateVoice fail. Voices read the pose kept here when
 * they place themselves under StereoPan, and PlaceAll carries a changed pose to the mixer. The
 * last Close destroys voices and listener, so pointers handed out earlier end there.
 */
#include "platform/audio/Provider.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/Listener.h"
#include "platform/audio/Output.h"
#include "platform/audio/PositionalVoice.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>

namespace audio
{

namespace
{

// Indexed by ProviderKind. The first is the name the system's texts and stored settings
// give the provider that always works.
const char* const kNames[] = {"Miles Fast 2D Positional Audio", "OpenAL Soft 3D", "OpenAL Soft HRTF"};
constexpr int kMaxSamples = 32;

} // namespace

Provider::Provider(Output& output, ProviderKind kind) : output(output), kind(kind) {}

// Defined here because destroying the unique_ptr members needs the complete Listener and
// PositionalVoice types.
Provider::~Provider() = default;

const char* Provider::Name() const
{
    return kNames[static_cast<int>(kind)];
}

bool Provider::TextAttribute(const char* attribute, const char** value) const
{
    if (!attribute || !value || std::strcmp(attribute, "Name") != 0)
        return false;
    *value = Name();
    return true;
}

bool Provider::IntAttribute(const char* attribute, int* value) const
{
    if (!attribute || !value || std::strcmp(attribute, "Maximum supported samples") != 0)
        return false;
    *value = kMaxSamples;
    return true;
}

bool Provider::Open()
{
    if (!output.Bind())
    {
        SetLastError("The output is closed");
        return false;
    }
    if (opens > 0)
    {
        ++opens;
        return true;
    }
    // This provider's own count is 0 here, so the loop cannot find it.
    for (int i = 0; i < output.ProviderCount(); ++i)
        if (output.GetProvider(i)->IsOpen())
        {
            SetLastError("Another 3D provider is open");
            return false;
        }
    if (!output.SetHrtf(kind == ProviderKind::Hrtf))
    {
        SetLastError(kind == ProviderKind::Hrtf ? "HRTF could not be enabled on this output"
                                                : "HRTF could not be turned off on this output");
        return false;
    }
    // Counted only after the checks have passed, so a failed Open needs no Close.
    ++opens;
    return true;
}

void Provider::Close()
{
    // A Close without an Open is ignored.
    if (opens == 0 || --opens > 0)
        return;
    // HRTF stays on until another provider opens: turning it off resets the device, which
    // nothing needs until then.
    voices.clear();
    listener.reset();
}

Listener* Provider::OpenListener()
{
    if (!IsOpen())
    {
        SetLastError("The 3D provider is not open");
        return nullptr;
    }
    if (!listener)
    {
        listener.reset(new Listener(*this));
        // A new listener starts at the origin facing +z, whatever pose the previous one left.
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        const float ahead[3] = {0.0f, 0.0f, 1.0f};
        const float above[3] = {0.0f, 1.0f, 0.0f};
        std::copy(origin, origin + 3, position);
        std::copy(ahead, ahead + 3, facing);
        std::copy(above, above + 3, up);
        PlaceAll();
    }
    return listener.get();
}

void Provider::CloseListener()
{
    listener.reset();
}

PositionalVoice* Provider::AllocateVoice()
{
    if (!IsOpen() || !output.Bind())
    {
        SetLastError("The 3D provider is not open");
        return nullptr;
    }
    if (static_cast<int>(voices.size()) >= kMaxSamples)
    {
        SetLastError("All samples of the 3D provider are in use");
        return nullptr;
    }
    unsigned source = output.NewSource();
    if (!source)
        return nullptr;
    // The constructor is private and Provider is a friend, so make_unique could not call it.
    voices.emplace_back(new PositionalVoice(*this, output, source));
    voices.back()->Place();
    return voices.back().get();
}

void Provider::FreeVoice(PositionalVoice* voice)
{
    // A pointer this provider does not own, null included, matches nothing and is ignored.
    auto it = std::find_if(voices.begin(), voices.end(), [voice](const auto& v) { return v.get() == voice; });
    if (it != voices.end())
        voices.erase(it);
}

int Provider::ActiveVoiceCount()
{
    int count = 0;
    for (auto& voice : voices)
        if (voice->Status() == kVoicePlaying)
            ++count;
    return count;
}

void Provider::PlaceAll()
{
    if (!IsOpen() || !output.Bind())
        return;
    if (kind == ProviderKind::StereoPan)
    {
        // Side and gain depend on the listener here, so each ready voice is worked out again; for
        // the other kinds the mixer does this from its own listener.
        for (auto& voice : voices)
            if (voice->Ready())
                voice->Place();
        return;
    }
    // The mixer is right-handed: the engine's z axis points the other way.
    alListener3f(AL_POSITION, position[0], position[1], -position[2]);
    // OpenAL takes the forward vector first, then the up vector.
    const float orientation[6] = {facing[0], facing[1], -facing[2], up[0], up[1], -up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
}

} // namespace audio
