/*
 * Splits a text data file into words, line by line, and turns single words into numbers. The
 * constructor opens the file, the destructor closes it, and Next moves forward through it, so a
 * caller checks IsOpen once and then loops until Next gives false. DataInt and DataFloat keep no
 * state and give 0 for a word without a number.
 */
#include "game/platform/DataFileLines.h"

#include "pack/PackFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr int kLineSize = 1024;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

//! Skips the blanks atoi and atof skip; the index of the first other character.
size_t SkipBlanks(const std::string& word)
{
    size_t at = 0;
    while (at < word.size() && IsBlank(word[at]))
        ++at;
    return at;
}
} // namespace

DataFileLines::DataFileLines(const char* path, const char* separators_) : separators(separators_)
{
    // Set before PackOpen, so that the extension is in place when the path is looked up.
    PackSetExtension(".za");
    file = PackOpen(path, "rt");
}

DataFileLines::~DataFileLines()
{
    if (file)
        PackClose(file);
}

bool DataFileLines::Next(std::vector<std::string>& words)
{
    if (!file)
        return false;
    char line[kLineSize];
    while (!PackEof(file))
    {
        std::memset(line, 0, sizeof line);
        if (!PackGets(line, kLineSize, file))
            return false;
        // Counts comment, blank and overlong lines too, the last once each, so the number matches
        // the file.
        ++lineNumber;
        const size_t length = std::strlen(line);
        // A full buffer without a line end, and with more file to come, is the start of an
        // overlong line.
        if (length == kLineSize - 1 && line[length - 1] != '\n' && !PackEof(file))
        {
            // The rest of an overlong line would read as a line of its own: drop it all.
            ++overlongLines;
            while (PackGets(line, kLineSize, file))
                if (std::strchr(line, '\n'))
                    break;
            continue;
        }
        if (line[0] == '/' || line[0] == '\0')
            continue;
        words.clear();
        for (size_t at = 0; at < length;)
        {
            const size_t start = at;
            // at stays below length, so strchr is not asked for the terminator, which it would
            // find in any string.
            while (at < length && !std::strchr(separators.c_str(), line[at]))
                ++at;
            if (at > start)
                words.emplace_back(line + start, at - start);
            // Steps over the separator; with commas as separators "a,,b" gives "a" and "b", no
            // empty word.
            ++at;
        }
        if (!words.empty())
            return true;
    }
    return false;
}

int32_t DataInt(const std::string& word)
{
    size_t at = SkipBlanks(word);
    bool negative = false;
    if (at < word.size() && (word[at] == '+' || word[at] == '-'))
        negative = word[at++] == '-';
    int64_t value = 0;
    // The cap at 2^32 keeps the next multiplication far from overflow, yet lies outside int32:
    // "99999999999" stops at 4294967296 and is then held to 2147483647.
    for (; at < word.size() && word[at] >= '0' && word[at] <= '9'; ++at)
        value = std::min<int64_t>(value * 10 + (word[at] - '0'), int64_t{1} << 32);
    if (negative)
        value = -value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float DataFloat(const std::string& word)
{
    size_t at = SkipBlanks(word);
    // from_chars takes neither leading blanks nor a plus sign, so both are passed over first.
    if (at < word.size() && word[at] == '+')
        ++at;
    float value = 0.0f;
    const char* first = word.data() + at;
    const auto [end, error] = std::from_chars(first, word.data() + word.size(), value);
    // from_chars also reads "inf" and "nan", which the finite check turns into 0.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0f;
    return value;
}
