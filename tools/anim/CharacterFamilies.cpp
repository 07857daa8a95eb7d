/*
 * Builds ready-made box characters and clips in memory as bones, materials and keyframes for the
 * character writer. Person lays down the shared human skeleton, AddSides adds mirrored limbs to
 * it, and the public functions then set materials, scale or clips. Bones refer to each other by
 * index, so the order in which they are added fixes the meaning of the literal parent numbers, and
 * a parent has to come before its children. Clips name their bones instead, so one clip fits any
 * skeleton that has those names.
 */
#include "tools/anim/CharacterFamilies.h"

#include <cmath>
#include <set>

namespace
{
constexpr float kPi = 3.14159265358979f;

// Appends four floats (x, y, z, w) per angle. The axis must have length one, as AxisRotation does
// not normalise it.
void AddRotationKeys(CharacterChannel& channel, std::array<float, 3> axis, std::initializer_list<float> degrees)
{
    for (float angle : degrees)
    {
        const std::array<float, 4> q = AxisRotation(axis[0], axis[1], axis[2], angle);
        channel.values.insert(channel.values.end(), q.begin(), q.end());
    }
}

//! A rotation channel about one axis with keys evenly spread over length seconds.
CharacterChannel Swing(const std::string& bone, std::array<float, 3> axis, float length,
                       std::initializer_list<float> degrees)
{
    CharacterChannel channel;
    channel.bone = bone;
    channel.path = KeyPath::Rotation;
    // Needs at least two angles, because the times are divided by the number of gaps between keys.
    // Five angles over 1 second give keys at 0, 0.25, 0.5, 0.75 and 1.
    const size_t steps = degrees.size() - 1;
    for (size_t k = 0; k <= steps; ++k)
        channel.times.push_back(length * static_cast<float>(k) / static_cast<float>(steps));
    AddRotationKeys(channel, axis, degrees);
    return channel;
}

//! Adds a left and a right limb: the right one mirrors the left across x = 0.
void AddSides(Character& character, const std::vector<CharacterBone>& left)
{
    for (const char* side : {"L", "R"})
    {
        // Each side's bones form one unbroken run from here. With the seven trunk bones of Person
        // in place, the left arm takes 7 to 11, the right arm 12 to 16, and the legs follow from
        // 17 to 24.
        const int first = static_cast<int>(character.bones.size());
        for (size_t k = 0; k < left.size(); ++k)
        {
            CharacterBone bone = left[k];
            bone.name = "Bip01 " + std::string(side) + " " + bone.name;
            const bool right = side[0] == 'R';
            if (right)
            {
                bone.offset[0] = -bone.offset[0];
                bone.tip[0] = -bone.tip[0];
                // The mirror of a rotation turns the other way about y and z.
                bone.rotation = {bone.rotation[0], -bone.rotation[1], -bone.rotation[2], bone.rotation[3]};
            }
            // The first bone keeps the parent it was given, a real index into the character. The
            // others hang from the bone before them, so the parent passed for them is a
            // placeholder: the left forearm, k = 2 with first = 7, gets parent 8.
            if (k > 0)
                bone.parent = first + static_cast<int>(k) - 1;
            // A value of 0 or more is just a flag here and becomes the next bone's index. The last
            // bone of a limb must not set it, or its tip would blend into a bone of another limb
            // or past the end.
            if (bone.tipBone >= 0)
                bone.tipBone = first + static_cast<int>(k) + 1;
            character.bones.push_back(bone);
        }
    }
}

// Fills a bone and leaves its bind rotation at the type's default; callers that want another set
// it afterwards.
CharacterBone Bone(const char* name, int parent, std::array<float, 3> offset, std::array<float, 3> tip, float thickness,
                   bool blendsAtTip, int material)
{
    CharacterBone bone;
    bone.name = name;
    bone.parent = parent;
    bone.offset = offset;
    bone.tip = tip;
    bone.thickness = thickness;
    bone.tipBone = blendsAtTip ? 0 : -1; // set to the next bone by the callers
    bone.material = material;
    return bone;
}

//! The biped's bones with the given leg length factor and arm bind rotation (degrees about
//! the forward axis, hanging down when negative on the left).
Character Person(float legs, float armDegrees)
{
    Character c;
    // Adds a trunk bone. It will take index size(), so the bone its tip blends with, the one added
    // next, has index size() + 1.
    auto add = [&](CharacterBone bone)
    {
        if (bone.tipBone >= 0)
            bone.tipBone = static_cast<int>(c.bones.size()) + 1;
        c.bones.push_back(bone);
    };
    // Puts the ankles 0.5 above the ground whatever the leg factor: for legs = 1 the hip is at
    // 9.5, and 9.5 - 0.3 - 4.5 - 4.2 = 0.5.
    const float hip = 8.7f * legs + 0.8f;
    add(Bone("Bip01", -1, {0, hip, 0}, {}, 0, false, 0));
    add(Bone("Bip01 Pelvis", 0, {0, 0, 0}, {0, 1, 0}, 3.0f, true, 1));
    // From here up, each bone's offset repeats its parent's tip, so that the boxes join end to
    // end. Change the two together.
    add(Bone("Bip01 Spine", 1, {0, 1, 0}, {0, 2, 0}, 2.8f, true, 1));
    add(Bone("Bip01 Spine1", 2, {0, 2, 0}, {0, 2.5f, 0}, 3.0f, true, 1));
    add(Bone("Bip01 Spine2", 3, {0, 2.5f, 0}, {0, 1.5f, 0}, 3.2f, true, 1));
    add(Bone("Bip01 Neck1", 4, {0, 1.5f, 0}, {0, 0.8f, 0}, 1.0f, true, 0));
    // Does not blend at its tip, as the next bone added is the left clavicle.
    add(Bone("Bip01 Head", 5, {0, 0.8f, 0}, {0, 2.2f, 0}, 1.8f, false, 0));
    CharacterBone clavicle = Bone("Clavicle", 4, {0.3f, 1.2f, 0}, {1.2f, 0, 0}, 0.8f, true, 1);
    CharacterBone upperArm = Bone("UpperArm", 0, {1.2f, 0, 0}, {2.8f, 0, 0}, 0.9f, true, 1);
    // One angle serves both arms: AddSides negates the z part for the right one, so -70 on the
    // left becomes 70 on the right and both hang down.
    upperArm.rotation = AxisRotation(0, 0, 1, armDegrees);
    AddSides(c, {clavicle, upperArm, Bone("Forearm", 0, {2.8f, 0, 0}, {2.5f, 0, 0}, 0.8f, true, 1),
                 Bone("Hand", 0, {2.5f, 0, 0}, {0.8f, 0, 0}, 0.6f, true, 0),
                 Bone("Finger0", 0, {0.8f, 0, 0}, {0.5f, 0, 0}, 0.3f, false, 0)});
    // The thighs hang from the pelvis, index 1. They are centred at x = 1 and -1 and 1.3 thick,
    // which leaves 2 × (1 - 0.65) = 0.7 between them.
    AddSides(c, {Bone("Thigh", 1, {1.0f, -0.3f, 0}, {0, -4.5f * legs, 0}, 1.3f, true, 1),
                 Bone("Calf", 0, {0, -4.5f * legs, 0}, {0, -4.2f * legs, 0}, 1.1f, true, 1),
                 Bone("Foot", 0, {0, -4.2f * legs, 0}, {0, 0, 1.4f}, 0.8f, true, 1),
                 Bone("Toe0", 0, {0, 0, 1.4f}, {0, 0, 0.6f}, 0.6f, false, 1)});
    return c;
}
} // namespace

namespace
{
//! Every bone the creatures' hit zones are looked up by.
const char* const kHitZoneBones[] = {
    "Bip01 R Toe0",     "Bip01 L Toe0",     "Bip01 R Foot",    "Bip01 L Foot",     "Bip01 R Calf",
    "Bip01 L Calf",     "Bip01 R Thigh",    "Bip01 L Thigh",   "Bip01 Pelvis",     "Bip01 Tail",
    "Bip01 Tail1",      "Bip01 Tail2",      "Bip01 Spine",     "Bip01 Spine1",     "Bip01 Spine2",
    "Bip01 Spine3",     "Bip01 Spine4",     "Bip01 R Finger0", "Bip01 L Finger0",  "Bip01 R Hand",
    "Bip01 L Hand",     "Bip01 R Forearm",  "Bip01 L Forearm", "Bip01 R UpperArm", "Bip01 L UpperArm",
    "Bip01 R Clavicle", "Bip01 L Clavicle", "Bip01 Neck1",     "Bip01 Neck2",      "Bip01 Neck3",
    "Bip01 Neck4",      "Bip01 Head",       "Bip01 Ponytail1", "Bip01 Ponytail2",  "Bip01 Ponytail11",
    "Bip01 Ponytail21",
};
} // namespace

Character WithHitZoneBones(Character character)
{
    // Collected once before the loop; the names in the table are all different, so added bones
    // need not be entered.
    std::set<std::string> have;
    for (const CharacterBone& bone : character.bones)
        have.insert(bone.name);
    float x = -2.0f;
    for (const char* name : kHitZoneBones)
    {
        if (have.count(name))
            continue;
        CharacterBone bone;
        bone.name = name;
        bone.parent = 0;
        bone.offset = {x, 1.0f, 0.0f};
        bone.tip = {0.0f, 0.5f, 0.0f};
        // No box: a box here would stand out of the body where shots strike it and take
        // their hit for a zone the body does not have.
        bone.thickness = 0.0f;
        // New bones go to the end, so the indices already used as parents, tip bones and part ids
        // stay valid. The biped lacks 12 of the names and grows from 25 bones to 37.
        character.bones.push_back(bone);
        x += 0.25f;
    }
    return character;
}

std::array<float, 4> AxisRotation(float x, float y, float z, float degrees)
{
    // A quaternion holds half the angle, hence 360 and not 180. For -70 degrees about z the result
    // is about (0, 0, -0.574, 0.819).
    const float half = degrees * kPi / 360;
    const float s = std::sin(half);
    return {x * s, y * s, z * s, std::cos(half)};
}

Character BipedCharacter()
{
    Character c = Person(1.0f, 0);
    // The order matters: bones refer to materials by position, and Person gives 0 to the head,
    // neck, hands and fingers and 1 to the rest.
    c.materials = {{"skin", {0.85f, 0.65f, 0.5f}, "skin", false, ""}, {"cloth", {0.35f, 0.42f, 0.25f}, "", false, ""}};
    CharacterClip walk{"Walk", {}};
    // A negative angle about x swings a hanging leg forward. The legs move in opposite phase, and
    // each calf bends while its own thigh is back. First and last keys are equal, so the clip can
    // repeat without a jump.
    walk.channels.push_back(Swing("Bip01 L Thigh", {1, 0, 0}, 1.0f, {0, -30, 0, 30, 0}));
    walk.channels.push_back(Swing("Bip01 R Thigh", {1, 0, 0}, 1.0f, {0, 30, 0, -30, 0}));
    walk.channels.push_back(Swing("Bip01 L Calf", {1, 0, 0}, 1.0f, {0, 0, 0, 40, 0}));
    walk.channels.push_back(Swing("Bip01 R Calf", {1, 0, 0}, 1.0f, {0, 40, 0, 0, 0}));
    // Both arms get the same angles, yet swing in opposite directions, because they point opposite
    // ways along x. At 0.25 seconds the left arm is back while the left leg is forward.
    walk.channels.push_back(Swing("Bip01 L UpperArm", {0, 1, 0}, 1.0f, {0, 20, 0, -20, 0}));
    walk.channels.push_back(Swing("Bip01 R UpperArm", {0, 1, 0}, 1.0f, {0, 20, 0, -20, 0}));
    c.clips.push_back(walk);
    return c;
}

CharacterClip CasualClip()
{
    CharacterClip casual{"Casual", {}};
    casual.channels.push_back(Swing("Bip01 Head", {0, 1, 0}, 2.0f, {0, 40, 0, -40, 0}));
    // The keys replace the bone's bind rotation instead of adding to it, so the arm starts and
    // ends at -70, the angle RivalCharacter binds it with.
    CharacterChannel arm = Swing("Bip01 L UpperArm", {0, 0, 1}, 2.0f, {-70, -40, -70});
    arm.interpolation = KeyInterpolation::CubicSpline;
    // In-tangent, value, out-tangent per key; flat tangents.
    std::vector<float> spline;
    for (size_t k = 0; k < arm.times.size(); ++k)
    {
        spline.insert(spline.end(), {0, 0, 0, 0});
        spline.insert(spline.end(), arm.values.begin() + static_cast<long>(k * 4),
                      arm.values.begin() + static_cast<long>(k * 4 + 4));
        spline.insert(spline.end(), {0, 0, 0, 0});
    }
    // The three keys now hold 36 floats instead of 12, while times keeps its three entries, as
    // glTF lays out cubic splines.
    arm.values = spline;
    casual.channels.push_back(arm);
    CharacterChannel breath;
    breath.bone = "Bip01 Spine1";
    breath.path = KeyPath::Scale;
    breath.interpolation = KeyInterpolation::Step;
    // With step interpolation the chest keeps its size for the first second, then jumps to 1.05 in
    // x and z; y stays 1.
    breath.times = {0, 1};
    breath.values = {1, 1, 1, 1.05f, 1, 1.05f};
    casual.channels.push_back(breath);
    return casual;
}

Character RivalCharacter()
{
    Character c = Person(1.2f, -70);
    c.materials = {{"skin", {0.8f, 0.6f, 0.45f}, "skin", false, ""}, {"coat", {0.45f, 0.3f, 0.2f}, "", false, ""}};
    c.clips.push_back(CasualClip());
    return c;
}

Character FourLeggedCharacter()
{
    Character c;
    auto add = [&](CharacterBone bone)
    {
        if (bone.tipBone >= 0)
            bone.tipBone = static_cast<int>(c.bones.size()) + 1;
        c.bones.push_back(bone);
    };
    add(Bone("Bip01", -1, {0, 8, 0}, {}, 0, false, 0));
    add(Bone("Bip01 Pelvis", 0, {0, 0, -4}, {0, 0, 2}, 3.4f, true, 0));
    add(Bone("Bip01 Spine", 1, {0, 0, 2}, {0, 0, 2.5f}, 3.6f, true, 0));
    add(Bone("Bip01 Spine1", 2, {0, 0, 2.5f}, {0, 0, 2.5f}, 3.6f, true, 0));
    add(Bone("Bip01 Spine2", 3, {0, 0, 2.5f}, {0, 0, 1.5f}, 3.4f, true, 0));
    add(Bone("Bip01 Neck1", 4, {0, 1, 1.5f}, {0, 2, 1}, 1.4f, true, 0));
    add(Bone("Bip01 Neck2", 5, {0, 2, 1}, {0, 1.5f, 0.8f}, 1.2f, true, 0));
    add(Bone("Bip01 Head", 6, {0, 1.5f, 0.8f}, {0, 0, 2.5f}, 1.6f, false, 0));
    // The tail starts a new branch at the pelvis, index 1. It becomes bone 8 itself, which is the
    // parent number of the next line.
    add(Bone("Bip01 Tail", 1, {0, 0.5f, 0}, {0, 0, -1.2f}, 0.6f, true, 0));
    add(Bone("Bip01 Tail1", 8, {0, 0, -1.2f}, {0, -0.8f, -0.8f}, 0.4f, false, 0));
    AddSides(c, {Bone("Thigh", 1, {1.2f, -0.5f, 0.5f}, {0, -3, 0}, 1.2f, true, 0),
                 Bone("Calf", 0, {0, -3, 0}, {0, -3, 0}, 0.8f, true, 0),
                 Bone("Foot", 0, {0, -3, 0}, {0, -1.2f, 0.3f}, 0.6f, false, 0)});
    // The front legs hang from Spine2, index 4. Front and hind limbs end at the same height: 8 -
    // 0.8 - 3 - 2.8 - 1.1 and 8 - 0.5 - 3 - 3 - 1.2 both give 0.3.
    AddSides(c, {Bone("UpperArm", 4, {1.2f, -0.8f, 0.5f}, {0, -3, 0}, 1.1f, true, 0),
                 Bone("Forearm", 0, {0, -3, 0}, {0, -2.8f, 0}, 0.8f, true, 0),
                 Bone("Hand", 0, {0, -2.8f, 0}, {0, -1.1f, 0.3f}, 0.6f, false, 0)});
    c.materials = {{"hide", {0.55f, 0.4f, 0.25f}, "hide", false, ""}};
    CharacterClip walk{"Walk", {}};
    // Diagonal legs move together: the left hind and the right front share their angles, and so do
    // the other two.
    walk.channels.push_back(Swing("Bip01 L Thigh", {1, 0, 0}, 1.2f, {0, 25, 0, -25, 0}));
    walk.channels.push_back(Swing("Bip01 R Thigh", {1, 0, 0}, 1.2f, {0, -25, 0, 25, 0}));
    walk.channels.push_back(Swing("Bip01 L UpperArm", {1, 0, 0}, 1.2f, {0, -25, 0, 25, 0}));
    walk.channels.push_back(Swing("Bip01 R UpperArm", {1, 0, 0}, 1.2f, {0, 25, 0, -25, 0}));
    walk.channels.push_back(Swing("Bip01 Tail", {0, 1, 0}, 1.2f, {0, 15, 0, -15, 0}));
    c.clips.push_back(walk);
    return c;
}

Character HandsWithGunCharacter()
{
    Character c;
    auto add = [&](CharacterBone bone)
    {
        if (bone.tipBone >= 0)
            bone.tipBone = static_cast<int>(c.bones.size()) + 1;
        c.bones.push_back(bone);
    };
    add(Bone("Bip01", -1, {0, 0, 0}, {}, 0, false, 0));
    add(Bone("Bip01 R Forearm", 0, {1.5f, -2.5f, 0}, {-0.3f, 0.5f, 3.5f}, 0.9f, true, 0));
    add(Bone("Bip01 R Hand", 1, {-0.3f, 0.5f, 3.5f}, {0, 0, 1}, 0.8f, true, 0));
    add(Bone("Bip01 R Finger0", 2, {0, 0, 1}, {0, 0, 0.5f}, 0.3f, false, 0));
    add(Bone("Bip01 L Forearm", 0, {-1.5f, -2.8f, 1}, {1, 0.8f, 4.5f}, 0.9f, true, 0));
    add(Bone("Bip01 L Hand", 4, {1, 0.8f, 4.5f}, {0, 0, 1}, 0.8f, true, 0));
    add(Bone("Bip01 L Finger0", 5, {0, 0, 1}, {0, 0, 0.5f}, 0.3f, false, 0));
    // The gun hangs from the root and not from a hand, so the hands' clips do not carry it along.
    add(Bone("Gun", 0, {0.8f, -1.3f, 2}, {0, 0, 10}, 0.6f, false, 1));
    c.materials = {{"hand01", {0.85f, 0.7f, 0.55f}, "hand01", true, ""}, {"gun", {0.2f, 0.2f, 0.22f}, "", false, ""}};
    CharacterClip idle{"Idle", {}};
    CharacterChannel bob;
    bob.bone = "Gun";
    bob.path = KeyPath::Translation;
    bob.times = {0, 1, 2};
    // Translation keys replace the bone's offset, so the first and last repeat the gun's own
    // offset; the middle one lifts it by 0.2. Moving the gun means changing both places.
    bob.values = {0.8f, -1.3f, 2, 0.8f, -1.1f, 2, 0.8f, -1.3f, 2};
    idle.channels.push_back(bob);
    idle.channels.push_back(Swing("Bip01 R Hand", {1, 0, 0}, 2.0f, {0, 5, 0}));
    c.clips.push_back(idle);
    return c;
}

CharacterClip HandsClip(const std::string& name, float seconds)
{
    CharacterClip clip{name, {}};
    // Three angles put the turning point at half of seconds, and the arm ends where it began.
    clip.channels.push_back(Swing("Bip01 R Forearm", {1, 0, 0}, seconds, {0, -10, 0}));
    return clip;
}

// Keeps the bones because the writer looks up each channel's bone by name and throws when it is
// missing.
Character AnimationOnly(const Character& skeleton, const CharacterClip& clip)
{
    Character c;
    c.bones = skeleton.bones;
    c.clips = {clip};
    c.meshes = false;
    return c;
}

Character HunterBodyCharacter(bool female)
{
    Character c = Person(female ? 0.92f : 1.0f, 0);
    // The hunt draws the body at a tenth of its size, with the eyes 6.4 above the feet.
    constexpr float kScale = 3.4f;
    // Offsets, tips and thicknesses grow by the same factor, so the boxes still join; rotations
    // need no scaling.
    for (CharacterBone& bone : c.bones)
    {
        for (float& v : bone.offset)
            v *= kScale;
        for (float& v : bone.tip)
            v *= kScale;
        bone.thickness *= kScale;
    }
    // Every part wears the body picture; a bag on the back wears the bag picture. The
    // outfit replaces the pictures by their names.
    c.materials = {{"body", {0.55f, 0.5f, 0.4f}, "body", false, ""},
                   {"gunbag", {0.35f, 0.25f, 0.15f}, "gunbag", false, ""}};
    // Person also uses material 1, which is the bag's here. This has to run before the bag is
    // added, or the bag would lose its own material.
    for (CharacterBone& bone : c.bones)
        bone.material = 0;
    // Added after the scaling, so these numbers are final sizes. The bag's front, at -6.5 + 1.7 =
    // -4.8, sinks a little into the back, which reaches -3.2 × 3.4 / 2 = -5.44.
    CharacterBone bag = Bone("Gunbag", c.BoneIndex("Bip01 Spine2"), {0, 0.7f, -6.5f}, {0, 8.0f, 0}, 3.4f, false, 1);
    c.bones.push_back(bag);
    CharacterClip idle{"Idle", {}};
    idle.channels.push_back(Swing("Bip01 Head", {0, 1, 0}, 2.0f, {0, 15, 0, -15, 0}));
    c.clips.push_back(idle);
    return c;
}

CharacterClip KneelClip(float seconds, bool down)
{
    CharacterClip kneel{down ? "Kneel" : "Stand", {}};
    // The calf turns relative to the thigh, so it ends at -80 + 95 = 15 degrees from hanging
    // straight down.
    const float thigh = -80, calf = 95;
    for (const char* side : {"L", "R"})
    {
        const std::string prefix = std::string("Bip01 ") + side + " ";
        // Standing up uses the same two keys in reverse, so it starts in the pose where kneeling
        // ends. The list type is spelled out because bare braces cannot be operands of the
        // conditional operator.
        kneel.channels.push_back(
            Swing(prefix + "Thigh", {1, 0, 0}, seconds,
                  down ? std::initializer_list<float>{0, thigh} : std::initializer_list<float>{thigh, 0}));
        kneel.channels.push_back(
            Swing(prefix + "Calf", {1, 0, 0}, seconds,
                  down ? std::initializer_list<float>{0, calf} : std::initializer_list<float>{calf, 0}));
    }
    return kneel;
}
