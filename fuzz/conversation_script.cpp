// A conversation script is data anyone can edit: whatever bytes are read as one give entries
// of at most 9 lines of at most 511 characters, a target for every menu option, and warnings
// only for headers of the id looked for.
#include "game/shell/ConversationScript.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    for (int32_t id : {-2, -1, 0, 1, 2, 20, 21, 10002})
    {
        ConversationEntry entry;
        const std::string prefix = "Warning: conversation id " + std::to_string(id) + ", unknown type: [";
        bool badWarning = false;
        const bool found = FindConversationEntry(
            script, id, &entry, [&](const std::string& warning) { badWarning |= warning.rfind(prefix, 0) != 0; });
        if (badWarning || entry.lines.size() > ConversationEntry::kMaxLines)
            __builtin_trap();
        if (found != (entry.type != ConversationEntry::kNone))
            __builtin_trap();
        if (entry.type == ConversationEntry::kMenu ? entry.targets.size() != entry.lines.size()
                                                   : !entry.targets.empty())
            __builtin_trap();
        for (const std::string& line : entry.lines)
            if (line.size() > static_cast<size_t>(ConversationEntry::kLineLength) ||
                line.find('\n') != std::string::npos)
                __builtin_trap();
    }
    return 0;
}
