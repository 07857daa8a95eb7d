#pragma once

#include "DemoTerrain.h"
#include "core/Vector3.h"
#include "terrain/AreaFile.h"

#include <string>
#include <vector>

// The demo area as the area document holds it, and the names of the data set's folders as
// the area sees them from its own folder.
namespace DemoLayout
{
inline constexpr const char* kAreaFolder = "EdData"; //!< the area's folder, under the data root
inline constexpr const char* kAreaFile = "area.mpb";
inline constexpr const char* kLightmapFile = "area.lmp";
inline constexpr const char* kTilesFolder = "Tiles"; //!< inside the area's folder
inline constexpr const char* kSkyFolder = "sky";     //!< beside the area's folder
inline constexpr const char* kSharedTextures = "SharedTex";
inline constexpr const char* kWaterFolder = "Water";
inline constexpr const char* kSoundFolder = "Sound";
inline constexpr const char* kParticleFolder = "Particles";
inline constexpr const char* kEffectsFolder = "fx";
inline constexpr const char* kGameDataFolder = "GameData";
inline constexpr const char* kMilesFolder = "Miles";
} // namespace DemoLayout

//! A place to look at the demo area from: camera position, yaw about y (0 looks along
//! +z) and pitch (positive looks down), both in radians.
struct DemoViewpoint
{
    std::string name;
    Vector3 position;
    float yaw;
    float pitch;
};

//! Fills a reset document with the demo area: settings for the five times of day, the maps
//! of the terrain, the object library with its property lines and the placed objects.
void BuildDemoArea(const DemoTerrain& terrain, AreaFile& area);

//! The middle of the lake at its water surface, in world units.
Vector3 DemoLakeCentre();

//! Five views over the area: the home view over the lake, the cabin, the forest, the hills
//! and straight down onto the lake.
std::vector<DemoViewpoint> DemoViewpoints(const DemoTerrain& terrain);
