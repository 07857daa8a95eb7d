#pragma once

#include <cstdint>
#include <vector>

// Which triangles of a triangle list can't show a pixel, found on the CPU before the draw,
// so the rasteriser never sees them: those wholly beyond one side of the view volume, and
// with culling on, those clearly facing away. Every test keeps a margin over rounding (and
// the rasteriser's snapping of corners to its sub-pixel grid), so a triangle that might
// show even one pixel is kept.
struct CullSetup
{
    float worldViewProj[16]; // model space to clip space, as the driver's row matrices
    float viewportWidth;
    float viewportHeight;
    // Which winding on screen is dropped (with y up, as OpenGL counts): 0 none, 1 counter-
    // clockwise, -1 clockwise.
    int dropWinding;
};

// Appends to kept the corners (indices into the vertices) of the triangles of the list that
// may show a pixel. indices null: the vertices in order. The vertices are read as three
// floats at positionOffset, stride bytes apart; the caller has checked every corner.
void KeepVisibleTriangles(const CullSetup& setup, const uint8_t* vertices, int32_t vertexCount, int32_t stride,
                          int32_t positionOffset, const uint16_t* indices, int32_t cornerCount,
                          std::vector<uint16_t>& kept);

// Whether the vertices' bounding box lies wholly beyond one side of the view volume, judged
// by its eight corners (cheaper than placing each vertex): then none of their triangles can
// show a pixel. The same margin as KeepVisibleTriangles keeps a box that might.
bool BeyondViewVolume(const CullSetup& setup, const uint8_t* vertices, int32_t vertexCount, int32_t stride,
                      int32_t positionOffset);
