#pragma once

#include "platform/audio/PcmData.h"

#include <cstdint>
#include <memory>

namespace audio
{

class Output;

//! Status of a voice, numbered as the engine tests them.
constexpr int kVoiceDone = 2;    //!< never started, played out, or ended
constexpr int kVoicePlaying = 4; //!< playing
constexpr int kVoiceStopped = 8; //!< held while the output is lent away

//! What 2D and positional voices share: the sample data, volume, rate, loop count and
//! loop block, two user words, starting, ending and status.
class Voice
{
public:
    virtual ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    //! The two words a caller keeps with the voice (slots 0 and 1; others read 0).
    std::intptr_t UserWord(int slot) const;
    void SetUserWord(int slot, std::intptr_t value);

    //! kVoiceDone, kVoicePlaying or kVoiceStopped.
    int Status();
    //! Plays the data from its start with the current settings.
    void Start();
    //! Ends the play at once; the voice reads finished and no end notice follows.
    void End();

    //! 0 to 127.
    void SetVolume(int volume);
    //! 1 plays once, n plays n times, 0 repeats until ended.
    void SetLoopCount(int count);
    //! The part that repeats, as byte offsets into the file's sample data (end -1: to the
    //! end); start -1 repeats the whole sample.
    void SetLoopBlock(int startOffset, int endOffset);
    //! Playback rate in Hz; the data's own rate plays it unchanged.
    void SetPlaybackRate(int rate);

protected:
    Voice(Output& output, unsigned source);
    //! Makes data the sample to play; the rate becomes the data's own and the loop block
    //! is cleared.
    void Attach(std::shared_ptr<const PcmData> data);
    //! Sends gain and placement to the mixer.
    virtual void Place() = 0;
    //! True while an end notice is owed for the last play; the voice reads playing until
    //! it is delivered.
    virtual bool NoticePending() const { return false; }
    bool Ready() const { return source != 0; }
    //! Ready, with the output's mixer selected for the calls that follow.
    bool Usable() const;

    Output& output;
    unsigned source = 0;
    std::shared_ptr<const PcmData> data;
    int volume = 127;
    int loopCount = 1;
    int loopStart = -1;
    int loopEnd = -1;
    int rate = 22050;
    bool started = false;
    bool noticeDue = false;

private:
    friend class Output;
    friend class Provider;

    //! Keeps a queued play fed and restarts it when it ran dry.
    void Service();
    //! True when the last start has played to its end.
    bool PlayedOut();
    void Hold();
    void Resume();
    //! Drops the mixer's objects (the output is closing).
    void Forget();
    bool NextSegment(unsigned& buffer);
    void ApplyRate();
    unsigned Segment(int index, size_t first, size_t last);

    std::intptr_t words[2] = {0, 0};
    unsigned whole = 0;
    unsigned segments[3] = {0, 0, 0}; // before, inside and after the loop block
    bool queued = false;
    bool held = false;
    bool introPending = false;
    bool outroPending = false;
    long loopsLeft = 0;
    long loopsQueued = 0;
    unsigned body = 0;
    int queueTarget = 2;
};

} // namespace audio
