// "user.dat" is outside input: every field stays within its length, whatever the lines, and
// the text written back holds exactly the six lines.
#include "game/shell/UserData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    const UserData parsed = ParseUserData(text);
    if (parsed.name.size() > UserData::kNameLength || parsed.fullName.size() > UserData::kFullNameLength ||
        parsed.state.size() > UserData::kStateLength || parsed.email.size() > UserData::kEmailLength ||
        parsed.userId.size() > UserData::kUserIdLength || parsed.birthYear != -1)
        __builtin_trap();
    const std::string written = FormatUserData(parsed);
    if (std::count(written.begin(), written.end(), '\n') != 6)
        __builtin_trap();
    const UserData again = ParseUserData(written);
    if (again.name.size() > parsed.name.size() || again.userId.size() > parsed.userId.size())
        __builtin_trap();
    return 0;
}
