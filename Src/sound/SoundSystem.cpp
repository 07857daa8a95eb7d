/*
 * Runs the audio output, its pools of 2D and 3D handles, the 3D providers and the log. Create
 * opens the output and allocates the 2D handles, Init3D collects the providers that can be opened,
 * and Open3DProvider fills the 3D pool from one of them, so they have to be called in that order.
 * Close undoes it all and leaves the system disabled. Sounds are listed here but not owned: the
 * destructor unlinks them without deleting them. The build macros decide which of these parts
 * exist.
 */
#include "sound/SoundSystem.h"

#include "core/TextUtils.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/DataPath.h"
#include "platform/audio/Listener.h"
#include "platform/audio/Output.h"
#include "platform/audio/PannedVoice.h"
#include "platform/audio/PositionalVoice.h"
#include "platform/audio/Provider.h"
#if !defined(TESK_BUILD_CONFIG)
#include "sound/Sound.h"
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Longest version text kept for the log.
constexpr size_t kVersionMax = 127;
// Longest ranking line compared at once.
constexpr int kRankingLine = 128;

// Empties a list that owns its items. The item pointer is taken out before its node is unlinked,
// because the node is not to be read after that.
template <class T> void DeleteItems(qList<T>& list)
{
    while (list.head)
    {
        T* item = list.head->item;
        list.Unlink(list.head);
        delete item;
    }
}

} // namespace

SoundSystem::SoundSystem()
{
    // The log opens before anything else so that Create can already report to it.
    OpenLog("sound.log");
}

SoundSystem::~SoundSystem()
{
    Close();
#if !defined(TESK_BUILD_CONFIG)
    // Another system may have been set since, so the pointer is cleared only if it still names
    // this one. A sound destroyed later then finds null and skips the list and handles that are
    // gone.
    if (Sound::soundSystem == this)
        Sound::soundSystem = nullptr;
#endif
    while (sounds.head)
        sounds.Unlink(sounds.head);
}

int SoundSystem::Create(int enable, int handleCount, int outputRate, const char* milesFolder)
{
    rate = outputRate;
    // A null folder becomes an empty text, and one longer than the buffer is cut to fit.
    std::snprintf(folder, sizeof folder, "%s", milesFolder ? milesFolder : "");
    if (!enable)
    {
#if defined(TESK_BUILD_CONFIG)
        LogLine("Miles Sound System version 6.0m Deactivated\n");
#else
        LogLine("Miles Sound System Deactivated\n");
#endif
        enabled = 0;
        return 0;
    }
    enabled = 1;
    // A second Create without a Close in between fails and leaves the open output and its handles
    // in place.
    if (digitalDriver)
    {
        SetError("ERROR: SoundSystem::Create - MSS already initialized.");
        return -1;
    }
#if defined(TESK_BUILD_GAME)
    RegisterSoundShutdown();
#endif
    digitalDriver = audio::Output::Open(rate);
    if (!digitalDriver)
    {
        SetError("ERROR: SoundSystem::Create - %s", audio::LastError());
        // Without an output the system cannot work: it stays silent rather than
        // reaching a layer that never started.
        enabled = 0;
        return -1;
    }

    // Getting fewer handles than asked for is not an error: a request for 64 that is refused after
    // 32 leaves handle2DCount at 32.
    for (int i = 0; i < handleCount; ++i)
    {
        audio::PannedVoice* handle = digitalDriver->AllocateVoice();
        if (!handle)
            break;
#if !defined(TESK_BUILD_CONFIG)
        // The starting id is the handle's index. Being below the handle count, it names no play
        // for FindPlayHandle, and NextPlayId counts up from it.
        handle->SetUserWord(0, i);
#endif
        handles2D.push_back(handle);
    }
    handle2DCount = static_cast<int32_t>(handles2D.size());
#if defined(TESK_BUILD_CONFIG)
    // Sized by the handles asked for, not those obtained. A negative request is held at 0, since
    // as an unsigned array size it would become huge.
    soundInfoCount = std::max(handleCount, 0);
    soundInfoLists = std::make_unique<qList<Q_Sound_Info>[]>(soundInfoCount);
#else
    cueLists2D = std::make_unique<qList<Cued_Sound2D_Data>[]>(handle2DCount);
#endif

    std::string version = digitalDriver->VersionText().substr(0, kVersionMax);
    std::string device = "Device: " + digitalDriver->Description();
#if defined(TESK_BUILD_CONFIG)
    LogLine("Miles Sound System version 6.0h Initialized");
    LogLine("\t%s", device.c_str());
    LogLine("\tMiles DLL version: %s", version.c_str());
#else
    LogLine("Miles Sound System Initialized");
    LogLine("\tVersion: %s", version.c_str());
    LogLine("\t%s", device.c_str());
#endif
    LogLine("\tMaximum number of samples: %d", handleCount);
    LogLine("\tTotal number of samples allocated: %d\n", handle2DCount);
    return 0;
}

void SoundSystem::Init3D()
{
    if (!enabled || !digitalDriver)
        return;
    LogLine("Initializing 3D...");
    providers3D.clear();
    providerCount = 0;
    for (int i = 0; i < digitalDriver->ProviderCount(); ++i)
    {
        // Each provider is opened only to see whether it works and is then closed again. Those
        // that fail are left out, so positions in providers3D can differ from the driver's: if
        // provider 1 of 0, 1 and 2 fails, index 1 here means the driver's provider 2.
        audio::Provider* provider = digitalDriver->GetProvider(i);
        if (!provider->Open())
        {
            SetError("\tSoundSystem::Init3D - %s", audio::LastError());
            continue;
        }
        providers3D.push_back(provider);
        provider->Close();
    }
    providerCount = static_cast<int32_t>(providers3D.size());
}

audio::Provider* SoundSystem::Provider3D(int index) const
{
    // Out-of-range indexes give null, including the -1 that Close leaves in openProvider, so
    // callers test the result and not the index.
    return index >= 0 && index < providerCount ? providers3D[index] : nullptr;
}

int SoundSystem::GetBest3DProvider()
{
    if (!enabled)
        return -1;
    // The suffix adds 9 characters, so the 16 extra bytes hold it even when the folder buffer is
    // full.
    char path[sizeof folder + 16];
    std::snprintf(path, sizeof path, "%s\\prov.rnk", folder);
    FILE* file = std::fopen(audio::FindDataFile(path).c_str(), "rt");
    if (!file)
    {
        SetError("ERROR: SoundSystem::GetBest3DProvider - File %s not found", path);
        return -1;
    }
    char line[kRankingLine];
    while (!std::feof(file))
    {
        if (!std::fgets(line, sizeof line, file))
        {
            SetError("ERROR: SoundSystem::GetBest3DProvider - fgets() error");
            break;
        }
        // The file may come with CR LF line ends.
        size_t length = std::strlen(line);
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\r')
            line[--length] = '\0';
        // The comparison needs the whole name in the same letter case, which is why the line end
        // was cut off first. The order of the file decides, not that of providers3D: the first
        // line that names a collected provider wins, and names that match none are passed over.
        for (int i = 0; i < providerCount; ++i)
        {
            const char* name = nullptr;
            if (providers3D[i]->TextAttribute("Name", &name) && std::strcmp(line, name) == 0)
            {
                std::fclose(file);
                return i;
            }
        }
    }
    std::fclose(file);
    return -1;
}

void SoundSystem::Get3DProviderAttribute(int index, const char* name, const char** value)
{
    // With the system disabled or the index out of range, value is left untouched, so the caller
    // has to give it a starting value.
    if (audio::Provider* provider = enabled ? Provider3D(index) : nullptr)
        provider->TextAttribute(name, value);
}

void SoundSystem::Get3DProviderAttribute(int index, const char* name, int* value)
{
    if (audio::Provider* provider = enabled ? Provider3D(index) : nullptr)
        provider->IntAttribute(name, value);
}

#if !defined(TESK_BUILD_CONFIG)

int SoundSystem::Open3DProvider(int index)
{
    if (!enabled)
        return -1;
    LogLine("\nOpening 3D provider...");
    // The index is checked before Release3D runs, so an invalid one leaves the present provider
    // and its handles working. A provider that fails to open is noticed only after the old handles
    // are gone.
    audio::Provider* provider = Provider3D(index);
    if (!provider)
    {
        SetError("ERROR: SoundSystem::Open3DProvider - Invalid provider index");
        return -1;
    }
    // A provider opened before would otherwise keep its handles and listener for ever.
    Release3D();
    if (!provider->Open())
    {
        SetError("ERROR: SoundSystem::Open3DProvider - %s", audio::LastError());
        return -1;
    }
    // Changed only now because Release3D, called above, needs the old index to find the provider
    // it has to close.
    openProvider = index;
    listener = provider->OpenListener();

    // Starts at 0, so that if the attribute call leaves it alone, no handles are allocated.
    int maximum = 0;
    provider->IntAttribute("Maximum supported samples", &maximum);
    for (int i = 0; i < maximum; ++i)
    {
        audio::PositionalVoice* handle = provider->AllocateVoice();
        if (!handle)
            break;
        handle->SetUserWord(0, i);
        handles3D.push_back(handle);
    }
    handle3DCount = static_cast<int32_t>(handles3D.size());
    cueLists3D = std::make_unique<qList<Cued_Sound3D_Data>[]>(handle3DCount);

    LogLine("\t3D provider: %s", provider->Name());
    LogLine("\tMaximum number of 3D samples: %d", maximum);
    LogLine("\tTotal number of 3D samples allocated: %d\n", handle3DCount);
    return 0;
}

void SoundSystem::Release3D()
{
    // The queued plays go first, while handle3DCount still tells how many lists there are.
    for (int i = 0; i < handle3DCount && cueLists3D; ++i)
        DeleteItems(cueLists3D[i]);
    cueLists3D.reset();
    audio::Provider* provider = Provider3D(openProvider);
    // The handles go back to the provider that allocated them before it is closed below.
    for (audio::PositionalVoice* handle : handles3D)
        if (provider)
            provider->FreeVoice(handle);
    handles3D.clear();
    handle3DCount = 0;
    if (provider && provider->IsOpen())
    {
        if (listener)
            provider->CloseListener();
        provider->Close();
    }
    // openProvider keeps its value here, which is how Reacquire knows what to open again after
    // Release.
    listener = nullptr;
}

int SoundSystem::GetActive3DSampleCount()
{
    audio::Provider* provider = enabled ? Provider3D(openProvider) : nullptr;
    return provider ? provider->ActiveVoiceCount() : -1;
}

void SoundSystem::SetListenerPosition(float x, float y, float z)
{
    if (enabled && listener)
        listener->SetPosition(x, y, z);
}

void SoundSystem::SetListenerOrientation(float facingX, float facingY, float facingZ, float upX, float upY, float upZ)
{
    if (enabled && listener)
        listener->SetOrientation(facingX, facingY, facingZ, upX, upY, upZ);
}

void SoundSystem::SetMasterVolume(int volume)
{
    if (enabled && digitalDriver)
        digitalDriver->SetMasterVolume(volume);
}

#endif

#if defined(TESK_BUILD_GAME)

int SoundSystem::Close3DProvider()
{
    if (!enabled)
        return -1;
    Release3D();
    LogLine("%s", "");
    LogLine("3D provider closed");
    return 0;
}

int SoundSystem::Release()
{
    if (!enabled)
        return 0;
    // The 3D handles are freed here and allocated anew by Reacquire, with ids that start over from
    // their indexes; the 2D handles stay in their pool.
    Close3DProvider();
    if (!digitalDriver || !digitalDriver->Release())
    {
        SetError("ERROR: SoundSystem::Release - %s", digitalDriver ? audio::LastError() : "no output");
        return -1;
    }
    LogLine("Digital handle released");
    return 0;
}

int SoundSystem::Reacquire()
{
    if (!enabled)
        return 0;
    if (!digitalDriver || !digitalDriver->Reacquire())
    {
        SetError("ERROR: SoundSystem::Reacquire - %s", digitalDriver ? audio::LastError() : "no output");
        return -1;
    }
    LogLine("%s", "");
    LogLine("Digital handle reacquired");
    // Nothing to reopen when no provider had been opened.
    if (openProvider >= 0)
        Open3DProvider(openProvider);
    return 0;
}

void SoundSystem::StopAll()
{
    if (!enabled)
        return;
    // Queues are emptied before the handles are ended, so that no play is left waiting on a handle
    // that has just finished.
    for (int i = 0; i < handle2DCount && cueLists2D; ++i)
        DeleteItems(cueLists2D[i]);
    for (audio::PannedVoice* handle : handles2D)
        handle->End();
    for (int i = 0; i < handle3DCount && cueLists3D; ++i)
        DeleteItems(cueLists3D[i]);
    for (audio::PositionalVoice* handle : handles3D)
        handle->End();
    // Streams are reached through the list of sounds and are paused, not ended; the samples were
    // already ended through their handles.
    for (qListNode<Sound>* node = sounds.head; node; node = node->next)
        if (node->item->type == 2)
            node->item->Pause();
}

void SoundShutdownAtExit()
{
    audio::Shutdown();
}

void RegisterSoundShutdown()
{
    // atexit runs a function once for each time it was registered, so the flag keeps the shutdown
    // to a single run however often Create is called.
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        std::atexit(SoundShutdownAtExit);
    }
}

#endif

// Can run twice, as happens when a caller closes the system before destroying it: pointers, pools
// and counts are reset, so the second pass finds nothing to free and LogLine returns at once
// without a log.
void SoundSystem::Close()
{
    LogLine("\nMiles Sound System closed");
#if defined(TESK_BUILD_CONFIG)
    for (int i = 0; i < soundInfoCount && soundInfoLists; ++i)
        DeleteItems(soundInfoLists[i]);
    soundInfoLists.reset();
    soundInfoCount = 0;
#else
    for (int i = 0; i < handle2DCount && cueLists2D; ++i)
        DeleteItems(cueLists2D[i]);
    cueLists2D.reset();
#endif
    // Voices are freed through the driver that allocated them, so this must come before the driver
    // is deleted.
    for (audio::PannedVoice* handle : handles2D)
        if (digitalDriver)
            digitalDriver->FreeVoice(handle);
    handles2D.clear();
    handle2DCount = 0;
#if !defined(TESK_BUILD_CONFIG)
    // Release3D looks its provider up in providers3D by openProvider, so it has to run before
    // either is reset and before the driver that supplied the providers is deleted.
    Release3D();
#endif
    providers3D.clear();
    providerCount = 0;
    openProvider = -1;
    delete digitalDriver;
    digitalDriver = nullptr;
    enabled = 0;
    if (log)
    {
        std::fputs("\n***SoundSystem log closed***\n", log);
        std::fclose(log);
        log = nullptr;
    }
    delete[] lastError;
    lastError = nullptr;
}

void SoundSystem::OpenLog(const char* fileName)
{
    if (log)
        std::fclose(log);
    // If the file cannot be opened, log stays null; LogLine then drops its lines and the system
    // runs without a log.
    log = std::fopen(fileName, "wt");
    LogLine("***SoundSystem log opened***\n");
}

void SoundSystem::LogLine(const char* format, ...)
{
    // A format string that is too long is dropped whole, not cut, because a cut could fall inside
    // a conversion.
    if (!log || !format || std::strlen(format) > static_cast<size_t>(kBoundedFormatMax))
        return;
    char text[kBoundedTextSize];
    text[0] = '\0';
    va_list args;
    va_start(args, format);
    BoundedFormatV(text, format, args);
    va_end(args);
    std::fputs(text, log);
    std::fputc('\n', log);
    // Flushing after each line keeps the text in the file even if the program ends before Close.
    std::fflush(log);
}

void SoundSystem::SetError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatErrorText(lastError, format, args);
    va_end(args);
    // The text goes in as an argument, not as the format: a percent sign in it, from a file name
    // for instance, would otherwise be read as a conversion.
    LogLine("%s", lastError);
}

void FormatErrorText(char*& text, const char* format, va_list args)
{
    // The buffer is allocated on the first error and reused for later ones. The pointer is taken
    // by reference so that the owner's member receives it, and the owner frees it with delete[].
    if (!text)
        text = new char[kBoundedTextSize];
    text[0] = '\0';
    BoundedFormatV(text, format, args);
}
