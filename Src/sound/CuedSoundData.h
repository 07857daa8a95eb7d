#pragma once

#include <cstdint>

class Sound;
struct SoundFileData;

//! A play queued on a busy 2D handle: a copy of the settings block of the 2D sample that
//! queued it, taken when it was queued, and that sample, so that its entries go with it.
struct Cued_Sound2D_Data
{
    const Sound* owner = nullptr;
    SoundFileData* file = nullptr;
    int32_t loopStart = -1;
    int32_t loopEnd = -1;
    int32_t loopCount = 1;
    int32_t pan = 64;
    int32_t rate = 22050;
    int32_t reverbRoom = 0;
    float reverbLevel = 0.03f;
    float reverbTime = 1.493f;
    int32_t volume = 100;
};

//! A play queued on a busy 3D handle. Nothing queues 3D plays; the lists exist so that
//! a 3D handle with queued plays is never taken.
struct Cued_Sound3D_Data
{
};

//! The configuration tool's per-handle record; nothing fills its lists.
struct Q_Sound_Info
{
};
