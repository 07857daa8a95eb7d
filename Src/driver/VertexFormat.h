#pragma once

#include "driver/DriverApi.h"

#include <cstddef>
#include <cstdint>

//! Primitive type: pairs of vertices.
constexpr int32_t kLineList = 2;
//! Primitive type: triples of vertices.
constexpr int32_t kTriangleList = 4;
//! Primitive type: the first vertex with each following pair.
constexpr int32_t kTriangleFan = 6;

//! Describes one vertex layout: the byte offsets of 13 components (-1 where absent) and
//! the stride. Every vertex array handed to the driver comes with one.
struct VertexFormat
{
    enum Component : int32_t
    {
        kPosition = 0,            //!< 3 floats
        kTransformedPosition = 1, //!< x, y, z, rhw: 4 floats, in pixels
        kNormal = 2,              //!< 3 floats
        kDiffuse = 3,             //!< ARGB word
        kUnused = 4,              //!< always -1
        kTexCoord0 = 5,           //!< texture coordinate sets 0..7, 2 floats each, at 5..12
        kComponentCount = 13,
    };

    int32_t offsets[kComponentCount];
    int32_t stride;

    //! All components absent, stride 0: callers fill in what they use.
    constexpr VertexFormat() : offsets{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, stride(0) {}

    //! Offset of texture coordinate set k (0..7), or -1.
    constexpr int32_t TexCoord(int k) const { return offsets[kTexCoord0 + k]; }
};
static_assert(sizeof(VertexFormat) == 14 * 4);

//! The engine's 44-byte vertex: meshes, models, 3D sprites and debug lines.
struct MeshVertex
{
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
#if defined(TESK_DRIVER_1_31)
    ARGB diffuse = 0;
#else
    ARGB diffuse = 0xFF000000; // the game's vertices start opaque black
#endif
    float uv0[2] = {0, 0};
    float uv1[2] = {0, 0};
};
static_assert(sizeof(MeshVertex) == 44);
static_assert(offsetof(MeshVertex, normal) == 12 && offsetof(MeshVertex, diffuse) == 24);
static_assert(offsetof(MeshVertex, uv0) == 28 && offsetof(MeshVertex, uv1) == 36);

//! A pre-transformed vertex in window pixels (y down), for 2D quads.
#if defined(TESK_DRIVER_1_31)
struct ScreenVertex
{
    float x = 0, y = 0;
    float z = 0;   //!< depth 0..1
    float rhw = 1; //!< reciprocal of the homogeneous w
    ARGB color = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(ScreenVertex) == 28 && offsetof(ScreenVertex, color) == 16 && offsetof(ScreenVertex, u) == 20);
#else
struct ScreenVertex
{
    float x = 0, y = 0;
    float z = 0;   //!< depth 0..1
    float rhw = 1; //!< reciprocal of the homogeneous w
    ARGB color = 0xFFFFFFFF;
    float u = 0, v = 0;   //!< first texture coordinates
    float u2 = 0, v2 = 0; //!< second texture coordinates
};
static_assert(sizeof(ScreenVertex) == 36 && offsetof(ScreenVertex, color) == 16 && offsetof(ScreenVertex, u) == 20 &&
              offsetof(ScreenVertex, u2) == 28);
#endif

//! The layout of MeshVertex.
constexpr VertexFormat MeshVertexFormat()
{
    VertexFormat f;
    f.offsets[VertexFormat::kPosition] = 0;
    f.offsets[VertexFormat::kNormal] = 12;
    f.offsets[VertexFormat::kDiffuse] = 24;
    f.offsets[VertexFormat::kTexCoord0] = 28;
    f.offsets[VertexFormat::kTexCoord0 + 1] = 36;
    f.stride = sizeof(MeshVertex);
    return f;
}

//! The layout of this build's ScreenVertex.
constexpr VertexFormat ScreenVertexFormat()
{
    VertexFormat f;
    f.offsets[VertexFormat::kTransformedPosition] = 0;
    f.offsets[VertexFormat::kDiffuse] = 16;
    f.offsets[VertexFormat::kTexCoord0] = 20;
#if defined(TESK_DRIVER_1_281)
    f.offsets[VertexFormat::kTexCoord0 + 1] = 28;
#endif
    f.stride = sizeof(ScreenVertex);
    return f;
}
