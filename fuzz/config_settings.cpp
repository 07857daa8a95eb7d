// The configuration tool's settings file is read from disk as the user left it: any bytes
// must read without harm, and what is read must write back out.
#include "config/ToolSettings.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/config_settings_fuzz." + std::to_string(getpid()) + ".cfg";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    // An empty input may come as a null pointer, which fwrite must not see.
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    ToolSettings settings;
    settings.Read(path);
    if (settings.deviceName.size() > ToolSettings::kNameMax || settings.soundProvider.size() > ToolSettings::kNameMax ||
        settings.currentHunter.size() > ToolSettings::kHunterMax)
        __builtin_trap();

    // What was read writes and reads back the same.
    std::string error;
    if (settings.Write(path, error))
    {
        ToolSettings again;
        again.Read(path);
        if (!(again == settings))
            __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
