// Fuzz target: the text map reader, on a document that keeps its maps.
#include "AreaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WithMemoryFile(data, size,
                   [](const char* path)
                   {
                       AreaFile area;
                       area.width = area.height = 16;
                       area.heightMap.assign(16 * 16 * 3, 1);
                       area.colorMap.assign(16 * 16, 2);
                       area.waterMap.assign(AreaFile::WaterValueCount(16, 16), 3);
                       area.Reset(false);
                       area.ReadMapText(path);
                       // Read whole or in part, any size taken must fit the kept maps.
                       if (area.width != 0 && !area.MapsMatchSize())
                           __builtin_trap();
                       CheckAreaIndices(area);
                   });
    AreaFile::FreeInstancePool();
    return 0;
}
