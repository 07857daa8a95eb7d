#pragma once

// Movie files the tests make for themselves with the project's own writer (link
// tesk_tools_movie).

#include "tools/movie/AviWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

//! What a test movie holds: one picture stream of solid frames, one colour each, more
//! picture streams of the same frames if asked, and optionally a sound stream of a tone.
struct TestMovie
{
    int width = 8, height = 6, framesPerSecond = 10;
    std::vector<uint32_t> colours{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    //! 0: no sound stream.
    int soundRate = 0;
    int soundChannels = 1;
    //! Length of the sound; -1 lasts as long as the pictures.
    int soundMilliseconds = -1;
    int videoStreams = 1;
    //! Each frame drawn by this instead of a solid colour when set: pixel (x, y) of frame n.
    uint32_t (*pixel)(int frame, int x, int y) = nullptr;
};

inline std::vector<uint8_t> MakeTestMovie(const TestMovie& movie)
{
    AviWriter writer;
    std::vector<int> pictures;
    for (int i = 0; i < movie.videoStreams; ++i)
        pictures.push_back(writer.AddVideo(movie.width, movie.height, movie.framesPerSecond));
    const int sound = movie.soundRate > 0 ? writer.AddAudio(movie.soundRate, movie.soundChannels) : -1;
    const int frames = static_cast<int>(movie.colours.size());
    const int64_t totalMs =
        movie.soundMilliseconds >= 0 ? movie.soundMilliseconds : int64_t(frames) * 1000 / movie.framesPerSecond;
    const int64_t totalSamples = sound >= 0 ? totalMs * movie.soundRate / 1000 : 0;
    int64_t samplesWritten = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        if (sound >= 0)
        {
            const int64_t until =
                frame + 1 == frames
                    ? totalSamples
                    : std::min(totalSamples, int64_t(frame + 1) * movie.soundRate / movie.framesPerSecond);
            std::vector<int16_t> samples;
            for (; samplesWritten < until; ++samplesWritten)
                for (int c = 0; c < movie.soundChannels; ++c)
                    samples.push_back(static_cast<int16_t>(
                        3000 * std::sin(2 * M_PI * 440.0 * samplesWritten / movie.soundRate) + c * 100));
            if (!samples.empty())
                writer.AddSamples(sound, samples);
        }
        for (int stream : pictures)
        {
            std::vector<uint32_t> pixels(size_t(movie.width) * movie.height, movie.colours[frame]);
            if (movie.pixel != nullptr)
                for (int y = 0; y < movie.height; ++y)
                    for (int x = 0; x < movie.width; ++x)
                        pixels[size_t(y) * movie.width + x] = movie.pixel(frame, x, y);
            writer.AddFrame(stream, pixels);
        }
    }
    return writer.Bytes();
}

inline void WriteTestMovie(const std::string& path, const TestMovie& movie)
{
    const std::vector<uint8_t> bytes = MakeTestMovie(movie);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
