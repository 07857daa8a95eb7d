// Fuzz target: the transition group file reader, with 64 tiles loaded.
#include "editor/TileGroupFiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int32_t kTiles = 64;
    TransitionGroupList groups;
    ReadTransitionText(std::string_view(reinterpret_cast<const char*>(data), size), kTiles, "fuzz.trg", groups,
                       [](const std::string& line)
                       {
                           if (line.rfind("Warning: ", 0) != 0)
                               __builtin_trap();
                       });
    // Every entry kept is empty or a loaded tile, and what is kept writes and reads back
    // the same.
    for (const TransitionGroup* group = groups.First(); group; group = group->next)
    {
        if (group->name.size() > TransitionGroup::kNameLength)
            __builtin_trap();
        for (const auto& slot : group->tiles)
            for (int32_t id : slot)
                if (id < -1 || id >= kTiles)
                    __builtin_trap();
    }
    const std::string text = TransitionFileText(groups);
    TransitionGroupList again;
    ReadTransitionText(text, kTiles, "again.trg", again, [](const std::string&) {});
    if (TransitionFileText(again) != text)
        __builtin_trap();
    return 0;
}
