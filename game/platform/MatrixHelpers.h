#pragma once

// The game's matrix helpers on the engine's Matrix3 and Matrix4 (row by row, row vectors:
// v' = v M). Products taking (a, out, b) give out = b a, so b is applied first; out may be
// a or b.

#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"

void Matrix3Identity(Matrix3& m);
//! Rows a, b and c.
void Matrix3FromVectors(Matrix3& m, const Vector3& a, const Vector3& b, const Vector3& c);
//! out = v m: v.x row 0 + v.y row 1 + v.z row 2.
void Matrix3TransformVector(const Matrix3& m, Vector3& out, const Vector3& v);
//! out = m v: each component is one row · v.
void Matrix3MultiplyVector(const Matrix3& m, Vector3& out, const Vector3& v);
//! out = b a.
void Matrix3Multiply(const Matrix3& a, Matrix3& out, const Matrix3& b);

void Matrix4Identity(Matrix4& m);
//! The diagonal (sx, sy, sz, 1).
void ScaleMatrix4(Matrix4& m, float sx, float sy, float sz);
//! out = (p, 1) m, its first three components.
void Matrix4TransformPoint(const Matrix4& m, Vector3& out, const Vector3& p);
//! out = b a; returns out.
Matrix4& MultiplyMatrix4(const Matrix4& a, Matrix4& out, const Matrix4& b);
//! out = the transpose of m.
void TransposeMatrix4(const Matrix4& m, Matrix4& out);
//! The orthographic projection of the box left..right, bottom..top, near..far. Depth runs
//! from +1 at near to -1 at far, so with a 0..1 depth range the near half of the box is
//! what is seen; the game's overlays are placed there.
void MakeOrthoMatrix(Matrix4& m, float left, float right, float bottom, float top, float nearZ, float farZ);
