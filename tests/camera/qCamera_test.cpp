/*
 * Drives a qCamera against a RecordingDevice, which logs the calls it receives and keeps the
 * matrices, fog values and sizes that the tests read back or preset. Most tests set up the camera,
 * call Update to push its state to the device, and then compare the call log or ask the camera a
 * question. Projection and fog distances go out with an update only when something made them
 * stale, so tests often clear the log first to isolate one step. The later groups query the
 * frustum and pick rays, which need an Update and a world matrix beforehand.
 */
#include "qFrame/qCamera.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Keeps the order of the log but drops calls recorded with an object name, so the expected lists
// hold only what was called on the device itself.
std::vector<std::string> DeviceCalls(const RecordingDevice& device)
{
    std::vector<std::string> out;
    for (const RecordedCall& call : device.log.calls)
        if (call.object.empty())
            out.push_back(call.name);
    return out;
}

// Looks at the latest call of that operation and gives its first argument as text. "none" stands
// for both a missing call and a call without arguments, so a comparison with a number fails
// cleanly instead of reading a null pointer.
std::string Arg(const RecordingDevice& device, const char* operation)
{
    const RecordedCall* call = device.log.Last(operation);
    return call != nullptr && !call->args.empty() ? call->args[0] : "none";
}

// Formats an expected number with ArgText so that it can be compared as text with a logged
// argument.
std::string Text(float value)
{
    return ArgText(value);
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraSetup, NewCameraHasItsDefaultsAndTurnsTheDevicesFogWhite)
{
    RecordingDevice device;
    qCamera camera(&device);
    // The constructor already talks to the device, so tests that check an exact call list must
    // clear the log after making the camera.
    EXPECT_EQ(DeviceCalls(device), (std::vector<std::string>{"SetFogColor", "SetCamera"}));
    EXPECT_EQ(device.fogColor, 0xFFFFFFFFu);
    EXPECT_EQ(device.camera, &camera);
    EXPECT_FLOAT_EQ(camera.GetNearClip(), 0.05f);
    EXPECT_FLOAT_EQ(camera.GetFarClip(), 100.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 1.0472f);
    EXPECT_FLOAT_EQ(camera.GetFogStart(), 0.3f);
    EXPECT_FLOAT_EQ(camera.GetFogEnd(), 1.05f);
    // The camera's own fog colour starts at 0 although the device was just given white; the two
    // agree only once SetFogColor has been called on the camera.
    EXPECT_EQ(camera.GetFogColor(), 0u);
}

TEST(CameraUpdate, FirstUpdateSendsViewProjectionAndFogThenOnlyTheView)
{
    RecordingDevice device;
    qCamera camera(&device);
    camera.position = {1, 2, 3};
    // Drops the two calls of the constructor, so the list below holds the calls of one update
    // only.
    device.log.Clear();
    camera.Update(0.0f);
    EXPECT_EQ(DeviceCalls(device), (std::vector<std::string>{"SetViewMatrix", "GetViewport", "SetProjectionMatrix",
                                                             "SetFogStart", "SetFogEnd", "SetCamera"}));
    // Fog settings are fractions of the far clip: 0.3 of 100 gives 30 and 1.05 of 100 gives 105.
    // The products are spelled out because EXPECT_EQ needs the same float rounding as the camera's
    // multiplication.
    EXPECT_EQ(device.fogStart, 0.3f * 100.0f);
    EXPECT_EQ(device.fogEnd, 1.05f * 100.0f);

    Matrix4 projection;
    // The arguments are field of view, aspect (640 / 480, about 1.333), near clip and far clip.
    // The elements are compared exactly, so the camera must build its matrix from the same values.
    PerspectiveMatrix(projection, 1.0472f, 640.0f / 480.0f, 0.05f, 100.0f);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(device.projection[k], projection[k]) << k;
    // The view undoes the camera's position.
    EXPECT_FLOAT_EQ(device.view[12], -1.0f);
    EXPECT_FLOAT_EQ(device.view[13], -2.0f);
    EXPECT_FLOAT_EQ(device.view[14], -3.0f);

    // Nothing changed since the last update, so the viewport is not even read again; the view is
    // sent regardless.
    device.log.Clear();
    camera.Update(0.0f);
    EXPECT_EQ(DeviceCalls(device), (std::vector<std::string>{"SetViewMatrix", "SetCamera"}));
}

TEST(CameraUpdate, FogDistancesFollowTheFarClip)
{
    RecordingDevice device;
    qCamera camera(&device);
    // Uses up the initial stale state, so the later change of distances can come only from
    // SetFarClip.
    camera.Update(0.0f);
    camera.SetFarClip(300.0f);
    EXPECT_EQ(device.fogEnd, 1.05f * 100.0f); // not before the next update
    camera.Update(0.0f);
    EXPECT_EQ(device.fogStart, 0.3f * 300.0f);
    EXPECT_EQ(device.fogEnd, 1.05f * 300.0f);

    device.log.Clear();
    // Unlike SetFarClip, the fog setters reach the device at once, without an update: 0.5 of the
    // far clip 300 is 150.
    camera.SetFogStart(0.5f);
    EXPECT_EQ(Arg(device, "SetFogStart"), Text(150.0f));
    camera.SetFogEnd(0.9f);
    EXPECT_EQ(Arg(device, "SetFogEnd"), Text(0.9f * 300.0f));
    camera.SetFogColor(0xFF102030);
    EXPECT_EQ(device.fogColor, 0xFF102030u);
    EXPECT_EQ(camera.GetFogColor(), 0xFF102030u);
    // The log was cleared after the last update, so this shows that changing fog does not resend
    // the projection.
    EXPECT_EQ(device.log.Count("SetProjectionMatrix"), 0);
}

TEST(CameraUpdate, ViewportWithoutAreaBuildsNoProjectionUntilItHasOne)
{
    struct Case
    {
        int32_t width, height;
    };
    // Zero height would divide by zero in the aspect, and zero width would give an aspect of 0;
    // each must be refused, alone or together.
    for (const Case c : {Case{640, 0}, Case{0, 480}, Case{0, 0}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        RecordingDevice device;
        device.viewportWidth = c.width;
        device.viewportHeight = c.height;
        qCamera camera(&device);
        camera.Update(0.0f);
        EXPECT_EQ(device.log.Count("SetProjectionMatrix"), 0);
        for (float e : camera.projection.m)
            EXPECT_TRUE(std::isfinite(e));
        // The flag has to survive the skipped build, otherwise the later update would find nothing
        // to do and the camera would stay without a projection.
        EXPECT_TRUE(camera.projectionDirty);

        device.viewportWidth = 800;
        device.viewportHeight = 400;
        camera.Update(0.0f);
        EXPECT_EQ(device.log.Count("SetProjectionMatrix"), 1);
        // 800 / 400 is 2, which proves that the viewport was read afresh and not remembered from
        // the first update.
        EXPECT_FLOAT_EQ(camera.aspect, 2.0f);
        EXPECT_EQ(device.fogEnd, 1.05f * 100.0f);
    }
}

// ---- frustum ----

//! A camera at the origin looking along +z, near 1 and far 2 (so the far plane lies
//! exactly at z = 2), on a 640 × 480 viewport, with an identity world matrix.
struct FrustumFixture : ::testing::Test
{
    // The device must be declared before the camera, because the camera takes its address and
    // calls it during construction.
    RecordingDevice device;
    qCamera camera{&device};

    void SetUp() override
    {
        // Both clips are set before Update, since that is where the projection is built from them.
        camera.SetNearClip(1.0f);
        camera.SetFarClip(2.0f);
        camera.Update(0.0f);
        const Matrix4 identity;
        device.SetWorldMatrix(identity.m);
    }
};

TEST_F(FrustumFixture, SpheresOutsideCrossingAndInside)
{
    struct Case
    {
        const char* name;
        float sphere[4];
        int expected;
    };
    // The left plane at depth 1.5 lies at x = -1.5 / element 0 of the projection.
    const float left = -1.5f / camera.projection[0];
    // A sphere is centre x, y, z and radius. One centred on the left plane is at distance 0, less
    // than its radius 0.1, so it crosses; the one past the far plane starts at 2.5 - 0.1 = 2.4,
    // beyond 2, so it is outside. A radius of 10 reaches past the planes on both sides and must
    // count as crossing, not inside.
    const Case cases[] = {
        {"ahead, inside", {0, 0, 1.5f, 0.1f}, qCamera::kInside},
        {"straddling the left plane", {left, 0, 1.5f, 0.1f}, qCamera::kCrossing},
        {"beyond the left plane", {left - 1.0f, 0, 1.5f, 0.1f}, qCamera::kOutside},
        {"behind the camera", {0, 0, -3, 0.5f}, qCamera::kOutside},
        {"past the far plane", {0, 0, 2.5f, 0.1f}, qCamera::kOutside},
        {"around the camera", {0, 0, 1.5f, 10.0f}, qCamera::kCrossing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.SphereInFrustum(c.sphere), c.expected) << c.name;
}

TEST_F(FrustumFixture, BoxesOutsideCrossingAndInside)
{
    struct Case
    {
        const char* name;
        float box[6];
        int expected;
    };
    // A box is its minimum corner followed by its maximum corner. A box ending exactly at z = 2
    // counts as crossing, so being inside means lying strictly within the planes.
    const Case cases[] = {
        {"inside", {-0.1f, -0.1f, 1.5f, 0.1f, 0.1f, 1.9f}, qCamera::kInside},
        {"touching the far plane from inside", {-0.1f, -0.1f, 1.5f, 0.1f, 0.1f, 2.0f}, qCamera::kCrossing},
        {"through the far plane", {-0.1f, -0.1f, 1.5f, 0.1f, 0.1f, 3.0f}, qCamera::kCrossing},
        {"beyond the far plane", {-0.1f, -0.1f, 2.5f, 0.1f, 0.1f, 3.0f}, qCamera::kOutside},
        {"behind the camera", {-1, -1, -3, 1, 1, -2}, qCamera::kOutside},
        {"far off to the right", {50, -0.1f, 1.5f, 51, 0.1f, 1.9f}, qCamera::kOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.BoxInFrustum(c.box), c.expected) << c.name;
}

TEST_F(FrustumFixture, BoundsAreTakenInTheCoordinatesOfTheDevicesWorldMatrix)
{
    const float box[6] = {-0.1f, -0.1f, -0.2f, 0.1f, 0.1f, 0.2f};
    const float sphere[4] = {0, 0, 0, 0.1f};
    // Untransformed, the box spans z from -0.2 to 0.2 and the sphere from -0.1 to 0.1, both short
    // of the near plane at 1.
    EXPECT_EQ(camera.BoxInFrustum(box), qCamera::kOutside);
    EXPECT_EQ(camera.SphereInFrustum(sphere), qCamera::kOutside);

    Matrix4 world; // the object stands 1.5 ahead
    world[14] = 1.5f;
    // Only the device's world matrix changes and Update is not called again. Shifted by 1.5, the
    // box spans z from 1.3 to 1.7 and the sphere from 1.4 to 1.6, both between 1 and 2.
    device.SetWorldMatrix(world.m);
    EXPECT_EQ(camera.BoxInFrustum(box), qCamera::kInside);
    EXPECT_EQ(camera.SphereInFrustum(sphere), qCamera::kInside);
}

TEST_F(FrustumFixture, PointIsVisibleFromTheNearPlaneToTheFarPlaneInsideTheViewport)
{
    struct Case
    {
        const char* name;
        float point[3];
        bool visible;
    };
    // The near plane itself counts as visible. The point at z = -1.5 lies on the view axis, so its
    // x and y alone would land in the middle of the viewport; only its depth can rule it out.
    const Case cases[] = {
        {"on the near plane", {0, 0, 1.0f}, true},         {"just before the near plane", {0, 0, 0.99f}, false},
        {"between the planes", {0.1f, -0.1f, 1.5f}, true}, {"beyond the far plane", {0, 0, 2.01f}, false},
        {"behind the camera", {0, 0, -1.5f}, false},       {"beside the view", {5, 0, 1.5f}, false},
        {"above the view", {0, 5, 1.5f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.IsPointVisible(c.point), c.visible) << c.name;
}

// ---- pick rays ----

TEST(CameraPick, RayThroughAPixelProjectsBackOntoThatPixel)
{
    RecordingDevice device;
    qCamera camera(&device);
    // Turned a quarter about y (looking along +x) and moved away from the origin.
    camera.orientation = Matrix3{};
    camera.orientation.at(0, 0) = 0;
    camera.orientation.at(0, 2) = -1;
    camera.orientation.at(2, 0) = 1;
    camera.orientation.at(2, 2) = 0;
    camera.position = {3, 1, -2};
    camera.Update(0.0f);
    // With an identity world matrix, object and world coordinates agree, so points built from the
    // rays can be projected as they are.
    const Matrix4 identity;
    device.SetWorldMatrix(identity.m);

    RayHit centre;
    camera.PickRay(320, 240, &centre);
    ExpectNear(centre.origin, {3, 1, -2});
    ExpectNear(centre.direction, {1, 0, 0});

    // The corners and one uneven pixel catch swapped or mirrored axes, which the centre cannot.
    // {640, 480} lies one past the last pixel and must still give a consistent ray.
    const int pixels[][2] = {{0, 0}, {639, 0}, {100, 400}, {640, 480}};
    for (const auto& pixel : pixels)
    {
        SCOPED_TRACE(std::to_string(pixel[0]) + "," + std::to_string(pixel[1]));
        RayHit ray;
        camera.PickRay(pixel[0], pixel[1], &ray);
        ExpectNear(ray.origin, {3, 1, -2});
        // Every point ahead on the ray should project to the same pixel; 10 units keeps it well
        // between the default clips 0.05 and 100.
        const Vector3 along = ray.origin + ray.direction * 10.0f;
        const float point[3] = {along.x, along.y, along.z};
        float projected[4];
        device.ProjectPoint(projected, point);
        EXPECT_NEAR(projected[0], float(pixel[0]), 0.01f);
        EXPECT_NEAR(projected[1], float(pixel[1]), 0.01f);
    }
}

TEST(CameraPick, WithoutABackBufferTheRayRunsAlongTheView)
{
    RecordingDevice device;
    // The screen has no size while the viewport has one, so a projection is built but a pixel
    // cannot be scaled by the screen. The ray must then fall back to the view direction.
    device.screenWidth = 0;
    device.screenHeight = 0;
    device.viewportWidth = 640;
    device.viewportHeight = 480;
    qCamera camera(&device);
    camera.Update(0.0f);
    RayHit ray;
    camera.PickRay(10, 10, &ray);
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST(CameraWide, ExtremeAspectKeepsAFiniteProjectionAndSaneAnswers)
{
    RecordingDevice device;
    // 4000 / 10 is an aspect of 400, which squeezes the horizontal scale, element 0 of the
    // projection, towards zero.
    device.screenWidth = 4000;
    device.screenHeight = 10;
    qCamera camera(&device);
    camera.Update(0.0f);
    const Matrix4 identity;
    device.SetWorldMatrix(identity.m);
    EXPECT_GT(camera.projection[0], 0.0f);
    EXPECT_TRUE(std::isfinite(camera.projection[0]));

    // This sphere spans z from 9 to 11, well within the clips, so a wrong answer would come from
    // the side planes.
    const float ahead[4] = {0, 0, 10, 1};
    const float behind[4] = {0, 0, -10, 1};
    EXPECT_EQ(camera.SphereInFrustum(ahead), qCamera::kInside);
    EXPECT_EQ(camera.SphereInFrustum(behind), qCamera::kOutside);

    // Pick rays still point forward and to the side of the pixel.
    RayHit left, right;
    // Columns 0 and 3999 are the two edges of the screen, and row 5 is half its height of 10.
    camera.PickRay(0, 5, &left);
    camera.PickRay(3999, 5, &right);
    EXPECT_GT(left.direction.z, 0.0f);
    EXPECT_LT(left.direction.x, 0.0f);
    EXPECT_GT(right.direction.x, 0.0f);
}
} // namespace
