#pragma once

#include <cstdint>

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
