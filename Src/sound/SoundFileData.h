#pragma once

#include "core/qList.h"
#include "sound/Sound.h"

#include <cstdint>
#include <cstring>

namespace audio
{
class SoundImage;
}

//! One sound file in memory, shared by every sound of one class made from that file name
//! (compared byte for byte, letter case counting).
struct SoundFileData
{
    char* name = nullptr;              //!< the file name as given (heap)
    audio::SoundImage* data = nullptr; //!< the whole file
    int32_t size = 0;                  //!< bytes in the file
    int32_t users = 0;                 //!< sounds sharing the record
};

//! Drops one user of the record; the last one frees the name, the image and the record.
void ReleaseSoundFile(SoundFileData* record);

//! A new record with one user, holding the whole file. Null after an error, which is set on
//! the sound as "ERROR: <className>::Create - ...".
SoundFileData* ReadSoundFile(Sound& sound, const char* className, const char* fileName);

//! The record for a sound of class S being created on sounds: shared (one more user) with
//! the first listed sound of its type whose file has the name, else read from disk. Null
//! after an error, which is set on the sound.
template <class S>
SoundFileData* AttachSoundFile(S& sound, const qList<Sound>& sounds, const char* className, const char* fileName)
{
    for (qListNode<Sound>* node = sounds.head; node != nullptr && fileName != nullptr; node = node->next)
    {
        if (node->item->type != sound.type)
            continue;
        SoundFileData* other = static_cast<S*>(node->item)->file;
        if (other != nullptr && std::strcmp(other->name, fileName) == 0)
        {
            ++other->users;
            return other;
        }
    }
    return ReadSoundFile(sound, className, fileName);
}
