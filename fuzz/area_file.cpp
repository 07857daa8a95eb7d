// Fuzz target: the area file reader, on a document that already holds an area.
#include "AreaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WithMemoryFile(data, size,
                   [](const char* path)
                   {
                       AreaFile area;
                       char library[kAreaTextSize] = "Kept";
                       area.AddEntry("kept.tesk", "Kept", library);
                       area.AddInstance(0, 1, 2, 3, 0, 0, 0, 1, 1);
                       // Whatever it reads, a successful load hands on a consistent document.
                       if (area.Load(path) && !area.MapsMatchSize())
                           __builtin_trap();
                       CheckAreaIndices(area);
                   });
    AreaFile::FreeInstancePool();
    return 0;
}
