// Poses: blending by priority and weight, rebasing, freezing, skinning and bounds.
#include "AnimFixtures.h"

#include "platform/anim/Sequence.h"

#include <cmath>

namespace
{
constexpr float kDegree = 3.14159265f / 180;

//! A clip holding one value on one bone for a second.
std::shared_ptr<const anim::Clip> Hold(const std::string& bone, KeyPath path, std::vector<float> value)
{
    anim::KeyCurve curve;
    curve.times = {0, 1};
    curve.width = static_cast<int>(value.size());
    curve.values = value;
    curve.values.insert(curve.values.end(), value.begin(), value.end());
    anim::Track track{bone, {}, {}, {}};
    (path == KeyPath::Translation ? track.translation
     : path == KeyPath::Rotation  ? track.rotation
                                  : track.scale) = curve;
    return std::make_shared<anim::Clip>("Hold", std::vector<anim::Track>{track});
}

std::shared_ptr<const anim::Clip> Turn(const std::string& bone, std::array<float, 3> axis, float degrees)
{
    const std::array<float, 4> q = AxisRotation(axis[0], axis[1], axis[2], degrees);
    return Hold(bone, KeyPath::Rotation, {q[0], q[1], q[2], q[3]});
}

struct Posed
{
    anim::Clock clock;
    std::shared_ptr<const anim::Model> model = LoadCharacter(BipedCharacter());
    anim::Sequence sequence{model, clock};

    int Bone(const char* name) const { return model->BoneIndex(name); }
    anim::ControlId Play(std::shared_ptr<const anim::Clip> clip, double weight = 1, int priority = 0)
    {
        const anim::ControlId id = sequence.AddControl(std::move(clip));
        sequence.SetParameter(id, anim::kLoopCount, anim::kEndless);
        sequence.SetParameter(id, anim::kWeight, weight);
        sequence.SetPriority(id, priority);
        return id;
    }
    //! The pelvis's x offset (its bind offset is 0).
    float PelvisX() { return sequence.BonePosition(Bone("Bip01 Pelvis")).x; }
};
} // namespace

TEST(AnimSequence, PrioritiesAndWeightsShareThePose)
{
    // Each control moves the pelvis to a different x; translations blend linearly.
    struct Case
    {
        const char* what;
        struct Play
        {
            float x;
            double weight;
            int priority;
        };
        std::vector<Play> plays;
        float x;
    };
    const Case cases[] = {
        {"nothing playing shows the bind pose", {}, 0},
        {"one control", {{4, 1, 0}}, 4},
        {"equal priorities share by weight", {{4, 1, 0}, {0, 1, 0}}, 2},
        {"equal priorities, weights 3 and 1", {{4, 3, 0}, {0, 1, 0}}, 3},
        {"a higher priority overrides", {{4, 1, 5}, {0, 1, 0}}, 4},
        {"a higher priority below weight 1 leaves the rest to the lower", {{4, 0.25, 5}, {8, 1, 0}}, 7},
        {"what no control takes shows the bind pose", {{4, 0.5, 0}}, 2},
        {"weight 0 takes nothing", {{4, 0, 9}, {2, 1, 0}}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Posed posed;
        for (const Case::Play& play : c.plays)
            posed.Play(Hold("Bip01 Pelvis", KeyPath::Translation, {play.x, 0, 0}), play.weight, play.priority);
        posed.clock.Advance(0.1);
        EXPECT_NEAR(posed.PelvisX(), c.x, 1e-5f);
    }
}

TEST(AnimSequence, RotationsBlendAndBonesReportTheirAxes)
{
    Posed posed;
    const int head = posed.Bone("Bip01 Head");
    posed.Play(Turn("Bip01 Head", {0, 1, 0}, 90));
    posed.clock.Advance(0.1);
    float rows[9];
    posed.sequence.BoneOrientation(head, rows);
    const float turned[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(rows[k], turned[k], 1e-5f) << k;

    // Half of it again at equal weight: 45 degrees.
    posed.Play(Turn("Bip01 Head", {0, 1, 0}, 0));
    posed.clock.Advance(0.1);
    posed.sequence.BoneOrientation(head, rows);
    EXPECT_NEAR(rows[0], std::cos(45 * kDegree), 1e-5f);
    EXPECT_NEAR(rows[2], -std::sin(45 * kDegree), 1e-5f);
}

TEST(AnimSequence, NoWeightBeforeTheStartAndReleasedControlsFadeToTheBindPose)
{
    Posed posed;
    const anim::ControlId id = posed.Play(Hold("Bip01 Pelvis", KeyPath::Translation, {4, 0, 0}));
    posed.sequence.SetParameter(id, anim::kStartTime, 1);
    posed.clock.Advance(0.5);
    EXPECT_EQ(posed.PelvisX(), 0);
    posed.clock.Advance(0.5);
    EXPECT_NEAR(posed.PelvisX(), 4, 1e-5f);
    // Fade out over 0.5 s.
    posed.sequence.SetParameter(id, anim::kLoopCount, 0.5);
    posed.sequence.ReleaseControl(id);
    posed.clock.Advance(0.25);
    EXPECT_NEAR(posed.PelvisX(), 2, 1e-5f);
    posed.clock.Advance(0.25);
    EXPECT_NEAR(posed.PelvisX(), 0, 1e-5f);
    EXPECT_EQ(posed.sequence.ControlCount(), 0);
}

TEST(AnimSequence, RebasedClipsTurnAnotherSkeletonByTheSameRelativeRotations)
{
    // A clip made for the rival: its root 1 above the rival's bind height, its left upper arm
    // at -40 degrees about z where the rival's bind pose holds it at -70.
    Character rival = RivalCharacter();
    const float rivalHip = BindPosition(rival, 0)[1];
    Character clipSkeleton = AnimationOnly(rival, CharacterClip{"Lift", {}});
    const std::array<float, 4> arm = AxisRotation(0, 0, 1, -40);
    clipSkeleton.clips[0].channels = {
        {"Bip01", KeyPath::Translation, KeyInterpolation::Linear, {0, 1}, {0, rivalHip + 1, 0, 0, rivalHip + 1, 0}},
        {"Bip01 L UpperArm",
         KeyPath::Rotation,
         KeyInterpolation::Linear,
         {0, 1},
         {arm[0], arm[1], arm[2], arm[3], arm[0], arm[1], arm[2], arm[3]}},
        {"Bip01 Head",
         KeyPath::Rotation,
         KeyInterpolation::Linear,
         {0, 1},
         {arm[0], arm[1], arm[2], arm[3], arm[0], arm[1], arm[2], arm[3]}}};
    const std::vector<uint8_t> bytes = WriteCharacter(clipSkeleton);
    std::string error;
    auto clip = anim::Clip::FromBytes(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(clip) << error;
    // The source lacks a head of that name: the biped's head keeps its bind pose.
    rival.clips.clear();
    rival.bones[6].name = "Bip01 Skull";
    auto source = LoadCharacter(rival);

    Posed posed;
    const int upperArm = posed.Bone("Bip01 L UpperArm");
    const anim::Vec3 shoulder = posed.sequence.BonePosition(upperArm);
    const anim::Vec3 head = posed.sequence.BonePosition(posed.Bone("Bip01 Head"));
    posed.sequence.AddRebasedControl(clip, *source);
    posed.clock.Advance(0.5);

    ExpectNear(posed.sequence.BonePosition(0), {0, 9.5f + 1, 0});
    float rows[9];
    posed.sequence.BoneOrientation(upperArm, rows);
    EXPECT_NEAR(rows[0], std::cos(30 * kDegree), 1e-5f);
    EXPECT_NEAR(rows[1], std::sin(30 * kDegree), 1e-5f);
    const anim::Vec3 elbow = posed.sequence.BonePosition(posed.Bone("Bip01 L Forearm"));
    ExpectNear(elbow, {shoulder.x + 2.8f * std::cos(30 * kDegree), shoulder.y + 1 + 2.8f * std::sin(30 * kDegree), 0});
    posed.sequence.BoneOrientation(posed.Bone("Bip01 Head"), rows);
    EXPECT_NEAR(rows[0], 1, 1e-6f);
    ExpectNear(posed.sequence.BonePosition(posed.Bone("Bip01 Head")), {head.x, head.y + 1, head.z});

    // Played as it stands, the same clip puts the values in place unchanged.
    Posed plain;
    plain.sequence.AddControl(clip);
    plain.clock.Advance(0.5);
    ExpectNear(plain.sequence.BonePosition(0), {0, rivalHip + 1, 0});
    plain.sequence.BoneOrientation(upperArm, rows);
    EXPECT_NEAR(rows[1], std::sin(-40 * kDegree), 1e-5f);
}

TEST(AnimSequence, DisabledSequencesKeepTheirPose)
{
    Posed posed;
    const int knee = posed.Bone("Bip01 L Calf");
    posed.Play(posed.model->OwnClip());
    posed.clock.Advance(0.25);
    const anim::Vec3 swung = posed.sequence.BonePosition(knee);
    posed.sequence.SetEnabled(false);
    posed.clock.Advance(0.5);
    ExpectNear(posed.sequence.BonePosition(knee), swung, 0);
    posed.sequence.SetEnabled(true);
    // Three quarters into the walk the left leg swings the other way.
    const anim::Vec3 other = posed.sequence.BonePosition(knee);
    EXPECT_NEAR(other.z, -swung.z, 1e-4f);
    EXPECT_GT(std::fabs(other.z), 1);
}

TEST(AnimSequence, AVertexAtAJointLiesHalfway)
{
    // The thigh's box ends at the knee, where its vertices are weighted half to the thigh
    // and half to the calf; turning the calf by 90 degrees moves them halfway.
    Posed posed;
    const int thigh = posed.Bone("Bip01 L Thigh");
    const anim::Vec3 knee = posed.sequence.BonePosition(posed.Bone("Bip01 L Calf"));
    posed.Play(Turn("Bip01 L Calf", {1, 0, 0}, 90));
    posed.clock.Advance(0.1);
    int group = 0;
    while (posed.model->RestState(group).part != thigh)
        ++group;
    const anim::DrawState rest = posed.model->RestState(group);
    const anim::DrawState now = posed.sequence.PosedState(group);
    int atKnee = 0;
    for (int v = 0; v < rest.vertexCount; ++v)
    {
        const anim::Vec3 p{rest.positions[v * 3], rest.positions[v * 3 + 1], rest.positions[v * 3 + 2]};
        const anim::Vec3 q{now.positions[v * 3], now.positions[v * 3 + 1], now.positions[v * 3 + 2]};
        if (std::fabs(p.y - knee.y) > 1e-4f)
        {
            ExpectNear(q, p); // the upper end follows the thigh alone
            continue;
        }
        ++atKnee;
        // Turned with the calf: (y, z) about the knee becomes (-z, y).
        const anim::Vec3 withCalf{p.x, knee.y - (p.z - knee.z), knee.z + (p.y - knee.y)};
        ExpectNear(q, (p + withCalf) * 0.5f);
    }
    EXPECT_EQ(atKnee, 12);
}

TEST(AnimSequence, BoundsFollowTheClip)
{
    Posed posed;
    EXPECT_NEAR(posed.sequence.PosedBounds().maximum.y, 19.5f, 1e-4f);
    // The left arm raised straight up from the shoulder at (1.5, 16.2): 6.6 long.
    posed.Play(Turn("Bip01 L UpperArm", {0, 0, 1}, 90));
    posed.clock.Advance(0.1);
    const anim::Bounds& box = posed.sequence.PosedBounds();
    EXPECT_NEAR(box.maximum.y, 22.8f, 1e-4f);
    EXPECT_NEAR(box.minimum.x, -8.1f, 1e-4f);
    EXPECT_NEAR(box.maximum.x, 1.95f, 1e-4f);
}
