#pragma once

#include "driver/qLight.h"

#include <cstdint>

//! A LIGHT light registered with the terrain (qTerrain::AddLight), which switches it on
//! only in frames in which it is among the lights nearest to the camera. The terrain
//! owns the record; the light belongs to the property that made it.
class qTerrainLight
{
public:
    qLight* light = nullptr;
    //! The owner's library entry index.
    int32_t value = 0;
    //! Squared distance to the camera, while Update chooses the nearest lights.
    float distance = 0.0f;
};
