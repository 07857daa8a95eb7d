/*
 * Gives the converted path as it stands when no file matches it.
 */
#include "model/DataPath.h"

#include "pack/PackPath.h"
#include "platform/os/Path.h"

std::string DataFilePath(const std::string& path)
{
    const std::string native = NativePath(path);
    const std::string resolved = PackResolveCase(native);
    return resolved.empty() ? native : resolved;
}
