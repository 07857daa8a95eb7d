/*
 * Turns the words of a split property line into field values: a keyword test, a byte, the unsplit
 * tail of the line and a bounded text copy.
 */
#include "props/PropFields.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

bool KeywordIs(const PropLineWords& words, const char* text)
{
    const char* keyword = words.Word(0);
    return keyword != nullptr && strcasecmp(keyword, text) == 0;
}

uint8_t WordByte(const PropLineWords& words, int index, uint8_t missing)
{
    if (words.Word(index) == nullptr)
        return missing;
    return static_cast<uint8_t>(std::clamp<int32_t>(words.Int(index, missing), 0, 255));
}

std::string RestOfLine(const PropLineWords& words, int index, const char* line, const std::string& original)
{
    const char* word = words.Word(index);
    if (word == nullptr)
        return {};
    // The word points into the split buffer, so its distance from line is also its offset in
    // original, where the separators are still intact.
    const size_t start = static_cast<size_t>(word - line);
    const size_t last = original.find_last_not_of(" \n\r");
    return last == std::string::npos || last < start ? std::string() : original.substr(start, last - start + 1);
}

void CopyPropText(char* field, size_t size, const char* text)
{
    if (size == 0)
        return;
    // One byte is kept back for the terminator; null text leaves an empty field.
    const size_t length = text != nullptr ? strnlen(text, size - 1) : 0;
    if (length > 0)
        std::memcpy(field, text, length);
    field[length] = '\0';
}
