/*
 * Plays a ring of 16-bit samples by copying short chunks of it into an OpenAL queue. Write fills
 * the ring, Service queues chunks ahead of the cursor, and PlayCursor tells how far playback has
 * come. Positions count from startFrame: adding submittedFrames gives the next frame to queue,
 * adding FramesPlayed the one being heard. Service must keep running during playback, as the queue
 * holds only a short lead.
 */
#include "platform/audio/MovieBuffer.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/Output.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>

namespace audio
{

namespace
{
// The mixer is kept this far ahead of the cursor: enough for a slow frame of the program
// and for the silent output's render blocks.
constexpr int kLeadDivisor = 5;   // a fifth of a second
constexpr int kChunkDivisor = 20; // pieces of at most a twentieth of a second
constexpr size_t kMaxBuffers = 32;
} // namespace

MovieBuffer* MovieBuffer::Open(Output& output, int rate, int channels, size_t bytes)
{
    if (!output.IsOpen())
    {
        SetLastError("The output is closed");
        return nullptr;
    }
    if (!output.IsReleased())
    {
        SetLastError("The output is not lent to a movie");
        return nullptr;
    }
    if (rate <= 0 || rate > 768000 || channels < 1 || channels > 2)
    {
        SetLastError("Unsupported movie sound format: %d Hz, %d channels", rate, channels);
        return nullptr;
    }
    // A frame is one 16-bit sample per channel, and a partial one at the end is dropped: 10 stereo
    // bytes make 2 frames.
    const size_t frames = bytes / (static_cast<size_t>(channels) * 2);
    if (frames == 0)
    {
        SetLastError("Movie sound buffer of %zu bytes holds no sample", bytes);
        return nullptr;
    }
    const unsigned source = output.NewSource();
    if (!source)
        return nullptr;
    return new MovieBuffer(output, source, rate, channels, frames);
}

MovieBuffer::MovieBuffer(Output& out, unsigned alSource, int sampleRate, int channelCount, size_t frames)
    : output(&out), source(alSource), rate(sampleRate), channels(channelCount), frameBytes(channelCount * 2),
      ringFrames(frames)
{
    ring.assign(ringFrames * frameBytes, 0);
    // At 48000 Hz with a one-second ring, chunks are 2400 frames, the lead is 9600 and 9600 / 2400
    // + 2 = 6 buffers are made. A very small ring gives tiny chunks, and the buffer limit then
    // shortens the lead.
    chunkFrames = std::max<size_t>(1, std::min(ringFrames / 8, static_cast<size_t>(rate / kChunkDivisor)));
    leadFrames = std::max<size_t>(2 * chunkFrames, static_cast<size_t>(rate / kLeadDivisor));
    const size_t count = std::min(kMaxBuffers, leadFrames / chunkFrames + 2);
    allBuffers.resize(count);
    alGenBuffers(static_cast<ALsizei>(count), allBuffers.data());
    freeBuffers = allBuffers;
    // Fixed to the listener with no rolloff, so the hearer's movement does not change the sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    output->AddMovieBuffer(this);
}

MovieBuffer::~MovieBuffer()
{
    Forget();
    if (output)
        output->RemoveMovieBuffer(this);
}

// Bytes past the ring's end are cut, not wrapped. Chunks already queued keep their old samples, as
// OpenAL copied them.
void MovieBuffer::Write(size_t offset, const void* data, size_t bytes)
{
    if (offset >= ring.size())
        return;
    std::memcpy(ring.data() + offset, data, std::min(bytes, ring.size() - offset));
}

// Ignored while playing. The offset is rounded down to a whole frame and wrapped into the ring.
void MovieBuffer::SetPosition(size_t offset)
{
    if (!playing)
        startFrame = (offset / frameBytes) % ringFrames;
}

void MovieBuffer::Play()
{
    if (playing || !source || !output || !output->Bind())
        return;
    playing = true;
    unqueuedFrames = submittedFrames = 0;
    queued.clear();
    Service();
}

void MovieBuffer::Stop()
{
    if (!playing)
        return;
    // Read before playing is cleared, since PlayCursor afterwards returns only the old start.
    const size_t cursor = PlayCursor() / frameBytes;
    playing = false;
    if (source && output && output->Bind())
    {
        alSourceStop(source);
        // Detaching empties the source's queue, so every buffer can be counted as free again.
        alSourcei(source, AL_BUFFER, 0);
    }
    freeBuffers = allBuffers;
    queued.clear();
    startFrame = cursor;
}

uint64_t MovieBuffer::FramesPlayed() const
{
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // OpenAL counts the offset from the first buffer still queued, so frames already unqueued are
    // added.
    return unqueuedFrames + static_cast<uint64_t>(std::max(offset, 0));
}

size_t MovieBuffer::PlayCursor()
{
    if (output)
        output->Pump();
    if (!playing || !source || !output || !output->Bind())
        return startFrame * frameBytes;
    // Wraps around the ring: start 900 plus 250 played in 1000 frames is frame 150.
    return static_cast<size_t>((startFrame + FramesPlayed()) % ringFrames) * frameBytes;
}

void MovieBuffer::Service()
{
    if (!playing || !source || !output || !output->Bind())
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued.empty(); --processed)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        freeBuffers.push_back(buffer);
        // Buffers come back in the order they were queued, so the front length belongs to this
        // one.
        unqueuedFrames += queued.front();
        queued.pop_front();
    }
    while (!freeBuffers.empty() && submittedFrames - unqueuedFrames < leadFrames)
    {
        const size_t at = (startFrame + submittedFrames) % ringFrames;
        // A chunk stops at the ring's end: at frame 950 of 1000 only 50 go in, and the next starts
        // at 0.
        const size_t frames = std::min(chunkFrames, ringFrames - at);
        const ALuint buffer = freeBuffers.back();
        freeBuffers.pop_back();
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, ring.data() + at * frameBytes,
                     static_cast<ALsizei>(frames * frameBytes), rate);
        alSourceQueueBuffers(source, 1, &buffer);
        queued.push_back(frames);
        submittedFrames += frames;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Started, or the program was too slow to keep the queue fed: go on where it stands.
    if (state != AL_PLAYING && !queued.empty())
        alSourcePlay(source);
}

// Lets go of the OpenAL objects if the output can still be bound, and clears the fields either
// way. The source goes first, because buffers in use cannot be deleted. A second call finds source
// 0 and deletes nothing.
void MovieBuffer::Forget()
{
    if (source && output && output->Bind())
    {
        ALuint id = source;
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
        alDeleteBuffers(static_cast<ALsizei>(allBuffers.size()), allBuffers.data());
    }
    source = 0;
    playing = false;
    allBuffers.clear();
    freeBuffers.clear();
    queued.clear();
}

} // namespace audio
