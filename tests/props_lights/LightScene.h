#pragma once

// Placed objects with their light and shadow properties drawn by the renderer driver of the
// build on the test display: a terrain without ground of its own (the tests draw a floor),
// a camera looking down at the origin from the south, a sun, and pictures written for the
// properties to load.

#include "DriverHarness.h"
#include "props/qTerrainObject.h"
#include "props_lights/ShapeMeshes.h"
#include "qFrame/qCamera.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class LightScene : public ::testing::Test
{
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override;
    void TearDown() override;

    //! An object of a new entry whose model is the mesh, with the lines, at the point.
    qTerrainObject* Place(std::unique_ptr<qMesh> mesh, std::vector<const char*> lines, const Vector3& at);
    //! A white unlit square floor of half size half at height 0, drawn in the frame.
    void DrawFloor(float half);
    //! Draws the object's model in its transform, with its drawing hooks around it as the
    //! terrain runs them.
    void DrawObject(qTerrainObject* object);
    //! The window pixel a world point lands on.
    void PixelOf(const Vector3& point, int* x, int* y);
    //! A 32-bit picture file of one colour (0xAARRGGBB) in the test's folder; its path.
    std::string WritePicture(const char* name, int width, int height, uint32_t colour);

    DriverHarness harness{kWidth, kHeight};
    qDevice* device = nullptr;
    AreaFile area;
    std::unique_ptr<qCamera> camera;
    std::unique_ptr<qTerrain> terrain;
    std::vector<qTerrainObject*> objects;
};

//! An unlit material with the name: the geometry shows its vertex colours.
qMaterial* UnlitMaterial(const char* name);
