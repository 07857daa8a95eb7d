// Reading and dropping the area's lightmap file ("<area>.lmp" beside the area file).
#include "terrain/qTerrain.h"

#include "platform/os/Path.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

void qTerrain::LoadLightmaps()
{
    UnloadLightmaps();
    if (areaFile == nullptr || device == nullptr)
        return;
    const PathParts parts = SplitPath(std::string(FixedText(areaFile->fileName)));
    const std::string path = parts.folder + parts.name + ".lmp";
    // A missing lightmap, or one made for a map of another size, is no fault: the terrain
    // is drawn without baked light. A broken one is noted in the driver's log.
    if (lightmap.Open(path, width, height, patchesX, patchesZ) == LightmapOpenResult::Broken)
        device->DebugLog("Lightmap not loaded: %s", lightmap.Error().c_str());
    if (!lightmap.IsOpen())
        return;
    vertexShade = lightmap.VertexColours();
    lightmapTextures.Reset(device, lightmap);
}

void qTerrain::UnloadLightmaps()
{
    lightmapTextures.Clear();
    lightmap.Close();
    vertexShade = nullptr;
}
