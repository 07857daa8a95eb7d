// The ground's game properties under a point, read per area from the tile folder.
#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "platform/os/FolderGuard.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <string>
#include <unistd.h>

namespace
{
constexpr const char* kTerrainInfoFile = "TInfo.txt";
} // namespace

void HuntSession::LoadTerrainInfo(const char* path)
{
    qDevice* device = gGameApp->device;
    // The tile folder is named relative to the area's folder.
    FolderGuard folder;
    if (areaFile.folder[0] && chdir(areaFile.folder) != 0)
        device->DebugLog("Warning: Can't enter the area folder %s", areaFile.folder);
    terrainInfo.Load(path, terrain ? terrain->tileCount : 0, device);
}

void HuntSession::ReadTerrainInfo()
{
    const std::string path = std::string(FixedText(areaFile.tilesDir)) + kTerrainInfoFile;
    LoadTerrainInfo(path.c_str());
}

uint8_t HuntSession::IsRoadAt(const Vector3& point)
{
    return terrainInfo.FlagAt(terrain, point, TerrainInfo::kRoad);
}

uint8_t HuntSession::IsDustyAt(const Vector3& point)
{
    return terrainInfo.FlagAt(terrain, point, TerrainInfo::kDusty);
}

uint8_t HuntSession::IsSnowAt(const Vector3& point)
{
    return terrainInfo.FlagAt(terrain, point, TerrainInfo::kSnow);
}
