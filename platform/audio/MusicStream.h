#pragma once

#include <cstddef>
#include <memory>

namespace audio
{

class Output;
class PcmSource;

//! A sound file played from disk as it decodes (MPEG audio, or a RIFF WAVE file), for
//! music and long speech.
class MusicStream
{
public:
    //! Opens the file on the output, ready to start. Null, with LastError set, when the
    //! output is closed or the file is missing or holds no playable audio.
    static MusicStream* Open(Output& output, const char* path);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    //! 1 plays once, n plays n times, 0 repeats until paused or closed.
    void SetLoopCount(int count);
    //! 0 to 127.
    void SetVolume(int volume);
    //! Plays from the start of the file.
    void Start();
    //! Holds the stream where it is (true) or lets it go on (false).
    void Pause(bool paused);
    //! kVoiceDone, kVoicePlaying or kVoiceStopped (paused or held).
    int Status();

private:
    friend class Output;
    MusicStream(Output& output, std::unique_ptr<PcmSource> reader, unsigned alSource);
    void Service();
    void Hold();
    void Resume();
    void Forget();
    bool Fill(unsigned buffer);
    bool Usable() const;

    Output* output;
    std::unique_ptr<PcmSource> decoder;
    unsigned source = 0;
    unsigned buffers[4] = {0, 0, 0, 0};
    int loopCount = 1;
    int passesLeft = 0;
    int volume = 127;
    bool started = false;
    bool paused = false;
    bool held = false;
    bool drained = false;
    size_t framesThisPass = 0;
};

} // namespace audio
