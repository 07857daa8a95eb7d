#pragma once

#include "core/Vector3.h"

#include <cstdint>

//! The distance (or height) that stands for "no hit".
constexpr float kNoHit = 3.4e38f;

//! A ray query: the caller sets origin and direction, the ray tests fill in the rest.
//! Distances are ray parameters, in multiples of the direction.
struct RayHit
{
    Vector3 origin;
    Vector3 direction;
    //! Point of the accepted hit.
    Vector3 hitPoint;
    //! Ray parameter of the accepted hit; kNoHit when there is none.
    float distance = kNoHit;
    //! What was hit: the primitive test stores the primitive's material, higher layers their own object.
    void* hitObject = nullptr;
    //! Surface normal at the hit, not normalised.
    Vector3 normal;
    //! Incremented on every recorded hit.
    int32_t hitCount = 0;
    //! Barycentric weights of a triangle hit's second and third corners.
    float u = 0.0f;
    float v = 0.0f;
};
