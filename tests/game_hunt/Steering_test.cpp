// Steering as pure geometry: each behaviour's angle for owners and targets laid out by hand,
// the obstacle choice of a frame, and Combine's weighted sum and clearing.
#include "game/hunt/Steering.h"

#include "game/platform/RotationHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265358979f;
const Matrix3 kFacingZ{};

Steering CreatureSteering()
{
    Steering steering;
    steering.SetCreatureWeights();
    return steering;
}

TEST(Steering, CombineWithoutInputsIsZero)
{
    for (Steering steering : {Steering{}, CreatureSteering()})
    {
        EXPECT_EQ(steering.Combine(Vector3{5, 3, -2}, kFacingZ), 0.0f);
        // The weights stay, the frame's inputs are gone.
        EXPECT_EQ(steering.obstacleDistance, -1.0f);
    }
    Steering wander;
    wander.SetWanderWeights();
    EXPECT_EQ(wander.Combine(Vector3{}, kFacingZ), 0.0f);
}

TEST(Steering, AnglesArePositiveTowardTheXRowAndTurnTheForwardOntoTheTarget)
{
    struct Case
    {
        Vector3 target;
        float expected;
    };
    for (const Case& c : std::vector<Case>{{{10, 0, 10}, kPi / 4}, {{-10, 0, 10}, -kPi / 4}, {{10, 0, -10}, 3 * kPi / 4},
                                           {{0, 0, 10}, 0.0f}})
    {
        Steering steering = CreatureSteering();
        steering.Seek(Vector3{}, kFacingZ, c.target, kFacingZ, 0.0f);
        EXPECT_NEAR(steering.seekAngle, c.expected, 1e-5f) << c.target.x << "," << c.target.z;
        const float turn = steering.Combine(Vector3{}, kFacingZ);
        EXPECT_NEAR(turn, c.expected, 1e-5f);
        // The creature's turn (orientation times a yaw by the angle) faces the target.
        Matrix3 yaw;
        EulerMatrix3(yaw, 0.0f, turn, 0.0f);
        const Matrix3 turned = kFacingZ * yaw;
        const float length = std::sqrt(c.target.x * c.target.x + c.target.z * c.target.z);
        EXPECT_NEAR(turned[6], c.target.x / length, 1e-5f);
        EXPECT_NEAR(turned[8], c.target.z / length, 1e-5f);
    }
    // The target is led along its own facing by the speed: (0, 10) facing x by 10 aims at (10, 10).
    Matrix3 facingX;
    EulerMatrix3(facingX, 0.0f, kPi / 2, 0.0f);
    Steering led = CreatureSteering();
    led.Seek(Vector3{}, kFacingZ, Vector3{0, 0, 10}, facingX, 10.0f);
    EXPECT_NEAR(led.seekAngle, kPi / 4, 1e-5f);
}

TEST(Steering, SeekSideTestKeepsTheOwnersNegatedHeight)
{
    // Rolled about z, the x row rises: (0.8, 0.6, 0). The aim lies on the x side on the
    // ground, but with y = -100 in the side vector the dot with the row is negative.
    Matrix3 rolled;
    rolled.m[0] = 0.8f, rolled.m[1] = 0.6f, rolled.m[2] = 0.0f;
    rolled.m[3] = -0.6f, rolled.m[4] = 0.8f, rolled.m[5] = 0.0f;
    Steering high = CreatureSteering();
    high.Seek(Vector3{0, 100, 0}, rolled, Vector3{10, 0, 10}, kFacingZ, 0.0f);
    EXPECT_NEAR(high.seekAngle, -kPi / 4, 1e-5f);
    Steering low = CreatureSteering();
    low.Seek(Vector3{0, 0, 0}, rolled, Vector3{10, 0, 10}, kFacingZ, 0.0f);
    EXPECT_NEAR(low.seekAngle, kPi / 4, 1e-5f);
}

TEST(Steering, FollowPathSteersOnlyBeyondTheThresholdFromTheLeg)
{
    // Owner at the origin facing z at speed 10: the point ahead is (0, 10). Legs run along z
    // at x = offset, 200 long; the foot point is (offset, 10).
    struct Case
    {
        float offset;
        float expected;
    };
    const float beyond = std::atan2(20.0f, 10.0f);
    for (const Case& c : std::vector<Case>{{9.0f, 0.0f}, {10.0f, 0.0f}, {-10.0f, 0.0f}, {20.0f, beyond},
                                           {-20.0f, -beyond}})
    {
        Steering steering = CreatureSteering();
        steering.FollowPath(Vector3{}, kFacingZ, 10.0f, c.offset, -100.0f, c.offset, 100.0f, 200.0f);
        EXPECT_NEAR(steering.pathAngle, c.expected, 1e-5f) << c.offset;
    }
    // A leg whose ends coincide (leg length 0 or stale) steers nowhere and gives no NaN.
    for (float legLength : {0.0f, 50.0f})
    {
        Steering steering = CreatureSteering();
        steering.FollowPath(Vector3{}, kFacingZ, 10.0f, 30.0f, 30.0f, 30.0f, 30.0f, legLength);
        EXPECT_EQ(steering.pathAngle, 0.0f);
        EXPECT_EQ(steering.Combine(Vector3{}, kFacingZ), 0.0f);
    }
}

struct ProbeCall
{
    Vector3 point;
    Vector3 normal;
    bool blocked = false;
};

bool RecordingTest(const Vector3& point, Vector3* normal, void* argument)
{
    auto* call = static_cast<ProbeCall*>(argument);
    call->point = point;
    *normal = call->normal;
    return call->blocked;
}

TEST(Steering, ProbeTurnsAwayFromTheBlockingSlope)
{
    struct Case
    {
        bool blocked;
        Vector3 normal;
        int answer;
        float angle;
    };
    for (const Case& c : std::vector<Case>{{false, {1, 1, 0}, 0, 0.0f},
                                           {true, {1, 1, 0}, -1, -kPi / 2},
                                           {true, {-0.6f, 0.5f, -0.8f}, 1, std::acos(-0.8f)},
                                           {true, {0, 1, -1}, 1, kPi}})
    {
        Steering steering = CreatureSteering();
        ProbeCall call{{}, c.normal, c.blocked};
        EXPECT_EQ(steering.Probe(Vector3{1, 2, 3}, kFacingZ, 87.0f, RecordingTest, &call), c.answer);
        EXPECT_NEAR(steering.probeAngle, c.angle, 1e-5f);
        EXPECT_EQ(call.point, (Vector3{1, 2, 90}));
    }
}

TEST(Steering, TheNearestAcceptedObstacleInFrontWins)
{
    struct Offer
    {
        Vector3 position;
        float radius;
        bool accepted;
    };
    struct Case
    {
        const char* what;
        std::vector<Offer> offers;
        float distance;
        uint8_t side;
    };
    const std::vector<Case> cases{
        {"first taken at any range", {{{0.5f, 0, 100}, 1, true}}, 10000.25f, 1},
        {"nearer replaces, farther does not",
         {{{0.5f, 0, 30}, 1, true}, {{-0.5f, 0, 20}, 1, true}, {{0, 0, 25}, 1, false}},
         400.25f,
         0},
        {"later ones must lie within range", {{{0, 0, 100}, 1, true}, {{0, 0, 70}, 1, false}}, 10000.0f, 1},
        {"beside and behind never",
         {{{3, 0, 5}, 1, false}, {{2, 0, 10}, 1, false}, {{-2, 0, 10}, 1, false}, {{0, 0, -5}, 1, false}},
         -1.0f,
         1},
        {"straight ahead keeps the side", {{{0, 0, 10}, 0.5f, true}}, 100.0f, 1},
    };
    for (const Case& c : cases)
    {
        Steering steering = CreatureSteering();
        for (const Offer& offer : c.offers)
            EXPECT_EQ(steering.Avoid(Vector3{}, Matrix4{}, 1.0f, 3600.0f, offer.position, offer.radius),
                      offer.accepted)
                << c.what << " at " << offer.position.x << "," << offer.position.z;
        EXPECT_FLOAT_EQ(steering.obstacleDistance, c.distance) << c.what;
        EXPECT_EQ(steering.obstacleSide, c.side) << c.what;
        EXPECT_EQ(steering.avoidWeight, c.distance < 0 ? 0.0f : 1.0f) << c.what;
    }
}

TEST(Steering, CombineAvoidsWithTheObstaclesNegatedHeight)
{
    // Owner at height 5, obstacle at (1, 5, 10): the away vector is (-1, -5, -10), not
    // (-1, 0, -10); the obstacle on the x side turns the other way.
    Steering steering = CreatureSteering();
    ASSERT_TRUE(steering.Avoid(Vector3{0, 5, 0}, Matrix4{}, 1.0f, 3600.0f, Vector3{1, 5, 10}, 1.0f));
    EXPECT_NEAR(steering.Combine(Vector3{0, 5, 0}, kFacingZ), -std::acos(-10.0f / std::sqrt(126.0f)), 1e-5f);
    EXPECT_EQ(steering.Combine(Vector3{0, 5, 0}, kFacingZ), 0.0f);
}

TEST(Steering, CombineSumsTheWeightedTerms)
{
    Steering steering = CreatureSteering();
    steering.FollowPath(Vector3{}, kFacingZ, 10.0f, 20.0f, -100.0f, 20.0f, 100.0f, 200.0f);
    ProbeCall call{{}, {1, 1, 0}, true};
    steering.Probe(Vector3{}, kFacingZ, 6.0f, RecordingTest, &call);
    steering.pathWeight = 2.0f;
    EXPECT_NEAR(steering.Combine(Vector3{}, kFacingZ), 2.0f * std::atan2(20.0f, 10.0f) - kPi / 2, 1e-5f);
    EXPECT_EQ(steering.pathAngle, 0.0f);
    EXPECT_EQ(steering.probeAngle, 0.0f);
    EXPECT_EQ(steering.pathWeight, 2.0f);
}

TEST(Steering, WanderAnglesFollowTheHeading)
{
    struct Case
    {
        float heading;
        float expected;
    };
    const float side = std::acos(1.41421f / std::sqrt(0.64f + 1.41421f * 1.41421f));
    for (const Case& c : std::vector<Case>{{0.0f, 0.0f}, {kPi / 2, side}, {-kPi / 2, -side}})
    {
        Steering steering;
        steering.SetWanderWeights();
        steering.wanderJitter = 0.0f;
        steering.wanderHeading = c.heading;
        steering.Wander();
        EXPECT_NEAR(steering.wanderAngle, c.expected, 1e-5f) << c.heading;
        EXPECT_NEAR(steering.wanderHeading, c.heading, 1e-6f);
    }
    // With jitter the heading walks by at most the jitter a call.
    Steering walking;
    walking.SetWanderWeights();
    for (int i = 0; i < 50; ++i)
    {
        const float before = walking.wanderHeading;
        walking.Wander();
        EXPECT_LE(std::fabs(walking.wanderHeading - before), 0.2f + 1e-6f);
    }
}
} // namespace
