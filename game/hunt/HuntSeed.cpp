/*
 * Returns the device time as seed until a fixed one overrides it for good.
 */
#include "game/hunt/HuntSeed.h"

#include "driver/qDevice.h"

namespace
{
bool fixed = false;
uint32_t fixedSeed = 0;
} // namespace

uint32_t HuntSeed(qDevice* device)
{
    return fixed ? fixedSeed : device->GetTime();
}

void FixHuntSeed(uint32_t seed)
{
    fixed = true;
    fixedSeed = seed;
}
