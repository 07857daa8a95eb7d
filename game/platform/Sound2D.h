#pragma once

#include "sound/Sound.h"

#include <cstdint>

namespace audio
{
class PannedVoice;
}

struct Cued_Sound2D_Data;
struct SoundFileData;

//! Play-id argument of Cue: start a new chain and queue nothing before it.
constexpr int kNewChain = -3000;

//! A sample without a place (interface clicks, tool sounds, calls, voices). It shares its
//! file's data with every other 2D sound of the same file name, plays on the sound
//! system's 2D handles, names each play by a play id, and can queue further plays to
//! follow a running one on the same handle. Until Create has succeeded on an enabled
//! system every operation does nothing and returns its failure value.
class Sound2D : public Sound
{
public:
    Sound2D();
    ~Sound2D() override;

    //! 0, or -1 with the last error set. On a disabled system nothing is loaded and the
    //! result is 0.
    int Create(SoundSystem* system, const char* fileName) override;
    //! Leaves the system's list, ends the plays it started and drops its queued plays,
    //! then lets go of its file; a second call does nothing.
    void Destroy() override;

    //! Plays on the first finished 2D handle without queued plays: the play id, or -1.
    //! kKeepStoredValue for either argument keeps the stored value; any other is stored first.
    int Play(int volume, int loopCount);
    //! Queues this sound to follow the chain running under playId on its handle; starts a
    //! new chain at once for kNewChain, for a play that has ended, and for a play that is
    //! no chain. The id of the chain joined or started, or -1.
    int Cue(int playId);
    //! Ends the play with whatever was queued to follow it.
    void Stop(int playId);
    //! Whether the play (or the chain it names) is current and playing.
    bool IsPlaying(int playId);
    //! Each setter stores the value for later plays and, unless playId is
    //! kStoredValueOnly, applies it to the play when it is current.
    void SetLoopCount(int count, int playId);
    void SetPan(int pan, int playId);
    void SetPlaybackRate(int rate, int playId);
    void SetVolume(int volume, int playId);
    //! The 2D handle that carries the play now, or null.
    audio::PannedVoice* FindHandle(int playId);
    //! Called on the game's thread when a handle's play ended: starts the next queued play
    //! of its chain on the same handle, under the same play id.
    static void OnSampleEnd(audio::PannedVoice* handle);

    SoundFileData* file = nullptr;
    int32_t loopStart = -1; //!< loop block start offset; -1: no loop block
    int32_t loopEnd = -1;
    int32_t loopCount = 1; //!< 1 once, 0 endless
    int32_t pan = 64;      //!< 0..127, 64 centred
    int32_t rate = 22050;  //!< playback rate in Hz
    int32_t reverbRoom = 0;
    float reverbLevel = 0.03f;
    float reverbTime = 1.493f;
    int32_t volume = 100; //!< 0..127

private:
    bool Usable() const;
    //! Stores the value and, unless playId is kStoredValueOnly, applies it to the current play.
    void Set(int32_t& stored, int value, int playId, void (audio::PannedVoice::*apply)(int));
    //! The settings a play takes, as a queued play keeps them.
    Cued_Sound2D_Data Settings() const;
};
