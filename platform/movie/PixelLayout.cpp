#include "platform/movie/PixelLayout.h"

#include <bit>

namespace movie
{

namespace
{
//! A mask that is one run of 1 to 8 bits within the 16-bit word.
bool UsableMask(uint32_t mask)
{
    if (mask == 0 || mask > 0xFFFF)
        return false;
    const uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0 && std::popcount(run) <= 8;
}

struct Channel
{
    int shift = 0;
    int drop = 0; // low bits of the 8-bit channel that the mask has no room for

    explicit Channel(uint32_t mask) : shift(std::countr_zero(mask)), drop(8 - std::popcount(mask)) {}
    uint16_t Pack(uint8_t value) const { return static_cast<uint16_t>((value >> drop) << shift); }
};
} // namespace

bool Drawable(const PixelLayout& layout)
{
    if (layout.bits == 24 || layout.bits == 32)
        return true;
    return layout.bits == 16 && UsableMask(layout.redMask) && UsableMask(layout.greenMask) &&
           UsableMask(layout.blueMask) && (layout.redMask & layout.greenMask) == 0 &&
           (layout.redMask & layout.blueMask) == 0 && (layout.greenMask & layout.blueMask) == 0;
}

void PackRow16(const PixelLayout& layout, const uint8_t* bgrx, uint16_t* out, int count)
{
    const Channel red(layout.redMask), green(layout.greenMask), blue(layout.blueMask);
    for (int i = 0; i < count; ++i, bgrx += 4)
        out[i] = static_cast<uint16_t>(blue.Pack(bgrx[0]) | green.Pack(bgrx[1]) | red.Pack(bgrx[2]));
}

} // namespace movie
