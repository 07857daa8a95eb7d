#pragma once

#include <cstddef>

//! Writes into out (size bytes, cleared first) the path made relative to the base folder:
//! one "..\\" for each folder of base below the part the two share, then the rest of path.
//! Letter case does not matter and '\\' and '/' are both separators; a base without a
//! trailing separator is a folder all the same. A path that shares no folder with an
//! absolute base stays as it is. When the result does not fit in size - 1 characters,
//! out is left empty. Returns out.
char* MakeRelativePath(char* out, size_t size, const char* path, const char* base);

//! Whether a path is absolute: it begins with a separator or a drive letter and ':'.
bool IsAbsolutePath(const char* path);
