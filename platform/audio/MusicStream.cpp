/*
 * Plays a file through four OpenAL buffers that circulate between the decoder and one source.
 * Start rewinds the decoder and fills the queue; after that Service, run by the output's pump,
 * takes back each played buffer and has Fill load it again, rewinding the decoder for further
 * passes. The pump must therefore run before the queued second is used up. Two separate flags
 * silence a stream: paused belongs to the caller and held to the output's release, and it sounds
 * only when both are clear.
 */
#include "platform/audio/MusicStream.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/DataPath.h"
#include "platform/audio/Output.h"
#include "platform/audio/PcmSource.h"
#include "platform/audio/Voice.h"

#include <AL/al.h>

#include <algorithm>
#include <string>
#include <vector>

namespace audio
{

namespace
{
// Each of the four buffers holds a quarter second, so a second is decoded ahead.
constexpr int kBuffersPerSecond = 4;
} // namespace

MusicStream* MusicStream::Open(Output& output, const char* path)
{
    if (!output.Bind())
    {
        SetLastError("The output is closed");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<PcmSource> decoder = OpenPcmFile(FindDataFile(path ? path : ""), error);
    if (!decoder)
    {
        SetLastError("%s", error.c_str());
        return nullptr;
    }
    // The source is taken last, so a file that can't be opened costs no mixer voice.
    unsigned source = output.NewSource();
    if (!source)
        return nullptr;
    return new MusicStream(output, std::move(decoder), source);
}

MusicStream::MusicStream(Output& out, std::unique_ptr<PcmSource> reader, unsigned alSource)
    : output(&out), decoder(std::move(reader)), source(alSource)
{
    ALuint ids[4];
    alGenBuffers(4, ids);
    std::copy(ids, ids + 4, buffers);
    // Fixed at the listener with no rolloff, so the music keeps its level wherever the listener
    // moves.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    output->AddStream(this);
}

MusicStream::~MusicStream()
{
    // Comes first because it needs the output to bind the context; output is null if the Output
    // was destroyed earlier.
    Forget();
    if (output)
        output->RemoveStream(this);
}

bool MusicStream::Usable() const
{
    // Bind also makes this output's context current, so AL calls may follow directly.
    return source != 0 && output && output->Bind();
}

void MusicStream::SetLoopCount(int count)
{
    int previous = loopCount;
    // Raising 3 to 5 in the second pass turns passesLeft from 1 into 3; lowering it to 1 gives 0,
    // so the current pass is the last. Coming from endless, the current pass counts as the first.
    // Passes are counted as they are decoded, ahead of what is heard, and once drained is set a
    // change waits for the next Start.
    loopCount = count < 0 ? 1 : count;
    // A change while playing counts the passes already made.
    if (started && loopCount > 0 && previous > 0)
        passesLeft = std::max(0, passesLeft + loopCount - previous);
    else if (started && loopCount > 0)
        passesLeft = loopCount - 1;
}

void MusicStream::SetVolume(int value)
{
    volume = std::clamp(value, 0, 127);
    if (Usable())
        alSourcef(source, AL_GAIN, volume / 127.0f);
}

bool MusicStream::Fill(unsigned buffer)
{
    if (drained)
        return false;
    int channels = decoder->Channels();
    // The extra frame makes up for the rounding: 22050 Hz gives 5512 + 1 frames.
    size_t frames = static_cast<size_t>(decoder->Rate() / kBuffersPerSecond) + 1;
    std::vector<int16_t> samples(frames * channels);
    size_t got = 0;
    // A pass that ends inside a buffer is followed by the next in the same buffer, so loops join
    // without a gap.
    while (got < frames)
    {
        size_t read = decoder->Read(samples.data() + got * channels, frames - got);
        if (read > 0)
        {
            got += read;
            framesThisPass += read;
            continue;
        }
        // End of the file: another pass, unless the pass was empty (it would never end).
        bool again = loopCount == 0 || passesLeft > 0;
        if (!again || framesThisPass == 0 || !decoder->Rewind())
        {
            drained = true;
            break;
        }
        if (loopCount != 0)
            --passesLeft;
        framesThisPass = 0;
    }
    if (got == 0)
        return false;
    // Sized by what was decoded, so a short last buffer carries no padding.
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(got * channels * sizeof(int16_t)), decoder->Rate());
    ALuint id = buffer;
    alSourceQueueBuffers(source, 1, &id);
    return true;
}

void MusicStream::Start()
{
    if (!Usable())
        return;
    // The queue can be detached only from a stopped source, and the buffers must be off it before
    // Fill loads them.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    decoder->Rewind();
    drained = false;
    framesThisPass = 0;
    started = true;
    paused = false;
    held = false;
    // The pass about to start is already taken off.
    passesLeft = loopCount > 0 ? loopCount - 1 : 0;
    for (unsigned buffer : buffers)
        if (!Fill(buffer))
            break;
    alSourcef(source, AL_GAIN, volume / 127.0f);
    // Started on a lent output, the stream is queued but waits for Resume.
    if (output->IsReleased())
        held = true;
    else
        alSourcePlay(source);
}

void MusicStream::Pause(bool pause)
{
    if (!Usable() || !started)
        return;
    paused = pause;
    // While held only the wish is recorded; Resume looks at it.
    if (held)
        return;
    if (pause)
        alSourcePause(source);
    else
        alSourcePlay(source);
}

void MusicStream::Service()
{
    if (!started || !source)
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // Once drained, Fill refuses and the buffer stays off the queue, which is how the queue
        // runs empty at the end.
        Fill(buffer);
    }
    if (paused || held)
        return;
    ALint queued = 0;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // The program was too slow to keep the queue fed: go on where it stands.
    if (state == AL_STOPPED && queued > 0)
        alSourcePlay(source);
}

int MusicStream::Status()
{
    if (output)
        output->Pump();
    if (!started || !source)
        return kVoiceDone;
    if (paused || held)
        return kVoiceStopped;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING ? kVoicePlaying : kVoiceDone;
}

void MusicStream::Hold()
{
    // A stream the caller paused isn't marked held, so Resume won't start it.
    if (started && !paused && !held && source)
    {
        alSourcePause(source);
        held = true;
    }
}

void MusicStream::Resume()
{
    if (!held)
        return;
    held = false;
    if (source && !paused)
        alSourcePlay(source);
}

void MusicStream::Forget()
{
    if (source && output && output->Bind())
    {
        ALuint id = source;
        // OpenAL refuses to delete a buffer still attached to a source, so stop, detach and delete
        // the source first.
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
        ALuint ids[4];
        std::copy(buffers, buffers + 4, ids);
        alDeleteBuffers(4, ids);
    }
    source = 0;
    started = false;
}

} // namespace audio
