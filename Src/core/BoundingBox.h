#pragma once

#include "core/Vector3.h"

//! An axis-aligned box: six floats, min x, min y, min z, max x, max y, max z.
struct BoundingBox
{
    Vector3 min;
    Vector3 max;
};
