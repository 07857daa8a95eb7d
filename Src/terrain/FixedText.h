#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Fixed-width text fields: a string of at most width - 1 characters and its terminator.

//! Stores text in field, cut to width - 1 characters; the rest of the field is zeroed.
template <size_t Width> void SetFixedText(char (&field)[Width], std::string_view text)
{
    size_t length = text.size() < Width - 1 ? text.size() : Width - 1;
    std::memmove(field, text.data(), length);
    std::memset(field + length, 0, Width - length);
}

//! The string a fixed field holds: up to its first zero, never past its width.
template <size_t Width> std::string_view FixedText(const char (&field)[Width])
{
    return std::string_view(field, strnlen(field, Width));
}
