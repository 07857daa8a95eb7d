/*
 * Looks up and deletes files by name. Both searches work on one sorted list of a folder's regular
 * files, read afresh on each call, and compare names without regard to case.
 */
#include "platform/os/Folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

namespace
{
//! The regular files of the folder, sorted; none when it cannot be read.
std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code failed;
    // Errors land in a code instead of an exception; an entry that fails later ends the loop, and
    // the names read so far are kept.
    fs::directory_iterator it(folder.empty() ? "." : folder, failed);
    for (; !failed && it != fs::directory_iterator(); it.increment(failed))
    {
        // A failed check of one entry skips that entry only, as it has its own error code.
        std::error_code notRegular;
        if (it->is_regular_file(notRegular))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
} // namespace

std::vector<std::string> ListFilesByExtension(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> matching;
    for (std::string& name : FileNames(folder))
    {
        // The part from the last dot on is compared, so "a.b.HTR" matches ".htr" and a name
        // without a dot never matches.
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos && EqualIgnoringCase(name.substr(dot), extension))
            matching.push_back(std::move(name));
    }
    return matching;
}

std::string FindFileIgnoringCase(const std::string& folder, const std::string& name)
{
    const std::vector<std::string> names = FileNames(folder);
    // The binary search relies on FileNames having sorted the list; an exact match wins over one
    // that differs in case.
    if (std::binary_search(names.begin(), names.end(), name))
        return name;
    for (const std::string& candidate : names)
        if (EqualIgnoringCase(candidate, name))
            return candidate;
    return "";
}

bool RemoveFile(const std::string& path, std::string& error)
{
    if (std::remove(path.c_str()) == 0)
        return true;
    error = "Can't delete " + path + ": " + std::strerror(errno);
    return false;
}
