#pragma once

#include "DriverHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A device on a 64 x 48 window, cleared to black, with helpers to draw in window pixels.
class StateTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override;
    void TearDown() override;

    // World x and y become window pixels (x right, rows counted down from the top as
    // y = kHeight - row); world z from -0.5 to 0.5 is in front of the camera, which looks
    // along +z. World, view and projection are set for that.
    void PixelSpace();

    // A texture of w x h texels in format 2 (0xAARRGGBB words) without mip levels; it is
    // released when the test ends.
    qBitmap* MakeTexture(int w, int h, const std::function<ARGB(int x, int y)>& texel);

    // A quad of MeshVertex over the window pixels [x0, x1) x [row0, row1) in pixel space at
    // depth z, every vertex with the normal and the colour, texture coordinates 0 to 1
    // across and down.
    void PixelQuad(float x0, float row0, float x1, float row1, float z, const float normal[3], ARGB color,
                   qMaterial* material);

    DriverHarness harness{kWidth, kHeight};
    qDevice* device = nullptr;

private:
    std::vector<qBitmap*> textures_;
};

// A vertex the camera of PixelSpace faces: its normal points back at the camera.
constexpr float kTowardsCamera[3] = {0, 0, -1};

// A square of MeshVertex from (0, 0) to (size, size) in the plane z = 0, facing the camera
// of PixelSpace, kept the way this build keeps geometry it draws again and again: a driver
// primitive, or an engine-side record with a revision (which the driver may keep a copy of).
class ResidentSquare
{
public:
    ResidentSquare(qDevice* device, float size, ARGB color);
    ~ResidentSquare();
    ResidentSquare(const ResidentSquare&) = delete;
    ResidentSquare& operator=(const ResidentSquare&) = delete;

    // Draws it with the material (null: the device's current states) under the world matrix.
    void Draw(qDevice* device, const float world[16], qMaterial* material);
    // Gives every vertex the colour, as the engine changes geometry it keeps.
    void SetColor(ARGB color);

private:
#if defined(TESK_DRIVER_1_31)
    qPrimitive* primitive_ = nullptr;
#else
    MeshPrimitive record_;
#endif
};

// A world matrix that moves by (x, y, z).
void Translation(float out[16], float x, float y, float z);
