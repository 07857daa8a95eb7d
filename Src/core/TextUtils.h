#pragma once

#include <cstdarg>

// Text helpers shared by the engine's loaders and the placed-object code.

//! Size of every engine error text (and of the buffers BoundedFormat is given).
constexpr int kBoundedTextSize = 2048;
//! Longest format text BoundedFormat accepts; longer formats leave the buffer untouched.
constexpr int kBoundedFormatMax = 1792;

//! Formats printf-style into buffer, which holds kBoundedTextSize bytes, and returns it.
//! The result is cut at the buffer's end; with a format longer than kBoundedFormatMax
//! nothing is written.
char* BoundedFormat(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
//! BoundedFormat with an argument list.
char* BoundedFormatV(char* buffer, const char* format, va_list args);

//! Width of one property line of an object-library entry.
constexpr int kPropertyLineSize = 255;
//! Number of property lines of an object-library entry.
constexpr int kPropertyLineCount = 5;

//! The first of the five property lines whose first blank-separated word equals key
//! (case-sensitive), or null. The result points into lines. A line need not be
//! NUL-terminated within its 255 bytes.
const char* FindObjectProperty(const char (*lines)[kPropertyLineSize], const char* key);
