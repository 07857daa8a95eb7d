/*
 * Holds the on/off state; switching on leaves the intensity alone.
 */
#include "game/hunt/PrecipitationEffect.h"

void PrecipitationEffect::Enable(int32_t)
{
    enabled = 1;
}

void PrecipitationEffect::Disable()
{
    enabled = 0;
    intensity = 0.0f;
}
