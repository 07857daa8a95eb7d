#pragma once

#include "Picture.h"
#include "terrain/AreaFile.h"

#include <string>
#include <vector>

// The eight hunting areas of the game, in "Maps/": each an area file "areaN-xxx.mpb" of
// 512 by 512 samples 8 units apart (4,096 units across) with hills, a lake, a road, tiles,
// the five ambient sound slots of each time of day (continuous and random), waypoints of
// its species, the people's markers, vehicles with their truck stops, and its definition
// file "areaN-xxx.txt" (name, movie, tags, weather by season, scenery animals). The north
// lies under snow, the desert is dry; the vehicle description files the VEHICLES lines
// name stand beside them, and each land's tiles in a folder of its own.
namespace DemoHuntLayout
{
inline constexpr const char* kMapsFolder = "Maps";
inline constexpr int kAreaCount = 8;
inline constexpr int32_t kSize = 512;
inline constexpr float kCellSize = 8.0f;
inline constexpr float kHeightScale = 1.0f;
//! Height steps of the lakes' water.
inline constexpr uint16_t kWaterLevel = 40;
//! The file stems, in the hub's area order.
inline constexpr const char* kStems[kAreaCount] = {"area1-app", "area2-dsw", "area3-gt", "area4-bc",
                                                   "area5-pnw", "area6-co",  "area7-ak", "area8-nwt"};
//! The vehicle kinds placed, each with its description file of the same name.
inline constexpr const char* kVehicleKinds[] = {"ATV", "TRUCK", "BOAT", "SNOMO"};
//! ATVs each area holds.
inline constexpr int kAtvsPerArea = 3;
} // namespace DemoHuntLayout

// The lodge, "Maps/lodge.mpb", which the game enters as its area -4 (only a saved game's
// record holds that area): the first hunting area's land with the six rivals' places,
// "RIVAL 0" to "RIVAL 5", in a half ring before the start, and its definition file.
namespace DemoLodgeLayout
{
inline constexpr const char* kStem = "lodge";
inline constexpr int kRivals = 6;
//! How far the rivals sit from the start, and the angle between neighbouring places.
inline constexpr float kSeatDistance = 12.0f;
inline constexpr float kSeatStep = 0.35f;
//! Rival n's place seen from the start: the angle from +z towards +x.
constexpr float SeatAngle(int n)
{
    return (static_cast<float>(n) - 0.5f * (kRivals - 1)) * kSeatStep;
}
} // namespace DemoLodgeLayout

//! The land an area lies in: its tiles and its weather.
enum class HuntLand
{
    Woods,
    Desert,
    North
};

//! What sets one area apart.
struct DemoHuntArea
{
    const char* stem;
    const char* name;
    const char* movie;
    HuntLand land;
    //! Species ids of its waypoints (those of the demo species table).
    std::vector<int> species;
};

const std::vector<DemoHuntArea>& DemoHuntAreas();

//! Fills a reset document with the area.
void BuildHuntArea(const DemoHuntArea& plan, AreaFile& area);

//! Fills a reset document with the lodge.
void BuildLodgeArea(AreaFile& area);

//! The text of the lodge's definition file.
std::string LodgeDefinition();

//! The text of the area's definition file.
std::string HuntAreaDefinition(const DemoHuntArea& plan);

//! The tile folder of the land, relative to the maps folder, with its closing '/'.
std::string HuntTileFolder(HuntLand land);

//! The tile properties file ("TInfo.txt") of the land's tile folder: the road's tile, the
//! dusty ground, and up north the snow-covered grounds.
std::string HuntTileProperties(HuntLand land);

//! The land's version of tile n: the demo's tiles, the base grounds recoloured for the
//! desert's sand and the north's snow.
Picture HuntTilePicture(HuntLand land, uint16_t tile);
