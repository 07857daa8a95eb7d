#pragma once

// A small terrain built in code for the tests of patches and placed objects: maps of a
// chosen size in an area document, tile materials, models made of flat squares, a camera
// and the recording device. The terrain is set up the way its loading leaves it, without
// files.

#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "support/RecordingDevice.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <memory>
#include <vector>

class TerrainWorld
{
public:
    //! A flat map of width × height samples at height byte 0, tile 0 everywhere, no water.
    TerrainWorld(int32_t width, int32_t height, float cellSize = 2.0f, float heightScale = 1.0f);
    ~TerrainWorld();
    TerrainWorld(const TerrainWorld&) = delete;
    TerrainWorld& operator=(const TerrainWorld&) = delete;

    RecordingDevice device;
    AreaFile area;
    std::unique_ptr<qCamera> camera;
    std::unique_ptr<qTerrain> terrain;

    void SetHeight(int32_t column, int32_t row, uint8_t value);
    void SetTile(int32_t column, int32_t row, uint16_t tile);
    void SetWater(int32_t patchColumn, int32_t patchRow, uint16_t level);
    //! Materials for tile number n (with a texture named "tile<n>"); blended ones draw with
    //! blend (5, 6).
    qMaterial* AddTile(int32_t n, bool blended = false);
    //! Points the terrain at the document's maps and builds the patches.
    void Build();

    //! A library entry whose model is a square of half size `half` at height `top`, facing
    //! up, with the given property lines. Returns its index.
    int16_t AddModel(float half, float top, std::vector<const char*> lines = {});
    //! A library entry whose model's one visual part is part, with the given property lines.
    //! Returns its index.
    int16_t AddPart(std::unique_ptr<qVisual> part, std::vector<const char*> lines = {});
    //! A new instance of entry at the position, unrotated.
    AreaInstance* AddInstance(int16_t entry, float x, float y, float z, float scale = 1.0f);
    //! Object for the instance, attached, linked and binned as the terrain places objects;
    //! null when it is refused.
    qTerrainObject* Place(AreaInstance* instance);
    //! Unbins, unlinks and destroys an object made by Place.
    void Remove(qTerrainObject* object);

    //! Puts the camera at the point with the far clip distance.
    void SetCamera(const Vector3& position, float farClip);

    //! How many patches hold the object in their slots.
    int32_t PatchesHolding(const qTerrainObject* object) const;
};

//! How many slots of the patch hold the object.
int32_t SlotsHolding(const qTerrainPatch& patch, const qTerrainObject* object);
