/*
 * Builds the worlds the collision tests move through and makes the moves. SetUp creates a
 * temporary folder and a flat terrain, which the other fixture methods rely on. A visual goes
 * through AddModel, which saves it to a file, loads it back and returns a library entry, and that
 * entry goes to Place to stand in the world.
 */
#include "game_platform/CollisionWorld.h"

#include "core/Matrix3.h"
#include "game_platform/CollisionWalk.h"
#include "model/qVisual.h"

#include <cmath>
#include <cstdlib>
#include <string>

ModelMaterial PlainMaterial(bool blended, bool twoSided)
{
    ModelMaterial material;
    material.name = blended ? "Planks" : "Logs";
    if (blended)
    {
        material.srcBlend = 5;
        material.dstBlend = 6;
    }
    material.flags = twoSided ? 1 : 0;
    return material;
}

// The corners run clockwise as seen from the front, top left first; reversing them would turn the
// wall to face +x.
ModelVisual WallVisual(float halfWidth, float height, const ModelMaterial& material)
{
    ModelVisual visual;
    visual.name = "Wall";
    const int32_t index = visual.AddMaterial(material);
    // Seen from -x, +z is on the left.
    visual.AddQuad({0, height, halfWidth}, {0, height, -halfWidth}, {0, 0, -halfWidth}, {0, 0, halfWidth}, index);
    return visual;
}

ModelVisual RoofVisual(float half, float height, const ModelMaterial& material)
{
    ModelVisual visual;
    visual.name = "Roof";
    const int32_t index = visual.AddMaterial(material);
    // Seen from above, +z is ahead.
    visual.AddQuad({-half, height, half}, {half, height, half}, {half, height, -half}, {-half, height, -half}, index);
    return visual;
}

void CollisionWorld::SetUp()
{
    char pattern[] = "/tmp/collision_models_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // is read only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    world = std::make_unique<TerrainWorld>(kSamples, kSamples, kCellSize);
    ground = world->AddTile(0);
    world->Build();
}

// Some tests call this and SetUp again inside a loop to get a fresh world for each case, so the
// pair must stay repeatable. The model counter runs on, which is harmless in a new folder.
void CollisionWorld::TearDown()
{
    world.reset();
    std::filesystem::remove_all(folder);
}

int16_t CollisionWorld::AddModel(const ModelVisual& visual, std::vector<const char*> lines)
{
    ModelFile file;
    file.visuals.push_back(visual);
    const std::string path = (folder / ("model" + std::to_string(models++) + ".tesk")).string();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a method
    // that returns one.
    EXPECT_TRUE(file.Save(path));
    auto part = std::make_unique<qVisual>();
    part->LoadModel(&world->device, path.c_str(), nullptr, 0);
    return world->AddPart(std::move(part), std::move(lines));
}

qTerrainObject* CollisionWorld::Place(int16_t entry, const Vector3& at, float yaw, float scale)
{
    AreaInstance* instance = world->AddInstance(entry, at.x, at.y, at.z, scale);
    // A quaternion for a turn about y, stored x, y, z, w: a yaw of 0 gives 0 and 1, no turn. It is
    // set before the instance is handed to the world.
    instance->rotation[1] = std::sin(yaw * 0.5f);
    instance->rotation[3] = std::cos(yaw * 0.5f);
    qTerrainObject* object = world->Place(instance);
    EXPECT_NE(object, nullptr);
    return object;
}

Vector3 CollisionWorld::Walk(const Vector3& from, const Vector3& motion, const Vector3& radii)
{
    return CollisionWalk(from, motion, radii);
}

void ExpectPoint(const Vector3& actual, const Vector3& expected, float tolerance)
{
    // Each axis is checked by itself, so one failure does not hide the others. A NaN coordinate
    // fails as well.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
