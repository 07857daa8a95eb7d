#pragma once

#include <cstddef>
#include <cstdint>

//! Writes into buffer (size bytes, always terminated) the one-line description of an input
//! result code, which begins with the code's name; "Unknown DirectInput error." for a code
//! it does not know.
void DirectInputErrorText(int32_t code, size_t size, char* buffer);
