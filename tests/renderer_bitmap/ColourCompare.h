#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

//! The largest difference between matching 8-bit channels of two 0xAARRGGBB colours.
inline int WorstChannelError(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}
