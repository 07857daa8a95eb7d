/*
 * Turns one generator draw into a float; remainder 16000 gives 0.5.
 */
#include "game/platform/RandomUnit.h"

#include "core/Random.h"

float RandomUnit()
{
    return static_cast<float>(Rand() % 32000) * 0.00003125f;
}
