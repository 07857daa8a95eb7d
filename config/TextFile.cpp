#include "TextFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

FilePtr OpenTextFile(const std::string& path)
{
    return FilePtr(std::fopen(path.c_str(), "r"));
}

bool ReadTextLine(FILE* file, std::string& line, size_t max)
{
    line.clear();
    char chunk[256];
    bool readAny = false;
    while (std::fgets(chunk, sizeof chunk, file))
    {
        readAny = true;
        size_t length = std::strlen(chunk);
        bool ended = length > 0 && chunk[length - 1] == '\n';
        if (ended)
            --length;
        if (line.size() < max)
            line.append(chunk, std::min(length, max - line.size()));
        if (ended)
            break;
    }
    if (!readAny)
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

int LeadingInt(const std::string& line)
{
    long value = std::strtol(line.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
