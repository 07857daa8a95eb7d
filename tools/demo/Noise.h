#pragma once

#include <cstdint>

// Smooth pseudo-random fields for the demo data's landscape and pictures: the same
// arguments always give the same values.

//! Value noise in -1..1 with cell size 1, smooth between the lattice points.
float ValueNoise(float x, float y, uint32_t seed);

//! Sum of octaves of value noise (each twice the frequency and half the weight of the one
//! before), scaled back to about -1..1.
float FractalNoise(float x, float y, int octaves, uint32_t seed);

//! Value noise that wraps around every period lattice cells on both axes, so pictures made
//! from it tile without seams.
float TilingNoise(float x, float y, int period, uint32_t seed);

//! Octaves of TilingNoise; period is that of the first octave.
float TilingFractal(float x, float y, int period, int octaves, uint32_t seed);

//! 0 below edge0, 1 above edge1, a smooth step between.
float SmoothStep(float edge0, float edge1, float x);
