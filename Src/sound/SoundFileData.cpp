/*
 * Reads sound files into records that several sounds can share, and counts their users. A record
 * starts with one user, AttachSoundFile adds more, and ReleaseSoundFile frees it when the last one
 * leaves.
 */
#include "sound/SoundFileData.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/SoundImage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

void ReleaseSoundFile(SoundFileData* record)
{
    if (!record || --record->users > 0)
        return;
    // The name comes from strdup, so it has to go back through free and not delete[].
    std::free(record->name);
    delete record->data;
    delete record;
}

SoundFileData* ReadSoundFile(Sound& sound, const char* className, const char* fileName)
{
    auto* record = new SoundFileData;
    record->name = fileName ? strdup(fileName) : nullptr;
    // A null fileName ends here too, with the same error text as a failed copy.
    if (!record->name)
    {
        delete record;
        sound.SetError("ERROR: %s::Create - Unable to allocate Filename string", className);
        return nullptr;
    }
    record->data = audio::SoundImage::ReadFile(fileName);
    if (!record->data)
    {
        sound.SetError("ERROR: %s::Create - %s (%s)", className, audio::LastError(), fileName);
        std::free(record->name);
        delete record;
        return nullptr;
    }
    // A file too large for int32_t is recorded as INT32_MAX bytes instead of wrapping to a
    // negative size.
    record->size = static_cast<int32_t>(std::min<size_t>(record->data->Size(), INT32_MAX));
    record->users = 1;
    return record;
}
