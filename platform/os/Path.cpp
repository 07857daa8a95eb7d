/*
 * Works on the text of paths alone, without asking the disk, and accepts both kinds of separator.
 */
#include "platform/os/Path.h"

PathParts SplitPath(const std::string& path)
{
    PathParts parts;
    size_t slash = path.find_last_of("/\\");
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    std::string file = path.substr(nameStart);
    // Searching only the part after the separator keeps "maps.old/area" from getting an extension
    // out of its folder's name.
    size_t dot = file.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot == 0)
    {
        parts.name = file;
    }
    else
    {
        parts.name = file.substr(0, dot);
        parts.extension = file.substr(dot);
    }
    return parts;
}

std::string NativePath(const std::string& path)
{
    std::string native = path;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}
