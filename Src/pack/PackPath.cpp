/*
 * Opens files on a case-sensitive file system under names that may differ from the disk in letter
 * case. PackOpenFile tries the path as written and turns to PackResolveCase, which lists folders,
 * only when that name is missing. No state is kept between calls.
 */
#include "pack/PackPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace
{
char LowerLetter(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name in folder that matches name without regard to letter case; the first in sorted
// order when several do, so the choice does not depend on the folder's listing order.
bool FindCaseBlind(const std::string& folder, const std::string& name, std::string& match)
{
    // An empty folder stands for the first component of a relative path, so the current folder is
    // listed.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = readdir(dir))
    {
        std::string_view candidate(entry->d_name);
        // The view is valid only until the next readdir, which is why match takes a copy.
        if (PackSameName(candidate, name) && (!found || candidate < match))
        {
            match = candidate;
            found = true;
        }
    }
    closedir(dir);
    return found;
}
} // namespace

std::string PackSlashPath(const char* path)
{
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

bool PackSameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerLetter(a[i]) != LowerLetter(b[i]))
            return false;
    return true;
}

std::string PackResolveCase(const std::string& path)
{
    std::string resolved;
    size_t start = 0;
    if (!path.empty() && path[0] == '/')
    {
        resolved = "/";
        start = 1;
    }
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(start, end - start);
        bool last = end == path.size();
        start = end + 1;
        if (component.empty())
        {
            // A trailing slash ends here and stays in the result, while doubled slashes collapse:
            // "A//b" resolves to "A/b".
            if (last)
                break;
            continue;
        }
        std::string exact = resolved + component;
        std::string match;
        if (component == "." || component == ".." || access(exact.c_str(), F_OK) == 0)
            resolved = exact;
        else if (FindCaseBlind(resolved, component, match))
            resolved += match;
        else
            return std::string();
        if (!last)
            resolved += '/';
    }
    return resolved;
}

FILE* PackOpenFile(const std::string& path, const char* mode)
{
    FILE* file = std::fopen(path.c_str(), mode);
    // Other errors, such as a denied permission, are final: the name exists, so a search by letter
    // case would not help.
    if (!file && (errno == ENOENT || errno == ENOTDIR))
    {
        std::string resolved = PackResolveCase(path);
        if (!resolved.empty() && resolved != path)
            file = std::fopen(resolved.c_str(), mode);
    }
    // A folder opens for reading here, though it holds no data to read.
    struct stat status;
    if (file && (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)))
    {
        std::fclose(file);
        file = nullptr;
    }
    return file;
}

std::vector<size_t> PackFolderEnds(const std::string& path)
{
    std::vector<size_t> ends;
    size_t folderEnd = path.rfind('/');
    if (folderEnd == std::string::npos)
        return ends;
    // Only a slash that follows a name character ends a folder, so a leading or doubled slash adds
    // no entry: "/A//B/c" gives 2 and 5.
    for (size_t i = 0; i < folderEnd; ++i)
        if (path[i] != '/' && path[i + 1] == '/')
            ends.push_back(i + 1);
    return ends;
}
