// The game's settings file is read as the user or another program left it: any bytes must
// read without harm into fields of their widths, and what is read must write back the same.
#include "game/shell/GameSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameSettings settings;
    settings.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (settings.deviceName.size() > GameSettings::kNameMax || settings.soundProvider.size() > GameSettings::kNameMax ||
        settings.currentHunter.size() > GameSettings::kHunterMax)
        __builtin_trap();
    // A name holding a line end would shift the lines after it; reading never gives one.
    for (const std::string* text : {&settings.deviceName, &settings.soundProvider, &settings.currentHunter})
        if (text->find('\n') != std::string::npos)
            __builtin_trap();
    GameSettings again;
    again.Parse(settings.Text());
    // A name that reads as -1 comes back as "Unknown"; everything else comes back as it was.
    if (std::strtoll(settings.deviceName.c_str(), nullptr, 10) != -1 && !(again == settings))
        __builtin_trap();
    return 0;
}
