/*
 * Packs float colour channels into one 32-bit word; Channel bounds each to 0..255, so a shifted
 * channel cannot spill into its neighbour.
 */
#include "game/platform/ColorPacking.h"

namespace
{
uint32_t Channel(float value)
{
    const float scaled = value * 255.0f;
    // Written so that NaN lands at 0 too.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    // 0.5 scales to 127.5 and is cut to 127.
    return static_cast<uint32_t>(scaled);
}
} // namespace

uint32_t PackColorRGB(float r, float g, float b)
{
    return 0xFF000000u | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

uint32_t PackColorARGB(float r, float g, float b, float a)
{
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}
