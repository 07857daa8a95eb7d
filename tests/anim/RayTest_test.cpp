// Rays against the posed triangles: one intersection per struck group, nearest first.
#include "AnimFixtures.h"

#include "platform/anim/Sequence.h"

TEST(AnimRayTest, HitsNearestFirstWithPartIdsAndMissesThroughAGap)
{
    anim::Clock clock;
    auto model = LoadCharacter(BipedCharacter());
    anim::Sequence sequence(model, clock);
    const int left = model->BoneIndex("Bip01 L Thigh");
    const int right = model->BoneIndex("Bip01 R Thigh");

    // Across both thighs at knee height from the right: right thigh first.
    std::vector<anim::Intersection> hits = sequence.RayTest({-20, 6, 0}, {2, 0, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].part, right);
    ExpectNear(hits[0].entry, {-1.65f, 6, 0});
    ExpectNear(hits[0].exit, {-0.35f, 6, 0});
    EXPECT_NEAR(hits[0].distance, 18.35f, 1e-4f);
    EXPECT_EQ(hits[1].part, left);
    ExpectNear(hits[1].entry, {0.35f, 6, 0});
    ExpectNear(hits[1].exit, {1.65f, 6, 0});
    EXPECT_EQ(model->RestState(hits[1].group).part, left);

    // From the left the order turns round.
    hits = sequence.RayTest({20, 6, 0}, {-1, 0, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].part, left);
    EXPECT_EQ(hits[1].part, right);

    // Between the legs, and behind the ray's origin: nothing.
    EXPECT_TRUE(sequence.RayTest({0, 6, -20}, {0, 0, 1}).empty());
    EXPECT_TRUE(sequence.RayTest({-20, 6, 0}, {-1, 0, 0}).empty());
    EXPECT_TRUE(sequence.RayTest({-20, 6, 0}, {0, 0, 0}).empty());

    // Straight down through the head, the neck and the spine into the pelvis.
    hits = sequence.RayTest({0, 30, 0}, {0, -1, 0});
    ASSERT_GE(hits.size(), 4u);
    EXPECT_EQ(hits[0].part, model->BoneIndex("Bip01 Head"));
    ExpectNear(hits[0].entry, {0, 19.5f, 0});
    EXPECT_EQ(hits[1].part, model->BoneIndex("Bip01 Neck1"));

    // The left leg lifted forward: the ray at knee height meets only the right thigh, one
    // at hip height in front of the body meets the left.
    anim::KeyCurve lift;
    lift.width = 4;
    lift.times = {0};
    const std::array<float, 4> q = AxisRotation(1, 0, 0, -90);
    lift.values = {q[0], q[1], q[2], q[3]};
    auto clip = std::make_shared<anim::Clip>("Lift", std::vector<anim::Track>{{"Bip01 L Thigh", {}, lift, {}}});
    sequence.AddControl(clip);
    hits = sequence.RayTest({-20, 6, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].part, right);
    hits = sequence.RayTest({-20, 9.2f, 3}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].part, left);
}
