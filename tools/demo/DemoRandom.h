#pragma once

#include "core/Random.h"

#include <cstdint>

//! Draws for the demo data: the engine's seeded generator, so a seed always gives the same
//! data set, with the ranges the generator needs.
class DemoRandom
{
public:
    explicit DemoRandom(uint32_t seed) : random(seed) {}

    //! 0 up to but not including 1.
    float Unit() { return static_cast<float>(random.Next()) / (Random::kMax + 1.0f); }
    //! low up to but not including high.
    float Range(float low, float high) { return low + (high - low) * Unit(); }
    //! 0 .. count - 1; count must be positive.
    int Below(int count)
    {
        // Two draws make 30 bits, enough for every count the generator uses.
        const int wide = (random.Next() << 15) | random.Next();
        return wide % count;
    }
    //! True with the given chance (0..1).
    bool Chance(float chance) { return Unit() < chance; }

private:
    Random random;
};
