/*
 * Finds a data file on a disk that may tell letter case apart, and reads files whole. The exact
 * path is tried first, since the search lists a folder for each component that is missing.
 */
#include "platform/audio/DataPath.h"

#include "platform/os/Path.h"

#include <strings.h>

#include <cstdio>

#include <filesystem>
#include <system_error>

namespace audio
{

namespace fs = std::filesystem;

std::string FindDataFile(const char* path)
{
    std::string native = NativePath(path);
    std::error_code error;
    if (native.empty() || fs::exists(native, error))
        return native;

    // Walk the components, replacing each missing one by a folder entry that differs
    // only in letter case.
    fs::path given(native);
    fs::path resolved;
    for (const fs::path& part : given)
    {
        fs::path candidate = resolved.empty() ? part : resolved / part;
        // Roots and dot components are taken as they stand, like names that exist: for
        // "Data/Hit.wav" with "data/hit.wav" on disk, both parts go through the search below.
        if (part == "/" || part == "." || part == ".." || fs::exists(candidate, error))
        {
            resolved = candidate;
            continue;
        }
        fs::path folder = resolved.empty() ? fs::path(".") : resolved;
        bool found = false;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        {
            std::string name = it->path().filename().string();
            if (strcasecmp(name.c_str(), part.string().c_str()) == 0)
            {
                resolved = resolved.empty() ? fs::path(name) : resolved / name;
                found = true;
                break;
            }
        }
        if (!found)
            return native;
    }
    return resolved.string();
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t block[65536];
    size_t got;
    // Data is appended to what bytes already holds. fread returns 0 both at the end and on
    // failure, so ferror tells them apart afterwards.
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace audio
