#pragma once

#include "core/Matrix3.h"
#include "core/Matrix4.h"

//! A rotation as a unit quaternion, stored (x, y, z, w) with w the scalar part.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

//! Rotation matrix (row-vector form) of a unit quaternion.
void QuaternionToMatrix3(Matrix3& out, const Quaternion& q);
//! The same rotation in the upper 3x3 block; elements 3, 7, 11 become 0 and 15 becomes 1.
//! The translation (elements 12 to 14) is kept.
void QuaternionToMatrix4(Matrix4& out, const Quaternion& q);
//! Unit quaternion of a rotation matrix.
void MatrixToQuaternion(Quaternion& out, const Matrix3& m);
