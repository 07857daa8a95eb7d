#pragma once

#include "core/TextUtils.h"

//! The engine's exception: one formatted message, thrown by value and caught by reference.
//! It carries no code; callers show the text.
struct TeskError
{
    char text[kBoundedTextSize];

    TeskError() { text[0] = '\0'; }
    //! Formats the message with BoundedFormat.
    explicit TeskError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    TeskError(const TeskError& other);
    TeskError& operator=(const TeskError& other);

    const char* what() const { return text; }
};
