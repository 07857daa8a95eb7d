#pragma once

#include "driver/qBitmap.h"

#include <cstdint>

// Everything a draw depends on, taken from the device's states and the material when
// the draw is issued. Queued alpha triangles keep their own copy, so they are drawn
// later exactly as they would have been drawn at once.
struct DrawState
{
    // Where vertices are: model space (world, view, projection) or window pixels.
    bool preTransformed = false;
    float world[16];
    float view[16];
    float projection[16];
    int32_t viewport[4] = {0, 0, 1, 1}; // x, y, width, height; y counts down from the top
    float depthMin = 0.0f;
    float depthMax = 1.0f;
    int32_t screenWidth = 1;
    int32_t screenHeight = 1;

    // Frame-buffer operations; blend factors in Direct3D's numbering.
    int32_t srcBlend = 2;
    int32_t dstBlend = 1;
    bool depthTest = true;
    bool depthWrite = true;
    bool cull = true; // cull triangles wound counter-clockwise on screen
    int32_t fillMode = 3;

    // Shading.
    qBitmap* textures[2] = {nullptr, nullptr};
    int32_t textureOp = 4;
    bool alphaTest = false;
    int32_t alphaRef = 0;

    DrawState();
    // Whether the draw mixes with the frame buffer (anything but source one, destination zero).
    bool IsBlended() const;
    // world view projection: model space to clip space.
    void WorldViewProjection(float out[16]) const;
};
