#pragma once

#include "core/Vector3.h"

#include <cstdint>

class qTerrainObject;
struct qMaterial;

//! What the terrain's traces and picks report. A fresh record is zeroed, with index -1 in
//! the editor's build; the game's build starts it at index 0 and distance 3.4e38 (no hit).
struct TerrainRayHit
{
    qTerrainObject* object = nullptr; //!< the object hit; null for the ground
#if defined(TESK_BUILD_GAME)
    int32_t index = 0; //!< position in the visible-object list for object picks
#else
    int32_t index = -1;    //!< position in the visible-object list for object picks
#endif
    qMaterial* material = nullptr; //!< for the ground, the tile material of the cell
    Vector3 normal;
    Vector3 point;
#if defined(TESK_BUILD_GAME)
    float distance = 3.4e38f; //!< for vertical traces the drop from the start point
#else
    float distance = 0.0f; //!< for vertical traces the drop from the start point
#endif
    int32_t column = 0; //!< grid cell of a ground hit
    int32_t row = 0;

    //! The record as the traces and picks start it: nothing hit yet, index -1 (only an
    //! object pick sets an index).
    static TerrainRayHit Cleared()
    {
        TerrainRayHit hit;
        hit.index = -1;
        return hit;
    }
};
