// Where the terrain reads and drops its lightmap file. No lightmap reader is built in yet,
// so an area loads as one whose lightmap file is missing: without a lightmap.
#include "terrain/qTerrain.h"

void qTerrain::LoadLightmaps()
{
    vertexShade = nullptr;
}

void qTerrain::UnloadLightmaps()
{
    vertexShade = nullptr;
}
