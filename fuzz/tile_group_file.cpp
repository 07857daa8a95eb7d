// Fuzz target: the tile group file reader, with 64 tiles loaded.
#include "editor/TileGroupFiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int32_t kTiles = 64;
    TileGroupList groups;
    int warnings = 0;
    const bool read = ReadTileGroupText(std::string_view(reinterpret_cast<const char*>(data), size), kTiles, "fuzz.tlg",
                                        groups, [&warnings](const std::string&) { ++warnings; });
    // Either one whole group of known tiles, or a warning and nothing.
    const TileGroup* group = groups.First();
    if (read != (group != nullptr) || read == (warnings == 1))
        __builtin_trap();
    if (group && (group->width < 1 || group->height < 1 ||
                  group->ids.size() != static_cast<size_t>(group->width) * static_cast<size_t>(group->height)))
        __builtin_trap();
    for (const TileGroup* each = group; each; each = each->next)
        for (int32_t id : each->ids)
            if (id < 0 || id >= kTiles)
                __builtin_trap();
    return 0;
}
