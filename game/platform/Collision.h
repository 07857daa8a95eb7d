#pragma once

// Moves an ellipsoid (the walking hunter, a vehicle) through the terrain and the placed
// objects of the loaded area, sliding along what it touches. The work is done in ellipsoid
// space, where the mover is a unit sphere. The module keeps one set of state: one move at a
// time, on the game's thread.
//
// Each frame and mover: SetFlags(0, 0), SetRadius, SetMotion, Move.

#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "game/platform/CollisionRay.h"
#include "game/platform/CollisionTriangle.h"
#include "render/qMesh.h"

#include <cstdint>
#include <vector>

//! Where the swept unit sphere meets a triangle: the plane it touches (a point and a normal
//! towards the sphere) and how far along the unit motion it gets there.
struct CollisionContact
{
    static constexpr int32_t kFace = 1;
    static constexpr int32_t kEdge = 2;
    static constexpr int32_t kVertex = 3;
    //! The sphere already overlaps the triangle; t is then negative: the overlap's depth.
    static constexpr int32_t kEmbedded = 4;

    const CollisionTriangle* triangle = nullptr;
    CollisionRay plane;
    float t = 0.0f;
    int32_t type = 0;
};

namespace Collision
{
//! Triangles gathered per move; further ones are ignored.
constexpr int32_t kMaxTriangles = 2000;
//! Sweep and slide steps per move.
constexpr int32_t kMaxIterations = 30;
//! A primitive without indices is read through the list 0 .. 63, so it may have fewer
//! vertices than this.
constexpr int32_t kMaxUnindexedVertices = 64;

//! skipGathering: Move takes only the triangles already added (the game passes 0: gather
//! from the terrain). responseMode: the game passes 0, collide and slide.
void SetFlags(int32_t skipGathering, int32_t responseMode);
//! The ellipsoid's half axes in world units.
void SetRadius(float rx, float ry, float rz);
//! The frame's position and orientation and the displacement wanted this frame.
void SetMotion(const Vector3& position, const Matrix3& orientation, const Vector3& velocity);
//! Gathers the triangles near the path, sweeps and slides, and writes the end position and
//! the orientation (unchanged). Radii that are not positive and finite, or a position or
//! motion that is not finite, give back the position as it was.
void Move(Vector3* position, Matrix3* orientation);

// The steps of a move, in the order Move runs them.

//! The radius scale and its inverse.
void SetEllipsoid(const Vector3& radii);
//! The path of this move, in world space.
void SetSweep(const Vector3& position, const Vector3& velocity);
//! The space of the triangles added next: world = their object's world matrix.
void SetObjectTransform(const Matrix4& world);
//! Stores the triangle (corners in the current object's space) when the path's start lies in
//! front of it and its box meets the box around the path; at most kMaxTriangles.
void AddTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& velocity);
//! Triangles stored for this move.
int32_t TriangleCount();
//! The nearest contacts of the unit sphere at position sweeping by velocity (ellipsoid
//! space) with the stored triangles not excluded; several only when equally near.
const std::vector<CollisionContact>& FindNearestContact(const Vector3& position, const Vector3& velocity);
//! Sweeps and slides the sweep through the stored triangles, empties them, and returns the
//! end position in world space.
Vector3 CollideAndSlide();

//! The ray filter of shots and picks that stop where a mover would: only opaque surfaces
//! stop the ray (the alpha-tested leaves and planks a mover walks through let it pass).
bool SolidSurface(RenderPrimitive* primitive, float distance, float u, float v, uint16_t* vertex0, uint16_t* vertex1,
                  uint16_t* vertex2);
} // namespace Collision
