#include "core/TextUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char* BoundedFormatV(char* buffer, const char* format, va_list args)
{
    if (std::strlen(format) > static_cast<size_t>(kBoundedFormatMax))
        return buffer;
    // Arguments (paths, names from files) may be longer than the format allows for:
    // the text is cut at the buffer's end instead of running past it.
    std::vsnprintf(buffer, kBoundedTextSize, format, args);
    return buffer;
}

char* BoundedFormat(char* buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BoundedFormatV(buffer, format, args);
    va_end(args);
    return buffer;
}

const char* FindObjectProperty(const char (*lines)[kPropertyLineSize], const char* key)
{
    for (int i = 0; i < kPropertyLineCount; ++i)
    {
        const char* line = lines[i];
        if (line[0] == '\0')
            continue;
        // Lines come from files and may fill all 255 bytes without a terminator.
        size_t length = strnlen(line, kPropertyLineSize);
        size_t start = 0;
        while (start < length && line[start] == ' ')
            ++start;
        if (start == length)
            continue;
        size_t end = start;
        while (end < length && line[end] != ' ')
            ++end;
        size_t keyLength = std::strlen(key);
        if (end - start == keyLength && std::memcmp(line + start, key, keyLength) == 0)
            return line;
    }
    return nullptr;
}
