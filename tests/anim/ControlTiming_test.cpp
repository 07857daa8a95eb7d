// Control timing: start, end, speed, loop counts, expiry, weights, eases and release.
#include "AnimFixtures.h"

#include "platform/anim/Sequence.h"

namespace
{
using anim::kEndless;

//! A clip of the given length on "Bip01".
std::shared_ptr<const anim::Clip> ClipOfLength(float length)
{
    anim::KeyCurve curve;
    curve.times = {0, length};
    curve.values = {0, 0, 0, 1, 0, 0};
    return std::make_shared<anim::Clip>("Clip", std::vector<anim::Track>{{"Bip01", curve, {}, {}}});
}
} // namespace

TEST(AnimControl, TimingTable)
{
    // A clip of 2 seconds, the control added at 10.
    struct Case
    {
        const char* what;
        double delay, speed, loops;
        double end;
        double clipTimeAtEnd;
    };
    const Case cases[] = {
        {"one cycle", 0, 1, 1, 12, 2},
        {"a delay", 1, 1, 3, 17, 2},
        {"speed 2 halves it", 0, 2, 1, 11, 2},
        {"half speed doubles it", 0, 0.5, 1, 14, 2},
        {"a fractional count ends mid-cycle", 0, 1, 2.5, 15, 1},
        {"a count of 0 ends at the start", 0, 1, 0, 10, 0},
        {"endless", 0, 1, kEndless, kEndless, -1},
        {"speed 0 never gets anywhere", 0, 0, 1, kEndless, -1},
    };
    auto clip = ClipOfLength(2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        anim::Control control(clip, {}, 10);
        EXPECT_EQ(control.Parameter(anim::kStartTime), 10);
        EXPECT_EQ(control.Parameter(anim::kEndTime), 12); // one cycle at speed 1 by default
        control.SetParameter(anim::kStartTime, 10 + c.delay);
        control.SetParameter(anim::kSpeed, c.speed);
        control.SetParameter(anim::kLoopCount, c.loops);
        EXPECT_DOUBLE_EQ(control.Parameter(anim::kEndTime), c.end);
        EXPECT_EQ(control.Parameter(anim::kLoopCount), c.loops);
        if (c.end == kEndless)
        {
            EXPECT_FALSE(control.HasExpired(1e30));
            continue;
        }
        EXPECT_FALSE(control.HasExpired(c.end - 0.001));
        EXPECT_TRUE(control.HasExpired(c.end));
        EXPECT_FLOAT_EQ(control.ClipTime(c.end + 5), static_cast<float>(c.clipTimeAtEnd));
    }
}

TEST(AnimControl, ClipTimeCyclesAndEndPoints)
{
    anim::Control control(ClipOfLength(2), {}, 0);
    control.SetParameter(anim::kLoopCount, 3);
    control.SetParameter(anim::kSpeed, 2);
    EXPECT_FLOAT_EQ(control.ClipTime(0.25), 0.5f);
    EXPECT_FLOAT_EQ(control.ClipTime(1.25), 0.5f); // second cycle
    EXPECT_FLOAT_EQ(control.ClipTime(3), 2.0f);    // ends on the last key
    // Setting the end sets the loop count.
    control.SetParameter(anim::kEndTime, 2);
    EXPECT_DOUBLE_EQ(control.Parameter(anim::kLoopCount), 2);
    control.SetParameter(anim::kEndTime, kEndless);
    EXPECT_EQ(control.Parameter(anim::kLoopCount), kEndless);
}

TEST(AnimControl, SequenceSeesExpiryAtTheFirstAdvancePastTheEnd)
{
    anim::Clock clock;
    anim::Sequence sequence(LoadCharacter(BipedCharacter()), clock);
    clock.Advance(0.5);
    const anim::ControlId id = sequence.AddControl(sequence.GetModel().OwnClip()); // 1 second
    EXPECT_EQ(sequence.Parameter(id, anim::kStartTime), 0.5);
    EXPECT_EQ(sequence.Parameter(id, anim::kEndTime), 1.5);
    for (int frame = 0; frame < 9; ++frame)
    {
        clock.Advance(0.1);
        EXPECT_FALSE(sequence.HasExpired(id)) << "at " << clock.Now();
    }
    clock.Advance(0.15);
    EXPECT_TRUE(sequence.HasExpired(id));
    EXPECT_TRUE(sequence.RemoveControl(id));
    EXPECT_FALSE(sequence.RemoveControl(id));
    EXPECT_TRUE(sequence.HasExpired(id)); // unknown
    EXPECT_EQ(sequence.Parameter(id, anim::kSpeed), 0);
}

TEST(AnimControl, WeightsEasesAndRelease)
{
    auto clip = ClipOfLength(1);
    anim::Control control(clip, {}, 0);
    // Parameters 4 to 8 as a caller sets them by default: weight 1, eases off at 0.3 s.
    control.SetParameter(anim::kStartTime, 1);
    control.SetParameter(anim::kLoopCount, 2); // ends at 3
    control.SetParameter(anim::kEaseInTime, 0.4);
    control.SetParameter(anim::kEaseOutTime, 0.5);
    EXPECT_EQ(control.Weight(0.99), 0); // no weight before the start
    EXPECT_EQ(control.Weight(1.1), 1);
    EXPECT_EQ(control.Weight(2.9), 1);

    control.SetParameter(anim::kWeight, 0.5);
    control.SetParameter(anim::kEaseIn, 1);
    control.SetParameter(anim::kEaseOut, 1);
    EXPECT_FLOAT_EQ(control.Weight(1.1), 0.125f); // a quarter into the ease-in
    EXPECT_FLOAT_EQ(control.Weight(2), 0.5f);
    EXPECT_FLOAT_EQ(control.Weight(2.75), 0.25f); // halfway through the ease-out
    EXPECT_EQ(control.Weight(3), 0);

    // Stopping with a fade as a caller does: the loop count is set so that the control
    // ends fade seconds from now, then it is released; its weight falls linearly to 0.
    anim::Control cycling(clip, {}, 0);
    cycling.SetParameter(anim::kLoopCount, kEndless);
    EXPECT_EQ(cycling.Weight(100), 1);
    const double now = 2.25, fade = 0.5;
    cycling.SetParameter(anim::kLoopCount, (now - 0) / 1 + fade / 1);
    cycling.Release(now);
    EXPECT_FLOAT_EQ(cycling.Weight(2.25), 1.0f);
    EXPECT_FLOAT_EQ(cycling.Weight(2.375), 0.75f);
    EXPECT_FLOAT_EQ(cycling.Weight(2.5), 0.5f);
    EXPECT_EQ(cycling.Weight(2.75), 0);
    EXPECT_FALSE(cycling.HasExpired(2.74));
    EXPECT_TRUE(cycling.HasExpired(2.75));
}

TEST(AnimControl, ReleasedControlsLeaveTheirSequenceAtTheirEnd)
{
    anim::Clock clock;
    anim::Sequence sequence(LoadCharacter(BipedCharacter()), clock);
    const anim::ControlId id = sequence.AddControl(sequence.GetModel().OwnClip());
    EXPECT_TRUE(sequence.ReleaseControl(id));
    EXPECT_FALSE(sequence.ReleaseControl(id)); // no longer the caller's
    EXPECT_FALSE(sequence.SetParameter(id, anim::kSpeed, 2));
    EXPECT_EQ(sequence.ControlCount(), 1);
    clock.Advance(0.5);
    sequence.PosedBounds();
    EXPECT_EQ(sequence.ControlCount(), 1);
    clock.Advance(0.5);
    sequence.PosedBounds();
    EXPECT_EQ(sequence.ControlCount(), 0);
}
