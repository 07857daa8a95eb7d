#pragma once

#include "platform/renderer/pixels/PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

//! Decodes a JPEG picture held in memory into B8G8R8 pixels. The size is checked against
//! what a bitmap may hold before any pixel is decoded; damaged coded data and endless
//! progressive scans are refused rather than decoded into a picture. On failure returns
//! false with the reason in error and leaves out as it was.
bool DecodeJpeg(const uint8_t* data, size_t size, PixelImage& out, std::string& error);
