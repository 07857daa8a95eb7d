// GrannyModel on the recording device, with characters the writer makes: sharing of files,
// ids, playing, fading, timing on the shared clock, rebasing, the kit's life, ray tests,
// bones, textures, drawing and broken files.

#include "game/platform/GrannyModel.h"

#include "GrannyFixtures.h"
#include "core/TeskError.h"
#include "game/platform/GrannyKit.h"
#include "pack/PackFile.h"
#include "qFrame/qCamera.h"
#include "support/RecordingDevice.h"
#include "tools/zip/ZipWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kDegrees = 3.14159265358979f / 180;

//! A clip of one rotation channel: the bone turns about the axis through the degrees, keys
//! evenly spread over length seconds.
CharacterClip SwingClip(const char* name, const char* bone, std::array<float, 3> axis, float length,
                        std::initializer_list<float> degrees)
{
    CharacterClip clip{name, {}};
    CharacterChannel channel;
    channel.bone = bone;
    const size_t steps = degrees.size() - 1;
    for (float angle : degrees)
    {
        channel.times.push_back(length * static_cast<float>(channel.times.size()) / static_cast<float>(steps));
        const std::array<float, 4> q = AxisRotation(axis[0], axis[1], axis[2], angle);
        channel.values.insert(channel.values.end(), q.begin(), q.end());
    }
    clip.channels.push_back(channel);
    return clip;
}

//! A second clip of the four-legged body: the left thigh swings forward 40 degrees at a
//! quarter of its 0.6 seconds.
CharacterClip RunClip()
{
    return SwingClip("Run", "Bip01 L Thigh", {1, 0, 0}, 0.6f, {0, 40, 0, -40, 0});
}

class GrannyModelTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        models.clear();
        // Every instance released: the kit closed with nothing left in its caches.
        EXPECT_FALSE(grannyKit.open);
        EXPECT_EQ(grannyKit.openCount, 0);
        EXPECT_TRUE(grannyKit.models.empty());
        EXPECT_TRUE(grannyKit.animations.empty());
    }

    //! A new instance of the file, kept by the test.
    GrannyModel& Load(const std::string& file, const char* textureFolder = nullptr)
    {
        models.push_back(std::make_unique<GrannyModel>());
        models.back()->LoadModel(&device, file.c_str(), textureFolder);
        return *models.back();
    }

    //! A new instance of the four-legged body; calfAtRest is its left calf's bind position.
    GrannyModel& LoadDeer()
    {
        calfAtRest = ToVector(BindPosition(deer, deer.BoneIndex("Bip01 L Calf")));
        return Load(folder.Write("Deer.grn", deer));
    }

    //! The next rendered frame: every instance updates by seconds.
    void Frame(float seconds)
    {
        device.NextFrame(static_cast<int32_t>(seconds * 1000));
        for (auto& model : models)
            model->Update(seconds);
    }

    Vector3 Bone(GrannyModel& model, const char* name)
    {
        Vector3 p;
        model.GetBonePosition(model.GetBoneIndex(name), &p);
        return p;
    }

    //! The TeskError text of loading the file into a new instance; "" when it loads.
    std::string LoadError(const std::string& file, const char* textureFolder = nullptr)
    {
        GrannyModel model;
        try
        {
            model.LoadModel(&device, file.c_str(), textureFolder);
        }
        catch (const TeskError& error)
        {
            return error.what();
        }
        return "";
    }

    CharacterFolder folder;
    RecordingDevice device;
    std::vector<std::unique_ptr<GrannyModel>> models;
    const Character deer = FourLeggedCharacter();
    Vector3 calfAtRest;
};

TEST_F(GrannyModelTest, InstancesShareOneEntryAndOneFilePerClipYetPlayOnTheirOwn)
{
    const std::string file = folder.Write("Animals/Deer.grn", deer);
    const std::string run = folder.Write("Animals/Anims/Run.grn", AnimationOnly(deer, RunClip()));
    GrannyModel& a = Load(file);
    GrannyModel& b = Load(file);
    ASSERT_NE(a.GetModelEntry(), nullptr);
    EXPECT_EQ(a.GetModelEntry(), b.GetModelEntry());
    EXPECT_EQ(grannyKit.models.size(), 1u);
    EXPECT_NE(a.mesh, nullptr);
    EXPECT_EQ(a.mesh, b.mesh);

    // The own clip is id 0, endless and not playing; ids count on per instance.
    EXPECT_DOUBLE_EQ(a.FindAnimation(0)->loopCount, GrannyModel::kEndlessLoops);
    EXPECT_FALSE(a.IsAnimationActive(0));
    EXPECT_EQ(a.OpenAnimation(run.c_str()), 1);
    EXPECT_EQ(a.OpenAnimation(run.c_str()), 2);
    // Both files were read once: with them gone from disk the cache still serves them.
    std::filesystem::remove(folder.Root() / "Animals/Deer.glb");
    std::filesystem::remove(folder.Root() / "Animals/Anims/Run.glb");
    EXPECT_EQ(b.OpenAnimation(run.c_str()), 1);
    GrannyModel& c = Load(folder.Path("ANIMALS/deer.grn"));
    EXPECT_EQ(c.GetModelEntry(), a.GetModelEntry());
    EXPECT_EQ(a.FindAnimation(1)->file, b.FindAnimation(1)->file);
    EXPECT_EQ(a.FindAnimation(1)->file->users, 3);
    EXPECT_EQ(a.FindAnimation(0)->file, c.FindAnimation(0)->file);
    EXPECT_EQ(grannyKit.animations.size(), 2u);

    // Only a plays: a quarter into the run its thigh swung the calf forward, b's stands.
    calfAtRest = ToVector(BindPosition(deer, deer.BoneIndex("Bip01 L Calf")));
    a.PlayAnimation(0, 1);
    EXPECT_TRUE(a.IsAnimationActive(1));
    EXPECT_FALSE(b.IsAnimationActive(1));
    Frame(0.15f);
    const Vector3 thigh = Bone(a, "Bip01 L Thigh");
    const Vector3 swung = thigh + Vector3(0, -3 * std::cos(40 * kDegrees), -3 * std::sin(40 * kDegrees));
    SCOPED_TRACE("calves");
    ExpectNearVector(Bone(a, "Bip01 L Calf"), swung);
    ExpectNearVector(Bone(b, "Bip01 L Calf"), calfAtRest);
}

TEST_F(GrannyModelTest, ModelsAndAnimationsLoadFromArchiveMembers)
{
    // With the game's archive extension the file layer finds "Animals/..." inside
    // "Animals.za" when no such folder exists.
    PackSetExtension(".za");
    ZipWriter archive;
    for (const auto& [name, character] :
         {std::pair{"Deer.glb", deer}, {"Anims/Run.glb", AnimationOnly(deer, RunClip())}})
    {
        const std::vector<uint8_t> bytes = WriteCharacter(character);
        archive.Add(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    ASSERT_TRUE(archive.Save((folder.Root() / "Animals.za").string()));
    GrannyModel& model = Load(folder.Path("Animals/Deer.grn"));
    EXPECT_EQ(model.GetBoneCount(), 22);
    const int32_t run = model.OpenAnimation(folder.Path("Animals/Anims/Run.grn").c_str());
    model.SetAnimationLoops(1, run);
    EXPECT_NEAR(model.GetAnimationDuration(run), 0.6, 1e-6);
}

TEST_F(GrannyModelTest, NamesThatShareAHashAreTwoModels)
{
    // h x 31 + c: "az" and "b[" hash alike, and so do whole paths that differ only there.
    const std::string first = folder.Write("az.grn", deer);
    const std::string second = folder.Write("b[.grn", BipedCharacter());
    ASSERT_EQ(PackNameHash(first.c_str()), PackNameHash(second.c_str()));
    GrannyModel& a = Load(first);
    GrannyModel& b = Load(second);
    EXPECT_NE(a.GetModelEntry(), b.GetModelEntry());
    EXPECT_EQ(a.GetBoneCount(), 22);
    EXPECT_EQ(b.GetBoneCount(), 25);
    EXPECT_NE(a.FindAnimation(0)->file, b.FindAnimation(0)->file);
    a.SetAnimationLoops(1, 0);
    b.SetAnimationLoops(1, 0);
    EXPECT_NEAR(a.GetAnimationDuration(0), 1.2, 1e-6);
    EXPECT_NEAR(b.GetAnimationDuration(0), 1.0, 1e-6);
}

TEST_F(GrannyModelTest, PlayingAnActiveIdChangesNothingAndStopWithoutFadeEndsAtOnce)
{
    GrannyModel& model = LoadDeer();
    model.PlayAnimation(0, 0);
    Frame(0.3f);
    EXPECT_NEAR(model.GetAnimationTime(0), 0.3, 1e-6);
    model.PlayAnimation(2.0, 0);
    EXPECT_NEAR(model.GetAnimationTime(0), 0.3, 1e-6);
    EXPECT_TRUE(model.IsAnimationRunning(0));
    EXPECT_GT(std::fabs(Bone(model, "Bip01 L Calf").z - calfAtRest.z), 1.0f);

    model.StopAnimation(0, 0);
    EXPECT_FALSE(model.IsAnimationActive(0));
    ExpectNearVector(Bone(model, "Bip01 L Calf"), calfAtRest);
    // Stopped, it can be played again.
    model.PlayAnimation(0, 0);
    EXPECT_TRUE(model.IsAnimationActive(0));
}

TEST_F(GrannyModelTest, AFadingStopEndsACyclingClipWithinTheFade)
{
    GrannyModel& model = LoadDeer();
    model.PlayAnimation(0, 0);
    Frame(0.3f);
    model.StopAnimation(0.5, 0);
    EXPECT_FALSE(model.IsAnimationActive(0));
    Frame(0.25f);
    // Half way through the fade the walk still shows, with half its weight.
    EXPECT_GT(std::fabs(Bone(model, "Bip01 L Calf").z - calfAtRest.z), 0.1f);
    Frame(0.25f);
    ExpectNearVector(Bone(model, "Bip01 L Calf"), calfAtRest, 1e-3f);
    Frame(0.01f);
    ExpectNearVector(Bone(model, "Bip01 L Calf"), calfAtRest);

    // -1 stops every active one; a speed of 0 cannot fade by cycles and stops at once.
    const int32_t second = model.OpenAnimation(folder.Path("Deer.grn").c_str());
    model.PlayAnimation(0, 0);
    model.PlayAnimation(0, second);
    model.SetAnimationSpeed(0, second);
    model.StopAnimation(0.5, -1);
    EXPECT_FALSE(model.IsAnimationActive(0));
    EXPECT_FALSE(model.IsAnimationActive(second));
    Frame(0.1f);
    EXPECT_GT(std::fabs(Bone(model, "Bip01 L Calf").z - calfAtRest.z), 1e-3f);
}

TEST_F(GrannyModelTest, DurationsFollowLoopsAndSpeed)
{
    GrannyModel& model = LoadDeer();
    const struct
    {
        double loops, speed;
        double duration;
    } cases[] = {
        {-1, 1, -1}, {1, 1, 1.2}, {1, 2, 0.6}, {2.5, 1, 3.0}, {1, 0.5, 2.4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " speed " << c.speed);
        model.SetAnimationLoops(c.loops, 0);
        model.SetAnimationSpeed(c.speed, 0);
        EXPECT_NEAR(model.GetAnimationDuration(0), c.duration, 1e-6);
        model.PlayAnimation(0, 0);
        EXPECT_NEAR(model.GetAnimationDuration(0), c.duration, 1e-6);
        model.StopAnimation(0, 0);
    }
    EXPECT_EQ(model.GetAnimationDuration(7), -1);
    EXPECT_EQ(model.GetAnimationTime(7), -1);
    EXPECT_FALSE(model.IsAnimationActive(7));
    EXPECT_EQ(model.FindAnimation(7), nullptr);
}

TEST_F(GrannyModelTest, ADelayedAnimationRunsOnceItsDelayHasPassed)
{
    GrannyModel& model = LoadDeer();
    model.PlayAnimation(0.5, 0);
    EXPECT_TRUE(model.IsAnimationActive(0));
    EXPECT_FALSE(model.IsAnimationRunning(0));
    EXPECT_NEAR(model.GetAnimationTime(0), -0.5, 1e-6);
    Frame(0.3f);
    EXPECT_FALSE(model.IsAnimationRunning(0));
    Frame(0.3f);
    EXPECT_TRUE(model.IsAnimationRunning(0));
    EXPECT_NEAR(model.GetAnimationTime(0), 0.1, 1e-6);
}

TEST_F(GrannyModelTest, TheClockAdvancesOncePerFrameHoweverManyModelsUpdate)
{
    const std::string file = folder.Write("Deer.grn", deer);
    GrannyModel& a = Load(file);
    GrannyModel& b = Load(file);
    a.PlayAnimation(0, 0);
    b.PlayAnimation(0, 0);
    device.NextFrame(100);
    a.Update(0.1f);
    b.Update(0.1f);
    a.Update(0.1f);
    EXPECT_NEAR(grannyKit.clock.Now(), 0.1, 1e-6);
    EXPECT_NEAR(a.GetAnimationTime(0), 0.1, 1e-6);
    EXPECT_NEAR(b.GetAnimationTime(0), 0.1, 1e-6);
    device.NextFrame(200);
    b.Update(0.2f);
    a.Update(0.2f);
    EXPECT_NEAR(a.GetAnimationTime(0), 0.3, 1e-6);
}

TEST_F(GrannyModelTest, CopiedAnimationsKeepIdsLoopsAndSpeeds)
{
    const std::string file = folder.Write("Deer.grn", deer);
    const std::string run = folder.Write("Anims/Run.grn", AnimationOnly(deer, RunClip()));
    GrannyModel& templateModel = Load(file);
    ASSERT_EQ(templateModel.OpenAnimation(run.c_str()), 1);
    ASSERT_EQ(templateModel.OpenAnimation(file.c_str()), 2);
    templateModel.SetAnimationLoops(1, 1);
    templateModel.SetAnimationSpeed(1.5, 1);
    templateModel.SetAnimationLoops(3, 2);

    GrannyModel& creature = Load(file);
    creature.CopyAnimations(&templateModel);
    for (int32_t id : {0, 1, 2})
    {
        SCOPED_TRACE(id);
        const GrannyModel::Animation* copy = creature.FindAnimation(id);
        const GrannyModel::Animation* source = templateModel.FindAnimation(id);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->file, source->file);
        EXPECT_EQ(copy->loopCount, source->loopCount);
        EXPECT_EQ(copy->speed, source->speed);
        EXPECT_FALSE(copy->active);
        EXPECT_EQ(copy->startTime, -1.0);
        EXPECT_EQ(copy->duration, -1.0);
    }
    EXPECT_EQ(creature.FindAnimation(1)->speed, 1.5);
    EXPECT_EQ(creature.FindAnimation(2)->loopCount, 3);
    EXPECT_NEAR(creature.GetAnimationDuration(1), 0.4, 1e-6);
    // The copy of id 0 took the place of the creature's own: the body's file has the
    // template's two users (ids 0 and 2) and the creature's two copies.
    EXPECT_EQ(templateModel.FindAnimation(0)->file->users, 4);
    EXPECT_EQ(creature.OpenAnimation(run.c_str()), 3);

    creature.PlayAnimation(0, 1);
    EXPECT_TRUE(creature.IsAnimationActive(1));
    EXPECT_FALSE(templateModel.IsAnimationActive(1));
}

TEST_F(GrannyModelTest, AClipOfAnotherSkeletonPlaysRebasedWhenItsModelIsPassed)
{
    const std::string biped = folder.Write("People/Biped.grn", BipedCharacter());
    const std::string rivalFile = folder.Write("Rival/Rival.grn", RivalCharacter());
    const std::string casual = folder.Write("Rival/Anims/Casual.grn", AnimationOnly(RivalCharacter(), CasualClip()));
    GrannyModel& rival = Load(rivalFile);
    GrannyModel& rebased = Load(biped);
    GrannyModel& plain = Load(biped);
    const int32_t id = rebased.OpenAnimation(casual.c_str());
    ASSERT_EQ(plain.OpenAnimation(casual.c_str()), id);
    rebased.PlayAnimation(0, id, &rival);
    // The biped's own model passed as the source is no rebasing.
    plain.PlayAnimation(0, id, &plain);
    Frame(0.5f);
    // At half a second the rival's arm is at -55 degrees about z, 15 above its bind pose
    // (-70): rebased onto the biped's straight arm that is +15; played as it stands, -55.
    Matrix3 rows;
    rebased.GetBoneOrientation(rebased.GetBoneIndex("Bip01 L UpperArm"), &rows);
    EXPECT_NEAR(rows.at(0, 0), std::cos(15 * kDegrees), 1e-4);
    EXPECT_NEAR(rows.at(0, 1), std::sin(15 * kDegrees), 1e-4);
    plain.GetBoneOrientation(plain.GetBoneIndex("Bip01 L UpperArm"), &rows);
    EXPECT_NEAR(rows.at(0, 0), std::cos(-55 * kDegrees), 1e-4);
    EXPECT_NEAR(rows.at(0, 1), std::sin(-55 * kDegrees), 1e-4);
}

TEST_F(GrannyModelTest, TheLastReleaseClosesTheKitAndALaterLoadOpensItAgain)
{
    const std::string file = folder.Write("Deer.grn", deer);
    {
        GrannyModel model;
        model.LoadModel(&device, file.c_str(), nullptr);
        EXPECT_TRUE(grannyKit.open);
        EXPECT_EQ(grannyKit.renderer, &device);
        model.PlayAnimation(0, 0);
        device.NextFrame(500);
        model.Update(0.5f);
        EXPECT_NEAR(grannyKit.clock.Now(), 0.5, 1e-6);
    }
    EXPECT_FALSE(grannyKit.open);
    EXPECT_TRUE(grannyKit.models.empty());
    EXPECT_TRUE(grannyKit.animations.empty());
    EXPECT_EQ(grannyKit.renderer, nullptr);

    GrannyModel& again = Load(file);
    EXPECT_TRUE(grannyKit.open);
    EXPECT_EQ(grannyKit.openCount, 1);
    EXPECT_EQ(grannyKit.clock.Now(), 0);
    EXPECT_EQ(again.GetBoneCount(), 22);
    // Released by hand, the instance loads again.
    again.Release();
    EXPECT_FALSE(grannyKit.open);
    EXPECT_EQ(again.mesh, nullptr);
    again.LoadModel(&device, file.c_str(), nullptr);
    EXPECT_EQ(again.FindAnimation(0), nullptr);
    EXPECT_NE(again.FindAnimation(1), nullptr);
}

class GrannyRayTest : public GrannyModelTest
{
protected:
    //! The body turned a quarter about y, scaled unevenly and moved: a model-space ray
    //! start and direction into the world.
    void Place(GrannyModel& model)
    {
        model.orientation = Matrix3{{0, 0, -1, 0, 1, 0, 1, 0, 0}};
        model.scale = {0.1f, 0.2f, 0.3f};
        model.position = {5, 2, -3};
        model.Update(0);
    }
    RayHit WorldRay(const GrannyModel& model, const Vector3& start, const Vector3& direction)
    {
        RayHit ray;
        ray.origin = TransformPoint(start, model.world);
        ray.direction = TransformDirection(direction, model.world);
        const float length = std::sqrt(ray.direction.x * ray.direction.x + ray.direction.y * ray.direction.y +
                                       ray.direction.z * ray.direction.z);
        ray.direction *= 1 / length;
        return ray;
    }
};

TEST_F(GrannyRayTest, ARayAtTheHeadStrikesItsPart)
{
    GrannyModel& model = LoadDeer();
    Place(model);
    // Up and back through the front face of the head's box, out through its top, with
    // nothing else in the way. A direction across the uneven scale comes into the model's
    // space right only through the inverse of the world matrix.
    const Vector3 head = ToVector(BindPosition(deer, deer.BoneIndex("Bip01 Head")));
    const Vector3 entryInModel = head + Vector3(0.2f, -0.3f, 2.5f);
    RayHit ray = WorldRay(model, entryInModel + Vector3(0, -20, 20), {0, 1, -1});
    ASSERT_TRUE(model.RayIntersect(&ray));
    EXPECT_EQ(model.hitPart, model.GetBoneIndex("Bip01 Head"));
    EXPECT_EQ(model.hitPart, 7);
    EXPECT_EQ(ray.hitCount, 1);
    const Vector3 entry = TransformPoint(entryInModel, model.world);
    ExpectNearVector(ray.hitPoint, entry, 1e-4f);
    // The exit through the top face, 1.1 further up and back.
    ExpectNearVector(ray.normal, TransformPoint(entryInModel + Vector3(0, 1.1f, -1.1f), model.world), 1e-4f);
    const Vector3 offset = entry - ray.origin;
    EXPECT_NEAR(ray.distance, std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z), 1e-4f);
    EXPECT_EQ(ray.hitObject, nullptr);

    // A miss beside the head leaves the record and gives no part.
    RayHit miss = WorldRay(model, entryInModel + Vector3(3, -20, 20), {0, 1, -1});
    EXPECT_FALSE(model.RayIntersect(&miss));
    EXPECT_EQ(model.hitPart, -1);
    EXPECT_EQ(miss.distance, kNoHit);
    EXPECT_EQ(miss.hitCount, 0);
}

TEST_F(GrannyRayTest, AGroupWithoutAPartLetsTheRayOnToTheNextPart)
{
    tinygltf::Model document = BuildGltf(deer);
    SetNodePart(document, "Bip01 Spine2 Mesh", 0);
    GrannyModel& model = Load(folder.Write("Deer.grn", document));
    Place(model);
    // Along -z through the middle of the spine: Spine2, Spine1, Spine, Pelvis, and the tail's
    // tip, which hangs down across the ray behind them.
    const Vector3 spine2 = ToVector(BindPosition(deer, deer.BoneIndex("Bip01 Spine2")));
    RayHit ray = WorldRay(model, {0, spine2.y, 20}, {0, 0, -1});
    ASSERT_TRUE(model.RayIntersect(&ray));
    EXPECT_EQ(ray.hitCount, 5);
    EXPECT_EQ(model.hitPart, model.GetBoneIndex("Bip01 Spine1"));
    // The hit point is still the first group's.
    ExpectNearVector(ray.hitPoint, TransformPoint({0, spine2.y, spine2.z + 1.5f}, model.world), 1e-4f);
}

TEST_F(GrannyRayTest, ATallSkeletonIsHitUpToItsLastBone)
{
    // 100 links stacked upward, each a box of its own: the bounds take in every bone.
    Character chain;
    chain.materials = {{"plain", {1, 1, 1}, "", false, ""}};
    chain.bones.push_back({"Bip01", -1, {0, 0, 0}});
    for (int k = 1; k < 100; ++k)
    {
        CharacterBone link;
        link.name = "Link " + std::to_string(k);
        link.parent = k - 1;
        link.offset = {0, k == 1 ? 0.0f : 1.0f, 0};
        link.tip = {0, 1, 0};
        link.thickness = 0.5f;
        chain.bones.push_back(link);
    }
    GrannyModel& model = Load(folder.Write("Chain.grn", chain));
    ASSERT_EQ(model.GetBoneCount(), 100);
    RayHit ray;
    ray.origin = {0, 98.5f, 10};
    ray.direction = {0, 0, -1};
    ASSERT_TRUE(model.RayIntersect(&ray));
    EXPECT_EQ(model.hitPart, 99);
    ExpectNearVector(ray.hitPoint, {0, 98.5f, 0.25f});
}

TEST_F(GrannyModelTest, BonesAreYUpAndFollowTheClip)
{
    const Character biped = BipedCharacter();
    GrannyModel& model = Load(folder.Write("Biped.grn", biped));
    const std::string nod = folder.Write(
        "Anims/Bow.grn", AnimationOnly(biped, SwingClip("Bow", "Bip01 Spine2", {1, 0, 0}, 1.0f, {0, 90, 0})));
    const int32_t head = model.GetBoneIndex("Bip01 Head");
    EXPECT_EQ(head, biped.BoneIndex("Bip01 Head"));
    EXPECT_EQ(model.GetBoneIndex("Bip01 Nose"), -1);
    EXPECT_EQ(model.GetBoneCount(), 25);
    // In the bind pose the head stands 2.3 above the upper spine (neck 1.5, head 0.8), which
    // stands 15 up (hips at 9.5, then 1 + 2 + 2.5).
    ExpectNearVector(Bone(model, "Bip01 Spine2"), {0, 15, 0});
    ExpectNearVector(Bone(model, "Bip01 Head"), {0, 17.3f, 0});
    // Bowed by 90 degrees about x at half a second, the head lies forward of the spine.
    model.PlayAnimation(0, model.OpenAnimation(nod.c_str()));
    Frame(0.5f);
    ExpectNearVector(Bone(model, "Bip01 Head"), {0, 15, 2.3f});
    Matrix3 rows;
    model.GetBoneOrientation(head, &rows);
    EXPECT_NEAR(rows.at(1, 2), 1, 1e-4);
    EXPECT_NEAR(rows.at(2, 1), -1, 1e-4);
    EXPECT_NEAR(rows.at(0, 0), 1, 1e-4);
    // Frozen, the pose stays as time runs on; released, it follows the clip again.
    model.DisableSequence();
    Frame(0.5f);
    ExpectNearVector(Bone(model, "Bip01 Head"), {0, 15, 2.3f});
    model.EnableSequence();
    ExpectNearVector(Bone(model, "Bip01 Head"), {0, 17.3f, 0});
}

TEST_F(GrannyModelTest, MaterialsTakeTheirTexturesFromTheFileOrFromPictureFiles)
{
    Character withFile = HandsWithGunCharacter();
    withFile.materials[0].pictureFile = "hand01_B.tga";
    const struct
    {
        const char* what;
        Character character;
        const char* textureFolder;
        std::string texture; //!< the first material's texture name
        int32_t format;      //!< its format
        bool blended;        //!< alpha blend preset
    } cases[] = {
        {"pixels without alpha", BipedCharacter(), nullptr, "skin", kFormatRGB565, false},
        {"pixels with alpha", HandsWithGunCharacter(), nullptr, "hand01", kFormatARGB4444, true},
        {"a file beside the model", withFile, nullptr, folder.Path("Weapons/hand01_B.tga"), kFormatARGB4444, true},
        {"a file in the texture folder", withFile, "Textures/", "Textures/hand01_B.tga", kFormatARGB4444, true},
    };
    device.files[folder.Path("Weapons/hand01_B.tga")] = {8, 8, kFormatARGB32, true};
    device.files["Textures/hand01_B.tga"] = {8, 8, kFormatARGB32, true};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GrannyModel model;
        model.LoadModel(&device, folder.Write("Weapons/Model.grn", c.character).c_str(), c.textureFolder);
        ASSERT_EQ(model.GetMaterialCount(), 2);
        EXPECT_EQ(model.GetMaterial(2), nullptr);
        EXPECT_EQ(model.GetMaterial(-1), nullptr);
        qMaterial* first = model.GetMaterial(0);
        ASSERT_NE(first->texture, nullptr);
        EXPECT_EQ(first->texture->GetName(), c.texture);
        EXPECT_EQ(first->texture->GetFormat(), c.format);
        EXPECT_EQ(first->srcBlend, c.blended ? 5 : 2);
        EXPECT_EQ(first->dstBlend, c.blended ? 6 : 1);
        EXPECT_EQ(model.GetMaterial(1)->texture, nullptr);
        EXPECT_STREQ(model.GetMaterial(1)->name, c.character.materials[1].name.c_str());
    }
    // Pixels from the file went through a temporary bitmap, released again.
    RecordingBitmap* temporary = device.FindBitmap("GrannyTempBitmap");
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->Freed());
    // Every texture went with the last instance.
    for (const auto& bitmap : device.bitmaps)
        EXPECT_TRUE(bitmap->Freed()) << bitmap->Label();
}

TEST_F(GrannyModelTest, TheBindPoseMeshCarriesMaterialCopiesAndColours)
{
    const Character biped = BipedCharacter();
    GrannyModel& model = Load(folder.Write("Biped.grn", biped));
    ASSERT_NE(model.mesh, nullptr);
    EXPECT_EQ(model.mesh->primitiveCount, 24);
    const MeshPrimitive& head = model.mesh->primitives[model.GetBoneIndex("Bip01 Head") - 1];
    EXPECT_EQ(head.vertexCount, 24);
    EXPECT_EQ(head.indexCount, 36);
    ASSERT_NE(head.material, nullptr);
    EXPECT_NE(head.material, model.GetMaterial(0));
    EXPECT_EQ(head.material->texture, model.GetMaterial(0)->texture);
    // Skin (0.85, 0.65, 0.5) packed with full alpha.
    EXPECT_EQ(head.vertices[0].diffuse, 0xFFD8A57Fu);
    // The bounds run from the feet's boxes (0.4 below the ankles at 0.5) to the head's top
    // (17.3 + 2.2).
    EXPECT_NEAR(model.mesh->bounds.min.y, 0.1, 1e-4);
    EXPECT_NEAR(model.mesh->bounds.max.y, 19.5, 1e-4);
}

TEST_F(GrannyModelTest, RenderDrawsEachPosedGroupThroughTheSharedStreams)
{
    GrannyModel& model = LoadDeer();
    model.position = {1, 2, 50};
    model.Update(0);
    ASSERT_TRUE(model.Render(&device));
    ASSERT_EQ(device.draws.size(), 21u);
    for (const DrawnArrays& draw : device.draws)
    {
        EXPECT_EQ(draw.operation, "DrawStreams");
        EXPECT_EQ(draw.type, kTriangleList);
        EXPECT_EQ(draw.vertexCount, 24);
        EXPECT_EQ(draw.indices.size(), 36u);
        EXPECT_EQ(draw.material, model.GetMaterial(0));
    }
    EXPECT_EQ(MatrixText(device.world), MatrixText(model.world.m));
    // The streams are cleared after each draw.
    EXPECT_EQ(grannyKit.streams.Streams().positions, nullptr);
    EXPECT_EQ(grannyKit.streams.Primitive()->indexCount, 0);

    // Seen by a camera looking away, nothing is drawn.
    qCamera camera(&device);
    camera.orientation = Matrix3{{-1, 0, 0, 0, 1, 0, 0, 0, -1}};
    camera.Update(0);
    device.draws.clear();
    EXPECT_FALSE(model.Render(&device));
    EXPECT_TRUE(device.draws.empty());
    device.SetCamera(nullptr);
}

TEST_F(GrannyModelTest, BrokenFilesThrowAndLeaveNothingBehind)
{
    Character longName = HandsWithGunCharacter();
    longName.materials[0].pictureFile = std::string(300, 'h') + ".tga";
    const std::string longPath = folder.Path("Long/") + std::string(300, 'h') + ".tga";
    Character missingPicture = HandsWithGunCharacter();
    missingPicture.materials[0].pictureFile = "absent.tga";
    const std::string missingPath = folder.Path("Missing/absent.tga");
    std::filesystem::create_directories(folder.Root() / "Junk");
    std::ofstream(folder.Root() / "Junk/Text.glb") << "not a model";
    const struct
    {
        std::string file;
        std::string error;
    } cases[] = {
        {folder.Path("Nowhere.grn"),
         "Can't open Granny model " + folder.Path("Nowhere.grn") + ": can't open " + folder.Path("Nowhere.glb")},
        {folder.Path("Junk/Text.grn"), "Can't open Granny model " + folder.Path("Junk/Text.grn") + ": " +
                                           folder.Path("Junk/Text.glb") + " is too short for a glTF binary file"},
        {folder.Write("Long/Hands.grn", longName),
         "Can't load texture " + longPath + ": the path is longer than 255 characters"},
        {folder.Write("Missing/Hands.grn", missingPicture),
         "Can't load texture " + missingPath + ": Can't open " + missingPath},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(LoadError(c.file), c.error);
        EXPECT_FALSE(grannyKit.open);
        EXPECT_TRUE(grannyKit.models.empty());
        EXPECT_TRUE(grannyKit.animations.empty());
    }
    // Textures made before a failing one went with it.
    for (const auto& bitmap : device.bitmaps)
        EXPECT_TRUE(bitmap->Freed()) << bitmap->Label();
    // With another instance open, a failed load leaves the kit and the caches as they were.
    GrannyModel& open = LoadDeer();
    EXPECT_EQ(LoadError(cases[3].file), cases[3].error);
    EXPECT_TRUE(grannyKit.open);
    EXPECT_EQ(grannyKit.openCount, 1);
    EXPECT_EQ(grannyKit.models.size(), 1u);
    EXPECT_EQ(grannyKit.animations.size(), 1u);

    try
    {
        open.OpenAnimation(folder.Path("Anims/Absent.grn").c_str());
        ADD_FAILURE() << "no error";
    }
    catch (const TeskError& error)
    {
        EXPECT_EQ(std::string(error.what()), "Can't open Granny animation " + folder.Path("Anims/Absent.grn") +
                                                 ": can't open " + folder.Path("Anims/Absent.glb"));
    }
    EXPECT_EQ(grannyKit.animations.size(), 1u);
    EXPECT_EQ(open.FindAnimation(1), nullptr);
}
} // namespace
