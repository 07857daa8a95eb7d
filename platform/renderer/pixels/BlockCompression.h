#pragma once

#include "platform/renderer/pixels/PixelLayout.h"

#include <cstdint>

//! Decodes one 4x4 block of a block layout into 16 0xAARRGGBB colours, row by row.
void DecodeBlock(PixelLayout layout, const uint8_t* block, uint32_t argb[16]);

//! Encodes 16 0xAARRGGBB colours, row by row, into one block of a block layout.
void EncodeBlock(PixelLayout layout, const uint32_t argb[16], uint8_t* block);
