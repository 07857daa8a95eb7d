// An area's tile properties file is data anyone can edit: any bytes read as it set only
// flags of the area's tiles, each 0 or 1.
#include "game/hunt/TerrainInfo.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("TInfo.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    constexpr int32_t kTiles = 40;
    RecordingDevice device;
    TerrainInfo info;
    info.Load("TInfo.txt", kTiles, &device);
    if (info.TileCount() != kTiles)
        __builtin_trap();
    for (int32_t tile = -2; tile < kTiles + 2; ++tile)
        for (int p = 0; p < TerrainInfo::kProperties; ++p)
        {
            const uint8_t flag = info.Flag(tile, static_cast<TerrainInfo::Property>(p));
            if (flag > 1 || ((tile < 0 || tile >= kTiles) && flag))
                __builtin_trap();
        }
    return 0;
}
