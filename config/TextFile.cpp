#include "TextFile.h"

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
    int c = std::getc(file);
    if (c == EOF)
        return false;
    // Byte by byte, so a zero byte inside a line is kept and never taken for its end.
    for (; c != EOF && c != '\n'; c = std::getc(file))
        if (line.size() < max)
            line.push_back(static_cast<char>(c));
    // The line end may be "\r\n", and a writer may leave more carriage returns before it;
    // none belongs to the value, so what was read writes back as the same line.
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool FitsOnOneLine(const std::string& value)
{
    return value.find('\n') == std::string::npos && (value.empty() || value.back() != '\r');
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
