#pragma once

//! A 3x3 matrix stored row by row: element k is row k / 3, column k % 3. As a rotation,
//! its rows are the images of the x, y and z axes (row vectors, p' = p·M).
struct Matrix3
{
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr float& operator[](int k) { return m[k]; }
    constexpr float operator[](int k) const { return m[k]; }
    //! Element at row r, column c.
    constexpr float& at(int r, int c) { return m[r * 3 + c]; }
    constexpr float at(int r, int c) const { return m[r * 3 + c]; }
};

//! The identity, which frames copy when they are reset. A default Matrix3 equals it.
inline constexpr Matrix3 IdentityMatrix3{};
