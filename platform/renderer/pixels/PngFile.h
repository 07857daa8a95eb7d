#pragma once

#include "platform/renderer/pixels/PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

//! Decodes a PNG picture held in memory: A8R8G8B8 when it has alpha (an alpha channel or
//! a transparency chunk), B8G8R8 otherwise. The size is checked against what a bitmap may
//! hold before any pixel is decoded, and chunks kept in memory are bounded, so no file
//! makes the decoder ask for more. On failure returns false with the reason in error and
//! leaves out as it was.
bool DecodePng(const uint8_t* data, size_t size, PixelImage& out, std::string& error);
