#pragma once

#include <cstdint>
#include <functional>

struct PackFile;

//! Reads a patch visibility table ("<area>.ocl"): for each of patchCount patches, in patch
//! order, patchCount bytes saying which patches can be seen from it, each written into the
//! row rowOf gives for that patch. False, with nothing written, when the file does not
//! hold exactly that many bytes; false after a failed read, with some rows written.
bool ReadPatchVisibilityFile(PackFile* file, int32_t patchCount, const std::function<uint8_t*(int32_t)>& rowOf);
