#pragma once

#include "core/Vector3.h"

//! A bounding sphere.
struct Sphere
{
    Vector3 centre;
    float radius = 0.0f;
};
