#pragma once

// The collision module's one set of state, shared by its gathering and its response.

#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "game/platform/Collision.h"
#include "game/platform/CollisionRay.h"
#include "game/platform/CollisionTriangle.h"

#include <array>
#include <vector>

struct CollisionState
{
    int32_t skipGathering = 0;
    int32_t responseMode = 0;
    Vector3 radii{1.0f, 1.0f, 1.0f};
    Matrix4 radiusScale;
    Matrix4 inverseRadiusScale;
    Vector3 position;
    Matrix3 orientation;
    Vector3 velocity;
    CollisionRay sweep;
    // The space of the triangles being added.
    Matrix4 objectInverse;
    Matrix4 objectToEllipsoid;
    Matrix4 objectWorld;
    //! How many world units one unit of the object's space is.
    float objectScale = 1.0f;
    //! False while the object's matrix has no inverse: nothing of it is added.
    bool objectUsable = true;
    std::array<CollisionTriangle, Collision::kMaxTriangles> triangles;
    int32_t triangleCount = 0;
    //! Triangles the next sweep ignores: those just slid along.
    std::vector<const CollisionTriangle*> excluded;
    std::vector<CollisionContact> contacts;
};

extern CollisionState collisionState;
