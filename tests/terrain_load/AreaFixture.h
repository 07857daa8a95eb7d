#pragma once

// An area on disk for the terrain's loading tests: each test runs in a fresh folder holding
// the area's folder ("area/", with its tile folder "tiles/") and the sky folder beside it.
// The document is built in memory with its maps; pictures are put on disk where the terrain
// looks for them through the file layer and are served by the recording device; models are
// written by the model writer.

#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "support/RecordingDevice.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

//! Sizes and formats of the three map pictures.
struct PictureMaps
{
    int32_t heightWidth, heightHeight, heightFormat;
    int32_t colorWidth, colorHeight, colorFormat;
    int32_t waterWidth, waterHeight, waterFormat;
};

class AreaFixture : public ::testing::Test
{
public:
    static constexpr int32_t kSize = 32;
    static constexpr float kCellSize = 4.0f;
    static constexpr float kHeightScale = 2.0f;

    RecordingDevice device;
    AreaFile area;
    std::unique_ptr<qCamera> camera;
    std::unique_ptr<qTerrain> terrain;
    std::filesystem::path root;
    std::filesystem::path previous;
    //! The area's folder, with its separator.
    std::string areaFolder;

    void SetUp() override;
    void TearDown() override;

    //! Loads the area into the terrain.
    void Load();
    //! The TeskError text of a Load that must fail.
    std::string LoadError();

    //! Resizes the document's maps to width × height samples: heights (column + 3 × row)
    //! mod 256, tile numbers alternating 0 and 1 by column, no water.
    void MakeMaps(int32_t width, int32_t height);
    //! The document holds no maps: the terrain reads them from the pictures "height.tga",
    //! "color.tga" and "water.tga" of the area folder.
    void UsePictureMaps(const PictureMaps& maps);
    //! Tile pictures 0 .. count - 1 on disk and in the device, of the picture format.
    void WriteTiles(int32_t count, int32_t format = kFormatRGB24);
    //! A file in the area's folder (path relative to it).
    void WriteAreaFile(const std::string& path, const std::string& content);
    //! A picture on disk (relative to the area's folder) and in the device.
    void AddPicture(const std::string& path, int32_t width, int32_t height, int32_t format);
    //! A model file in the area's folder.
    void WriteModel(const std::string& path, const ModelFile& model);
    //! A library entry of the model file with the visual index and library name.
    AreaEntry* AddEntry(const std::string& modelFile, int32_t visual = 0, const char* library = "Props");
    //! A box standing on the origin, 2 wide, 3 high and 2 deep.
    static ModelFile BoxFile();
};
