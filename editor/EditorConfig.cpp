#include "EditorConfig.h"

#include "core/FileIO.h"
#include "platform/os/Path.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
constexpr int kLineSize = 1024;
// A file written on Windows keeps its carriage returns here, so they end a token too.
constexpr const char* kTokenEnds = " \r\n";

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

//! Reads the next line into a cleared buffer; an absent line leaves it empty.
void ReadLine(FILE* file, char (&line)[kLineSize])
{
    std::memset(line, 0, sizeof line);
    if (std::fgets(line, sizeof line, file) == nullptr)
        line[0] = '\0';
}

//! The number a text begins with, as atol reads it, held to the range of the field.
int32_t ReadNumber(const char* text)
{
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

//! The line's first token, or null when the line holds none.
const char* FirstToken(char (&line)[kLineSize])
{
    char* rest = nullptr;
    return strtok_r(line, kTokenEnds, &rest);
}
} // namespace

EditorConfig::EditorConfig()
{
    SetDefaults();
}

void EditorConfig::SetDefaults()
{
    width = 640;
    height = 480;
    SetStartMap(kDefaultStartMap);
    for (int32_t& value : saved)
        value = 0;
}

void EditorConfig::SetStartMap(const std::string& path)
{
    size_t length = path.size() < sizeof startMap - 1 ? path.size() : sizeof startMap - 1;
    std::memset(startMap, 0, sizeof startMap);
    std::memcpy(startMap, path.data(), length);
}

void EditorConfig::Load(const std::string& path)
{
    SetDefaults();
    std::unique_ptr<FILE, FileCloser> file(std::fopen(NativePath(path).c_str(), "r"));
    if (!file)
        return;
    char line[kLineSize];
    ReadLine(file.get(), line);
    if (const char* token = FirstToken(line))
        width = ReadNumber(token);
    ReadLine(file.get(), line);
    if (const char* token = FirstToken(line))
        height = ReadNumber(token);
    ReadLine(file.get(), line);
    if (const char* token = FirstToken(line))
        SetStartMap(token);
    for (int32_t& value : saved)
    {
        ReadLine(file.get(), line);
        value = ReadNumber(line);
    }
}

bool EditorConfig::Save(const std::string& path) const
{
    std::string text = std::to_string(width) + "\n" + std::to_string(height) + "\n";
    text += std::string(startMap, strnlen(startMap, sizeof startMap)) + "\n";
    for (int32_t value : saved)
        text += std::to_string(value) + "\n";
    TeskError error;
    return ReplaceFile(NativePath(path).c_str(), text.data(), text.size(), error);
}

std::string EditorConfig::PathIn(const std::string& startFolder)
{
    return startFolder + "\\Quelm.cfg";
}
