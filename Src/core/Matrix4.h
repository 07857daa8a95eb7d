#pragma once

#include "core/Vector3.h"

//! A 4x4 matrix stored row by row: element k is row k / 4, column k % 4. Points are row
//! vectors multiplied on the left (p' = p·M); the translation is in elements 12, 13 and 14.
//! This layout goes to the renderer driver unchanged.
struct Matrix4
{
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr float& operator[](int k) { return m[k]; }
    constexpr float operator[](int k) const { return m[k]; }
    //! Element at row r, column c.
    constexpr float& at(int r, int c) { return m[r * 4 + c]; }
    constexpr float at(int r, int c) const { return m[r * 4 + c]; }
};

//! The identity, which frames copy when they are reset. A default Matrix4 equals it.
inline constexpr Matrix4 IdentityMatrix4{};

//! Product for row vectors: p·(a*b) = (p·a)·b, so a is applied first.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

//! p·M with w = 1: rotation, scale and translation.
Vector3 TransformPoint(const Vector3& p, const Matrix4& m);
//! p·M with w = 0: rotation and scale only.
Vector3 TransformDirection(const Vector3& d, const Matrix4& m);

//! Stores the 16 values in row order.
void SetMatrix4(Matrix4& out, float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                float m9, float m10, float m11, float m12, float m13, float m14, float m15);

float Matrix4Determinant(const Matrix4& m);

//! Replaces m by its general inverse. A matrix whose determinant is 0 (or NaN) is left
//! unchanged; the result tells which happened.
bool InvertMatrix4(Matrix4& m);

//! The projection of a left-handed view looking along +z, depth 0 at nearClip and 1 at
//! farClip. fieldOfView is vertical; the horizontal angle is taken as fieldOfView × aspect.
void PerspectiveMatrix(Matrix4& out, float fieldOfView, float aspect, float nearClip, float farClip);
