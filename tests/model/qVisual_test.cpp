/*
 * Tests qVisual: loading one visual out of a model file, looking up child visuals, drawing with
 * culling, and ray hits. The fixture writes one file of three visuals, which the loading, drawing
 * and ray tests read through LoadModel. Position and scale act on drawing and rays through the
 * world matrix, so the tests call Update after changing them and before Render or RayIntersect.
 * Release ends a visual's use of its mesh and textures, after which no live texture may remain.
 */
#include "ModelFixture.h"

#include "core/TeskError.h"
#include "qFrame/qCamera.h"

#include <gmock/gmock.h>

#include <cmath>

namespace
{
//! Three visuals; the last is a unit box with two materials and a user text.
ModelFile ThreeVisuals()
{
    ModelFile model;
    model.visuals.push_back(BoxModel("A", {1, 1, 1}, TexturedMaterial("A", "a.tga")));
    model.visuals.push_back(TreeModel("B", 4));
    ModelVisual c = BoxModel("C", {2, 2, 2}, TexturedMaterial("Walls", "a.tga", "shade.tga"));
    // Two faces use Top and the others keep Walls, so the merged mesh has two primitives.
    c.faces[0].material = c.faces[1].material = c.AddMaterial(TexturedMaterial("Top", "top.tga"));
    c.userText = "third";
    c.position = {4, 5, 6};
    c.scale = {1, 2, 3};
    model.visuals.push_back(c);
    return model;
}

class VisualTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base must run first: it moves into the fresh folder, and the paths written below are
        // relative to it.
        ModelTest::SetUp();
        model = ThreeVisuals();
        WriteBytes("models/three.tesk", model.Bytes());
        AddPictures(model, "models/");
    }

    ModelFile model;
};
} // namespace

TEST_F(VisualTest, LoadModelTakesTheVisualCountedFromTheFileEnd)
{
    qVisual visual;
    visual.SetParent(&root);
    // Index 0 is the last visual in the file, here C, and index 2 is the first, A. This matches
    // the child order after a load, where each new visual goes in at the head.
    visual.LoadModel(&device, "models/three.tesk", nullptr, 0);
    EXPECT_STREQ(visual.name, "C");
    ASSERT_NE(visual.userText, nullptr);
    EXPECT_STREQ(visual.userText, "third");
    EXPECT_EQ(visual.position, Vector3(4, 5, 6));
    EXPECT_EQ(visual.scale, Vector3(1, 2, 3));
    EXPECT_EQ(visual.GetParent(), &root);
    // Merged: one indexed primitive per material, the welded corners of a box's faces.
    ASSERT_NE(visual.mesh, nullptr);
    EXPECT_EQ(visual.mesh->meshKind, qMesh::kMergedMesh);
    ASSERT_EQ(visual.mesh->primitiveCount, 2);
    EXPECT_EQ(visual.mesh->bounds.min, Vector3(-1, 0, -1));
    EXPECT_EQ(visual.mesh->bounds.max, Vector3(1, 2, 1));
    // Only the chosen visual's textures survive: the other visuals went with the scratch frame.
    EXPECT_EQ(LiveTextures(), 3);

    // Loading over a filled visual replaces everything: C's user text is gone, and only a.tga is
    // still alive.
    visual.LoadModel(&device, "models/three.tesk", "models/", 2);
    EXPECT_STREQ(visual.name, "A");
    EXPECT_EQ(visual.userText, nullptr);
    EXPECT_EQ(visual.mesh->primitiveCount, 1);
    EXPECT_EQ(LiveTextures(), 1);

    // Release also takes the visual out of its parent, so root has no child left.
    visual.Release();
    EXPECT_EQ(visual.mesh, nullptr);
    EXPECT_EQ(visual.GetParent(), nullptr);
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(LiveTextures(), 0);
#if defined(TESK_DRIVER_1_31)
    EXPECT_EQ(LivePrimitives(), 0);
#endif
}

TEST_F(VisualTest, LoadModelFailuresLeaveTheVisualAsItWas)
{
    struct Case
    {
        const char* path;
        int32_t index;
        const char* message;
    };
    const Case cases[] = {
        {"models/three.tesk", 3, "Can't load models/three.tesk: it holds 3 visuals, and visual 3 was asked for"},
        {"models/three.tesk", -1, "Can't load models/three.tesk: it holds 3 visuals, and visual -1 was asked for"},
        {"models/none.tesk", 0, "Can't find file models/none.tesk"},
    };
    qVisual visual;
    // Index 1 is B, the middle visual, which gives the failing loads below something to disturb.
    visual.LoadModel(&device, "models/three.tesk", nullptr, 1);
    qMesh* kept = visual.mesh;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        try
        {
            visual.LoadModel(&device, c.path, nullptr, c.index);
            ADD_FAILURE() << "loaded";
        }
        catch (const TeskError& error)
        {
            EXPECT_STREQ(error.text, c.message);
        }
        // The same mesh pointer shows that the old content is given up only after the new model
        // has loaded and the index has proved valid.
        EXPECT_EQ(visual.mesh, kept);
        EXPECT_STREQ(visual.name, "B");
    }
    visual.Release();
    EXPECT_EQ(LiveTextures(), 0);
}

TEST_F(VisualTest, ChildLookupsAnswerOnlyWithVisuals)
{
    qVisual parent;
    qFrame plain;
    std::strcpy(plain.name, "Plain");
    qVisual* child = new qVisual;
    std::strcpy(child->name, "Child");
    child->SetParent(&parent);
    plain.SetParent(&parent);
    // The plain frame was attached last and is therefore child 0. It counts as a child but is no
    // visual, so the answer is null, as it is for index 2, past the end.
    EXPECT_EQ(parent.GetVisual(0), nullptr);
    EXPECT_EQ(parent.GetVisual(1), child);
    EXPECT_EQ(parent.GetVisual(2), nullptr);
    // Names are compared without regard to letter case.
    EXPECT_EQ(parent.FindVisual("CHILD"), child);
    EXPECT_EQ(parent.FindVisual("plain"), nullptr);
    delete child;
}

TEST_F(VisualTest, RenderCullsAgainstTheCameraAndSwitchesClippingForWholeMeshes)
{
    qCamera camera(&device);
    camera.Update(0);
    qVisual visual;
    // Without a mesh, Render returns false before it sets the world matrix.
    EXPECT_FALSE(visual.Render(&device));
    EXPECT_EQ(device.log.Count("SetWorldMatrix"), 0);

    visual.LoadModel(&device, "models/three.tesk", nullptr, 0);
    // The file gives C the scale 1, 2, 3; with 1 the box reaches one unit to either side of its
    // position in x and z.
    visual.scale = {1, 1, 1};
    struct Case
    {
        const char* what;
        Vector3 position;
        bool frustumTest;
        bool camera;
        bool drawn;
        std::vector<std::string> clipping;
    };
    // A mesh wholly in view is drawn with clipping off, and clipping is turned on again
    // afterwards. At x 8.5 the box spans 7.5 to 9.5 and crosses the plane, so clipping is left
    // alone. Without a camera or with frustumTest off nothing is culled, even behind the camera.
    const Case cases[] = {
        {"inside", {0, 0, 10}, true, true, true, {"SetClipping(false)", "SetClipping(true)"}},
        {"across the right plane", {8.5f, 0, 10}, true, true, true, {}},
        {"behind the camera", {0, 0, -10}, true, true, false, {}},
        {"behind, not tested", {0, 0, -10}, false, true, true, {}},
        {"no camera", {0, 0, -10}, true, false, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        visual.position = c.position;
        visual.frustumTest = c.frustumTest;
        // Rebuilds the world matrix from the new position; Render hands that matrix to the device.
        visual.Update(0);
        device.camera = c.camera ? &camera : nullptr;
        device.log.Clear();
        device.draws.clear();
        EXPECT_EQ(visual.Render(&device), c.drawn);
        EXPECT_EQ(device.log.Texts("SetClipping"), c.clipping);
        EXPECT_EQ(device.log.Count("DrawPrimitive"), c.drawn ? 2 : 0);
        // The world matrix is set once even when the visual is then culled.
        ASSERT_EQ(device.log.Count("SetWorldMatrix"), 1);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(device.world[k], visual.world[k]);
    }
}

TEST_F(VisualTest, RaysHitInWorldTermsAndMissesLeaveTheRecord)
{
    qVisual visual;
    visual.LoadModel(&device, "models/three.tesk", nullptr, 0); // box x, z -1..1, y 0..2
    visual.position = {10, 0, 0};
    visual.scale = {2, 2, 2};
    visual.Update(0);

    RayHit ray;
    // In model space this ray starts at (0, 1, -10): the position is subtracted and the result
    // divided by the scale of 2.
    ray.origin = {10, 2, -20};
    ray.direction = {0, 0, 1};
    // Starts at a value other than 0, so the 1 expected below shows that a hit sets the count
    // afresh and does not add to it.
    ray.hitCount = 5;
    ASSERT_TRUE(visual.RayIntersect(&ray, nullptr));
    // The model-space distance (from z -10 to the face at z -1) is 9; the world's twice that.
    EXPECT_FLOAT_EQ(ray.distance, 18.0f);
    EXPECT_FLOAT_EQ(ray.hitPoint.x, 10.0f);
    EXPECT_FLOAT_EQ(ray.hitPoint.y, 2.0f);
    EXPECT_FLOAT_EQ(ray.hitPoint.z, -2.0f);
    EXPECT_EQ(ray.hitCount, 1);
    EXPECT_NE(ray.hitObject, nullptr);
    // The normal points back towards the ray's origin.
    EXPECT_LT(ray.normal.z, 0.0f);
    EXPECT_FLOAT_EQ(ray.normal.x, 0.0f);
    EXPECT_FLOAT_EQ(ray.normal.y, 0.0f);

    const RayHit before = ray;
    // The scaled box spans x 8 to 12, so a ray at 12.5 passes it by half a unit.
    ray.origin = {12.5f, 2, -20};
    EXPECT_FALSE(visual.RayIntersect(&ray, nullptr));
    EXPECT_EQ(ray.distance, before.distance);
    EXPECT_EQ(ray.hitPoint, before.hitPoint);
    EXPECT_EQ(ray.hitCount, before.hitCount);

    // A visual scaled to nothing cannot be hit.
    visual.scale = {0, 0, 0};
    visual.Update(0);
    ray.origin = {10, 0, -20};
    EXPECT_FALSE(visual.RayIntersect(&ray, nullptr));
    qVisual empty;
    EXPECT_FALSE(empty.RayIntersect(&ray, nullptr));
}
