/*
 * Splits an effect's text once, in the constructor, and then serves its tokens by index. Float and
 * Int both take their token from Text, which checks the range, and parse it from NumberStart. A
 * missing token gives the fallback, but one that is present and unreadable gives 0.
 */
#include "render/EffectText.h"

#include <charconv>
#include <cstring>

namespace
{
const char* const kSeparators = " \t\r\n";

// Skips what atof and atoi skip before the number; from_chars takes no '+'.
const char* NumberStart(const char* s, const char* end)
{
    while (s < end && (*s == ' ' || *s == '\t'))
        ++s;
    // A '+' before a '-' stays in place, so "+-5" fails to parse and reads as 0.
    if (s < end && *s == '+' && s + 1 < end && *(s + 1) != '-')
        ++s;
    return s;
}
} // namespace

EffectText::EffectText(const char* text)
{
    if (text == nullptr)
        return;
    std::string line(text);
    size_t pos = line.find_first_not_of(kSeparators);
    bool first = true;
    while (pos != std::string::npos)
    {
        size_t end = line.find_first_of(kSeparators, pos);
        // "uvscroll 0.5 2" stores "0.5" and "2", so index 0 is the first value after the name.
        if (!first)
            params.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        first = false;
        pos = end == std::string::npos ? end : line.find_first_not_of(kSeparators, end);
    }
}

const char* EffectText::Text(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    // The pointer is valid only while this object lives.
    return params[i].c_str();
}

float EffectText::Float(int i, float fallback) const
{
    const char* s = Text(i);
    if (s == nullptr)
        return fallback;
    const char* end = s + std::strlen(s);
    float value = 0;
    // On failure from_chars leaves value as it was, so the 0 stands.
    std::from_chars(NumberStart(s, end), end, value, std::chars_format::general);
    return value;
}

int32_t EffectText::Int(int i, int32_t fallback) const
{
    const char* s = Text(i);
    if (s == nullptr)
        return fallback;
    const char* end = s + std::strlen(s);
    int32_t value = 0;
    std::from_chars(NumberStart(s, end), end, value);
    return value;
}
