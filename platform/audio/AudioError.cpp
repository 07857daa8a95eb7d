/*
 * Keeps the last failure's text in one fixed buffer, which the next failure overwrites; longer
 * texts are cut.
 */
#include "platform/audio/AudioError.h"

#include <cstdarg>
#include <cstdio>

namespace audio
{

namespace
{
char lastError[512] = "";
}

const char* LastError()
{
    return lastError;
}

void SetLastError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(lastError, sizeof lastError, format, args);
    va_end(args);
}

} // namespace audio
