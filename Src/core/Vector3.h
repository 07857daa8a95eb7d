/*
 * Component-wise float arithmetic on three-part vectors. The binary operators take the vector they
 * change by value and run the compound member operator on that copy, so the caller's operands stay
 * as they were.
 */
#pragma once

#include <cmath>

//! A point or direction in space; a row vector in the matrix products (p' = p·M).
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    //! Component by axis number: 0 x, 1 y, 2 z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    // Any axis other than 0 or 1 reads z.
    constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }

    constexpr Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, const Vector3& b)
{
    return a += b;
}
constexpr Vector3 operator-(Vector3 a, const Vector3& b)
{
    return a -= b;
}
constexpr Vector3 operator-(const Vector3& a)
{
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float s)
{
    return a *= s;
}
constexpr Vector3 operator*(float s, Vector3 a)
{
    return a *= s;
}
// Exact comparison without tolerance: 0 equals -0, and a vector holding a NaN is unequal even to
// itself.
constexpr bool operator==(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

constexpr float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Swapping the operands flips the sign: (1,0,0) with (0,1,0) gives (0,0,1), the reverse (0,0,-1).
constexpr Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The root of the vector's dot product with itself: (3,4,0) gives sqrt(25) = 5.
inline float Length(const Vector3& v)
{
    return std::sqrt(Dot(v, v));
}
