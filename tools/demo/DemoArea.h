#pragma once

#include "DemoTerrain.h"
#include "core/Vector3.h"
#include "terrain/AreaFile.h"

#include <string>
#include <vector>

// The demo area as the area document holds it, and the data set's folders under its root,
// where the editor starts: its configuration, the sound provider ranking, and the area's
// folder "EdData" (the editor's start map, beside the editor's own pictures), with the
// folders its files name relative to it ("../sky/", "../SharedTex/", ...) beside it.
namespace DemoLayout
{
inline constexpr const char* kAreaFolder = "EdData";
inline constexpr const char* kAreaFile = "area.mpb";
inline constexpr const char* kLightmapFile = "area.lmp";
//! The area as the editor's configuration names it for start-up.
inline constexpr const char* kStartMap = "EdData\\area.mpb";
inline constexpr const char* kTilesFolder = "Tiles"; //!< inside the area's folder
//! The tile and object texture folders a new map names by default ("../Tiles1/",
//! "../Tex1/"), beside the area's folder, so that New works from there as it comes.
inline constexpr const char* kNewMapTilesFolder = "Tiles1";
inline constexpr const char* kNewMapTexturesFolder = "Tex1";
inline constexpr const char* kEditorFolder = "EdData";
inline constexpr const char* kSkyFolder = "sky";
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

//! The library entry whose objects the editor's drags may not move ("EDITLOCK"); one
//! stands in sight of the home view.
inline constexpr const char* kLockedEntry = "LockedSign";

//! Fills a reset document with the demo area: settings for the five times of day, the maps
//! of the terrain, the object library with its property lines and the placed objects.
void BuildDemoArea(const DemoTerrain& terrain, AreaFile& area);

//! The middle of the lake at its water surface, in world units.
Vector3 DemoLakeCentre();

//! Five views over the area: the home view over the lake, the cabin, the forest, the hills
//! and straight down onto the lake.
std::vector<DemoViewpoint> DemoViewpoints(const DemoTerrain& terrain);
