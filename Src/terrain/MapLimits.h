#pragma once

#include <cstdint>

// The largest map the terrain holds. Every patch keeps a visibility row of one byte per
// patch, so that table grows with the square of the map's area: at 2048 by 2048 samples
// (16384 patches) it is 256 MB, at 4096 by 4096 already 4 GB.

//! Most samples a map may have: 2048 by 2048, or any other shape of that area.
constexpr int64_t kMaxMapSamples = int64_t{2048} * 2048;

//! True when a map of width by height samples is one the terrain can hold.
constexpr bool MapSizeFits(int64_t width, int64_t height)
{
    return width >= 0 && height >= 0 && (width == 0 || height <= kMaxMapSamples / width);
}
