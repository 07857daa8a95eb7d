#include "RelativePath.h"

#include <cctype>
#include <cstring>
#include <string>

namespace
{
bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool SameCharacter(char a, char b)
{
    if (IsSeparator(a) && IsSeparator(b))
        return true;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}
} // namespace

bool IsAbsolutePath(const char* path)
{
    if (IsSeparator(path[0]))
        return true;
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

char* MakeRelativePath(char* out, size_t size, const char* path, const char* base)
{
    if (size == 0)
        return out;
    std::memset(out, 0, size);

    std::string folder(base);
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += '\\';

    // The walk stops at the first difference; the cut falls after the last separator the
    // two share.
    size_t cut = 0;
    bool shared = false;
    for (size_t i = 0; path[i] != 0 && i < folder.size() && SameCharacter(path[i], folder[i]); ++i)
    {
        if (IsSeparator(path[i]))
        {
            cut = i;
            shared = true;
        }
    }

    std::string result;
    if (!shared && (IsAbsolutePath(path) || IsAbsolutePath(folder.c_str())))
    {
        // No folder in common (another drive, or a relative path against an absolute
        // base): climbing out of base leads nowhere.
        result = path;
    }
    else
    {
        size_t rest = cut, baseRest = cut;
        while (path[rest] != 0 && IsSeparator(path[rest]))
            ++rest;
        while (baseRest < folder.size() && IsSeparator(folder[baseRest]))
            ++baseRest;
        // Each folder left in base is one step up; doubled separators are one step.
        for (size_t i = baseRest; i < folder.size(); ++i)
            if (IsSeparator(folder[i]) && !IsSeparator(folder[i - 1]))
                result += "..\\";
        result += path + rest;
    }
    if (result.size() < size)
        std::memcpy(out, result.data(), result.size());
    return out;
}
