// The species file is data anyone can edit: any bytes read as "ainfo.txt" give records whose
// id and index fit the per-species arrays and whose texts end inside their fields.
#include "game/hunt/SpeciesTable.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("ainfo.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    qList<SpeciesInfo> species;
    ReadSpeciesFile(species, "ainfo.txt", &device);
    for (auto* node = species.head; node; node = node->next)
    {
        const SpeciesInfo& info = *node->item;
        if (info.id < 0 || info.id > 125 || info.index < 0 || info.index > 125)
            __builtin_trap();
        for (const char* text : {info.name, info.modelPath, info.callSound})
            if (std::memchr(text, 0, SpeciesInfo::kTextWidth) == nullptr)
                __builtin_trap();
        if (FindSpecies(species, info.id) == nullptr)
            __builtin_trap();
    }
    DeleteSpecies(species);
    return 0;
}
