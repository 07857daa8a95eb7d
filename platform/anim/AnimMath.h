#pragma once

// The little vector algebra the animated-model layer needs: points, unit quaternions and
// affine transforms. Column vectors: a transform maps p to R·p + t, and A * B applies B first.

#include <cmath>

namespace anim
{

struct Vec3
{
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a)
{
    return std::sqrt(Dot(a, a));
}
//! a scaled to length 1; a zero vector stays zero.
inline Vec3 Normalized(Vec3 a)
{
    const float length = Length(a);
    return length > 0 ? a * (1 / length) : a;
}

//! A rotation as the unit quaternion (x, y, z, w), glTF's order.
struct Quat
{
    float x = 0, y = 0, z = 0, w = 1;
};

inline Quat operator*(Quat a, Quat b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Quat Conjugate(Quat q)
{
    return {-q.x, -q.y, -q.z, q.w};
}
inline float Dot(Quat a, Quat b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
//! q scaled to length 1; a zero quaternion becomes the identity.
inline Quat Normalized(Quat q)
{
    const float length = std::sqrt(Dot(q, q));
    if (!(length > 0))
        return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
//! The rotation by angle radians about the unit axis.
inline Quat AxisAngle(Vec3 axis, float angle)
{
    const float s = std::sin(angle / 2);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2)};
}
inline Vec3 Rotate(Quat q, Vec3 v)
{
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2;
    return v + t * q.w + Cross(u, t);
}
//! Spherical interpolation along the shorter arc, a at f = 0 and b at f = 1.
inline Quat Slerp(Quat a, Quat b, float f)
{
    float cosine = Dot(a, b);
    if (cosine < 0)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1 - f, wb = f;
    if (cosine < 0.9995f)
    {
        const float angle = std::acos(cosine);
        const float s = std::sin(angle);
        wa = std::sin((1 - f) * angle) / s;
        wb = std::sin(f * angle) / s;
    }
    return Normalized(Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

//! A bone's local placement: scale first, then rotation, then translation.
struct Transform
{
    Vec3 translation;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

//! An affine map: three columns of the linear part (the images of the x, y and z axes)
//! and the translation.
struct Affine
{
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 origin;

    Vec3 Point(Vec3 p) const { return axis[0] * p.x + axis[1] * p.y + axis[2] * p.z + origin; }
    Vec3 Direction(Vec3 v) const { return axis[0] * v.x + axis[1] * v.y + axis[2] * v.z; }
};

inline Affine operator*(const Affine& a, const Affine& b)
{
    Affine r;
    for (int i = 0; i < 3; ++i)
        r.axis[i] = a.Direction(b.axis[i]);
    r.origin = a.Point(b.origin);
    return r;
}

inline Affine ToAffine(const Transform& t)
{
    Affine r;
    r.axis[0] = Rotate(t.rotation, {t.scale.x, 0, 0});
    r.axis[1] = Rotate(t.rotation, {0, t.scale.y, 0});
    r.axis[2] = Rotate(t.rotation, {0, 0, t.scale.z});
    r.origin = t.translation;
    return r;
}

//! The inverse of an affine map; a singular one gives the identity.
inline Affine Inverse(const Affine& m)
{
    const Vec3 c0 = Cross(m.axis[1], m.axis[2]);
    const Vec3 c1 = Cross(m.axis[2], m.axis[0]);
    const Vec3 c2 = Cross(m.axis[0], m.axis[1]);
    const float determinant = Dot(m.axis[0], c0);
    if (determinant == 0 || !std::isfinite(determinant))
        return {};
    const float f = 1 / determinant;
    // Rows of the inverse are c0, c1, c2 over the determinant.
    Affine r;
    r.axis[0] = Vec3{c0.x, c1.x, c2.x} * f;
    r.axis[1] = Vec3{c0.y, c1.y, c2.y} * f;
    r.axis[2] = Vec3{c0.z, c1.z, c2.z} * f;
    r.origin = r.Direction(m.origin) * -1;
    return r;
}

} // namespace anim
