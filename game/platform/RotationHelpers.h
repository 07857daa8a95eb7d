#pragma once

// Rotations for the game: axis and angle, Euler angles, a look-at frame and the spherical
// blend of two quaternions. Matrices are row by row, for row vectors (v' = v M).

#include "core/Matrix3.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"

//! The rotation by angle about the unit axis in the form the game's slope tilt is built
//! on: for row vectors it turns by -angle (against EulerMatrix3 for the same angle).
void AxisAngleMatrix3(Matrix3& out, float angle, const Vector3& axis);
//! Rz(c) Ry(b) Rx(a): about x by a first, then y by b, then z by c (radians).
void EulerMatrix3(Matrix3& out, float a, float b, float c);
//! Rows side, up and forward of a frame at eye looking at target, up as near to up as
//! the view allows (then world y, then world z); the identity when eye is target.
void LookAtMatrix3(Matrix3& out, const Vector3& eye, const Vector3& target, const Vector3& up);
//! The spherical blend from q1 (t 0) to q2 (t 1) along the shorter way; not normalised.
void QuaternionSlerp(Quaternion& out, const Quaternion& q1, const Quaternion& q2, float t);
