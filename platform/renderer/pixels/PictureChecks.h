#pragma once

#include <cstddef>
#include <cstdint>

// Checks made before a picture is handed to the decoders, for what they do not check
// themselves.

bool IsPng(const uint8_t* data, size_t size);
bool IsJpeg(const uint8_t* data, size_t size);
bool IsBmp(const uint8_t* data, size_t size);

//! False when the file ends before the data its headers promise (the decoders would fill
//! the rest with zeros and report success).
bool IsComplete(const uint8_t* data, size_t size);
