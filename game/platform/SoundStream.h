#pragma once

#include "sound/Sound.h"

namespace audio
{
class MusicStream;
}

//! A sound file played from disk as it decodes (menu music, long ambience and voices).
//! Every operation does nothing while the sound system is disabled or after Create failed.
class SoundStream : public Sound
{
public:
    SoundStream();
    ~SoundStream() override;

    //! Opens the file on the system's output: 0, or -1 with the last error set. On a
    //! disabled system nothing is opened and the result is 0.
    int Create(SoundSystem* system, const char* fileName) override;
    //! Leaves the system's list and closes the stream; a second call does nothing.
    void Destroy() override;

    //! 1 plays once, 0 repeats until paused.
    void SetLoopCount(int count);
    //! 0..127.
    void SetVolume(int volume);
    //! Plays from the start of the file.
    void Start();
    //! Holds the stream where it stands.
    void Pause() override;

    //! The file name as given (heap), or null.
    char* fileName = nullptr;
    //! The open stream, or null.
    audio::MusicStream* stream = nullptr;

private:
    bool Usable() const;
};
