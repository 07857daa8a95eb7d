#pragma once

#include <cstdint>
#include <string>
#include <vector>

//! The transition movies' frames: each a colour of its own over the whole frame (0xRRGGBB),
//! so that a look at the screen tells which frame shows.
inline constexpr uint32_t kLogoFrameColours[] = {0x802020, 0xA03030, 0xC04040};
inline constexpr uint32_t kIntroFrameColours[] = {0x2040C0, 0x20A040, 0xC0A020, 0x8020A0,
                                                  0x20A0A0, 0xC06020, 0x6080C0, 0xA0C060};
//! The hunting areas' movies by area number, then the campaign's introduction: each
//! kAreaMovieFrames frames of its own colour.
inline constexpr int kAreaMovieFrames = 6;
inline constexpr const char* kAreaMovieNames[] = {"appalachia",  "southwestdesert",  "grandteton",
                                                  "britishcolumbia", "pacificnorthwest", "colorado",
                                                  "alaska",      "northwestterritories", "CampaignIntro"};
inline constexpr uint32_t kAreaMovieColours[] = {0x3C7840, 0xC08848, 0x5878A8, 0x386850, 0x2C5C3C,
                                                 0x987050, 0xB0C0D0, 0x8898A8, 0xA03C78};
//! Size and rate of their pictures, and the rate of the intro's sound.
constexpr int kMovieWidth = 640, kMovieHeight = 480, kMovieFramesPerSecond = 2, kMovieSoundRate = 22050;

//! A demo movie: its path under the data root and its file.
struct DemoMovie
{
    std::string path;
    std::vector<uint8_t> bytes;
};

//! "Movies/Transitions/Logo.avi" (pictures only), "Movies/Transitions/Intro.avi" (with a
//! tone of its own under each frame, 16-bit mono) and the area movies (pictures only).
std::vector<DemoMovie> DemoMovies();
