// A hunter's record comes from profile and save files: any bytes read into it keep its
// counts inside their arrays, and what is read writes back and reads again unchanged.
#include "game/hunt/CareerRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CareerRecord record;
    if (!record.Read(data, size))
    {
        if (size == CareerRecord::kSize && data != nullptr)
            __builtin_trap();
        return 0;
    }
    if (record.trophyCount < 0 || record.trophyCount > 29 || record.bestTrophyCount < 0 ||
        record.bestTrophyCount > 29 || record.atvCount < 0 || record.atvCount > 20 || record.season < 0 ||
        record.season > 2 || record.loadedSeason < 0 || record.loadedSeason > 2)
        __builtin_trap();
    const std::vector<uint8_t> bytes = record.Write();
    CareerRecord again;
    if (bytes.size() != CareerRecord::kSize || !again.Read(bytes.data(), bytes.size()) || again.Write() != bytes)
        __builtin_trap();
    return 0;
}
