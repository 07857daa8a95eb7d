/*
 * Builds and copies the error's message inside its fixed buffer, keeping it NUL-terminated.
 */
#include "core/TeskError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

TeskError::TeskError(const char* format, ...)
{
    // BoundedFormatV writes nothing for a format longer than kBoundedFormatMax, so the text must
    // already be empty.
    text[0] = '\0';
    va_list args;
    va_start(args, format);
    BoundedFormatV(text, format, args);
    va_end(args);
}

TeskError::TeskError(const TeskError& other)
{
    std::memcpy(text, other.text, strnlen(other.text, sizeof(text) - 1) + 1);
    text[sizeof(text) - 1] = '\0';
}

TeskError& TeskError::operator=(const TeskError& other)
{
    if (this != &other)
    {
        size_t n = strnlen(other.text, sizeof(text) - 1);
        std::memcpy(text, other.text, n);
        text[n] = '\0';
    }
    return *this;
}
