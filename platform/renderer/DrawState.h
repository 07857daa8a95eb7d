#pragma once

#include "DrawLight.h"
#include "driver/qBitmap.h"

#include <cstdint>

// The stencil test and its operations, in Direct3D's numbering.
struct StencilState
{
    bool enabled = false;
    int32_t compare = 8; // always
    int32_t reference = 0;
    uint32_t mask = 0xFFFFFFFFu;
    uint32_t writeMask = 0xFFFFFFFFu;
    int32_t fail = 1; // keep
    int32_t depthFail = 1;
    int32_t pass = 1;
};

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
    bool cull = true;          // cull triangles wound counter-clockwise on screen
    bool cullReversed = false; // cull the clockwise ones instead
    int32_t fillMode = 3;

    // Shading. With a second texture, stage 0 modulates and stage 1 applies the operation.
    qBitmap* textures[2] = {nullptr, nullptr};
    int32_t textureOp = 4;
    bool alphaTest = false;
    int32_t alphaRef = 0;

    // Lighting: a lit draw's colour is the material colour under the ambient colour plus
    // the vertex colour under the lights; its alpha is the vertex's times the material's.
    bool lit = false;
    float ambient[3] = {0, 0, 0};
    float materialColor[4] = {1, 1, 1, 1};
    int32_t lightCount = 0;
    DrawLight lights[kMaxDrawLights];

    // Linear fog over the view-space depth.
    bool fog = false;
    float fogColor[3] = {1, 1, 1};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;

    StencilState stencil;

    DrawState();
    // Whether the draw mixes with the frame buffer (anything but source one, destination zero).
    bool IsBlended() const;
    // world view projection: model space to clip space.
    void WorldViewProjection(float out[16]) const;
    // Whether a draw in the other state would come out the same: every field that takes
    // part in drawing is equal (lights only as far as the count goes).
    bool SameAs(const DrawState& other) const;
    // Whether draws in both states may go out together with records (see RecordBuffer):
    // they differ at most in what the records carry (transforms and lighting).
    bool SameBatch(const DrawState& other) const;
    // Equal for states that SameBatch finds alike.
    uint64_t BatchHash() const;
};
