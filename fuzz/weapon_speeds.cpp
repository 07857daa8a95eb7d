// A weapon model folder's "Speeds.txt": any bytes change only the ten speeds and the two
// offsets, and read the same way twice.
#include "game/equipment/WeaponSpeeds.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("Speeds.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    WeaponSpeeds first, second;
    ReadWeaponSpeeds("./", first, &device);
    ReadWeaponSpeeds("./", second, &device);
    if (std::memcmp(&first, &second, sizeof first) != 0)
        __builtin_trap();
    return 0;
}
