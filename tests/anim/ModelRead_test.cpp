// Models and clips the writer makes, read back through the layer's file callbacks.
#include "AnimFixtures.h"

#include "platform/anim/Sequence.h"

namespace
{
struct Family
{
    const char* name;
    Character character;
    // Must equal the number of bones in the character, because the test uses it to index that
    // list.
    int bones;
    const char* clip;
    double length;
};

std::vector<Family> Families()
{
    return {{"biped", BipedCharacter(), 25, "Walk", 1.0},
            {"rival", RivalCharacter(), 25, "Casual", 2.0},
            {"four-legged", FourLeggedCharacter(), 22, "Walk", 1.2},
            {"hands", HandsWithGunCharacter(), 8, "Idle", 2.0}};
}
} // namespace

TEST(AnimModelRead, FamiliesReadBackTheirSkeletonsBoxesAndClips)
{
    for (const Family& family : Families())
    {
        SCOPED_TRACE(family.name);
        MemoryFiles files;
        // The same path serves every family; the files object is new each time, so the counts
        // below belong to one load.
        files.files["Models/Body_base.glb"] = WriteCharacter(family.character);
        std::string error;
        auto model = anim::Model::Open(files.Access(), "Models/Body_base.grn", error);
        ASSERT_TRUE(model) << error;
        // A single request, already with the .glb ending: the .grn name never reaches the
        // callbacks.
        EXPECT_EQ(files.asked, std::vector<std::string>{"Models/Body_base.glb"});
        EXPECT_EQ(files.opened, 1);
        EXPECT_EQ(files.closed, 1);

        ASSERT_EQ(model->BoneCount(), family.bones);
        anim::Clock clock;
        // With no control added the sequence shows the bind pose, which makes its bone positions
        // comparable with BindPosition.
        anim::Sequence pose(model, clock);
        int boxes = 0;
        for (int b = 0; b < family.bones; ++b)
        {
            const CharacterBone& bone = family.character.bones[static_cast<size_t>(b)];
            EXPECT_EQ(model->GetBone(b).name, bone.name);
            EXPECT_EQ(model->GetBone(b).parent, bone.parent);
            EXPECT_EQ(model->BoneIndex(bone.name), b);
            ExpectNear(pose.BonePosition(b), ToVec(BindPosition(family.character, b)));
            // Adds 1 for a bone with a box and 0 for one without.
            boxes += bone.thickness > 0;
        }
        // One group a box, each carrying its bone's index as part id.
        ASSERT_EQ(model->GroupCount(), boxes);
        for (int g = 0; g < model->GroupCount(); ++g)
        {
            const anim::DrawState state = model->RestState(g);
            // A box has 6 faces of 4 corners each, 24 vertices, and 6 * 2 triangles of 3 indices,
            // 36.
            EXPECT_EQ(state.vertexCount, 24);
            EXPECT_EQ(state.indexCount, 36);
            // The part id indexes the character's bones, and a bone without a box must not own a
            // group.
            EXPECT_GT(family.character.bones[static_cast<size_t>(state.part)].thickness, 0);
        }
        ASSERT_TRUE(model->OwnClip());
        EXPECT_EQ(model->OwnClip()->Name(), family.clip);
        // Compared with a tolerance because 1.2 has no exact binary value.
        EXPECT_NEAR(model->OwnClip()->Length(), family.length, 1e-6);
    }
}

TEST(AnimModelRead, BipedBindPoseAndBounds)
{
    auto model = LoadCharacter(BipedCharacter());
    anim::Clock clock;
    anim::Sequence pose(model, clock);
    // An unknown bone name gives -1, not an error.
    EXPECT_EQ(model->BoneIndex("Bip01 Neck3"), -1);
    ExpectNear(pose.BonePosition(model->BoneIndex("Bip01 Head")), {0, 17.3f, 0});
    ExpectNear(pose.BonePosition(model->BoneIndex("Bip01 L Hand")), {6.8f, 16.2f, 0});
    ExpectNear(pose.BonePosition(model->BoneIndex("Bip01 R Toe0")), {-1.0f, 0.5f, 1.4f});
    // Head top to toe bottom, fingertip to fingertip.
    const anim::Bounds& rest = model->RestBounds();
    ExpectNear(rest.minimum, {-8.1f, 0.1f, -1.6f});
    ExpectNear(rest.maximum, {8.1f, 19.5f, 2.0f});
    // Nothing is playing, so skinning every vertex must give back the bounds of the rest pose.
    ExpectNear(pose.PosedBounds().minimum, rest.minimum);
    ExpectNear(pose.PosedBounds().maximum, rest.maximum);
}

TEST(AnimModelRead, MaterialsAndPictures)
{
    // Embedded pictures come as 5:6:5, or 4:4:4:4 when they have alpha; a picture file
    // keeps its file name only.
    Character hands = HandsWithGunCharacter();
    // The path mixes both kinds of slash, so the file name must be cut after the last separator of
    // either kind.
    hands.materials.push_back({"strap", {0.3f, 0.2f, 0.1f}, "strap", false, "..\\..\\Textures/strap.tga"});
    auto model = LoadCharacter(hands);
    ASSERT_EQ(model->Materials().size(), 3u);
    EXPECT_EQ(model->Materials()[0].name, "hand01");
    EXPECT_EQ(model->Materials()[1].name, "gun");
    // A material without a texture has -1 here, so check before indexing Pictures() with it.
    EXPECT_EQ(model->Materials()[1].picture, -1);
    EXPECT_NEAR(model->Materials()[1].diffuse[2], 0.22f, 1e-6);
    ASSERT_EQ(model->Pictures().size(), 2u);
    const anim::Picture& hand = model->Pictures()[static_cast<size_t>(model->Materials()[0].picture)];
    EXPECT_EQ(hand.name, "hand01");
    EXPECT_FALSE(hand.inFile);
    EXPECT_EQ(hand.format, anim::PixelFormat::Argb4444);
    ASSERT_EQ(hand.width, 8);
    ASSERT_EQ(hand.height, 8);
    // Each channel keeps 4 bits, alpha first: 128 gives 8, 217 gives D, 179 gives B and 140 gives
    // 8.
    EXPECT_EQ(hand.pixels[0], 0x8DB8); // edge: alpha 128, colour 217, 179, 140
    // Pixel 9 is row 1, column 1 of the 8-wide picture. The colours scale to about 141, 116 and
    // 91, which give 8, 7 and 5.
    EXPECT_EQ(hand.pixels[9], 0xF875); // middle: opaque, colour x 0.65
    const anim::Picture& strap = model->Pictures()[static_cast<size_t>(model->Materials()[2].picture)];
    EXPECT_TRUE(strap.inFile);
    EXPECT_EQ(strap.name, "strap.tga");
    // The picture's file is never loaded, so there are no pixels to read when inFile is set.
    EXPECT_TRUE(strap.pixels.empty());

    auto biped = LoadCharacter(BipedCharacter());
    const anim::Picture& skin = biped->Pictures()[0];
    EXPECT_EQ(skin.format, anim::PixelFormat::Rgb565);
    // Red and blue keep 5 bits and green 6, so green's 41 is out of 63 while the others are out of
    // 31.
    EXPECT_EQ(skin.pixels[0], (26 << 11) | (41 << 5) | 16);
    // Heads and hands wear skin, the rest cloth.
    const anim::DrawState head = biped->RestState(5);
    EXPECT_EQ(head.part, biped->BoneIndex("Bip01 Head"));
    EXPECT_EQ(head.material, 0);
    EXPECT_EQ(biped->RestState(0).material, 1);
}

TEST(AnimModelRead, AnimationOnlyFilesAndFilesWithoutClips)
{
    MemoryFiles files;
    files.files["Anims/Casual.glb"] = WriteCharacter(AnimationOnly(RivalCharacter(), CasualClip()));
    Character still = BipedCharacter();
    still.clips.clear();
    files.files["Models/Still.glb"] = WriteCharacter(still);
    std::string error;

    auto casual = anim::Clip::Open(files.Access(), "Anims/Casual.grn", error);
    ASSERT_TRUE(casual) << error;
    EXPECT_EQ(casual->Name(), "Casual");
    EXPECT_DOUBLE_EQ(casual->Length(), 2.0);
    ASSERT_EQ(casual->Tracks().size(), 3u);
    EXPECT_EQ(casual->Tracks()[0].bone, "Bip01 Head");
    // Each curve keeps its own interpolation: this rotation is a cubic spline while the next
    // track's scale moves in steps.
    EXPECT_EQ(casual->Tracks()[1].rotation.interpolation, anim::Interpolation::CubicSpline);
    EXPECT_EQ(casual->Tracks()[2].scale.interpolation, anim::Interpolation::Step);

    // The skeleton alone is a model without groups.
    auto skeleton = anim::Model::Open(files.Access(), "Anims/Casual.grn", error);
    ASSERT_TRUE(skeleton) << error;
    EXPECT_EQ(skeleton->BoneCount(), 25);
    EXPECT_EQ(skeleton->GroupCount(), 0);

    auto none = anim::Clip::Open(files.Access(), "Models/Still.grn", error);
    // A file without animations is not an error: the clip exists but has no tracks and length 0,
    // so a null check alone does not tell the two apart.
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->Tracks().empty());
    EXPECT_EQ(none->Length(), 0);

    EXPECT_FALSE(anim::Model::Open(files.Access(), "Models/Missing.grn", error));
    // The message names the .glb path that was tried, not the .grn name the caller gave.
    EXPECT_EQ(error, "can't open Models/Missing.glb");
    // Whatever the four calls opened is closed again, including after the failed one.
    EXPECT_EQ(files.opened, files.closed);
}
