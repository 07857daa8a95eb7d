#pragma once

// The sound layer reports failures the way its callers expect of a sound library:
// a false or null result, and one text describing the last failure.

namespace audio
{

//! Text of the last failure of any operation of the layer ("" before the first).
const char* LastError();

//! Replaces the last-failure text (printf-style); used by the layer itself.
void SetLastError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace audio
