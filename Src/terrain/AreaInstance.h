#pragma once

#include <cstdint>

//! One placed object of an area. Records come from the document's shared pool
//! (AreaFile::AllocInstance).
struct AreaInstance
{
    float x, y, z;     //!< position in world units
    float rotation[4]; //!< quaternion x, y, z, w
    float scale;       //!< uniform scale, 1 for none
    int16_t entry;     //!< index of the AreaEntry the object shows
    AreaInstance* next;
};
