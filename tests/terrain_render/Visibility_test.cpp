// The visible set: which patches and objects a camera collects, in which order, and what
// happens when more pass than the lists hold.
#include "terrain_render/RenderWorld.h"

#include "terrain/qTerrainPatch.h"

#include <algorithm>

namespace
{
// Adds to the shared fixture a count of patch draws. Set against visiblePatchCount, it separates
// the patches that are collected from those that are drawn.
class VisibilityTest : public RenderWorldTest
{
protected:
    //! DrawIndexed calls drawn with tile 0's material: one per drawn patch.
    int32_t DrawnPatches()
    {
        // The material is the test for a patch draw, so a draw made with another material is not
        // counted.
        return static_cast<int32_t>(std::count_if(world.device.draws.begin(), world.device.draws.end(),
                                                  [&](const DrawnArrays& draw)
                                                  { return draw.material == terrain().tileMaterials[0]; }));
    }
};

TEST_F(VisibilityTest, HoldsWhatLiesAheadWithinReachNearestFirstAndNothingBehind)
{
    // Rows count down as z grows: z = 16 is row 3, the camera's z = -60 is row 5 and z = -112 is
    // row 7. The three objects thus stand ahead, behind and across a patch corner.
    qTerrainObject* ahead = Put(16.0f, 16.0f);
    qTerrainObject* behind = Put(0.0f, -112.0f);
    qTerrainObject* wide = Put(0.0f, -32.0f, {}, 12.0f); // on the corner of four patches ahead
    ASSERT_GE(world.PatchesHolding(wide), 4);
    // Camera in patch (4, 5), looking along +z; patches are 32 units, reach 84.8.
    Look(Vector3(0.0f, 10.0f, -60.0f), Vector3(0.0f, 0.0f, 1.0f), 60.0f);
    terrain().BuildVisibleSet();

    const std::vector<const qTerrainPatch*> patches = VisiblePatches();
    ASSERT_FALSE(patches.empty());
    // Patches at equal distance may stand in either order, since the comparison is a strict
    // less-than.
    EXPECT_TRUE(std::is_sorted(patches.begin(), patches.end(),
                               [](const qTerrainPatch* a, const qTerrainPatch* b)
                               { return a->distance < b->distance; }));
    struct Case
    {
        const char* name;
        int32_t column, row;
        bool visible;
    };
    for (const Case& c : {Case{"own", 4, 5, true}, Case{"ahead", 4, 3, true}, Case{"ahead, left", 3, 4, true},
                          Case{"behind", 4, 7, false}, Case{"beside", 0, 5, false}, Case{"beyond reach", 4, 0, false},
                          Case{"ahead, outside the view", 0, 2, false}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PatchVisible(c.column, c.row), c.visible);
    }
    for (const qTerrainPatch* patch : patches)
    {
        const Vector3 eye(0.0f, 10.0f, -60.0f);
        // The dot product is how far the centre lies behind the eye's plane. It may be positive,
        // but less than the radius, or the whole patch would be behind the camera.
        EXPECT_LT(Dot(eye - patch->centre, Vector3(0.0f, 0.0f, 1.0f)), patch->radius);
        EXPECT_TRUE(patch->drawnThisFrame);
    }

    EXPECT_TRUE(ObjectVisible(ahead));
    EXPECT_FALSE(ObjectVisible(behind));
    // Four patches hold this object, yet it must be listed once; a second entry would mean the
    // visible byte did not stop a repeat.
    EXPECT_EQ(std::count(terrain().visibleObjects.begin(),
                         terrain().visibleObjects.begin() + terrain().visibleObjectCount, wide),
              1);
    EXPECT_TRUE(wide->visible);
    EXPECT_FALSE(behind->visible);

    // Turned round, the old objects leave the list and their visible bytes clear.
    Look(Vector3(0.0f, 10.0f, -60.0f), Vector3(0.0f, 0.0f, -1.0f), 60.0f);
    terrain().BuildVisibleSet();
    EXPECT_TRUE(ObjectVisible(behind));
    EXPECT_FALSE(ObjectVisible(ahead));
    EXPECT_FALSE(ahead->visible);
    EXPECT_TRUE(wide->visible) << "it lies in the camera's own patch too";
}

TEST_F(VisibilityTest, TheCamerasPatchDecidesWhatIsDrawnButObjectsAreAlwaysCollected)
{
    // Every patch sees only itself.
    for (int32_t i = 0; i < terrain().patchesX; ++i)
        for (int32_t j = 0; j < terrain().patchesZ; ++j)
        {
            qTerrainPatch& patch = terrain().patches[i][j];
            std::fill(patch.visibility, patch.visibility + 64, 0);
            // The grid is 8 by 8, so the table has 64 entries, and the patch marks just its own.
            patch.visibility[patch.index] = 1;
        }
    qTerrainObject* unseen = Put(16.0f, 16.0f); // in patch (4, 3), which (4, 5) does not see

    struct Case
    {
        const char* name;
        Vector3 eye;
        uint8_t editorMode;
        bool everyPatchDrawn;
        bool seesUnseen; //!< the patch of `unseen` lies within reach and view
    };
    // The world ends at -128 on both axes, so z = -140 and x = -129.5 lie outside it. With no
    // patch under the camera there is no table to ask, and all collected patches are drawn. From
    // both places patch (4, 3) is beyond the reach.
    for (const Case& c : {Case{"inside", Vector3(0.0f, 10.0f, -60.0f), 0, false, true},
                          Case{"inside, editor", Vector3(0.0f, 10.0f, -60.0f), 1, true, true},
                          Case{"off the near edge", Vector3(0.0f, 10.0f, -140.0f), 0, true, false},
                          Case{"just off the left edge", Vector3(-129.5f, 10.0f, -60.0f), 0, true, false}})
    {
        SCOPED_TRACE(c.name);
        // The mode is static and outlives the fixture; the last case leaves it at 0.
        qTerrain::EditorMode = c.editorMode;
        world.device.draws.clear();
        Look(c.eye, Vector3(0.3f, 0.0f, 1.0f), 60.0f);
        terrain().BuildVisibleSet();
        // With a single visible patch, "all drawn" and "one drawn" would be the same number and
        // the next check would prove nothing.
        ASSERT_GT(terrain().visiblePatchCount, 1);
        EXPECT_EQ(DrawnPatches(), c.everyPatchDrawn ? terrain().visiblePatchCount : 1);
        EXPECT_EQ(ObjectVisible(unseen), c.seesUnseen);
    }
}

TEST_F(VisibilityTest, AFullVisibleListTakesNoMoreAndSaysSoOnceAFrame)
{
    qTerrain* owner = qTerrainObject::terrain; // new records clear it
    std::vector<qTerrainObject*> many;
    // Makes two objects more than the list holds, so that the refusal happens twice while the
    // message is expected once.
    for (int32_t i = 0; i <= qTerrain::kMaxVisibleObjects + 1; ++i)
        many.push_back(new qTerrainObject);
    qTerrainObject::terrain = owner;
    world.SetCamera(Vector3(1.0f, 2.0f, 3.0f), 50.0f);

    for (qTerrainObject* object : many)
        terrain().AddVisibleObject(object);
    EXPECT_EQ(terrain().visibleObjectCount, qTerrain::kMaxVisibleObjects);
    EXPECT_TRUE(many[qTerrain::kMaxVisibleObjects - 1]->visible);
    EXPECT_FALSE(many[qTerrain::kMaxVisibleObjects]->visible);
    EXPECT_EQ(world.device.debugLines,
              (std::vector<std::string>{"ERROR: **Too many visible objects!**", "Camera Location: 1.00, 2.00 3.00"}));

    // The next visible set starts afresh.
    terrain().BuildVisibleSet();
    // The list points at these records until the new set empties it, so they are deleted after
    // this step.
    EXPECT_FALSE(many[0]->visible);
    EXPECT_EQ(terrain().visibleObjectCount, 0);
    for (qTerrainObject* object : many)
        delete object;
    // Put back after the deletes too, so that the static pointer ends the test as it began.
    qTerrainObject::terrain = owner;
}

// Builds its own world instead of using the fixture, because the limit needs a far larger grid: 33
// × 33 = 1089 patches.
TEST(VisiblePatchLimit, MorePatchesThanTheListHoldsKeepTheNearest)
{
    // 33 × 33 patches, all in view from high above.
    TerrainWorld big(33 * 16, 33 * 16, 2.0f);
    big.AddTile(0);
    big.Build();
    big.terrain->hideObjects = 1;
    Matrix3& o = big.camera->orientation;
    o = Matrix3();
    o.m[3] = 0.0f, o.m[4] = 0.0f, o.m[5] = 1.0f;  // up: +z
    o.m[6] = 0.0f, o.m[7] = -1.0f, o.m[8] = 0.0f; // forward: down
    big.SetCamera(Vector3(30.0f, 2000.0f, 10.0f), 5000.0f);
    big.terrain->BuildVisibleSet();

    ASSERT_EQ(big.terrain->visiblePatchCount, qTerrain::kMaxVisiblePatches);
    std::vector<const qTerrainPatch*> kept(big.terrain->visiblePatches.begin(), big.terrain->visiblePatches.end());
    float farthestKept = 0.0f;
    for (const qTerrainPatch* patch : kept)
        farthestKept = std::max(farthestKept, patch->distance);
    for (int32_t i = 0; i < 33; ++i)
        for (int32_t j = 0; j < 33; ++j)
        {
            const qTerrainPatch* patch = &big.terrain->patches[i][j];
            if (std::find(kept.begin(), kept.end(), patch) == kept.end())
            {
                // Equal distance is allowed: of several patches tied at the cut, some may be kept
                // and others left out.
                EXPECT_GE(patch->distance, farthestKept);
            }
        }
}
} // namespace
