// How a morph steps through its keys, blends between them, stops, switches and is cloned.
#include "MorphFixture.h"

#include <memory>

namespace
{
class MorphAnimationTest : public MorphTest
{
protected:
    //! Loads the sliding triangle as a morph file.
    void Load(const std::vector<float>& offsets, std::vector<MorphAnimationKeys> animations)
    {
        ASSERT_TRUE(SlidingTriangle(offsets, std::move(animations)).File().Save(Path("slide.qmf")));
        ASSERT_EQ(LoadError("slide.qmf", false), "");
    }

    //! How far the triangle has slid (its first corner starts at x = 0).
    float Slid() const { return Corner(morph, 0).x; }

    struct State
    {
        int32_t counter, index;
        float blend;
    };
    void ExpectState(const State& expected) const
    {
        EXPECT_EQ(morph.keyCounter, expected.counter);
        EXPECT_EQ(morph.keyIndex, expected.index);
        EXPECT_FLOAT_EQ(morph.blend, expected.blend);
    }
};
} // namespace

TEST_F(MorphAnimationTest, TwoKeysAtRateTwoPassAKeyEveryHalfSecond)
{
    Load({0, 10}, {Keys({0, 1}, 2.0f)});
    EXPECT_EQ(morph.currentAnimation, -1);
    morph.Animate(0.25f);
    ExpectState({0, 0, 0.0f}); // nothing plays yet

    morph.PlayAnimation(0, false, 0);
    // Each call shows the pose of the blend it starts with, then moves it on.
    const struct
    {
        float shownBefore;
        State after;
    } steps[] = {
        {0.0f, {0, 0, 0.5f}},
        // Catmull-Rom with P0 = P1 = frame 0 (0), P2 = frame 1 (10), P3 = frame 0 at t = 0.5:
        // 0 + 2.5 + 0.25 × 20 + 0.125 × -15.
        {5.625f, {1, 1, 0.0f}},
        {10.0f, {1, 1, 0.5f}},
        // P0 = frame 0 (the key passed), P1 = 10, P2 = 0, P3 = 10: 10 + 0.25 × -30 + 0.125 × 20.
        {5.0f, {2, 0, 0.0f}},
        {0.0f, {2, 0, 0.5f}},
    };
    for (const auto& step : steps)
    {
        morph.Animate(0.25f);
        EXPECT_FLOAT_EQ(Slid(), step.shownBefore);
        ExpectState(step.after);
    }
    EXPECT_EQ(morph.previousFrame, 1);

    // A frame of 2.5 segments passes one key only and leaves the blend at 1.
    morph.PlayAnimation(0, false, 0);
    morph.Animate(1.25f);
    ExpectState({1, 1, 1.0f});
    // Negative time counts as none, but a full blend still passes the next key.
    morph.Animate(-3.0f);
    ExpectState({2, 0, 0.0f});
}

TEST_F(MorphAnimationTest, SmoothAndLinearPositionsHalfwayBetweenKeys)
{
    // Keys at x 0, 1, 2 and 6; the segment from key 1 to key 2 at t = 0.5, with P0 = 0,
    // P1 = 1, P2 = 2 and P3 = 6.
    for (const auto& [smooth, expected] : {std::pair{1, 1.3125f}, std::pair{0, 1.5f}})
    {
        Load({0, 1, 2, 6}, {Keys({0, 1, 2, 3}, 1.0f)});
        morph.smooth = static_cast<uint8_t>(smooth);
        morph.PlayAnimation(0, false, 1);
        morph.Animate(0.5f);
        EXPECT_FLOAT_EQ(Slid(), 1.0f);
        morph.Animate(0.0f);
        EXPECT_FLOAT_EQ(Slid(), expected) << "smooth " << smooth;
        EXPECT_FLOAT_EQ(Corner(morph, 1).x, expected) << "every corner moves";
        EXPECT_FLOAT_EQ(Corner(morph, 1).y, 1.0f);
    }
}

TEST_F(MorphAnimationTest, StopAtCycleEndHoldsTheLastPoseWhenTheLastSegmentBegins)
{
    Load({0, 1, 2, 6}, {Keys({0, 1, 2, 3}, 1.0f)});
    morph.PlayAnimation(0, false, 0);
    morph.Stop(true);
    for (int k = 0; k < 4; ++k)
        morph.Animate(0.5f);
    // Key 2 is current: the segment from key 2 to key 3 is about to begin.
    ExpectState({2, 2, 0.0f});
    EXPECT_FALSE(morph.stopped);
    EXPECT_FLOAT_EQ(Slid(), 1.3125f);

    morph.Animate(0.5f);
    EXPECT_TRUE(morph.stopped);
    EXPECT_FALSE(morph.stopAtCycleEnd);
    for (int k = 0; k < 4; ++k)
        morph.Animate(1.0f);
    EXPECT_FLOAT_EQ(Slid(), 1.3125f) << "the last interpolated pose stays";
    EXPECT_EQ(morph.keyIndex, 2);

    // Stop without the cycle flag freezes at once, mid-segment.
    morph.PlayAnimation(0, false, 0);
    morph.Animate(0.25f);
    morph.Animate(0.25f);
    const float frozen = Slid();
    morph.Stop(false);
    for (int k = 0; k < 3; ++k)
        morph.Animate(1.0f);
    EXPECT_FLOAT_EQ(Slid(), frozen);
    EXPECT_EQ(morph.keyIndex, 0);

    // Playing again clears both flags.
    morph.PlayAnimation(0, false, 0);
    EXPECT_FALSE(morph.stopped);
    EXPECT_FALSE(morph.stopAtCycleEnd);
}

TEST_F(MorphAnimationTest, QueuedAnimationStartsWhenTheCycleEndsAndAnUnqueuedOneAtOnce)
{
    Load({0, 1, 2, 6}, {Keys({0, 1, 2, 3}, 1.0f), Keys({3, 2, 1, 0}, 1.0f)});
    morph.PlayAnimation(0, false, 0);
    morph.PlayAnimation(1, true, 0);
    EXPECT_TRUE(morph.queued);
    const int32_t animationAfter[] = {0, 0, 1};
    const int32_t indexAfter[] = {1, 2, 0};
    for (int k = 0; k < 3; ++k)
    {
        morph.Animate(1.0f);
        EXPECT_EQ(morph.currentAnimation, animationAfter[k]) << "after key " << k;
        EXPECT_EQ(morph.keyIndex, indexAfter[k]) << "after key " << k;
    }
    EXPECT_FALSE(morph.queued);
    morph.Animate(0.0f);
    EXPECT_FLOAT_EQ(Slid(), 6.0f) << "the queued animation's first key";

    // Without the queue flag the switch is immediate, at the start key.
    morph.PlayAnimation(0, false, 0);
    morph.Animate(0.5f);
    morph.PlayAnimation(1, false, 3);
    EXPECT_EQ(morph.currentAnimation, 1);
    ExpectState({3, 3, 0.0f});
    morph.Animate(0.0f);
    EXPECT_FLOAT_EQ(Slid(), 0.0f);

    // A stopped morph does not queue: the animation starts at once.
    morph.Stop(false);
    morph.PlayAnimation(0, true, 2);
    EXPECT_EQ(morph.currentAnimation, 0);
    ExpectState({2, 2, 0.0f});
    EXPECT_FALSE(morph.queued);
}

TEST_F(MorphAnimationTest, AnimationsOutsideTheListAndStartKeysOutsideTheKeys)
{
    Load({0, 1, 2, 6}, {Keys({0, 1, 2, 3}, 1.0f)});
    morph.PlayAnimation(0, false, 1);
    morph.Animate(0.5f);
    for (int32_t animation : {-1, 1, 2})
    {
        morph.PlayAnimation(animation, false, 0);
        morph.PlayAnimation(animation, true, 0);
        EXPECT_EQ(morph.currentAnimation, 0);
        ExpectState({1, 1, 0.5f});
        EXPECT_FALSE(morph.queued);
    }
    // A start key is taken modulo the key count.
    morph.PlayAnimation(0, false, 6);
    ExpectState({2, 2, 0.0f});
    morph.PlayAnimation(0, false, -1);
    ExpectState({3, 3, 0.0f});
}

TEST_F(MorphAnimationTest, ClonesShareKeysButAnimateTheirOwnMesh)
{
    Load({0, 10}, {Keys({0, 1}, 2.0f)});
    morph.PlayAnimation(0, false, 1);
    morph.Animate(0.25f);
    morph.position = Vector3(3, 4, 5);
    morph.smooth = 0;
    std::unique_ptr<qMorph> copy(morph.Clone());
    EXPECT_TRUE(copy->clone);
    EXPECT_FALSE(morph.clone);
    EXPECT_EQ(copy->keyData, morph.keyData);
    EXPECT_EQ(copy->frameCount, 2);
    EXPECT_EQ(copy->vectorCount, 3);
    EXPECT_EQ(copy->currentAnimation, 0);
    EXPECT_EQ(copy->keyCounter, 1);
    EXPECT_FLOAT_EQ(copy->blend, 0.5f);
    EXPECT_EQ(copy->smooth, 0);
    EXPECT_FLOAT_EQ(copy->position.y, 4.0f);
    ASSERT_NE(copy->mesh, nullptr);
    EXPECT_NE(copy->mesh, morph.mesh);
    EXPECT_NE(copy->mesh->primitives[0].material, morph.mesh->primitives[0].material);
    EXPECT_FLOAT_EQ(copy->mesh->bounds.min.x, 10.0f) << "the copy's bounds are those of the pose it copied";

    // The copy's arrays were filled by its mesh, so the driver may keep them: every new pose
    // gives them a new revision.
    const uint32_t revision = copy->mesh->primitives[0].revision;
    EXPECT_NE(revision, 0u);
    copy->Animate(0.0f);
    EXPECT_FLOAT_EQ(Corner(*copy, 0).x, 5.0f);
    EXPECT_NE(copy->mesh->primitives[0].revision, revision);
    EXPECT_FLOAT_EQ(Slid(), 10.0f) << "the source's mesh is its own";

    // The key frames live as long as any holder: the clone keeps animating after its source goes.
    morph.Release();
    EXPECT_EQ(morph.mesh, nullptr);
    EXPECT_EQ(morph.currentAnimation, -1);
    copy->Animate(0.25f);
    copy->Animate(0.0f);
    EXPECT_FLOAT_EQ(Corner(*copy, 0).x, 0.0f);
    morph.Animate(1.0f); // released: nothing to animate
}

TEST_F(MorphAnimationTest, BoundsFollowThePoseOnlyWhenAsked)
{
    Load({0, 10}, {Keys({0, 1}, 1.0f)});
    morph.PlayAnimation(0, false, 1);
    EXPECT_FLOAT_EQ(morph.mesh->bounds.max.x, 1.0f);
    morph.Animate(0.0f);
    EXPECT_FLOAT_EQ(morph.mesh->bounds.max.x, 1.0f);
    morph.updateBounds = 1;
    morph.Animate(0.0f);
    EXPECT_FLOAT_EQ(morph.mesh->bounds.min.x, 10.0f);
    EXPECT_FLOAT_EQ(morph.mesh->bounds.max.x, 11.0f);

    // Refresh once shows the pose even while stopped, once.
    morph.PlayAnimation(0, false, 0);
    morph.Stop(false);
    morph.refreshOnce = 1;
    morph.Animate(0.0f);
    EXPECT_FLOAT_EQ(Slid(), 0.0f);
    EXPECT_FALSE(morph.refreshOnce);
}
