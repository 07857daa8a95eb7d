#pragma once

#include "core/Vector3.h"

#include <cstdint>

class qTerrainObject;
struct qMaterial;

//! What the terrain's traces and picks report. A fresh record is zeroed with index -1.
struct TerrainRayHit
{
    qTerrainObject* object = nullptr; //!< the object hit; null for the ground
    int32_t index = -1;               //!< position in the visible-object list for object picks
    qMaterial* material = nullptr;    //!< for the ground, the tile material of the cell
    Vector3 normal;
    Vector3 point;
    float distance = 0.0f; //!< for vertical traces the drop from the start point
    int32_t column = 0;    //!< grid cell of a ground hit
    int32_t row = 0;
};
