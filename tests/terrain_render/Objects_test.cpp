// Placing and removing objects, the light registry and the per-frame update.
#include "terrain_render/RenderWorld.h"

#include "core/Matrix3.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>

namespace
{
// Checks that the terrain's several records of an object stay in step: the patch slots, the linked
// object list, the area's instances, the light registry and the visible and nearest-light lists.
// Objects are placed and removed, and Update or BuildVisibleSet is run in between, since those
// calls fill the per-frame lists that a removal has to clean up. The helpers count slots and list
// entries independently of the terrain's own counters. Later tests let update hooks remove objects
// while Update is still walking its list.
class ObjectsTest : public RenderWorldTest
{
protected:
    int32_t FilledSlots()
    {
        // An object that spans several patches is counted once for each of them.
        int32_t total = 0;
        for (int32_t i = 0; i < terrain().patchesX; ++i)
            for (int32_t j = 0; j < terrain().patchesZ; ++j)
            {
                const qTerrainPatch& patch = terrain().patches[i][j];
                int32_t filled = 0;
                // Walks the whole capacity rather than objectCount, so an entry beyond the count
                // is noticed as well; the check below then compares the two.
                for (int32_t slot = 0; slot < patch.objectCapacity; ++slot)
                    filled += patch.objects[slot] != nullptr ? 1 : 0;
                EXPECT_EQ(filled, patch.objectCount) << "patch " << i << ", " << j;
                total += filled;
            }
        return total;
    }
    int32_t ListedObjects()
    {
        // Unlike FilledSlots, this counts an object once however many patches hold it.
        int32_t count = 0;
        for (qTerrainObject* object = terrain().objects; object != nullptr; object = object->next)
            ++count;
        return count;
    }
    RecordingLight* LightOf(const qTerrainObject* object)
    {
        // The cast holds only for lights made by the recording device, and the object must have a
        // lamp.
        return static_cast<RecordingLight*>(LampOf(object)->light);
    }
};

// The area is half open on both axes: -128 is accepted, 128 is refused, and 127.9 is still inside.
// A refused placement must return null and leave the instance count unchanged.
TEST_F(ObjectsTest, PlacingIsRefusedAtThePositiveEdgesAndLeavesNoInstanceBehind)
{
    const int16_t entry = world.AddModel(1.0f, 1.0f);
    struct Case
    {
        float x, z;
        bool placed;
    };
    for (const Case& c : {Case{-128.0f, 0.0f, true}, Case{128.0f, 0.0f, false}, Case{0.0f, -128.0f, true},
                          Case{0.0f, 128.0f, false}, Case{127.9f, 127.9f, true}, Case{-128.1f, 0.0f, false}})
    {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.z);
        const int32_t instances = world.area.instanceCount;
        qTerrainObject* object = terrain().PlaceObject(entry, Vector3(c.x, 3.0f, c.z), Matrix3(), 2.0f);
        EXPECT_EQ(object != nullptr, c.placed);
        EXPECT_EQ(world.area.instanceCount, instances + (c.placed ? 1 : 0));
        if (object != nullptr)
        {
            EXPECT_EQ(object->instance->entry, entry);
            EXPECT_EQ(object->instance->scale, 2.0f);
            EXPECT_EQ(object->instance->rotation[3], 1.0f);
            // A new object becomes the head of the list.
            EXPECT_EQ(terrain().objects, object);
            EXPECT_GE(world.PatchesHolding(object), 1);
        }
    }
    // One model was added, so 99 lies past the library's end and -1 before its start.
    EXPECT_EQ(terrain().PlaceObject(99, Vector3(), Matrix3(), 1.0f), nullptr) << "no such library entry";
    EXPECT_EQ(terrain().PlaceObject(-1, Vector3(), Matrix3(), 1.0f), nullptr);
    // Three of the six cases were placed; the refusals, including the two bad entries, added
    // nothing.
    EXPECT_EQ(world.area.instanceCount, 3);
}

TEST_F(ObjectsTest, RemovingKeepsPatchesListsDocumentAndPoolConsistent)
{
    // A wide object on a patch corner spans four patches; small ones beside it.
    qTerrainObject* wide = Put(0.0f, 0.0f, {"LAMP"}, 10.0f);
    qTerrainObject* small = Put(40.0f, 40.0f);
    qTerrainObject* other = Put(-40.0f, 40.0f);
    ASSERT_GE(world.PatchesHolding(wide), 4);
    // Leaves room for the lamp among the nearest lights, so that its removal has an entry to
    // clear.
    terrain().maxNearestLights = 4;
    Look(Vector3(0.0f, 30.0f, -80.0f), Vector3(0.0f, -0.3f, 1.0f), 300.0f);
    terrain().BuildVisibleSet();
    terrain().Update(0.1f);
    ASSERT_TRUE(ObjectVisible(wide));
    ASSERT_EQ(terrain().nearestLightCount, 1);
    // Taken before the removal; the checks below compare against these counts.
    const int32_t instances = world.area.instanceCount;
    const int32_t slots = FilledSlots();
    const int32_t visibleCount = terrain().visibleObjectCount;

    terrain().RemoveObject(wide);
    // The wide object held one slot in each of four patches, and all four must be emptied.
    EXPECT_EQ(FilledSlots(), slots - 4);
    EXPECT_EQ(ListedObjects(), 2);
    EXPECT_EQ(world.area.instanceCount, instances - 1);
    EXPECT_EQ(terrain().lights.count, 0);
    // The removed lamp was the only chosen light, so every entry has to be null now, not just the
    // first.
    EXPECT_EQ(std::count(terrain().nearestLights.begin(), terrain().nearestLights.end(), nullptr),
              static_cast<long>(terrain().nearestLights.size()));
    // Its place in the visible list stays, empty, until the next visible set.
    EXPECT_EQ(terrain().visibleObjectCount, visibleCount);
    EXPECT_EQ(std::count(terrain().visibleObjects.begin(), terrain().visibleObjects.begin() + visibleCount, nullptr),
              1);
    // Drawing, picking and updating must all cope with the emptied places before the next visible
    // set is built.
    terrain().RenderObjects();
    TerrainRayHit hit;
    RayHit down;
    down.origin = Vector3(0.0f, 50.0f, 0.0f);
    down.direction = Vector3(0.0f, -1.0f, 0.0f);
    // The ray falls straight down where the object stood; a stale patch slot would still report
    // it.
    terrain().PickObjectRay(down, &hit);
    EXPECT_EQ(hit.object, nullptr);
    terrain().Update(0.1f);
    EXPECT_EQ(terrain().nearestLightCount, 0);

    // The record goes back to the pool and serves the next object.
    qTerrainObject* next = Put(0.0f, 0.0f);
    // Only the address is compared. The old pointer now names the new object, so code that keeps a
    // pointer past RemoveObject could end up with a different object.
    EXPECT_EQ(next, wide);
    terrain().RemoveObject(small);
    terrain().RemoveObject(other);
    terrain().RemoveObject(next);
    EXPECT_EQ(FilledSlots(), 0);
    EXPECT_EQ(terrain().objects, nullptr);
    terrain().BuildVisibleSet();
    EXPECT_EQ(terrain().visibleObjectCount, 0);
}

// Lamps stand at z = -90 to -50. From z = -100 the two nearest are those at -90 and -80; from z =
// -40 they are those at -50 and -60. Each Update must switch off its former choice before the new
// one counts, or the first two would stay on.
TEST_F(ObjectsTest, OnlyTheNearestLightsAroundTheCameraAreSwitchedOn)
{
    world.device.maxLights = 3; // two for the objects, one for the sun
    // Three device lights less one for the sun leaves two.
    terrain().maxNearestLights = world.device.GetMaxLights() - 1;
    // Lamps at 10, 20, 30, 40 and 50 units in front of the camera, and one far outside its reach.
    std::vector<qTerrainObject*> lamps;
    for (int k = 1; k <= 5; ++k)
        lamps.push_back(Put(0.0f, -100.0f + 10.0f * k, {"LAMP"}));
    qTerrainObject* distant = Put(0.0f, 120.0f, {"LAMP"});
    ASSERT_EQ(terrain().lights.count, 6);
    for (qTerrainObject* lamp : lamps)
        EXPECT_FALSE(LightOf(lamp)->enabled) << "registered lights start switched off";

    Look(Vector3(0.0f, 5.0f, -100.0f), Vector3(0.0f, 0.0f, 1.0f), 20.0f);
    terrain().Update(0.02f);
    EXPECT_EQ(terrain().nearestLightCount, 2);
    std::vector<bool> on;
    for (qTerrainObject* lamp : lamps)
        on.push_back(LightOf(lamp)->enabled);
    EXPECT_EQ(on, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(LightOf(distant)->enabled);

    // From the other side the nearest are the last two; the first two go off again.
    Look(Vector3(0.0f, 5.0f, -40.0f), Vector3(0.0f, 0.0f, -1.0f), 20.0f);
    terrain().Update(0.02f);
    on.clear();
    for (qTerrainObject* lamp : lamps)
        on.push_back(LightOf(lamp)->enabled);
    EXPECT_EQ(on, (std::vector<bool>{false, false, false, true, true}));

    // Without room for more than the sun, no light is switched on.
    terrain().maxNearestLights = 0;
    // The limit drops to zero while two lamps are still on, so this Update has to switch them off
    // without choosing others.
    terrain().Update(0.02f);
    EXPECT_EQ(terrain().nearestLightCount, 0);
    for (qTerrainObject* lamp : lamps)
        EXPECT_FALSE(LightOf(lamp)->enabled);
}

// The wide object sits in at least four patches, but two Updates must give two calls, not one per
// patch and frame. The far object, about 170 units away, gets none.
TEST_F(ObjectsTest, NearUpdatesRunOnceAFrameForObjectsAroundTheCamera)
{
    qTerrainObject* wide = Put(0.0f, 0.0f, {"NEAR"}, 20.0f); // binned into many patches
    qTerrainObject* near = Put(20.0f, 10.0f, {"NEAR"});
    qTerrainObject* far = Put(120.0f, 120.0f, {"NEAR"});
    ASSERT_GE(world.PatchesHolding(wide), 4);
    Look(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), 30.0f); // two patches around
    terrain().Update(0.02f);
    terrain().Update(0.02f);
    EXPECT_EQ(hookCounts.nearUpdates[wide], 2);
    EXPECT_EQ(hookCounts.nearUpdates[near], 2);
    EXPECT_EQ(hookCounts.nearUpdates[far], 0);
}

// The hook may remove the very object that the walk would visit next. A next pointer saved before
// the hook ran would then lead to a removed record, so the walk has to notice the removal.
TEST_F(ObjectsTest, UpdateListSurvivesObjectsRemovedByTheirOwnHooks)
{
    // The list holds the newest first: killer, leaver, then the two plain ones.
    qTerrainObject* first = Put(-50.0f, 0.0f, {"TICK"});
    qTerrainObject* plain = Put(-40.0f, 0.0f, {"TICK"});
    qTerrainObject* leaver = Put(-30.0f, 0.0f, {"TICK REMOVE"});
    qTerrainObject* killer = Put(-20.0f, 0.0f, {"TICK KILL"});
    ASSERT_EQ(terrain().updateList.count, 4);

    terrain().Update(0.5f);
    // The killer removes the newest other object (the leaver, next in the walk); the two
    // plain ones are updated once each.
    EXPECT_EQ(hookCounts.updateOrder, (std::vector<const qTerrainObject*>{killer, plain, first}));
    EXPECT_EQ(terrain().updateList.count, 3);
    EXPECT_EQ(ListedObjects(), 3);
    EXPECT_FLOAT_EQ(terrain().wavePhase, 0.5f);
    EXPECT_FLOAT_EQ(terrain().frameTime, 0.5f);
    (void)leaver;
}

// Here the hook removes the object being updated. It still counts as updated in that frame, the
// walk goes on to the older object, and the second Update no longer meets it.
TEST_F(ObjectsTest, AnObjectRemovingItselfIsUpdatedOnceAndLeavesTheOthers)
{
    qTerrainObject* first = Put(-50.0f, 0.0f, {"TICK"});
    qTerrainObject* leaver = Put(-40.0f, 0.0f, {"TICK REMOVE"});
    qTerrainObject* last = Put(-30.0f, 0.0f, {"TICK"});
    terrain().Update(0.1f);
    EXPECT_EQ(hookCounts.updateOrder, (std::vector<const qTerrainObject*>{last, leaver, first}));
    hookCounts.Clear();
    terrain().Update(0.1f);
    EXPECT_EQ(hookCounts.updateOrder, (std::vector<const qTerrainObject*>{last, first}));
    EXPECT_EQ(ListedObjects(), 2);
}

// Update keeps its choice of lights from one frame to the next, so RemoveObject has to take the
// lamp out of that choice as well as out of the registry.
TEST_F(ObjectsTest, RemovingALightClearsItFromThisFramesChoice)
{
    qTerrainObject* lamp = Put(0.0f, 10.0f, {"LAMP"});
    Put(0.0f, 12.0f, {"LAMP"});
    terrain().maxNearestLights = 4;
    Look(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), 30.0f);
    terrain().Update(0.02f);
    ASSERT_EQ(terrain().nearestLightCount, 2);
    // Fetched while the object still exists; afterwards the pointer is only compared, not
    // followed.
    qTerrainLight* record = LampOf(lamp);
    terrain().RemoveObject(lamp);
    EXPECT_EQ(std::find(terrain().nearestLights.begin(), terrain().nearestLights.end(), record),
              terrain().nearestLights.end());
    terrain().Update(0.02f); // switches off the listed lights: the removed one must not be among them
    EXPECT_EQ(terrain().nearestLightCount, 1);
    terrain().RemoveLight(nullptr); // unregistered: nothing happens
    // One of the two lamps is left, which shows that removing null did not touch the count.
    EXPECT_EQ(terrain().lights.count, 1);
}
} // namespace
