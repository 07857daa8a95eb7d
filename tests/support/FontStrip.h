#pragma once

#include "support/RecordingDevice.h"

#include <cstdint>
#include <string>
#include <vector>

//! A 32-bit picture with its pixels (bytes blue, green, red, alpha; rows top first).
struct StripPicture
{
    PictureFile file;
    std::vector<uint8_t> pixels;

    uint8_t& Alpha(int32_t x, int32_t y) { return pixels[(static_cast<size_t>(y) * file.width + x) * 4 + 3]; }
};

//! A font picture for tests: after a leading gap, one run of opaque white columns per entry
//! of runWidths, each followed by gapWidth black columns whose alpha is gapAlpha.
StripPicture FontStripPicture(const std::vector<int32_t>& runWidths, int32_t height, uint8_t gapAlpha = 0,
                              int32_t gapWidth = 1);

//! A strip of one run per character of glyphs, each runWidth columns wide.
StripPicture FontStripFor(const char* glyphs, int32_t runWidth, int32_t height);

//! Makes the picture loadable from the device under path.
void AddPicture(RecordingDevice& device, const std::string& path, const StripPicture& picture);
