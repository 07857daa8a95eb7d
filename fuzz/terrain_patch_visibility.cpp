// Fuzz target: the patch visibility file reader, for maps of 1 to 9 patches.
#include "AreaFuzzSupport.h"
#include "pack/PackFile.h"
#include "terrain/PatchVisibilityFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WithMemoryFile(data, size,
                   [&](const char* path)
                   {
                       for (int32_t patches = 1; patches <= 9; ++patches)
                       {
                           PackFile* file = PackOpen(path, "rb");
                           if (file == nullptr)
                               return;
                           std::vector<std::vector<uint8_t>> rows(patches, std::vector<uint8_t>(patches, 1));
                           const bool read = ReadPatchVisibilityFile(file, patches,
                                                                     [&](int32_t index) { return rows[index].data(); });
                           PackClose(file);
                           // Only a file of exactly one row per patch is taken, and then as it is.
                           if (read != (size == static_cast<size_t>(patches) * patches))
                               __builtin_trap();
                           for (int32_t k = 0; read && k < patches * patches; ++k)
                               if (rows[k / patches][k % patches] != data[k])
                                   __builtin_trap();
                       }
                   });
    return 0;
}
