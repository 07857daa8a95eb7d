// Picks under a pixel and along rays: what was drawn there, nearest first, from the last
// visible set only.
#include "terrain_render/RenderWorld.h"

#include "qFrame/qCamera.h"

namespace
{
class PicksTest : public RenderWorldTest
{
protected:
    PicksTest()
    {
        for (int32_t row = 0; row < 128; ++row)
            for (int32_t column = 0; column < 128; ++column)
                world.SetHeight(column, row, static_cast<uint8_t>((column + row) % 7));
        Rebuild();
        // Looking down and ahead over the middle of the map.
        Look(Vector3(0.0f, 40.0f, -60.0f), Vector3(0.0f, -1.0f, 1.2f), 200.0f);
    }

    //! The height of the drawn ground (its triangles) under the point.
    float GroundUnder(const Vector3& point)
    {
        return terrain().TraceGround(Vector3(point.x, point.y + 50.0f, point.z), nullptr, nullptr);
    }

    //! The pixel the device projects the point to.
    std::pair<float, float> PixelOf(const Vector3& point)
    {
        world.device.SetWorldMatrix(IdentityMatrix4.m);
        float out[4];
        const float p[3] = {point.x, point.y, point.z};
        world.device.ProjectPoint(out, p);
        return {out[0], out[1]};
    }
};

TEST_F(PicksTest, APixelPicksTheGroundOrTheObjectDrawnThere)
{
    qTerrainObject* box = Put(0.0f, 0.0f, {}, 4.0f, 20.0f);
    terrain().BuildVisibleSet();
    ASSERT_TRUE(ObjectVisible(box));

    const auto roofPixel = PixelOf(Vector3(1.0f, 20.0f, -1.0f));
    const auto groundPixel = PixelOf(Vector3(-30.0f, GroundUnder(Vector3(-30.0f, 0.0f, 10.0f)), 10.0f));
    struct Case
    {
        const char* name;
        std::pair<float, float> pixel;
        bool object;
    };
    for (const Case& c : {Case{"roof", roofPixel, true}, Case{"ground", groundPixel, false}})
    {
        SCOPED_TRACE(c.name);
        const int32_t x = static_cast<int32_t>(c.pixel.first), y = static_cast<int32_t>(c.pixel.second);
        TerrainRayHit hit;
        terrain().Pick(x, y, &hit, nullptr, nullptr);
        ASSERT_NE(hit.distance, kNoHit);
        EXPECT_EQ(hit.object, c.object ? box : nullptr);
        EXPECT_EQ(hit.index, c.object ? 0 : -1);
        // The point found is drawn at that pixel.
        const auto back = PixelOf(hit.point);
        EXPECT_NEAR(back.first, x, 1.0f);
        EXPECT_NEAR(back.second, y, 1.0f);
        // Its distance is measured along the ray from the eye.
        const Vector3 eye(world.camera->world.m[12], world.camera->world.m[13], world.camera->world.m[14]);
        EXPECT_NEAR(hit.distance, Length(hit.point - eye), 1e-2f);
        if (!c.object)
        {
            EXPECT_NEAR(hit.point.y, GroundUnder(hit.point), 1e-3f);
        }
    }

    // Without the object the same pixel shows the ground behind the roof.
    TerrainRayHit ground;
    terrain().PickTerrain(static_cast<int32_t>(roofPixel.first), static_cast<int32_t>(roofPixel.second), &ground);
    EXPECT_EQ(ground.object, nullptr);
    EXPECT_NEAR(ground.point.y, GroundUnder(ground.point), 1e-3f);
    TerrainRayHit excluded;
    terrain().Pick(static_cast<int32_t>(roofPixel.first), static_cast<int32_t>(roofPixel.second), &excluded, box);
    EXPECT_EQ(excluded.object, nullptr);
    EXPECT_FLOAT_EQ(excluded.distance, ground.distance);
}

TEST_F(PicksTest, ShortRaysFromAfarHitTheGroundAtItsDistance)
{
    terrain().BuildVisibleSet();
    struct Case
    {
        const char* name;
        Vector3 origin; // above the patches' bounding spheres (they reach from 0 to 256 high)
        Vector3 direction;
    };
    const Case cases[] = {
        {"straight down", Vector3(0.5f, 400.0f, 0.5f), Vector3(0.0f, -0.02f, 0.0f)},
        {"slanting", Vector3(-60.0f, 400.0f, 20.0f), Vector3(0.01f, -0.04f, -0.005f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RayHit ray;
        ray.origin = c.origin;
        ray.direction = c.direction;
        TerrainRayHit ground, any;
        terrain().PickTerrainRay(ray, &ground);
        terrain().PickRay(ray, &any);
        ASSERT_NE(ground.distance, kNoHit);
        // The point lies on the ground, on the ray, at the distance given as a length.
        EXPECT_NEAR(ground.point.y, GroundUnder(ground.point), 1e-3f);
        const Vector3 along = c.origin + c.direction * (ground.distance / Length(c.direction));
        EXPECT_NEAR(ground.point.x, along.x, 1e-3f);
        EXPECT_NEAR(ground.point.y, along.y, 1e-3f);
        EXPECT_NEAR(ground.point.z, along.z, 1e-3f);
        EXPECT_EQ(any.object, nullptr);
        EXPECT_FLOAT_EQ(any.distance, ground.distance);
        if (c.direction.x == 0.0f && c.direction.z == 0.0f)
            EXPECT_NEAR(ground.distance, c.origin.y - GroundUnder(c.origin), 1e-3f);
    }
}

TEST_F(PicksTest, OnlyTheLastVisibleSetCanBePicked)
{
    qTerrainObject* box = Put(0.0f, 0.0f, {}, 4.0f, 20.0f);
    RayHit down;
    down.origin = Vector3(0.5f, 100.0f, 0.5f);
    down.direction = Vector3(0.0f, -3.0f, 0.0f); // not a unit vector: distances are still lengths

    TerrainRayHit hit;
    terrain().PickRay(down, &hit);
    EXPECT_EQ(hit.distance, kNoHit) << "nothing is visible before the first visible set";

    terrain().BuildVisibleSet();
    terrain().PickRay(down, &hit);
    EXPECT_EQ(hit.object, box);
    EXPECT_NEAR(hit.distance, 80.0f, 1e-3f);

    struct Case
    {
        const char* name;
        bool hidden, showHidden;
        bool picked;
    };
    for (const Case& c : {Case{"hidden", true, false, false}, Case{"hidden, shown", true, true, true}})
    {
        SCOPED_TRACE(c.name);
        box->hidden = c.hidden;
        terrain().showHidden = c.showHidden;
        terrain().PickObjectRay(down, &hit);
        EXPECT_EQ(hit.object, c.picked ? box : nullptr);
        EXPECT_EQ(hit.distance == kNoHit, !c.picked);
    }

    // Turned away, the camera's visible set holds nothing under the ray.
    Look(Vector3(0.0f, 40.0f, -60.0f), Vector3(0.0f, 0.0f, -1.0f), 50.0f);
    terrain().BuildVisibleSet();
    terrain().PickRay(down, &hit);
    EXPECT_EQ(hit.distance, kNoHit);
    EXPECT_EQ(hit.object, nullptr);
}
} // namespace
