/*
 * Builds the transition movies in memory, each with an AviWriter of its own, and returns their
 * paths and bytes to the caller. Logo, intro and area movies share one picture size and rate, and
 * only the intro has a sound stream, fed frame by frame alongside its pictures.
 */
#include "DemoMovies.h"

#include "tools/movie/AviWriter.h"

#include <algorithm>
#include <cmath>

std::vector<DemoMovie> DemoMovies()
{
    std::vector<DemoMovie> movies;

    AviWriter logo;
    const int logoPictures = logo.AddVideo(kMovieWidth, kMovieHeight, kMovieFramesPerSecond);
    for (uint32_t colour : kLogoFrameColours)
        logo.AddSolidFrame(logoPictures, colour);
    movies.push_back({"Movies/Transitions/Logo.avi", logo.Bytes()});

    AviWriter intro;
    const int introPictures = intro.AddVideo(kMovieWidth, kMovieHeight, kMovieFramesPerSecond);
    const int introSound = intro.AddAudio(kMovieSoundRate, 1);
    const int samplesPerFrame = kMovieSoundRate / kMovieFramesPerSecond;
    int frame = 0;
    for (uint32_t colour : kIntroFrameColours)
    {
        // The sound of each frame goes before its picture, as movie writers interleave them.
        std::vector<int16_t> tone(samplesPerFrame);
        // Two semitones up for each frame, from 220 Hz: frame 6 sounds at 440 Hz and the last,
        // frame 7, at about 494 Hz.
        const double pitch = 220.0 * std::pow(2.0, frame / 12.0 * 2);
        for (int i = 0; i < samplesPerFrame; ++i)
        {
            // Ramps of 400 samples at both ends bring the tone down where the next pitch takes
            // over, so the change does not click.
            const double fade = std::min(1.0, std::min(i, samplesPerFrame - i) / 400.0);
            tone[i] = static_cast<int16_t>(6000.0 * fade * std::sin(2.0 * M_PI * pitch * i / kMovieSoundRate));
        }
        intro.AddSamples(introSound, tone);
        intro.AddSolidFrame(introPictures, colour);
        ++frame;
    }
    movies.push_back({"Movies/Transitions/Intro.avi", intro.Bytes()});

    for (size_t index = 0; index < std::size(kAreaMovieNames); ++index)
    {
        AviWriter area;
        const int pictures = area.AddVideo(kMovieWidth, kMovieHeight, kMovieFramesPerSecond);
        for (int frame = 0; frame < kAreaMovieFrames; ++frame)
            area.AddSolidFrame(pictures, kAreaMovieColours[index]);
        movies.push_back({std::string("Movies/Transitions/") + kAreaMovieNames[index] + ".avi", area.Bytes()});
    }
    return movies;
}
