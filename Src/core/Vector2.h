#pragma once

//! A pair of floats, used for texture coordinates.
struct Vector2
{
    float u = 0.0f;
    float v = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float u_, float v_) : u(u_), v(v_) {}
};
