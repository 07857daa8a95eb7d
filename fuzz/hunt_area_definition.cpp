// An area's definition file is data anyone can edit: any bytes read as it give weather kinds
// of the three known, scenery permissions of the four kinds the file may name, and tag
// offers written only into the career's tag arrays.
#include "game/hunt/AreaDefinition.h"
#include "game/hunt/CareerRecord.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("area.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    ClimateSetting climate[kClimateSeasons];
    ReadAreaWeather("area.txt", climate);
    for (const ClimateSetting& season : climate)
        if (season.kind < 0 || season.kind > 2 || (season.kind == 0 && (season.chanceBase || season.maxStrength)))
            __builtin_trap();

    uint8_t allowed[kAmbientKinds] = {};
    ReadAreaAmbient("area.txt", allowed, &device);
    for (int kind = 0; kind < kAmbientKinds; ++kind)
        if (allowed[kind] > 1 || (kind < 3 && allowed[kind]))
            __builtin_trap();

    auto career = std::make_unique<CareerRecord>();
    auto before = std::make_unique<CareerRecord>(*career);
    ReadAreaTags("area.txt", *career, &device);
    std::memcpy(before->tagsOffered, career->tagsOffered, sizeof career->tagsOffered);
    std::memcpy(before->tagPrices, career->tagPrices, sizeof career->tagPrices);
    if (std::memcmp(before.get(), career.get(), sizeof(CareerRecord)) != 0)
        __builtin_trap();
    return 0;
}
