// Moves through small worlds: the flat ground of the tests' terrain world at height 0 and
// objects made by the model writer. Movers start at height 3, clear of the ground.

#include "game/platform/Collision.h"
#include "game_platform/CollisionWorld.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

using CollisionMove = CollisionWorld;

TEST_F(CollisionMove, StandingStillGivesBackThePositionAndOrientation)
{
    Place(AddModel(WallVisual(20, 10)), {0.5f, 0, 0});
    const Vector3 start(0.1f, 3.3f, 0.7f);
    Matrix3 turned;
    turned.at(0, 1) = 0.25f;
    Collision::SetFlags(0, 0);
    Collision::SetRadius(0.3f, 1.7f, 0.9f);
    Collision::SetMotion(start, turned, Vector3());
    Vector3 end;
    Matrix3 orientation;
    Collision::Move(&end, &orientation);
    EXPECT_EQ(end, start);
    EXPECT_EQ(orientation.at(0, 1), 0.25f);
    EXPECT_EQ(Collision::TriangleCount(), 0);
}

TEST_F(CollisionMove, AWallStopsTheMoverWhereItTouchesAndTheRestSlidesAlongIt)
{
    Place(AddModel(WallVisual(20, 10)), {5, 0, 0});
    // Straight in: stopped with the ellipsoid's x radius short of the wall.
    ExpectPoint(Walk({0, 3, 0}, {10, 0, 0}, {1, 2, 1.5f}), {4, 3, 0});
    // At a slant: the wall is met after 0.4 of the motion, the rest slides along z.
    ExpectPoint(Walk({0, 3, 0}, {10, 0, 4}, {1, 2, 1.5f}), {4, 3, 4});
    // Along the wall without touching it: nothing in the way.
    ExpectPoint(Walk({0, 3, 0}, {0, 0, 7}, {1, 2, 1.5f}), {0, 3, 7});
}

TEST_F(CollisionMove, ACornerLetsTheMoverSlideAlongTheCreaseOnly)
{
    // Two walls meeting at (5, 5): one facing -x, one facing -z (a quarter turn).
    const int16_t wall = AddModel(WallVisual(20, 20));
    Place(wall, {5, 0, 15});
    Place(wall, {15, 0, 5}, -1.5707964f);
    // Into the corner and upwards: both walls are met together, the climb goes on.
    ExpectPoint(Walk({0, 3, 0}, {10, 2, 10}), {4, 5, 4});
    // Level into the corner: the crease leaves no way on.
    ExpectPoint(Walk({0, 3, 0}, {10, 0, 10}), {4, 3, 4});
}

TEST_F(CollisionMove, ACreaseAcrossTheAxesStopsAMoverWalkingIntoIt)
{
    // A wall turned an eighth about y, facing (-1, 0, -1), with the mover standing on the
    // ground touching it: walking into the wall and down leaves nothing along the crease.
    const float yaw = -0.7853982f;
    Place(AddModel(WallVisual(20, 20)), {5, 0, 5}, yaw);
    const float root = std::sqrt(0.5f);
    const Vector3 start = Vector3(5, 1, 5) - Vector3(root, 0, root);
    const Vector3 end = Walk(start, {2, -2, 2});
    ExpectPoint(end, start, 2e-3f);
    EXPECT_GE(root * (10.0f - end.x - end.z), 1.0f - 2e-3f);
}

TEST_F(CollisionMove, AMoverStartingInsideAWallIsPushedOutFirst)
{
    Place(AddModel(WallVisual(20, 10)), {5, 0, 0});
    ExpectPoint(Walk({4.5f, 3, 0}, {0, 0, 3}), {4, 3, 3});
}

TEST_F(CollisionMove, OnlyATwoSidedRoofStopsAMoverFromBelow)
{
    struct Case
    {
        bool twoSided;
        Vector3 end;
    };
    for (const Case& c : {Case{false, {0, 9, 0}}, Case{true, {0, 5, 0}}})
    {
        SCOPED_TRACE(c.twoSided);
        TearDown();
        SetUp();
        Place(AddModel(RoofVisual(10, 6, PlainMaterial(false, c.twoSided))), {0, 0, 0});
        ExpectPoint(Walk({0, 3, 0}, {0, 6, 0}), c.end);
        // From above, both stop the mover.
        ExpectPoint(Walk({0, 9, 0}, {0, -6, 0}), {0, 7, 0});
    }
}

TEST_F(CollisionMove, ObjectsWithoutCollisionAreWalkedThrough)
{
    Place(AddModel(WallVisual(20, 10), {"NOCOLLISION"}), {5, 0, 0});
    qTerrainObject* hidden = Place(AddModel(WallVisual(20, 10)), {7, 0, 0});
    hidden->hidden = 1;
    ExpectPoint(Walk({0, 3, 0}, {10, 0, 0}), {10, 3, 0});
    hidden->hidden = 0;
    ExpectPoint(Walk({0, 3, 0}, {10, 0, 0}), {6, 3, 0});
}

TEST_F(CollisionMove, AlphaPartsCollideOnlyWithCollisionAlphaAndWithoutNoCollisionAlpha)
{
    struct Case
    {
        std::vector<const char*> lines;
        float endX;
    };
    const Case cases[] = {
        {{}, 10},
        {{"COLLISIONALPHA"}, 4},
        {{"COLLISIONALPHA", "NOCOLLISIONALPHA"}, 10},
        {{"NOCOLLISIONALPHA"}, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines.size());
        TearDown();
        SetUp();
        Place(AddModel(WallVisual(20, 10, PlainMaterial(true)), c.lines), {5, 0, 0});
        ExpectPoint(Walk({0, 3, 0}, {10, 0, 0}), {c.endX, 3, 0});
    }
}

TEST_F(CollisionMove, ASmallObjectStopsTheMoverAsABigOneDoes)
{
    // A wall 100 units across in its own space, placed at a tenth of its size.
    Place(AddModel(WallVisual(50, 100)), {5, 0, 0}, 0.0f, 0.1f);
    ExpectPoint(Walk({0, 3, 0}, {10, 0, 0}), {4, 3, 0});
}

TEST_F(CollisionMove, MotionTooShortInEllipsoidSpaceIsNotApplied)
{
    struct Case
    {
        float motion;
        float radius;
        bool applied;
    };
    for (const Case& c : {Case{0.0001f, 1, false}, Case{0.0002f, 2, false}, Case{0.0002f, 1, true}})
    {
        SCOPED_TRACE(c.motion / c.radius);
        const Vector3 start(1, 3, 1);
        const Vector3 end = Walk(start, {c.motion, 0, 0}, {c.radius, c.radius, c.radius});
        if (c.applied)
            ExpectPoint(end, {1 + c.motion, 3, 1}, 1e-6f);
        else
            EXPECT_EQ(end, start);
    }
}

TEST_F(CollisionMove, BadRadiiOrMotionGiveBackTheStart)
{
    Place(AddModel(WallVisual(20, 10)), {5, 0, 0});
    struct Case
    {
        Vector3 radii;
        Vector3 motion;
    };
    const Case cases[] = {
        {{0, 1, 1}, {10, 0, 0}},         {{1, -1, 1}, {10, 0, 0}},        {{1, 1, kNaN}, {10, 0, 0}},
        {{kInfinity, 1, 1}, {10, 0, 0}}, {{1, 1, 1}, {kNaN, 0, 0}},       {{1, 1, 1}, {0, kInfinity, 0}},
        {{1, 1, 1}, {0, 0, -kInfinity}}, {{1e-30f, 1, 1}, {1e30f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.radii.x << " " << c.radii.y << " " << c.radii.z << " / " << c.motion.x
                                        << " " << c.motion.y << " " << c.motion.z);
        const Vector3 start(0, 3, 0);
        EXPECT_EQ(Walk(start, c.motion, c.radii), start);
    }
}

TEST_F(CollisionMove, TheGroundStopsTheMoverUnlessItsTileIsBlended)
{
    ExpectPoint(Walk({0, 3, 0}, {0, -5, 0}), {0, 1, 0});
    // A slope: the mover walking at it is lifted along it.
    for (int32_t row = 0; row < kSamples; ++row)
        for (int32_t column = 36; column < kSamples; ++column)
            world->SetHeight(column, row, static_cast<uint8_t>((column - 35) * 2));
    const Vector3 up = Walk({6, 1.5f, 0}, {6, 0, 0});
    EXPECT_GT(up.y, 1.5f);
    EXPECT_LT(up.x, 12.0f);

    ground->srcBlend = 5;
    ground->dstBlend = 6;
    ExpectPoint(Walk({0, 3, 0}, {0, -5, 0}), {0, -2, 0});
}
} // namespace
