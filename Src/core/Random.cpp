#include "core/Random.h"

Random& Random::Global()
{
    static Random generator;
    return generator;
}

int Random::Next()
{
    // Linear congruential step with the classic 15-bit output; cheap and the same on every platform.
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & kMax);
}
