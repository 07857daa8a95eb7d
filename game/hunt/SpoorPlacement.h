#pragma once

// Where and how a creature's spoor lies on the ground: the library kind it is, its
// orientation along the ground's normal and the heading its property keeps.

#include "core/Matrix3.h"
#include "core/Vector3.h"

#include <cstdint>

//! The library entry's name of spoor kind 0..3 ("BloodSpoor", "DungSpoor", "TrackSpoor",
//! "TwigsSpoor"); null for any other kind, which places nothing.
const char* SpoorKindName(int32_t kind);

struct SpoorPlacement
{
    Matrix3 orientation;
    //! The point lifted a tenth of a unit along the normal.
    Vector3 position;
    //! The creature's heading less pi, in 0..2 pi.
    float heading = 0;
};

//! The placement of spoor dropped at point, whose ground has the normal (normalised here
//! unless its length is 0), by a creature heading at angle.
SpoorPlacement PlaceSpoor(const Vector3& point, Vector3 normal, float angle);
