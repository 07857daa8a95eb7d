#pragma once

#include "platform/renderer/pixels/PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! Decodes a TGA, BMP, PNG or JPEG picture held in memory. The pixels come out in the layout
//! that keeps what the file stores: X1R5G5B5 for 16-bit TGA pictures (every bit of each word
//! kept, so 16-bit maps survive a save and a load), A8R8G8B8 for pictures with alpha, B8G8R8
//! otherwise. On failure returns false with the reason in error.
bool DecodePicture(const uint8_t* data, size_t size, PixelImage& out, std::string& error);

//! Reads and decodes a picture file. Backslashes in the path are folder separators, and a
//! name that does not exist as written is looked up without regard to case.
bool LoadPicture(const std::string& path, PixelImage& out, std::string& error);

//! Writes the image as a picture file: a 24-bit Windows bitmap when the name ends in ".bmp"
//! (in any case), else a TGA file. An existing file is replaced only once the new one is
//! complete. On failure returns false with the reason in error.
bool SavePicture(const PixelImage& image, const std::string& path, std::string& error);
