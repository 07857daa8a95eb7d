/*
 * Plays one sample on one mixer source, with volume, rate, repeats and a loop block. Attach loads
 * the sample into the whole buffer; Start picks a plain play, a mixer loop or a queue of segments,
 * then applies rate and placement. A queued play needs Service to be called again and again, to
 * take off finished buffers and add more from NextSegment. The flags started, queued and held
 * describe the play, and Status and PlayedOut read them together with the source's state.
 */
#include "platform/audio/Voice.h"

#include "platform/audio/Output.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <climits>

namespace audio
{

namespace
{

ALenum FormatOf(const PcmData& data)
{
    return data.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Loading and playing a queued sample needs this much buffered ahead (in seconds), so a
// frame that comes late does not leave a gap.
constexpr double kQueueAhead = 1.0;
constexpr int kQueueMax = 256;

} // namespace

// The voice takes over the source: Forget deletes it together with the buffers.
Voice::Voice(Output& output, unsigned source) : output(output), source(source)
{
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    whole = buffer;
    rate = output.Rate();
}

Voice::~Voice()
{
    Forget();
}

// Slots other than 0 and 1 read as 0, and writes to them are dropped.
std::intptr_t Voice::UserWord(int slot) const
{
    return slot == 0 || slot == 1 ? words[slot] : 0;
}

void Voice::SetUserWord(int slot, std::intptr_t value)
{
    if (slot == 0 || slot == 1)
        words[slot] = value;
}

bool Voice::Usable() const
{
    return Ready() && output.Bind();
}

void Voice::Attach(std::shared_ptr<const PcmData> pcm)
{
    // Has to come first: it detaches the buffer, and OpenAL refuses to refill one that a source
    // still holds.
    End();
    // Loop-block offsets belong to the sample they were given for.
    loopStart = -1;
    loopEnd = -1;
    data = std::move(pcm);
    rate = data && data->rate > 0 ? data->rate : output.Rate();
    if (!Ready() || !output.Bind() || !data || data->Frames() == 0)
        return;
    alBufferData(whole, FormatOf(*data), data->samples.data(),
                 static_cast<ALsizei>(data->samples.size() * sizeof(int16_t)), data->rate);
}

// Copies the frames from first up to, but not including, last into slot index: 0 is the part
// before the block, 1 the block, 2 the rest. The buffer is made on first use and refilled on later
// starts, which works because Start has detached the old queue by then.
unsigned Voice::Segment(int index, size_t first, size_t last)
{
    ALuint buffer = segments[index];
    if (!buffer)
    {
        alGenBuffers(1, &buffer);
        segments[index] = buffer;
    }
    const int16_t* from = data->samples.data() + first * data->channels;
    alBufferData(buffer, FormatOf(*data), from, static_cast<ALsizei>((last - first) * data->channels * sizeof(int16_t)),
                 data->rate);
    return buffer;
}

void Voice::Start()
{
    if (!Ready() || !output.Bind())
        return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    started = true;
    noticeDue = true;
    queued = false;
    held = false;
    size_t frames = data ? data->Frames() : 0;
    if (frames == 0)
        return; // nothing to play: the voice reads finished at once

    size_t first = 0;
    size_t last = frames;
    bool block = false;
    if (loopStart >= 0 && data->sourceFrameBytes > 0)
    {
        // With 4-byte source frames, offsets 400 to 1200 become frames 100 to 300. An offset past
        // the end is cut to the sample's length, and an empty block falls back to the whole
        // sample.
        first = std::min(static_cast<size_t>(loopStart) / data->sourceFrameBytes, frames);
        last = loopEnd < 0 ? frames : std::min(static_cast<size_t>(loopEnd) / data->sourceFrameBytes, frames);
        block = first < last;
        if (!block)
        {
            first = 0;
            last = frames;
        }
    }

    if (loopCount == 0)
    {
        // Repeating for ever: the mixer loops the block itself, after playing up to it once.
        ALint points[2] = {static_cast<ALint>(first), static_cast<ALint>(last)};
        // Also written without a block, as 0 to the sample's end, which replaces points set by an
        // earlier start.
        alBufferiv(whole, AL_LOOP_POINTS_SOFT, points);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(whole));
        alSourcei(source, AL_LOOPING, AL_TRUE);
    }
    else if (loopCount == 1)
    {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(whole));
    }
    else
    {
        // A counted repeat is a queue: the part before the block, the block n times, the rest.
        queued = true;
        introPending = block && first > 0;
        outroPending = block && last < frames;
        loopsLeft = loopCount;
        loopsQueued = 0;
        body = whole;
        if (block)
        {
            if (introPending)
                Segment(0, 0, first);
            body = Segment(1, first, last);
            if (outroPending)
                Segment(2, last, frames);
        }
        double bodySeconds = static_cast<double>(last - first) / data->rate;
        // Repeats of 0.25 s give 4 + 2 = 6 buffers, 3 s gives 2, and 1 ms would give 1002, cut to
        // 256.
        queueTarget = std::clamp(static_cast<int>(kQueueAhead / bodySeconds) + 2, 2, kQueueMax);
        Service();
    }
    ApplyRate();
    Place();
    if (output.IsReleased())
        held = true;
    else
        alSourcePlay(source);
}

// Hands out the play in order: with a block inside the sample and 3 repeats, slots 0, 1, 1, 1, 2.
// False once nothing is left.
bool Voice::NextSegment(unsigned& buffer)
{
    if (introPending)
    {
        introPending = false;
        buffer = segments[0];
        return true;
    }
    if (loopsLeft > 0)
    {
        // LONG_MAX marks endless repeats and is not counted down.
        if (loopsLeft != LONG_MAX)
            --loopsLeft;
        ++loopsQueued;
        buffer = body;
        return true;
    }
    if (outroPending)
    {
        outroPending = false;
        buffer = segments[2];
        return true;
    }
    return false;
}

void Voice::Service()
{
    if (!queued || !started || !Ready())
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed)
    {
        ALuint done = 0;
        alSourceUnqueueBuffers(source, 1, &done);
    }
    ALint count = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &count);
    unsigned buffer = 0;
    while (count < queueTarget && NextSegment(buffer))
    {
        ALuint id = buffer;
        alSourceQueueBuffers(source, 1, &id);
        ++count;
    }
    if (held)
        return;
    // A queue that ran dry while the program was busy starts again where it stands.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // With count 0 there is nothing left to play, so the source stays stopped.
    if (state == AL_STOPPED && count > 0)
        alSourcePlay(source);
}

bool Voice::PlayedOut()
{
    if (!started)
        return false;
    if (!Ready())
        return true;
    if (held)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED)
        return false;
    // A stopped source is not the end while segments are left, because Service can still queue
    // them and restart it.
    return !(queued && (introPending || loopsLeft > 0 || outroPending));
}

int Voice::Status()
{
    output.Pump();
    if (!started || !Ready())
        return kVoiceDone;
    if (held)
        return kVoiceStopped;
    if (!PlayedOut())
        return kVoicePlaying;
    // A finished play still reads as playing until its end notice is no longer due.
    return NoticePending() ? kVoicePlaying : kVoiceDone;
}

void Voice::End()
{
    if (Ready() && output.Bind())
    {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alSourcei(source, AL_LOOPING, AL_FALSE);
    }
    started = false;
    // A play cut short gives no end notice.
    noticeDue = false;
    queued = false;
    held = false;
}

void Voice::Hold()
{
    if (!started || held || !Ready() || PlayedOut())
        return;
    alSourcePause(source);
    held = true;
}

void Voice::Resume()
{
    if (!held)
        return;
    held = false;
    if (Ready())
        alSourcePlay(source);
}

void Voice::Forget()
{
    if (source && output.Bind())
    {
        ALuint id = source;
        alSourceStop(id);
        // Detached before the deletes, since OpenAL does not delete a buffer that a source still
        // holds.
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
        ALuint buffer = whole;
        alDeleteBuffers(1, &buffer);
        for (unsigned& segment : segments)
            if (segment)
            {
                buffer = segment;
                alDeleteBuffers(1, &buffer);
            }
    }
    // Zeroed even when nothing could be deleted, so the destructor's call after an earlier Forget
    // leaves the mixer alone.
    source = 0;
    whole = 0;
    segments[0] = segments[1] = segments[2] = 0;
    started = false;
    queued = false;
    held = false;
}

void Voice::SetVolume(int value)
{
    volume = std::clamp(value, 0, 127);
    if (Ready() && output.Bind())
        Place();
}

void Voice::SetLoopCount(int count)
{
    loopCount = count < 0 ? 1 : count;
    if (!started || !Ready() || !output.Bind() || PlayedOut())
        return;
    // Repeats already queued count: with 3 queued, a new count of 5 leaves 2 to add, and a count
    // of 2 leaves none, though the 3 still play.
    if (queued)
        loopsLeft = loopCount == 0 ? LONG_MAX : std::max(0L, static_cast<long>(loopCount) - loopsQueued);
    else
        alSourcei(source, AL_LOOPING, loopCount == 0 ? AL_TRUE : AL_FALSE);
}

void Voice::SetLoopBlock(int startOffset, int endOffset)
{
    loopStart = startOffset;
    loopEnd = endOffset;
}

void Voice::SetPlaybackRate(int value)
{
    rate = std::max(1, value);
    if (Ready() && output.Bind())
        ApplyRate();
}

void Voice::ApplyRate()
{
    // Rate 44100 on a 22050 sample gives pitch 2, an octave up at double speed.
    float pitch = data && data->rate > 0 ? static_cast<float>(rate) / static_cast<float>(data->rate) : 1.0f;
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.001f, 255.0f));
}

} // namespace audio
