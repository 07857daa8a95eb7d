// A profile in "Hunters" is a file anyone can replace: any bytes there are taken only as a
// whole record, leave the record as it was otherwise, and keep the record's counts inside
// their arrays.
#include "game/hunt/CareerRecord.h"
#include "game/shell/HunterProfile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(kHuntersFolder);
    {
        std::ofstream out(HunterProfilePath("fuzz"), std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CareerRecord record;
    std::strcpy(record.hunterName, "before");
    record.hunterKind = 3;
    const std::vector<uint8_t> before = record.Write();
    std::string error;
    const bool taken = ReadHunterProfile("fuzz", record, error);
    if (taken != (size >= HunterProfileSize()))
        __builtin_trap();
    if (!taken && (record.Write() != before || error.empty()))
        __builtin_trap();
    if (record.bestTrophyCount < 0 || record.bestTrophyCount > CareerRecord::kTrophies || record.trophyCount < 0 ||
        record.trophyCount > CareerRecord::kTrophies ||
        std::memchr(record.hunterName, 0, sizeof record.hunterName) == nullptr)
        __builtin_trap();
    return 0;
}
