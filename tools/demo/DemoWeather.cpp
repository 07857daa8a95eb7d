/*
 * Makes a hunt's weather from code: pictures of rain, a splash, lightning and a snowflake, and
 * sounds of thunder and rain. Each helper draws one picture or fills one run of samples, and the
 * two public functions pair the results with their paths. The helpers share no state. Each random
 * one seeds its own generator with a fixed number, so calls can be reordered without changing what
 * they make.
 */
#include "DemoWeather.h"

#include "DemoRandom.h"
#include "DemoSounds.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
//! Slanted streaks on a clear ground; the picture tiles in both directions.
Picture RainLayer(int size, int streaks, int length, uint32_t colour, uint32_t seed)
{
    Picture picture(size, size, 0x00000000);
    DemoRandom random(seed);
    for (int s = 0; s < streaks; ++s)
    {
        const int x0 = random.Below(size), y0 = random.Below(size);
        for (int k = 0; k < length; ++k)
            picture.Set((x0 + k / 4) % size, (y0 + k) % size, colour);
    }
    return picture;
}

// A hollow ellipse: doubling the v distance makes the ring half as high as it is wide, like a
// circle of water seen at a slant.
Picture Splash()
{
    Picture picture(16, 16, 0x00000000);
    picture.Fill(
        [](float u, float v)
        {
            const float r = std::hypot(u - 0.5f, (v - 0.5f) * 2.0f);
            return r > 0.3f && r < 0.45f ? 0xC0D0E0F0u : 0x00000000u;
        });
    return picture;
}

//! A jagged bolt from the top edge to the bottom.
Picture Bolt(uint32_t seed)
{
    const int width = 64, height = 128;
    Picture picture(width, height, 0x00000000);
    DemoRandom random(seed);
    int x = width / 2;
    for (int y = 0; y < height; ++y)
    {
        // A new sideways step every 8 rows gives 16 straight pieces. The clamp to 3..60 keeps the
        // five columns painted below within 1..62.
        if (y % 8 == 0)
            x = std::clamp(x + random.Below(13) - 6, 3, width - 4);
        for (int dx = -2; dx <= 2; ++dx)
            picture.Set(x + dx, y, dx == 0 ? 0xFFFFFFFFu : 0x80C0D0FFu);
    }
    return picture;
}

Picture Flake()
{
    Picture picture(16, 16, 0x00000000);
    picture.Fill(
        [](float u, float v)
        {
            // The distance is 1 at the middle of each side and about 1.4 in the corners, so max
            // holds the alpha at 0 there before the cast to unsigned.
            const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
            const auto alpha = static_cast<uint32_t>(255.0f * std::max(0.0f, 1.0f - r));
            return (alpha << 24) | 0x00FFFFFFu;
        });
    return picture;
}

//! Low rumbling noise that swells and dies away.
std::vector<int16_t> Thunder(int variant)
{
    const int count = kDemoSoundRate * (2 + variant % 2);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    DemoRandom random(700u + static_cast<uint32_t>(variant));
    float state = 0.0f;
    // Runs from 0.01 to 0.022 for variants 0 to 3; a larger step follows the noise faster and
    // sounds less dull.
    const float smoothing = 0.01f + 0.004f * static_cast<float>(variant);
    for (int i = 0; i < count; ++i)
    {
        state += (random.Range(-1.0f, 1.0f) - state) * smoothing;
        const float t = static_cast<float>(i) / kDemoSoundRate;
        // Full loudness comes after an eighth of a second, then the decay leaves about 5 percent
        // at two seconds.
        const float envelope = std::min(1.0f, t * 8.0f) * std::exp(-t * 1.5f);
        // The smoothing shrinks the noise, so it is raised sixfold; the clamp keeps the result
        // within 16 bits.
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::clamp(state * envelope * 6.0f, -1.0f, 1.0f) * 30000.0f);
    }
    return samples;
}

//! Two seconds of hiss that loops without a click (its ends fade).
std::vector<int16_t> RainLoop()
{
    const int count = kDemoSoundRate * 2, fade = kDemoSoundRate / 50;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    DemoRandom random(790);
    float state = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // A running average of values in -1..1 stays in that range, so 9000 is the peak and no
        // clamp is needed.
        state += (random.Range(-1.0f, 1.0f) - state) * 0.5f;
        const float edge = std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(count - 1 - i) / fade});
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(state * edge * 9000.0f);
    }
    return samples;
}
} // namespace

std::vector<NamedPicture> DemoWeatherPictures()
{
    return {
        {"sky/rain.tga", true, RainLayer(64, 40, 12, 0x90C8D0E0u, 11)},
        {"sky/rainFar.tga", true, RainLayer(64, 90, 6, 0x60B0B8C8u, 12)},
        {"sky/rainPlop.tga", true, Splash()},
        {"sky/lightning1.tga", true, Bolt(21)},
        {"sky/lightning2.tga", true, Bolt(22)},
        {"sky/snowflk.tga", true, Flake()},
    };
}

std::vector<DemoAnimalFile> DemoWeatherFiles()
{
    std::vector<DemoAnimalFile> files;
    for (int i = 1; i <= 4; ++i)
        files.push_back({"Sound/thunder" + std::to_string(i) + ".wav", WavFile(Thunder(i - 1))});
    files.push_back({"Sound/rain.wav", WavFile(RainLoop())});
    return files;
}
