#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace audio
{

class Output;

//! A looping buffer of 16-bit PCM for a movie's sound, on an output lent to the movie
//! (Output::Release). The movie writes into it by byte offset while it plays and reads the
//! play cursor to clock its pictures. The mixer takes the buffer's data a little ahead of
//! the cursor, so what is written within that lead of the cursor is heard one pass later.
//! On a silent output the cursor moves as the silent output renders.
class MovieBuffer
{
public:
    //! A silent buffer of bytes (rounded down to whole sample frames, at least one) of the
    //! rate and 1 or 2 channels. Null, with LastError set, when the output is closed or not
    //! lent, or the format is not one the buffer plays.
    static MovieBuffer* Open(Output& output, int rate, int channels, size_t bytes);
    ~MovieBuffer();
    MovieBuffer(const MovieBuffer&) = delete;
    MovieBuffer& operator=(const MovieBuffer&) = delete;

    size_t Size() const { return ring.size(); }
    //! Bytes of one sample frame.
    int BlockAlign() const { return frameBytes; }

    //! Copies bytes into the buffer at the offset; what lies past the end is dropped.
    void Write(size_t offset, const void* data, size_t bytes);
    //! Where the next Play starts (rounded down to a whole frame); only while stopped.
    void SetPosition(size_t offset);
    //! Plays from the position, round and round until Stop.
    void Play();
    //! Stops where the cursor is; the next Play goes on from there.
    void Stop();
    bool IsPlaying() const { return playing; }
    //! Byte offset of the frame playing now, a whole frame from the start of the buffer.
    size_t PlayCursor();

private:
    friend class Output;
    MovieBuffer(Output& output, unsigned source, int rate, int channels, size_t frames);
    //! Unqueues what has played and queues what comes next, restarting a source that ran dry.
    void Service();
    //! Drops the mixer's objects (the output is closing).
    void Forget();
    //! Frames played since Play, the part of the queue in play included.
    uint64_t FramesPlayed() const;

    Output* output;
    unsigned source = 0;
    std::vector<unsigned> freeBuffers;
    std::vector<unsigned> allBuffers;
    //! Frames in each queued buffer, oldest first.
    std::deque<size_t> queued;
    std::vector<uint8_t> ring;
    int rate = 0, channels = 0, frameBytes = 0;
    size_t ringFrames = 0, chunkFrames = 0, leadFrames = 0;
    bool playing = false;
    //! The frame Play started at, frames unqueued and frames queued since.
    size_t startFrame = 0;
    uint64_t unqueuedFrames = 0, submittedFrames = 0;
};

} // namespace audio
