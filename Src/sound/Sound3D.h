#pragma once

#include "sound/Sound.h"

#include <cstdint>

namespace audio
{
class PositionalVoice;
}

struct SoundFileData;

//! A positional sample: the settings it hands to a 3D handle when it plays, and the
//! file it plays, shared with every Sound3D of the same file name on the system.
//! Until Create has succeeded on an enabled system every operation does nothing and
//! returns its failure value.
class Sound3D : public Sound
{
public:
    Sound3D();
    ~Sound3D() override;

    //! 0, or -1 with the last error set. On a disabled system nothing is loaded and the
    //! result is 0.
    int Create(SoundSystem* system, const char* fileName) override;
    //! Ends its plays, leaves the system's list and drops its file; a second call does nothing.
    void Destroy() override;

    //! Plays on the first finished 3D handle without queued plays: the play id, or -1
    //! when none is free. kKeepStoredValue for either argument keeps the stored value;
    //! any other value is stored first.
    int Play(int volume, int loopCount);
    void Stop(int playId);
    //! 1 while the play is current and playing.
    int IsPlaying(int playId);
    //! 1 while the play is current and held.
    int IsStopped(int playId);
    //! Each setter stores the value for later plays and, unless playId is
    //! kStoredValueOnly, applies it to the play when it is current.
    void SetDistances(float maximum, float minimum, int playId);
    void SetLoopCount(int count, int playId);
    void SetPlaybackRate(int rate, int playId);
    void SetPosition(float x, float y, float z, int playId);
    //! The 3D handle that carries the play now, or null.
    audio::PositionalVoice* FindHandle(int playId);

    SoundFileData* file = nullptr;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    int32_t coneOuterVolume = 127;
    float maxDistance = 200.0f;
    float minDistance = 1.0f;
    float effectsLevel = 0.0f;
    int32_t loopBlockStart = -1;
    int32_t loopBlockEnd = -1;
    int32_t loopCount = 1;
    float obstruction = 0.0f;
    float occlusion = 0.0f;
    float facing[3] = {0.0f, 0.0f, 1.0f};
    float up[3] = {0.0f, 1.0f, 0.0f};
    int32_t playbackRate = 22050;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    int32_t volume = 100;

private:
    bool Usable() const;
};
