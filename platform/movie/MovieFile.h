#pragma once

#include "platform/movie/MovieStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace movie
{

//! Seconds one sample of a stream lasts, as a fraction.
struct SampleTime
{
    int64_t num = 1;
    int64_t den = 1;
};

//! Milliseconds from the start of the stream to the start of sample n.
int64_t SampleToTime(const SampleTime& time, int64_t sample);
//! The sample that is playing ms milliseconds after the start of the stream.
int64_t TimeToSample(const SampleTime& time, int64_t ms);

//! A sound stream of a movie as the layer delivers it: interleaved 16-bit PCM, one or two
//! channels (more are folded to two), a sample being one frame of all channels.
struct AudioStreamInfo
{
    //! Index of the stream in the file.
    int fileIndex = -1;
    int rate = 0;
    int channels = 0;
    //! First sample and number of samples.
    int64_t start = 0;
    int64_t length = 0;
    SampleTime time;

    int BlockAlign() const { return channels * 2; }
    int BytesPerSecond() const { return rate * BlockAlign(); }
};

//! A picture stream of a movie: its size, and its samples (one per frame for movie files
//! that store frames at a fixed rate).
struct VideoStreamInfo
{
    int fileIndex = -1;
    int width = 0;
    int height = 0;
    int64_t start = 0;
    int64_t length = 0;
    SampleTime time;
};

//! The streams of a movie file: at most kMaxStreams sound and kMaxStreams picture streams,
//! each kind in file order.
class MovieFile
{
public:
    static constexpr int kMaxStreams = 5;
    //! The largest picture side and the most channels the layer takes.
    static constexpr int kMaxSide = 8192;

    //! Reads the file's streams; status Ok, or why the file cannot be played (reason says more).
    Status Open(const std::string& path, std::string* reason);

    const std::string& Path() const { return path; }
    const std::vector<AudioStreamInfo>& Audio() const { return audio; }
    const std::vector<VideoStreamInfo>& Video() const { return video; }

private:
    std::string path;
    std::vector<AudioStreamInfo> audio;
    std::vector<VideoStreamInfo> video;
};

} // namespace movie
