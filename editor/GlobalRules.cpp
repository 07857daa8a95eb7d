/*
 * Converts between slider positions, map values, packed colours and typed text, without state or
 * widgets. Values that may come from a file are held in range before they become integers.
 */
#include "GlobalRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
constexpr int kClipStep = 50;
constexpr int kScaleStep = 10;

uint32_t Channel(float value)
{
    // Written as a negation so that NaN also gives 0. A value of 0.5 becomes 127.5 and then 127.
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint32_t>(std::min(std::trunc(value * 255.0f), 255.0f));
}
} // namespace

int SnapClipPosition(int position)
{
    // 349 gives 300.
    return position - position % kClipStep;
}

int SnapScalePosition(int position)
{
    return position - position % kScaleStep;
}

float HeightScaleOfPosition(int position)
{
    return static_cast<float>(position) * 0.01f;
}

float DetailTileOfPosition(int position)
{
    return static_cast<float>(position) * 0.5f;
}

float FractionOfPosition(int position)
{
    return static_cast<float>(position) * 0.001f;
}

int SliderPosition(float value, float scale)
{
    const double scaled = std::trunc(static_cast<double>(value) * scale);
    // Tested before the clamp, which would pass NaN on to the cast.
    if (std::isnan(scaled))
        return 0;
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(scaled, -limit, limit));
}

uint32_t ColourWord(const float rgb[3])
{
    return Channel(rgb[0]) | Channel(rgb[1]) << 8 | Channel(rgb[2]) << 16;
}

void ColourChannels(uint32_t word, float rgb[3])
{
    for (int channel = 0; channel < 3; ++channel)
        rgb[channel] = static_cast<float>((word >> (8 * channel)) & 0xFF) / 255.0f;
}

int32_t ReadSoundPause(const std::string& text)
{
    // strtoll stops at the limits of long long on overflow, so the clamp still sees the right
    // sign. The text "12 ms" gives 12.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(
        std::clamp<long long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
