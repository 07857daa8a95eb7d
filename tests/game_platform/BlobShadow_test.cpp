// The blob shadow on the recording device: its square, its material and picture, and the
// near clip distance it draws with.
#include "game/platform/BlobShadow.h"

#include "qFrame/qCamera.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
//! Also notes the camera's near clip distance at each draw of a primitive.
class NearClipDevice : public RecordingDevice
{
public:
    std::vector<float> nearClipAtDraw;
    std::vector<bool> blendingAtDraw;

    // Notes the state before passing the draw on. Render puts the old near clip back before it
    // returns, so checking the camera afterwards would miss the distance in use at the draw.
    // Without a camera -1 is noted, which no expected distance equals.
    void DrawPrimitive(const MeshPrimitive* primitive) override
    {
        nearClipAtDraw.push_back(camera != nullptr ? camera->GetNearClip() : -1.0f);
        blendingAtDraw.push_back(alphaBlend);
        RecordingDevice::DrawPrimitive(primitive);
    }
};

class BlobShadowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shadow's constructor loads this picture, so it must be registered before ShadowAt
        // runs.
        device.files[BlobShadow::kPicture] = PictureFile{32, 32, kFormatARGB32, true};
        viewer = std::make_unique<qCamera>(&device);
        viewer->SetNearClip(0.25f);
        viewer->SetFarClip(200.0f);
        viewer->Update(0.0f);
    }

    //! A shadow 3 units wide at the point, updated.
    std::unique_ptr<BlobShadow> ShadowAt(const Vector3& point)
    {
        auto shadow = std::make_unique<BlobShadow>(&device);
        shadow->position = point;
        shadow->scale = Vector3(3, 1, 3);
        shadow->Update(0.0f);
        return shadow;
    }

    // Declared before the viewer, which is built with its address: members are destroyed in
    // reverse order, so the camera goes first.
    NearClipDevice device;
    std::unique_ptr<qCamera> viewer;
};
} // namespace

TEST_F(BlobShadowTest, AUnitSquareOnTheGroundWithTheShadowPicture)
{
    // The mesh stays one unit wide although ShadowAt sets a scale of 3; the scale is not baked
    // into the vertices.
    const auto shadow = ShadowAt(Vector3());
    ASSERT_NE(shadow->mesh, nullptr);
    ASSERT_EQ(shadow->mesh->primitiveCount, 2);
    // Each row is x, y, z, u, v. The triangles share the diagonal from (0.5, 0.5) to (-0.5, -0.5)
    // in x and z, with u = x + 0.5 and v = 0.5 - z: the corner at x 0.5, z -0.5 gets (1, 1).
    const float expected[2][3][5] = {
        {{-0.5f, 0, 0.5f, 0, 0}, {0.5f, 0, 0.5f, 1, 0}, {-0.5f, 0, -0.5f, 0, 1}},
        {{0.5f, 0, 0.5f, 1, 0}, {0.5f, 0, -0.5f, 1, 1}, {-0.5f, 0, -0.5f, 0, 1}},
    };
    // Compared by address below, so both triangles must use the same material object and not just
    // equal ones.
    const qMaterial* material = shadow->mesh->primitives[0].material;
    for (int t = 0; t < 2; ++t)
    {
        const MeshPrimitive& primitive = shadow->mesh->primitives[t];
        EXPECT_EQ(primitive.type, kTriangleList);
        EXPECT_EQ(primitive.material, material);
        ASSERT_EQ(primitive.vertexCount, 3);
        for (int corner = 0; corner < 3; ++corner)
        {
            const MeshVertex& v = primitive.vertices[corner];
            const float* e = expected[t][corner];
            EXPECT_EQ(v.position[0], e[0]) << t << corner;
            EXPECT_EQ(v.position[1], e[1]) << t << corner;
            EXPECT_EQ(v.position[2], e[2]) << t << corner;
            EXPECT_EQ(v.uv0[0], e[3]) << t << corner;
            EXPECT_EQ(v.uv0[1], e[4]) << t << corner;
            EXPECT_EQ(v.normal[1], 0.0f);
            EXPECT_EQ(v.diffuse, 0xFF000000u);
            EXPECT_EQ(v.uv1[0], 0.0f);
        }
    }
    EXPECT_STREQ(material->name, "ShadowMat");
    EXPECT_EQ(material->srcBlend, 5);
    EXPECT_EQ(material->dstBlend, 6);
    ASSERT_NE(material->texture, nullptr);
    // The whole list is compared, so a second load of the picture would fail here too.
    EXPECT_EQ(device.log.Texts("Load"), std::vector<std::string>{"bitmap#0.Load(GameData/shadow.tga, 10, 0)"});
    EXPECT_EQ(device.log.Count("CreateTexture"), 1);
    EXPECT_FLOAT_EQ(shadow->mesh->bounds.min.x, -0.5f);
    EXPECT_FLOAT_EQ(shadow->mesh->bounds.max.z, 0.5f);
    // The distance from the centre to a corner: the square root of 0.5 * 0.5 + 0.5 * 0.5.
    EXPECT_FLOAT_EQ(shadow->mesh->radius, 0.70710678f);
}

TEST_F(BlobShadowTest, DrawsBlendedWithTheNearClipAtOnePointOneAndPutsItBack)
{
    const auto shadow = ShadowAt(Vector3(0, -2, 10));
    // Copied by value, since Render overwrites the device's matrix. This element is the depth term
    // of a perspective matrix and so depends on the near clip.
    const float projectionBefore = device.projection[10];
    // Blending is off beforehand, so the true values noted at the draws show that Render turns it
    // on itself.
    device.SetAlphaBlend(false);
    ASSERT_TRUE(shadow->Render(&device));
    // One entry for each of the two triangles.
    EXPECT_EQ(device.nearClipAtDraw, (std::vector<float>{1.1f, 1.1f}));
    EXPECT_EQ(device.blendingAtDraw, (std::vector<bool>{true, true}));
    EXPECT_EQ(viewer->GetNearClip(), 0.25f);
    EXPECT_EQ(device.projection[10], projectionBefore) << "the old projection is sent again";
    // The log still holds SetUp's calls: one projection from the camera's update, then Render's
    // two, with the near clip at 1.1 and back at 0.25.
    EXPECT_EQ(device.log.Count("SetProjectionMatrix"), 3);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(device.world[k], shadow->world.m[k]);
}

TEST_F(BlobShadowTest, OutOfViewNothingIsDrawnAndTheNearClipIsUntouched)
{
    // Behind the camera, far off to the side, and past the far clip of 200.
    for (const Vector3& point : {Vector3(0, 0, -10), Vector3(60, 0, 10), Vector3(0, 0, 300)})
    {
        const auto shadow = ShadowAt(point);
        // Cleared after the shadow is built and updated, so the counts below cover Render alone.
        device.log.Clear();
        EXPECT_FALSE(shadow->Render(&device));
        EXPECT_TRUE(device.nearClipAtDraw.empty());
        EXPECT_EQ(device.log.Count("SetProjectionMatrix"), 0);
        EXPECT_EQ(device.log.Count("SetAlphaBlend"), 0);
        EXPECT_EQ(viewer->GetNearClip(), 0.25f);
    }
    // Nor without a camera.
    const auto shadow = ShadowAt(Vector3(0, -2, 10));
    // The shadow stands where the drawing test sees it drawn, so only the missing camera can stop
    // it.
    device.SetCamera(nullptr);
    EXPECT_FALSE(shadow->Render(&device));
    EXPECT_TRUE(device.nearClipAtDraw.empty());
}

TEST_F(BlobShadowTest, AMissingPictureIsAWarningAndTheShadowDrawsNothing)
{
    // Must come after SetUp, which registers the picture, and before the shadow is built.
    device.files.clear();
    const auto shadow = ShadowAt(Vector3(0, -2, 10));
    EXPECT_EQ(shadow->mesh, nullptr);
    EXPECT_EQ(device.debugLines, std::vector<std::string>{"Warning: Can't load GameData/shadow.tga for the ground "
                                                          "shadows: Can't open GameData/shadow.tga"});
    // The point is in view, so Render has to refuse because of the null mesh.
    EXPECT_FALSE(shadow->Render(&device));
    EXPECT_TRUE(device.nearClipAtDraw.empty());
    // The bitmap made for the failed load must still be released.
    EXPECT_TRUE(device.bitmaps.front()->Freed());
}
