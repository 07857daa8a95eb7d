// The hunter's "Speeds.txt": any bytes leave the body's own animation (id 0) at 1.0 and
// every speed a finite number.
#include "game/hunt/Hunter.h"
#include "support/RecordingDevice.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("Speeds.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    Hunter hunter;
    hunter.ReadSpeeds("Speeds.txt", &device);
    if (hunter.animationSpeeds[0] != 1.0f)
        __builtin_trap();
    for (float speed : hunter.animationSpeeds)
        if (!std::isfinite(speed))
            __builtin_trap();
    return 0;
}
