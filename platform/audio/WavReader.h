#pragma once

#include "platform/audio/PcmData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace audio
{

//! Whether the bytes begin as a RIFF WAVE file.
bool LooksLikeWav(const uint8_t* data, size_t size);

//! Decodes a RIFF WAVE file held in memory: integer PCM of 8, 16, 24 or 32 bits and IEEE
//! float of 32 or 64 bits, in one or two channels, plain or in the extensible layout.
//! Every chunk size is checked against the bytes given; on any fault the result is
//! false and error says what is wrong.
bool ReadWav(const uint8_t* data, size_t size, PcmData& out, std::string& error);

} // namespace audio
