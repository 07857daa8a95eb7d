#pragma once

#include <cstdint>

//! 0xFFRRGGBB from channels 0..1, each times 255 cut toward zero (values outside 0..1
//! are held at the nearest end instead of running into the next channel).
uint32_t PackColorRGB(float r, float g, float b);
//! 0xAARRGGBB from channels 0..1, as PackColorRGB.
uint32_t PackColorARGB(float r, float g, float b, float a);
