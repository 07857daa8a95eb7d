#pragma once

// Small worlds for the collision tests: a flat terrain of the tests' terrain world (ground
// at height 0, one opaque tile) and objects whose models the model writer makes, loaded as
// the game loads them.

#include "patch/TerrainWorld.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

//! A material of the model writer; blended ones draw with blend (5, 6).
ModelMaterial PlainMaterial(bool blended = false, bool twoSided = false);
//! A wall in the x = 0 plane facing -x: z from -halfWidth to halfWidth, y from 0 to height.
ModelVisual WallVisual(float halfWidth, float height, const ModelMaterial& material = PlainMaterial());
//! A roof in the y = height plane facing up, x and z from -half to half.
ModelVisual RoofVisual(float half, float height, const ModelMaterial& material = PlainMaterial());

class CollisionWorld : public ::testing::Test
{
protected:
    //! Samples along each side of the terrain and their spacing: the area spans x and z
    //! from -64 to 64, four patches along each side.
    static constexpr int32_t kSamples = 64;
    static constexpr float kCellSize = 2.0f;

    void SetUp() override;
    void TearDown() override;

    //! Writes the visual as a model file, loads it and adds it to the library with the lines.
    int16_t AddModel(const ModelVisual& visual, std::vector<const char*> lines = {});
    //! Places library entry at the point, turned by yaw about y, at the scale.
    qTerrainObject* Place(int16_t entry, const Vector3& at, float yaw = 0.0f, float scale = 1.0f);

    //! One move as the game makes it: SetFlags (0, 0), SetRadius, SetMotion, Move.
    Vector3 Walk(const Vector3& from, const Vector3& motion, const Vector3& radii = {1.0f, 1.0f, 1.0f});

    std::unique_ptr<TerrainWorld> world;
    qMaterial* ground = nullptr;
    std::filesystem::path folder;
    int models = 0;
};

//! Expects each coordinate within tolerance.
void ExpectPoint(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f);
