/*
 * Splits a property line into words inside the caller's buffer, which must outlive this object
 * because the words point into it, and converts them to numbers on request.
 */
#include "props/PropLineWords.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
//! Where the number of a word begins: from_chars takes no leading '+'.
const char* NumberStart(const char* word)
{
    // "+5" is read from the 5, but "+-5" keeps its plus, so it fails to parse and gives 0 instead
    // of -5.
    return word[0] == '+' && word[1] != '-' ? word + 1 : word;
}
} // namespace

PropLineWords::PropLineWords(char* line)
{
    char* state = nullptr;
    for (char* word = strtok_r(line, " \n\r", &state); word != nullptr; word = strtok_r(nullptr, " \n\r", &state))
        words.push_back(word);
}

const char* PropLineWords::Word(int index) const
{
    return index >= 0 && index < Count() ? words[static_cast<size_t>(index)] : nullptr;
}

float PropLineWords::Float(int index, float missing) const
{
    const char* word = Word(index);
    if (word == nullptr)
        return missing;
    const char* start = NumberStart(word);
    float value = 0.0f;
    const auto result = std::from_chars(start, start + std::strlen(start), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0f;
}

int32_t PropLineWords::Int(int index, int32_t missing) const
{
    const char* word = Word(index);
    if (word == nullptr)
        return missing;
    const char* start = NumberStart(word);
    int32_t value = 0;
    const auto result = std::from_chars(start, start + std::strlen(start), value);
    // Text after the number is ignored, so "12abc" gives 12; a number too large for 32 bits gives
    // 0.
    return result.ec == std::errc() ? value : 0;
}
