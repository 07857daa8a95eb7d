#pragma once

#include <cstdint>

class qDevice;

//! The seed each reseeding of the hunt's generator uses (the trivia draw, the animals'
//! spawning): the device time, or the seed a test start fixed for the whole run.
uint32_t HuntSeed(qDevice* device);

//! From now on every reseeding uses the seed.
void FixHuntSeed(uint32_t seed);
