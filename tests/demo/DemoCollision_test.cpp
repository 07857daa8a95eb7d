// The game's collision on the demo area: a mover walking at the cabin and over the hills.

#include "DemoDataFixture.h"
#include "GameDemoArea.h"
#include "core/Matrix4.h"
#include "game_platform/CollisionWalk.h"
#include "props/qTerrainObject.h"

#include <algorithm>
#include <cmath>

namespace
{
class DemoCollision : public DemoDataTest
{
public:
    static void SetUpTestSuite()
    {
        DemoDataTest::SetUpTestSuite();
        area = new GameDemoArea;
        loaded = !Root().empty() && area->Load(Root());
    }
    static void TearDownTestSuite()
    {
        delete area;
        area = nullptr;
        DemoDataTest::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        ASSERT_TRUE(loaded) << area->Error();
    }

    //! Height of the ground's triangles under the point.
    static float Ground(const Vector3& point)
    {
        return area->Terrain().TraceGround({point.x, 10000.0f, point.z}, nullptr, nullptr);
    }

    static GameDemoArea* area;
    static bool loaded;
};

GameDemoArea* DemoCollision::area = nullptr;
bool DemoCollision::loaded = false;

TEST_F(DemoCollision, WalkingAtTheCabinStopsAtItsWallAndSlidesAlongIt)
{
    // The cabin collides through its collision box: 25 by 19 about its middle. The mover
    // comes at the door side (-z in the cabin's space) at a slant.
    qTerrainObject* cabin = area->FindObject("Cabin");
    ASSERT_NE(cabin, nullptr);
    Matrix4 world;
    cabin->UpdateTransform(&world);
    Matrix4 inverse = world;
    ASSERT_TRUE(InvertMatrix4(inverse));

    const Vector3 radii(1.5f, 3, 1.5f);
    Vector3 start = TransformPoint({0, 0, -30}, world);
    start.y = Ground(start) + radii.y + 1;
    const Vector3 motion = TransformDirection({6, 0, 25}, world);
    const Vector3 end = TransformPoint(CollisionWalk(start, motion, radii), inverse);
    // Stopped with its radius short of the wall, the rest of the motion along it.
    EXPECT_NEAR(end.z, -9.5f - radii.z, 0.01f);
    EXPECT_NEAR(end.x, 6.0f, 0.01f);
}

TEST_F(DemoCollision, WalkingOverTheHillsStaysAboveTheGround)
{
    // Steps of 6 across the eastern hills, pulled down by 3 each step as the hunter is.
    const Vector3 radii(1.5f, 3, 1.5f);
    Vector3 position(700, 0, 600);
    position.y = Ground(position) + radii.y;
    const Vector3 start = position;
    float lowest = position.y, highest = position.y;
    for (int step = 0; step < 150; ++step)
    {
        position = CollisionWalk(position, {-6, -3, 0}, radii);
        ASSERT_GE(position.y - radii.y, Ground(position) - 0.01f) << "step " << step;
        lowest = std::min(lowest, position.y);
        highest = std::max(highest, position.y);
    }
    // It got across, up and down the slopes.
    EXPECT_LT(position.x, start.x - 450.0f);
    EXPECT_GT(highest - lowest, 20.0f);
}
} // namespace
