// The creature's body on the generated four-legged model: hit zones by bone name, what Load
// rolls and builds, the ray test's struck bone and the frozen pose out of sight.
#include "CreatureFixture.h"

#include "game/hunt/Steering.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyModel.h"
#include "render/qMesh.h"
#include "tools/anim/CharacterFamilies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <fstream>

namespace
{
struct ZoneCase
{
    const char* bone;
    float weight;
    int32_t reaction, death;
};

// Head 5, neck 4 but Neck3 1, the heart area 4, the body 1, calves and forearms 0.5, feet
// and hands 0.1, toes, fingers, tails and the ponytails' tips 0.
const ZoneCase kZones[] = {
    {"Bip01 R Toe0", 0, 24, -1},       {"Bip01 L Toe0", 0, 25, -1},       {"Bip01 R Foot", 0.1f, 24, -1},
    {"Bip01 L Foot", 0.1f, 25, -1},    {"Bip01 R Calf", 0.5f, 24, -1},    {"Bip01 L Calf", 0.5f, 25, -1},
    {"Bip01 R Thigh", 1, 21, -1},      {"Bip01 L Thigh", 1, 21, -1},      {"Bip01 Pelvis", 1, 21, -1},
    {"Bip01 Tail", 0, 21, -1},         {"Bip01 Tail1", 0, 21, -1},        {"Bip01 Tail2", 0, 21, -1},
    {"Bip01 Spine", 1, 21, -1},        {"Bip01 Spine1", 1, 21, -1},       {"Bip01 Spine2", 1, 21, -1},
    {"Bip01 Spine3", 1, 21, -1},       {"Bip01 Spine4", 4, 21, 28},       {"Bip01 R Finger0", 0, 22, -1},
    {"Bip01 L Finger0", 0, 23, -1},    {"Bip01 R Hand", 0.1f, 22, -1},    {"Bip01 L Hand", 0.1f, 23, -1},
    {"Bip01 R Forearm", 0.5f, 22, -1}, {"Bip01 L Forearm", 0.5f, 23, -1}, {"Bip01 R UpperArm", 4, 22, 28},
    {"Bip01 L UpperArm", 4, 23, 28},   {"Bip01 R Clavicle", 4, 21, 28},   {"Bip01 L Clavicle", 4, 21, 28},
    {"Bip01 Neck1", 4, 20, 32},        {"Bip01 Neck2", 4, 20, 32},        {"Bip01 Neck3", 1, 20, 32},
    {"Bip01 Neck4", 4, 20, 32},        {"Bip01 Head", 5, 20, 26},         {"Bip01 Ponytail1", 4, 20, 26},
    {"Bip01 Ponytail2", 4, 20, 26},    {"Bip01 Ponytail11", 0, 20, 26},   {"Bip01 Ponytail21", 0, 20, 26},
};

TEST_F(CreatureTest, HitZonesFollowTheBoneNames)
{
    Creature* animal = Spawn(-400.0f, -400.0f);
    const GrannyModel* model = animal->GetAnimator();
    ASSERT_NE(model, nullptr);
    const size_t entries = static_cast<size_t>(model->GetBoneCount()) + 1;
    ASSERT_EQ(animal->hitWeights.size(), entries);
    ASSERT_EQ(animal->hitReactions.size(), entries);
    ASSERT_EQ(animal->deathAnimations.size(), entries);
    for (const ZoneCase& zone : kZones)
    {
        const int32_t bone = model->GetBoneIndex(zone.bone);
        ASSERT_GE(bone, 1) << zone.bone;
        EXPECT_FLOAT_EQ(animal->hitWeights[bone], zone.weight) << zone.bone;
        EXPECT_EQ(animal->hitReactions[bone], zone.reaction) << zone.bone;
        EXPECT_EQ(animal->deathAnimations[bone], zone.death) << zone.bone;
        HitZone listed;
        EXPECT_TRUE(HitZoneOfBone(zone.bone, &listed));
        EXPECT_FLOAT_EQ(listed.weight, zone.weight);
    }
    // The root is in no zone: no damage, default startle and fall.
    EXPECT_EQ(animal->hitWeights[0], 0.0f);
    EXPECT_EQ(animal->hitReactions[0], -1);
    EXPECT_EQ(animal->deathAnimations[0], -1);
    HitZone none;
    EXPECT_FALSE(HitZoneOfBone("Bip01", &none));
    EXPECT_EQ(none.reaction, -1);
}

TEST_F(CreatureTest, ASkeletonWithoutSomeZonesKeepsTheirDefaults)
{
    // The plain four-legged body has no Neck3, Spine4, toes or fingers.
    const std::vector<uint8_t> bytes = WriteCharacter(FourLeggedCharacter());
    std::ofstream("GameData/Animals/Test/Plain.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::strcpy(deer.modelPath, "GameData/Animals/Test/Plain.grn");
    Creature* animal = Spawn(-400.0f, -400.0f);
    const GrannyModel* model = animal->GetAnimator();
    EXPECT_EQ(model->GetBoneIndex("Bip01 Neck3"), -1);
    int32_t zoned = 0;
    for (int32_t bone = 0; bone <= model->GetBoneCount(); ++bone)
        zoned += animal->hitReactions[bone] != -1;
    // Pelvis, Spine..Spine2, Neck1, Neck2, Head, Tail, Tail1, and each side's thigh, calf,
    // foot, upper arm, forearm and hand.
    EXPECT_EQ(zoned, 9 + 12);
    EXPECT_FLOAT_EQ(animal->hitWeights[model->GetBoneIndex("Bip01 Head")], 5.0f);
    // A hit on a bone past the table's end uses the default startle.
    animal->animation = Creature::kWalk1;
    animal->SetState(Creature::kFleeing, model->GetBoneCount() + 5);
    EXPECT_TRUE(animal->GetAnimator()->IsAnimationActive(Creature::kPainIdle));
}

TEST_F(CreatureTest, LoadRollsWeightAndBuildsTheBody)
{
    struct Case
    {
        int32_t low, high;
        int32_t expectLow, expectHigh;
    };
    // Without room above the minimum the minimum is the weight (no division by zero).
    for (const Case& c : {Case{90, 300, 90, 299}, Case{180, 180, 180, 180}, Case{200, 150, 200, 200}})
    {
        deer.weightMin = c.low;
        deer.weightMax = c.high;
        for (int trial = 0; trial < 8; ++trial)
        {
            Creature* animal = Spawn(-400.0f, -400.0f);
            EXPECT_GE(animal->GetWeight(), c.expectLow);
            EXPECT_LE(animal->GetWeight(), c.expectHigh);
            EXPECT_EQ(animal->GetHealth(), 100);
            EXPECT_EQ(animal->GetMaxHealth(), 100);
            EXPECT_TRUE(animal->turnDirection == 1 || animal->turnDirection == -1);
        }
    }
    Creature* animal = Spawn(-400.0f, -400.0f);
    const qMesh* mesh = animal->GetModelData();
    ASSERT_NE(mesh, nullptr);
    const float width = mesh->bounds.max.x - mesh->bounds.min.x;
    const float depth = mesh->bounds.max.z - mesh->bounds.min.z;
    EXPECT_GT(width, 0.0f);
    EXPECT_FLOAT_EQ(animal->radius, width * 0.5f);
    ASSERT_NE(animal->shadow, nullptr);
    EXPECT_EQ(animal->shadow->parent, animal);
    EXPECT_FLOAT_EQ(animal->shadow->scale.x, width * 0.2f);
    EXPECT_FLOAT_EQ(animal->shadow->scale.y, 0.1f);
    EXPECT_FLOAT_EQ(animal->shadow->scale.z, depth * 0.2f);
    EXPECT_FLOAT_EQ(animal->shadow->position.y, -0.8f);
    EXPECT_EQ(animal->GetAnimator()->scale, (Vector3{0.1f, 0.1f, 0.1f}));
    EXPECT_TRUE(animal->GetAnimator()->FindAnimation(32) != nullptr);
    ASSERT_NE(animal->steering, nullptr);
    EXPECT_EQ(animal->steering->pathThreshold, 10.0f);
    EXPECT_EQ(animal->steering->avoidBaseWeight, 1.0f);
    EXPECT_EQ(animal->legStart.x, -400.0f);

    // A species this area did not load makes nothing.
    Creature bare;
    SpeciesInfo unloaded;
    EXPECT_FALSE(bare.Load(&unloaded));
    EXPECT_EQ(bare.GetAnimator(), nullptr);
    EXPECT_EQ(bare.shadow, nullptr);
    EXPECT_EQ(bare.steering, nullptr);
    EXPECT_TRUE(bare.hitWeights.empty());
}

TEST_F(CreatureTest, ARayAtTheHeadReportsTheHeadBone)
{
    Creature* animal = Spawn(-400.0f, -400.0f);
    animal->Turn(0.7f);
    animal->qFrame::Update(0.0f);
    animal->GetAnimator()->UpdateTree(0.0f);
    GrannyModel* model = animal->GetAnimator();
    const int32_t head = model->GetBoneIndex("Bip01 Head");
    struct Case
    {
        const char* what;
        Vector3 along;
        int32_t bone;
        bool hit;
    };
    Vector3 headPoint;
    animal->GetHeadPosition(&headPoint);
    // The head's box runs 2.5 forward from the bone; its middle, a ray from the side.
    const Vector3 middle = TransformPoint(headPoint + Vector3{0.0f, 0.0f, 1.25f}, model->world);
    for (const Case& c : {Case{"across the head", {1, 0, 0}, head, true}, Case{"downward on it", {0, -1, 0}, head, true},
                          Case{"past it", {0, 0, 0}, -1, false}})
    {
        RayHit ray;
        const bool past = c.along == Vector3{};
        ray.origin = past ? middle + Vector3{0, 20, 0} : middle - c.along * 20.0f;
        ray.direction = past ? Vector3{1, 0, 0} : c.along;
        EXPECT_EQ(animal->RayHit(&ray), c.hit) << c.what;
        EXPECT_EQ(animal->hitBone, c.bone) << c.what;
    }
}

// A shot from either side through the middle of the body, where a hunter aims, strikes the
// body: no bone that is there only to carry a hit zone's name stands in its way.
TEST_F(CreatureTest, ARayAcrossTheBodysMiddleFromEitherSideStrikesTheBody)
{
    Creature* animal = Spawn(-400.0f, -400.0f);
    animal->qFrame::Update(0.0f);
    animal->GetAnimator()->UpdateTree(0.0f);
    GrannyModel* model = animal->GetAnimator();
    // The torso runs along the model's z, 1.8 either side of its spine at height 8.
    for (float side : {-1.0f, 1.0f})
        for (float y = 6.8f; y <= 9.61f; y += 0.2f)
            for (float z = -1.0f; z <= 1.01f; z += 0.25f)
            {
                RayHit ray;
                ray.origin = TransformPoint(Vector3{20.0f * side, y, z}, model->world);
                const Vector3 through = TransformPoint(Vector3{-20.0f * side, y, z}, model->world);
                ray.direction = (through - ray.origin) * (1.0f / Length(through - ray.origin));
                ASSERT_TRUE(animal->RayHit(&ray)) << side << " " << y << " " << z;
                ASSERT_GE(animal->hitWeights[static_cast<size_t>(animal->hitBone)], 1.0f)
                    << "bone " << animal->hitBone << " from " << side << " at " << y << ", " << z;
            }
}

TEST_F(CreatureTest, OutOfSightLivingAnimalsFreezeAndTheDeadFallOn)
{
    struct Case
    {
        const char* what;
        float z;
        int32_t state;
        uint8_t drawn, running;
    };
    // The camera stands at (-600, -600) looking along +z.
    const Case cases[] = {
        {"in view", -400.0f, Creature::kTravelling, 1, 1},
        {"behind, alive", -800.0f, Creature::kTravelling, 0, 0},
        {"behind, dead", -800.0f, Creature::kDead, 0, 1},
    };
    for (const Case& c : cases)
    {
        Creature* animal = Spawn(-600.0f, c.z, c.state);
        // Drawn in the frame before, so the light and shadow steps run too.
        host.device.NextFrame(16);
        EXPECT_EQ(animal->Render(&host.device), c.drawn != 0) << c.what;
        EXPECT_EQ(animal->visible, c.drawn) << c.what;
        EXPECT_EQ(animal->sequenceEnabled, c.running) << c.what;
        // Back in view, the pose runs again.
        animal->position.z = -400.0f;
        animal->qFrame::Update(0.0f);
        animal->GetAnimator()->UpdateTree(0.0f);
        EXPECT_TRUE(animal->Render(&host.device)) << c.what;
        EXPECT_EQ(animal->sequenceEnabled, 1) << c.what;
    }
}
} // namespace
