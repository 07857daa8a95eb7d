#pragma once

#include "platform/audio/Voice.h"

namespace audio
{

class SoundImage;

//! A 2D voice: volume and stereo pan, no position.
class PannedVoice : public Voice
{
public:
    //! Called from Output::Poll, on the program's thread, once a play has run to its end.
    using EndNotice = void (*)(PannedVoice* voice);

    //! Ends the play and returns every setting to its default: volume 127, centred, once,
    //! no loop block, no reverb, the output's rate. The end notice and user words stay.
    void Init();
    //! Makes the image the sample to play (name tells it in errors). False, with
    //! LastError set, when the image does not decode.
    bool SetNamedData(const char* name, SoundImage& image);

    //! 0 (left) to 127 (right), 64 centred.
    void SetPan(int pan);
    //! Room type, level and reflection time; kept with the voice, the mixer adds no reverb.
    void SetReverb(int room, float level, float time);
    void SetEndNotice(EndNotice notice);

protected:
    void Place() override;
    bool NoticePending() const override { return notice && noticeDue; }

private:
    friend class Output;
    PannedVoice(Output& output, unsigned source) : Voice(output, source) {}

    int pan = 64;
    int reverbRoom = 0;
    float reverbLevel = 0.0f;
    float reverbTime = 0.0f;
    EndNotice notice = nullptr;
};

} // namespace audio
