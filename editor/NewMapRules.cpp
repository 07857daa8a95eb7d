/*
 * Checks the size and folders entered for a new map and words the results as text, without
 * touching a widget. Both checks return an empty string for success, so a caller can run them in
 * turn and show the first message that is not empty.
 */
#include "NewMapRules.h"

#include "platform/os/Path.h"

#include <cstdio>
#include <filesystem>

namespace
{
// The error_code overload keeps a path that cannot be examined from throwing; it counts as no
// folder.
bool IsFolder(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}
} // namespace

std::string NewMapMilesText(double size, int fpp)
{
    // 5280 feet make a mile: 256 samples at 16 feet are 4096 feet, shown as "0.8x0.8 miles".
    double miles = size * fpp * (1.0 / 5280.0);
    char text[96];
    std::snprintf(text, sizeof text, "%.1fx%.1f miles", miles, miles);
    return text;
}

std::string NewMapSizeError(int size)
{
    // 0 passes the remainder test, hence the separate test for sizes above 0.
    if (size % kNewMapSizeStep == 0 && size > 0 && size <= kLargestNewMapSize)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "Map size must be multiple of %d", kNewMapSizeStep);
    return text;
}

std::string NewMapFolderError(const std::string& startDirectory, const std::string& mapFolder, std::string& tilesDir,
                              const std::string& texturesDir)
{
    const std::filesystem::path base = std::filesystem::path(NativePath(startDirectory)) / NativePath(mapFolder);
    if (tilesDir != ".")
    {
        // An empty folder would become "/", the root, which holds no tiles.
        if (tilesDir.empty())
            return "Tile directory doesn't exit";
        // The slash is added before the folder is looked up, so tilesDir can come back changed
        // even when the check fails.
        if (tilesDir.back() != '/')
            tilesDir += '/';
        if (!IsFolder(base / NativePath(tilesDir)))
            return "Tile directory doesn't exit";
    }
    if (texturesDir != "." && (texturesDir.empty() || !IsFolder(base / NativePath(texturesDir))))
        return "Object texture directory doesn't exist";
    return {};
}
