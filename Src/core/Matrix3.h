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

//! The product a·b: the rotation a, then b (row vectors).
constexpr Matrix3 operator*(const Matrix3& a, const Matrix3& b)
{
    Matrix3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.at(r, c) = a.at(r, 0) * b.at(0, c) + a.at(r, 1) * b.at(1, c) + a.at(r, 2) * b.at(2, c);
    return out;
}

//! The identity, which frames copy when they are reset. A default Matrix3 equals it.
inline constexpr Matrix3 IdentityMatrix3{};
