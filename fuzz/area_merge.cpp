// Fuzz target: another area file merged into a small open one, as DB From Map and Objects
// from Map do: its types copied and its objects placed by what their types are.
#include "AreaFuzzSupport.h"

#include "editor/ObjectLibrary.h"
#include "terrain/FixedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WithMemoryFile(data, size,
                   [](const char* path)
                   {
                       AreaFile open;
                       char trees[kAreaTextSize] = "Trees", rocks[kAreaTextSize] = "Rocks";
                       open.AddEntry("../Objects/Oak.tesk", "Oak", trees);
                       open.AddEntry("../Objects/Rock.tesk", "Rock", rocks);
                       open.AddInstance(0, 1, 2, 3, 0, 0, 0, 1, 1);
                       open.AddInstance(1, 4, 5, 6, 0, 0, 0, 1, 1);

                       AreaFile other;
                       if (!other.Load(path))
                           return;
                       ObjectLibrary library(open);
                       for (const AreaEntry* type = other.entries; type; type = type->next)
                           library.CopyType(other, *type);
                       const int32_t types = library.EntryCount();
                       for (const ObjectLibrary::MergedObject& object : library.ObjectsToMerge(other))
                       {
                           if (object.type < 0 || object.type >= types || object.instance.entry != object.type)
                               __builtin_trap();
                           const AreaInstance& at = object.instance;
                           open.AddInstance(at.entry, at.x, at.y, at.z, at.rotation[0], at.rotation[1], at.rotation[2],
                                            at.rotation[3], at.scale);
                       }
                       CheckAreaIndices(open);
                       // A second merge finds every place taken.
                       if (!library.ObjectsToMerge(other).empty())
                           __builtin_trap();
                   });
    AreaFile::FreeInstancePool();
    return 0;
}
