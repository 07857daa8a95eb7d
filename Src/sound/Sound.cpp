/*
 * Keeps the last error text of a sound, passing it on to the system's log, and numbers the plays
 * of a handle.
 */
#include "sound/Sound.h"

#include "sound/SoundSystem.h"

#include <cstdarg>

SoundSystem* Sound::soundSystem = nullptr;

Sound::~Sound()
{
    delete[] lastError;
}

void Sound::SetError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatErrorText(lastError, format, args);
    va_end(args);
    if (soundSystem)
        soundSystem->LogLine("%s", lastError);
}

int NextPlayId(intptr_t current, int count)
{
    // The remainder is the handle's index, so the restarted series still leads to the same handle.
    if (current > INT_MAX - count)
        current %= count;
    return static_cast<int>(current) + count;
}
