#pragma once

// A terrain of a chosen size without maps or patches, its area document naming a file in a
// fresh folder, so that the lightmap beside it is what the terrain reads.

#include "support/RecordingDevice.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"
#include "tools/lightmap/LightmapWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class LightmapFixture : public ::testing::Test
{
public:
    static constexpr float kCellSize = 2.0f;

    RecordingDevice device;
    AreaFile area;
    std::unique_ptr<qTerrain> terrain;
    std::filesystem::path folder;

    void SetUp() override;
    void TearDown() override;

    //! The terrain's map: width × height vertices, one patch per 16 × 16 block.
    void UseMap(int32_t width, int32_t height);
    //! A lightmap for the terrain's map with every patch one colour.
    LightmapWriter Writer(int32_t texSize = 16) const;
    //! Where the terrain looks for its lightmap.
    std::string LightmapPath() const;
    //! Writes the bytes as the area's lightmap and has the terrain read it.
    void Load(const std::vector<uint8_t>& bytes);
    void Load(const LightmapWriter& writer) { Load(writer.Bytes()); }
    //! The world point at fraction (fx, fz) of grid cell (column, row).
    Vector3 PointIn(int32_t column, int32_t row, float fx, float fz) const;
    //! Names of the bitmaps the device made that are not yet released.
    std::vector<std::string> LiveBitmaps() const;
};

//! Texels of a texSize × texSize patch texture: the left half one colour, the right half another.
std::vector<uint32_t> TwoColourTexels(int32_t texSize, uint32_t left, uint32_t right);
