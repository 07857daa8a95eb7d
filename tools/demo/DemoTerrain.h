#pragma once

#include "core/Vector3.h"

#include <cstdint>
#include <vector>

//! The demo area's landscape: a valley between wooded hills, with a river running from the
//! far edge into a lake. Heights, tile numbers and per-patch water levels in the area
//! document's layout, and the features the object placement follows.
class DemoTerrain
{
public:
    static constexpr int32_t kSize = 256;        //!< samples along each side
    static constexpr int32_t kPatchCells = 16;   //!< cells along a patch side
    static constexpr float kCellSize = 10.0f;    //!< world units between samples
    static constexpr float kHeightScale = 0.5f;  //!< world units per height step
    static constexpr uint16_t kLakeLevel = 60;   //!< water level of the lake, in height steps
    static constexpr uint32_t kSeed = 20240611u; //!< the landscape's seed

    DemoTerrain();

    // ---- the maps, as the area document stores them ----

    //! 3 bytes per sample, the height in each.
    std::vector<uint8_t> HeightMap() const;
    const std::vector<uint16_t>& ColorMap() const { return tiles; }
    //! One level per patch, rows of kSize / 16.
    const std::vector<uint16_t>& WaterMap() const { return water; }

    // ---- samples ----

    uint8_t Height(int32_t column, int32_t row) const { return heights[Index(column, row)]; }
    uint16_t Tile(int32_t column, int32_t row) const { return tiles[Index(column, row)]; }
    //! The sample lies under the lake or in the river bed.
    bool Wet(int32_t column, int32_t row) const { return wet[Index(column, row)] != 0; }
    //! Water level of the patch holding the sample (0 for none), in height steps.
    uint16_t WaterLevel(int32_t column, int32_t row) const;
    //! 0..1: how much the sample belongs to the woods.
    float Forest(int32_t column, int32_t row) const { return forest[Index(column, row)]; }
    //! Up component of the ground's normal: 1 on flat ground, smaller on slopes.
    float Flatness(int32_t column, int32_t row) const;

    // ---- world positions ----

    //! The world point of a sample, at its height.
    static Vector3 WorldOf(float column, float row, float height = 0.0f);
    //! Ground height in world units under x, z, between the four samples around it.
    float GroundAt(float x, float z) const;
    //! Grid position (fractional column and row) of world x, z.
    static void GridOf(float x, float z, float* column, float* row);

    // ---- features in map coordinates (u across, v down, both 0..1) ----

    //! Distance from the river's middle line.
    static float RiverDistance(float u, float v);
    //! Elliptic distance from the lake's centre: 1 on its rim.
    static float LakeDistance(float u, float v);
    //! Centre of the lake in map coordinates.
    static constexpr float kLakeU = 0.56f;
    static constexpr float kLakeV = 0.71f;
    static constexpr float kLakeRadiusU = 0.12f;
    static constexpr float kLakeRadiusV = 0.09f;
    //! Points of the river's middle line, from the far edge to the lake.
    static const std::vector<std::pair<float, float>>& RiverLine();

private:
    static size_t Index(int32_t column, int32_t row)
    {
        return static_cast<size_t>(row) * kSize + static_cast<size_t>(column);
    }
    void Shape();
    void PlaceWater();
    void PaintTiles();
    void AddTransitions();

    std::vector<float> shape; // heights before they are rounded, in steps
    std::vector<uint8_t> heights;
    std::vector<uint8_t> wet;
    std::vector<float> forest;
    std::vector<float> floorLevel; // valley floor height of each sample's row
    std::vector<uint16_t> tiles;
    std::vector<uint16_t> water;
};
