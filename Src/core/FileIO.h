#pragma once

#include "core/TeskError.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Whole-file reading and replacing for the engine's own file formats (the ones it
// writes as well as reads). Paths are native: callers convert backslashes first.

//! Reads the whole file at path into bytes. False, with the reason in error, when it
//! cannot be opened or read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, TeskError& error);

//! Writes size bytes to path so that path holds either its old content or the complete
//! new one: the bytes go to a temporary file in the same folder, which then takes the
//! file's place. False, with the reason in error, when any step fails; the temporary
//! file is then removed and the old file is left as it was.
bool ReplaceFile(const char* path, const void* data, size_t size, TeskError& error);
