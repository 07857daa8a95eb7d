#pragma once

// One move of the collision module as the game's movers make it each frame.

#include "core/Matrix3.h"
#include "core/Vector3.h"
#include "game/platform/Collision.h"

//! SetFlags (0, 0), SetRadius, SetMotion and Move: the end of the motion from start.
inline Vector3 CollisionWalk(const Vector3& start, const Vector3& motion, const Vector3& radii)
{
    Collision::SetFlags(0, 0);
    Collision::SetRadius(radii.x, radii.y, radii.z);
    Collision::SetMotion(start, IdentityMatrix3, motion);
    Vector3 end;
    Matrix3 orientation;
    Collision::Move(&end, &orientation);
    return end;
}
