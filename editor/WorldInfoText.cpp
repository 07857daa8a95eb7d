/*
 * Formats a map's sample counts and cell size as the display texts of its size.
 */
#include "WorldInfoText.h"

#include <cstdio>

WorldSizeText DescribeWorldSize(int32_t width, int32_t height, float fpp)
{
    constexpr float kMilesPerFoot = 1.0f / 5280.0f;
    char text[128];
    WorldSizeText facts;
    std::snprintf(text, sizeof text, "%dx%d", width, height);
    facts.pixels = text;
    std::snprintf(text, sizeof text, "%.0f", fpp);
    facts.feetPerPixel = text;
    // For example, 528 by 264 samples of 10 feet give "1.0x0.5 miles".
    std::snprintf(text, sizeof text, "%.1fx%.1f miles", width * fpp * kMilesPerFoot, fpp * height * kMilesPerFoot);
    facts.realWorld = text;
    return facts;
}
