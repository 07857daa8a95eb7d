// Clips sampled at and between their keys.
#include "AnimFixtures.h"

#include "platform/anim/Clip.h"

#include <cmath>

namespace
{
//! A skeleton of three bones with one channel of each kind.
Character KeyedCharacter()
{
    Character c;
    c.meshes = false;
    for (const char* name : {"Bip01", "Bip01 Spine", "Bip01 Head"})
    {
        CharacterBone bone;
        bone.name = name;
        // The size is taken before the push: the first bone gets -1 and each later one the bone
        // before it.
        bone.parent = static_cast<int>(c.bones.size()) - 1;
        c.bones.push_back(bone);
    }
    CharacterClip clip{"Keys", {}};
    // Three floats per key: x is 1, 2 and 3 at the times 0, 1 and 2.
    clip.channels.push_back(
        {"Bip01", KeyPath::Translation, KeyInterpolation::Step, {0, 1, 2}, {1, 0, 0, 2, 0, 0, 3, 0, 0}});
    clip.channels.push_back(
        {"Bip01 Spine", KeyPath::Translation, KeyInterpolation::Linear, {0, 2}, {0, 0, 0, 4, -2, 8}});
    const std::array<float, 4> quarter = AxisRotation(0, 1, 0, 90);
    // Quaternions are stored as x, y, z, w, so the first key, 0 0 0 1, is no rotation.
    clip.channels.push_back({"Bip01 Spine",
                             KeyPath::Rotation,
                             KeyInterpolation::Linear,
                             {0, 1},
                             {0, 0, 0, 1, quarter[0], quarter[1], quarter[2], quarter[3]}});
    // In-tangent, value, out-tangent per key: from 0 leaving at slope 3 to 10 arriving at -1.
    clip.channels.push_back({"Bip01 Head",
                             KeyPath::Scale,
                             KeyInterpolation::CubicSpline,
                             {0, 2},
                             {0, 0, 0, 0, 1, 1, 3, 0, 0, -1, 0, 0, 10, 1, 1, 0, 0, 0}});
    c.clips.push_back(clip);
    return c;
}
} // namespace

TEST(AnimClip, SamplesAtAndBetweenKeys)
{
    const std::vector<uint8_t> bytes = WriteCharacter(KeyedCharacter());
    std::string error;
    auto clip = anim::Clip::FromBytes(bytes.data(), bytes.size(), error);
    // Stops the test here, as the clip is dereferenced from the next line on.
    ASSERT_TRUE(clip) << error;
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0);
    // Four channels make three tracks, because both channels of the spine share the second. The
    // indexes below rely on this count.
    ASSERT_EQ(clip->Tracks().size(), 3u);
    const anim::KeyCurve& step = clip->Tracks()[0].translation;
    const anim::KeyCurve& linear = clip->Tracks()[1].translation;
    const anim::KeyCurve& turn = clip->Tracks()[1].rotation;
    const anim::KeyCurve& cubic = clip->Tracks()[2].scale;

    struct Case
    {
        const char* what;
        const anim::KeyCurve* curve;
        float time;
        std::vector<float> expected;
    };
    // A quaternion holds the sine and cosine of half the angle, hence 360 and not 180 for 22.5
    // degrees, and pi / 8 for 45 degrees.
    const float s225 = std::sin(22.5f * 3.14159265f / 360), c225 = std::cos(22.5f * 3.14159265f / 360);
    const float s45 = std::sin(3.14159265f / 8), c45 = std::cos(3.14159265f / 8);
    // Times outside the keys expect the value of the nearest end key. The linear case at 0.5 of 2
    // seconds is a quarter of (4, -2, 8). In the cubic cases the tangents are multiplied by the
    // span of 2 seconds: halfway, x is 0.125 * 2 * 3 + 0.5 * 10 + 0.125 * 2 * 1 = 0.75 + 5 + 0.25
    // = 6. Its y and z stay at 1, since their values are equal and their tangents are zero.
    const Case cases[] = {
        {"step before the first key", &step, -1, {1, 0, 0}},
        {"step just before a key", &step, 0.99f, {1, 0, 0}},
        {"step at a key", &step, 1, {2, 0, 0}},
        {"step between keys", &step, 1.5f, {2, 0, 0}},
        {"step after the last key", &step, 5, {3, 0, 0}},
        {"linear at a key", &linear, 0, {0, 0, 0}},
        {"linear a quarter in", &linear, 0.5f, {1, -0.5f, 2}},
        {"linear at the last key", &linear, 2, {4, -2, 8}},
        // A quarter of the way along the shorter arc from none to 90 degrees about y is 22.5
        // degrees (a straight blend of the quaternions would give 21.6).
        {"slerp a quarter in", &turn, 0.25f, {0, s225, 0, c225}},
        {"slerp halfway", &turn, 0.5f, {0, s45, 0, c45}},
        {"slerp at the key", &turn, 1, {0, std::sin(3.14159265f / 4), 0, std::cos(3.14159265f / 4)}},
        // Hermite: p0 = 0, m0 = 3, p1 = 10, m1 = -1 over a span of 2 seconds.
        {"cubic at the first key", &cubic, 0, {0, 1, 1}},
        {"cubic a quarter in", &cubic, 0.5f, {2.5f, 1, 1}},
        {"cubic halfway", &cubic, 1, {6, 1, 1}},
        {"cubic at the last key", &cubic, 2, {10, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Room for a quaternion; for the vector curves only the three expected components are
        // compared.
        float out[4] = {};
        c.curve->Sample(c.time, out);
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_NEAR(out[k], c.expected[k], 1e-5f) << "component " << k;
    }
}
