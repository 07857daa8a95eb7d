/*
 * Plays one disk file through an audio::MusicStream and keeps the object in the sound system's
 * list while that stream is open. Create has to succeed before the playback calls have any effect,
 * since each of them asks Usable first. Destroy takes down what Create built, and both the
 * destructor and a repeated Create go through it.
 */
#include "game/platform/SoundStream.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/MusicStream.h"
#include "sound/SoundSystem.h"

#include <cstdlib>
#include <cstring>

SoundStream::SoundStream()
{
    type = 2;
}

SoundStream::~SoundStream()
{
    Destroy();
}

bool SoundStream::Usable() const
{
    return stream != nullptr && soundSystem != nullptr && soundSystem->enabled;
}

int SoundStream::Create(SoundSystem* system, const char* name)
{
    // Opened once already: close that first, or it would stay listed and open for ever.
    if (stream != nullptr || fileName != nullptr)
        Destroy();
    soundSystem = system;
    if (system == nullptr || !system->enabled || system->digitalDriver == nullptr)
        return 0;
    // The copy lets the caller's string go away. strdup allocates with malloc, so Destroy releases
    // it with free, not delete.
    fileName = name != nullptr ? strdup(name) : nullptr;
    if (fileName == nullptr)
    {
        SetError("ERROR: SoundStream::Create - Unable to allocate Filename string");
        return -1;
    }
    stream = audio::MusicStream::Open(*system->digitalDriver, fileName);
    if (stream == nullptr)
    {
        SetError("ERROR: SoundStream::Create - %s", audio::LastError());
        return -1;
    }
    system->sounds.AddHead(this);
    return 0;
}

void SoundStream::Destroy()
{
    // An open stream means this object is listed, because AddHead directly follows a successful
    // open; after a failed Create there is nothing to remove.
    if (stream != nullptr && soundSystem != nullptr)
        soundSystem->sounds.Remove(this);
    delete stream;
    stream = nullptr;
    std::free(fileName);
    fileName = nullptr;
    delete[] lastError;
    lastError = nullptr;
}

void SoundStream::SetLoopCount(int count)
{
    if (Usable())
        stream->SetLoopCount(count);
}

void SoundStream::SetVolume(int volume)
{
    if (Usable())
        stream->SetVolume(volume);
}

void SoundStream::Start()
{
    if (Usable())
        stream->Start();
}

void SoundStream::Pause()
{
    if (Usable())
        stream->Pause(true);
}
