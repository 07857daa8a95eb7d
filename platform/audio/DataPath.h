#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio
{

//! The path under which a sound file named by data is found on disk: backslashes become
//! '/', and when the exact name is missing each component is matched without regard to
//! letter case. A name that matches nothing comes back with only its separators changed.
std::string FindDataFile(const char* path);

//! Reads the whole file into bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

} // namespace audio
