// An area's definition file is data anyone can edit: whatever bytes the hub reads as one, its
// tag offers name species of the career's range and the names stay inside their rows.
#include "game/hunt/CareerRecord.h"
#include "game/shell/AreaTables.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::filesystem::create_directories("Maps");
    {
        std::ofstream out("Maps/area1-app.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    ClearAreaTagOffers();
    ReadHubAreaDefinition(0, &device);
    for (const AreaTagOffer& offer : AreaTagOffers[0])
        if (offer.species < -1 || offer.species >= CareerRecord::kSpecies)
            __builtin_trap();
    if (std::memchr(AreaNames[0], 0, sizeof AreaNames[0]) == nullptr ||
        std::memchr(AreaMovies[0], 0, sizeof AreaMovies[0]) == nullptr)
        __builtin_trap();
    return 0;
}
