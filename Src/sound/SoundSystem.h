#pragma once

#include "core/qList.h"
#include "sound/CuedSoundData.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace audio
{
class Listener;
class Output;
class PannedVoice;
class PositionalVoice;
class Provider;
} // namespace audio

class Sound;

//! The engine's sound system: the digital output, the pools of 2D and 3D sample handles,
//! the 3D providers and the listener, and the log file "sound.log". One exists per program.
//! While it is not enabled every operation does nothing.
class SoundSystem
{
public:
    //! Opens "sound.log" in the current folder; nothing else starts until Create.
    SoundSystem();
    //! Close, then empties the sound list (the sounds are not deleted).
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    //! Opens the output at rate Hz with up to handleCount 2D handles, or, with enable 0,
    //! leaves the system silent. 0, or -1 with the last error set.
    int Create(int enable, int handleCount, int rate, const char* folder);
    //! Lists the 3D providers that open.
    void Init3D();
    //! The first provider named by a line of "prov.rnk" in the folder, or -1.
    int GetBest3DProvider();
    //! The provider's attribute; callers ask for "Name". The value is left alone for an
    //! unknown provider or attribute.
    void Get3DProviderAttribute(int index, const char* name, const char** value);
    void Get3DProviderAttribute(int index, const char* name, int* value);
#if !defined(TESK_BUILD_CONFIG)
    //! Opens the provider, its listener and its 3D handles. 0, or -1 with the last error set.
    int Open3DProvider(int index);
    //! Playing 3D samples; -1 while disabled or before a provider was opened.
    int GetActive3DSampleCount();
    void SetListenerPosition(float x, float y, float z);
    void SetListenerOrientation(float facingX, float facingY, float facingZ, float upX, float upY, float upZ);
    //! 0 to 127.
    void SetMasterVolume(int volume);
#endif
#if defined(TESK_BUILD_GAME)
    //! Closes the open provider with its listener, 3D handles and cue lists; the index
    //! is kept for Reacquire. 0, or -1 while disabled.
    int Close3DProvider();
    //! Lends the output to the movie player, closing the 3D provider first.
    int Release();
    //! Takes the output back and opens the provider again.
    int Reacquire();
    //! Ends every 2D and 3D play with its queued plays and pauses every stream.
    void StopAll();
#endif
    //! Releases handles, provider and output and closes the log.
    void Close();

    void OpenLog(const char* fileName);
    //! Writes one formatted line (at most 2047 characters) and flushes; nothing without a
    //! log or with a format longer than 1792 characters.
    void LogLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    //! Formats the last-error text and writes it to the log as it stands.
    void SetError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    //! Every sound created on this system (not owned).
    qList<Sound> sounds;
    audio::Output* digitalDriver = nullptr;
    //! The 2D handles; each carries its index in user word 0 (not in the configuration tool).
    std::vector<audio::PannedVoice*> handles2D;
    int32_t handle2DCount = 0;
#if !defined(TESK_BUILD_CONFIG)
    //! Queued plays, one list per 2D handle.
    std::unique_ptr<qList<Cued_Sound2D_Data>[]> cueLists2D;
#else
    //! One list per requested 2D handle.
    std::unique_ptr<qList<Q_Sound_Info>[]> soundInfoLists;
    int32_t soundInfoCount = 0;
#endif
    //! The providers that opened during Init3D, in the layer's order.
    std::vector<audio::Provider*> providers3D;
    int32_t providerCount = 0;
    int32_t openProvider = -1;
#if !defined(TESK_BUILD_CONFIG)
    //! The 3D handles; user word 0 holds the current play id (the index until the first
    //! play), user word 1 the Sound3D playing on it.
    std::vector<audio::PositionalVoice*> handles3D;
    int32_t handle3DCount = 0;
    std::unique_ptr<qList<Cued_Sound3D_Data>[]> cueLists3D;
    audio::Listener* listener = nullptr;
#endif
    uint8_t enabled = 0;
    int32_t rate = 22050;
    char folder[256] = "";
    //! Heap text of kBoundedTextSize bytes, or null before the first error.
    char* lastError = nullptr;
    FILE* log = nullptr;

private:
    audio::Provider* Provider3D(int index) const;
#if !defined(TESK_BUILD_CONFIG)
    //! Closes the open provider, its listener, its 3D handles and their cue lists.
    void Release3D();
#endif
};

//! Formats into text (allocated with kBoundedTextSize bytes when null): the last-error
//! texts of the sound system and its sounds.
void FormatErrorText(char*& text, const char* format, va_list args);

#if defined(TESK_BUILD_GAME)
//! Registers SoundShutdownAtExit to run at program exit (once, however often called).
void RegisterSoundShutdown();
//! Shuts the sound layer down: closes whatever output is still open.
void SoundShutdownAtExit();
#endif
