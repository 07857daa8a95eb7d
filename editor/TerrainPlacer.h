#pragma once

#include "ObjectPlacement.h"

class qTerrain;
class qTerrainObject;

//! Candidates placed on the terrain: ground from its trace (objects ignored), water from its
//! surface, corners from its grid, objects through its placement. Properties of a placed
//! object find their files from the working folder, which the caller sets to the map's.
class TerrainPlacer : public CandidatePlacer
{
public:
    explicit TerrainPlacer(qTerrain& terrain) : terrain(terrain) {}

    float GroundHeight(float x, float z) override;
    float WaterHeight(float x, float z) override;
    void CellCorner(int32_t column, int32_t row, float* x, float* z) override;
    bool Place(int32_t type, const Vector3& point) override;
    void SetLastRotation(const Matrix3& rotation) override;
    void SetLastScale(float scale) override;

private:
    qTerrain& terrain;
    qTerrainObject* last = nullptr;
};
