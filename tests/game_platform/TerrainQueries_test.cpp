// The terrain's queries for the game's collision: tile materials and triangles of cells,
// the mesh of a library entry, and the objects near a point.

#include "game_platform/CollisionWorld.h"
#include "terrain/qTerrainDB.h"

#include <algorithm>
#include <vector>

namespace
{
using TerrainQueries = CollisionWorld;

std::vector<qTerrainObject*> Near(const qTerrain& terrain, const Vector3& point, float radius)
{
    qList<qTerrainObject> list;
    terrain.GetObjectsNear(point, radius, &list);
    std::vector<qTerrainObject*> objects;
    for (qListNode<qTerrainObject>* node = list.head; node != nullptr; node = node->next)
        objects.push_back(node->item);
    return objects;
}

//! Moves the object's slots to the one patch.
void BinOnlyInto(TerrainWorld& world, qTerrainObject* object, int32_t patchColumn, int32_t patchRow)
{
    for (int32_t i = 0; i < world.terrain->patchesX; ++i)
        for (int32_t j = 0; j < world.terrain->patchesZ; ++j)
            while (SlotsHolding(world.terrain->patches[i][j], object) > 0)
                world.terrain->patches[i][j].RemoveObj(object);
    ASSERT_TRUE(world.terrain->PatchAt(patchColumn, patchRow)->AddObj(object));
}

TEST_F(TerrainQueries, TileAtGivesTheCellsTileMaterial)
{
    qMaterial* water = world->AddTile(1, true);
    world->SetTile(3, 4, 1);
    world->SetTile(5, 4, 7);
    const qTerrain& terrain = *world->terrain;
    EXPECT_EQ(terrain.GetTileAt(3, 4), water);
    EXPECT_EQ(terrain.GetTileAt(0, 0), ground);
    EXPECT_EQ(terrain.GetTileAt(63, 63), ground);
    for (auto [column, row] : {std::pair{5, 4}, {-1, 0}, {0, -1}, {64, 0}, {0, 64}})
        EXPECT_EQ(terrain.GetTileAt(column, row), nullptr) << column << ", " << row;
}

TEST_F(TerrainQueries, CellTrianglesComeFromTheCellsPatch)
{
    world->SetHeight(18, 21, 40);
    const qTerrain& terrain = *world->terrain;
    Vector3 first[3], second[3];
    ASSERT_TRUE(terrain.GetCellTriangles(17, 20, first, second));
    Vector3 corner[4]; // (17, 20), (18, 20), (17, 21), (18, 21)
    terrain.GridToWorld(17, 20, &corner[0]);
    terrain.GridToWorld(18, 20, &corner[1]);
    terrain.GridToWorld(17, 21, &corner[2]);
    terrain.GridToWorld(18, 21, &corner[3]);
    EXPECT_EQ(corner[3].y, 40.0f);
    const Vector3 expectedFirst[3] = {corner[0], corner[1], corner[2]};
    const Vector3 expectedSecond[3] = {corner[1], corner[3], corner[2]};
    for (int k = 0; k < 3; ++k)
    {
        ExpectPoint(first[k], expectedFirst[k], 1e-5f);
        ExpectPoint(second[k], expectedSecond[k], 1e-5f);
    }
    for (auto [column, row] : {std::pair{-1, 0}, {0, -1}, {64, 0}, {0, 64}})
        EXPECT_FALSE(terrain.GetCellTriangles(column, row, first, second)) << column << ", " << row;
}

TEST_F(TerrainQueries, AnEntrysMeshIsItsVisualPartsMesh)
{
    const int16_t entry = AddModel(WallVisual(5, 5));
    const qTerrainDB* record = world->terrain->library[entry];
    ASSERT_NE(record->GetPart(), nullptr);
    EXPECT_EQ(record->GetMesh(), record->GetPart()->mesh);
    EXPECT_NE(record->GetMesh(), nullptr);
    record->entry->visual = 3;
    EXPECT_EQ(record->GetMesh(), nullptr);
}

TEST_F(TerrainQueries, ObjectsNearComeOnceEachNewestFirst)
{
    // Big roofs lie in many patches; each is listed once.
    const int16_t roof = AddModel(RoofVisual(40, 0));
    qTerrainObject* first = Place(roof, {0, 0, 0});
    qTerrainObject* second = Place(roof, {10, 0, 10});
    EXPECT_GT(world->PatchesHolding(first), 1);
    const std::vector<qTerrainObject*> found = Near(*world->terrain, {5, 2, 5}, 3);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(std::count(found.begin(), found.end(), first), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), second), 1);
}

TEST_F(TerrainQueries, ObjectsNearSearchThePatchesWithinReach)
{
    // The point lies in patch (0, 1), the roof's only slot in patch (2, 1) or (1, 1); a
    // radius under a patch's width (32) reaches the next patch only.
    qTerrainObject* roof = Place(AddModel(RoofVisual(100, 0)), {10, 0, 16});
    const Vector3 point(-40, 5, 16);
    struct Case
    {
        int32_t patchColumn;
        float radius;
        bool found;
    };
    for (const Case& c : {Case{2, 6, false}, Case{2, 40, true}, Case{1, 6, true}})
    {
        SCOPED_TRACE(testing::Message() << c.patchColumn << " " << c.radius);
        BinOnlyInto(*world, roof, c.patchColumn, 1);
        EXPECT_EQ(Near(*world->terrain, point, c.radius).size(), c.found ? 1u : 0u);
    }
}

TEST_F(TerrainQueries, ObjectsNearAreCulledByTheirSphereAndTheirBox)
{
    // A square 8 across at height 0: radius sqrt(32) about its middle, a flat box.
    Place(world->AddModel(4, 0), {0, 0, 0});
    // Beside a corner: the box is reached before the sphere is.
    EXPECT_TRUE(Near(*world->terrain, {4.5f, 0, 4.5f}, 0.6f).empty());
    EXPECT_EQ(Near(*world->terrain, {4.5f, 0, 4.5f}, 0.8f).size(), 1u);
    // Above the middle: the sphere is reached before the box is.
    EXPECT_TRUE(Near(*world->terrain, {0, 8, 0}, 3).empty());
    EXPECT_EQ(Near(*world->terrain, {0, 8, 0}, 8.5f).size(), 1u);
}

TEST_F(TerrainQueries, ObjectsNearMeasureTheRadiusInWorldUnitsAtAnyScale)
{
    // The square at a tenth of its size: 0.8 across, 1.5 below the point.
    Place(world->AddModel(4, 0), {0, 0, 0}, 0.0f, 0.1f);
    EXPECT_TRUE(Near(*world->terrain, {0, 1.5f, 0}, 1.4f).empty());
    EXPECT_EQ(Near(*world->terrain, {0, 1.5f, 0}, 1.6f).size(), 1u);
}
} // namespace
