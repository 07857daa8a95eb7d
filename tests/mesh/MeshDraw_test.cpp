#include "DriverHarness.h"
#include "MeshBuilder.h"

#include "qFrame/qCamera.h"
#include "render/qFastMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr uint32_t kBackground = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

//! Where a model point lands in pixels of a width × height viewport under the camera's
//! matrices, as the engine computes them.
Vector3 ToPixels(const Vector3& point, const Matrix4& world, const qCamera& camera, int width, int height)
{
    const Matrix4 m = world * camera.view * camera.projection;
    float clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = point.x * m.at(0, c) + point.y * m.at(1, c) + point.z * m.at(2, c) + m.at(3, c);
    return {(clip[0] / clip[3] + 1.0f) * 0.5f * float(width), (1.0f - clip[1] / clip[3]) * 0.5f * float(height),
            clip[2] / clip[3]};
}

TEST(MeshOnScreen, MergedMeshDrawnThroughTheCameraLandsWhereItsProjectionSays)
{
    DriverHarness harness(64, 48);
    ASSERT_TRUE(harness.Start()) << harness.Error();
    qDevice* device = harness.Device();
    device->SetBackgroundColor(0xFF000000 | kBackground);
    device->SetFogEnable(false);

    qCamera camera(device);
    camera.SetNearClip(1.0f);
    camera.position = {0.5f, -0.25f, -6.0f};
    camera.Update(0.0f);

    // A 3 × 2 rectangle of two loader faces, unlit so the vertex colour shows, merged as a
    // visual merges its model, and stood a little to the right of the origin.
    qMaterial* material = NewMaterial("plain");
    material->lighting = 0;
    const float x0 = -1.0f, y0 = -1.0f, x1 = 2.0f, y1 = 1.0f;
    const ARGB red = 0xFF000000 | kRed;
    auto loaded = BuildMesh(
        *device,
        {MakeFace(Corner(x0, y0, 0, 0, 0, red), Corner(x0, y1, 0, 0, 0, red), Corner(x1, y0, 0, 0, 0, red), material),
         MakeFace(Corner(x0, y1, 0, 0, 0, red), Corner(x1, y1, 0, 0, 0, red), Corner(x1, y0, 0, 0, 0, red), material)});
    loaded->ComputeBounds();
    qFastMesh mesh(loaded.get());
    loaded.reset();

    Matrix4 world;
    world[12] = 0.25f;
    device->BeginScene(1);
    device->SetWorldMatrix(world.m);
    const float box[6] = {x0, y0, 0, x1, y1, 0};
    ASSERT_EQ(camera.BoxInFrustum(box), qCamera::kInside);
    mesh.Render(device);
    const Frame frame = harness.Present();

    const Vector3 topLeft = ToPixels({x0, y1, 0}, world, camera, frame.width, frame.height);
    const Vector3 bottomRight = ToPixels({x1, y0, 0}, world, camera, frame.width, frame.height);
    int coveredX0 = frame.width, coveredY0 = frame.height, coveredX1 = -1, coveredY1 = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.At(x, y) != kBackground)
            {
                coveredX0 = std::min(coveredX0, x);
                coveredY0 = std::min(coveredY0, y);
                coveredX1 = std::max(coveredX1, x);
                coveredY1 = std::max(coveredY1, y);
            }
    ASSERT_GE(coveredX1, 0) << "nothing drawn";
    EXPECT_NEAR(coveredX0, topLeft.x, 1.0f);
    EXPECT_NEAR(coveredY0, topLeft.y, 1.0f);
    EXPECT_NEAR(coveredX1 + 1, bottomRight.x, 1.0f);
    EXPECT_NEAR(coveredY1 + 1, bottomRight.y, 1.0f);
    EXPECT_EQ(frame.At(int((topLeft.x + bottomRight.x) / 2), int((topLeft.y + bottomRight.y) / 2)), kRed);

    // The pick ray through the middle of the drawn rectangle meets the mesh there.
    RayHit ray;
    camera.PickRay(int((topLeft.x + bottomRight.x) / 2), int((topLeft.y + bottomRight.y) / 2), &ray);
    ray.origin.x -= world[12]; // into the mesh's own coordinates
    ray.direction *= 1.0f / Length(ray.direction);
    ray.distance = kNoHit;
    ASSERT_TRUE(mesh.RayIntersect(&ray, nullptr));
    EXPECT_NEAR(ray.hitPoint.z, 0.0f, 1e-4f);
    EXPECT_GT(ray.hitPoint.x, x0);
    EXPECT_LT(ray.hitPoint.x, x1);
}
} // namespace
