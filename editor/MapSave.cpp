/*
 * Writes a map and then a numbered spare copy beside it. SaveMapWithBackup saves to the given path
 * first and only then asks NextBackupPath for a free name, so both files come from the same
 * document. The remaining two functions judge or complete a path before a save begins.
 */
#include "MapSave.h"

#include "platform/os/Path.h"
#include "terrain/AreaFile.h"

#include <cstdio>
#include <filesystem>

namespace
{
constexpr int kBackupCount = 100;
} // namespace

bool IsProtectedMapPath(const std::string& path)
{
    return path.find("EdData") != std::string::npos;
}

std::string WithMapExtension(const std::string& path)
{
    return SplitPath(path).extension.empty() ? path + ".mpb" : path;
}

std::optional<std::string> NextBackupPath(const std::string& path)
{
    PathParts parts = SplitPath(path);
    for (int n = 1; n <= kBackupCount; ++n)
    {
        char number[16];
        // With -Bak001 and -Bak002 present, "Area.mpb" gets "Area-Bak003.mpb".
        std::snprintf(number, sizeof number, "-Bak%03d", n);
        std::string candidate = parts.folder + parts.name + number + parts.extension;
        std::error_code ignored;
        if (!std::filesystem::exists(NativePath(candidate), ignored))
            return candidate;
    }
    return std::nullopt;
}

bool SaveMapWithBackup(AreaFile& document, const std::string& path, std::string& error)
{
    if (!document.Save(NativePath(path).c_str()))
    {
        error = document.LastError().what();
        return false;
    }
    std::optional<std::string> backup = NextBackupPath(path);
    // Once all 100 names are taken no copy is made, and the save still counts as done.
    if (backup && !document.Save(NativePath(*backup).c_str()))
    {
        error = document.LastError().what();
        return false;
    }
    return true;
}
