#pragma once

#include <cstdint>

//! The program's pseudo-random generator, standing where the system calls the C
//! library's rand(): draws are 0..32767, the sequence is fixed by the seed, and
//! tests seed it to get repeatable runs.
class Random
{
public:
    static constexpr int kMax = 32767;

    //! The program's one generator.
    static Random& Global();

    explicit Random(uint32_t seed = 1) : state(seed) {}
    void Seed(uint32_t seed) { state = seed; }
    //! The next draw, 0..kMax.
    int Next();

private:
    uint32_t state;
};

//! Draws from the program's generator (the system's rand()).
inline int Rand() { return Random::Global().Next(); }
//! Seeds the program's generator (the system's srand()).
inline void SeedRand(uint32_t seed) { Random::Global().Seed(seed); }
