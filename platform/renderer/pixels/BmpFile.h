#pragma once

#include "platform/renderer/pixels/PixelImage.h"

#include <cstdint>
#include <vector>

//! The image as a 24-bit Windows bitmap file (rows bottom first, each padded to 4 bytes).
std::vector<uint8_t> EncodeBmp(const PixelImage& image);
