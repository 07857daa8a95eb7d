// A model folder's "Speeds.txt": any bytes set only slots the species has, for the rival's
// five, the people's two and the animals' 32 animations alike.
#include "game/hunt/SpeciesTable.h"
#include "support/RecordingDevice.h"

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
    for (size_t count : {3u, 6u, 33u})
    {
        std::vector<float> speeds(count, 1.0f);
        ReadSpeciesSpeeds("./", speeds, nullptr, &device);
        if (speeds.size() != count || speeds[0] != 1.0f)
            __builtin_trap();
    }
    return 0;
}
