// Binoculars and range finders: the narrowed view and what closing gives back, the keys and
// clicks that close them, and what they read of the scene under the crosshair.
#include "ShotFixture.h"

#include "game/equipment/ItemTable.h"
#include "game/equipment/Optics.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/RotationHelpers.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "support/RecordingObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// The fixture puts a camera of its own into the device on top of what ShotTest sets up, because
// the tools narrow and read whichever camera the device holds. Tests either open a tool through
// counting.SetActiveTool and watch the camera and the hunter, or aim with Look and call Read
// directly, which needs no open tool.
class OpticsTest : public ShotTest
{
protected:
    void SetUp() override
    {
        ShotTest::SetUp();
        // A fatal assertion in the base's SetUp only returns from that function, so without this
        // check the lines below would go on with a half-built host.
        if (HasFatalFailure())
            return;
        previousCamera = host.device.GetCamera();
        camera = std::make_unique<qCamera>(&host.device);
        host.device.SetCamera(camera.get());
        // About 60 degrees in radians. The narrowed angles expected in the first test are worked
        // out from this value.
        camera->SetFieldOfView(1.0472f);
        // Difficulty 0 lets the range finders name and range an animal; the hard case raises it to
        // 2 itself.
        counting.career.difficulty = 0;
    }
    void TearDown() override
    {
        // The tools are locals of the test body and already destroyed here, so the pointer is
        // cleared directly instead of being closed through SetActiveTool.
        counting.activeTool = nullptr;
        // The old camera goes back before ours is freed, otherwise the device would hold a
        // dangling pointer.
        host.device.SetCamera(previousCamera);
        camera.reset();
        ShotTest::TearDown();
    }
    //! The view's camera at the eye, looking at the target.
    void Look(const Vector3& eye, const Vector3& target)
    {
        camera->position = eye;
        LookAtMatrix3(camera->orientation, eye, target, Vector3{0.0f, 1.0f, 0.0f});
        camera->Update(0.0f);
        SeeAround(eye);
    }
    //! The head's middle in the world.
    static Vector3 HeadOf(Creature* animal)
    {
        GrannyModel* model = animal->GetAnimator();
        Vector3 head;
        animal->GetHeadPosition(&head);
        // The 1.25 is added in the model's space, before the world transform, so the offset turns
        // with the animal.
        return TransformPoint(head + Vector3{0.0f, 0.0f, 1.25f}, model->world);
    }

    std::unique_ptr<qCamera> camera;
    qCamera* previousCamera = nullptr;
};

//! Where the ray from the eye through the target meets the flat ground at height 0.
float GroundDistance(const Vector3& eye, const Vector3& target)
{
    const Vector3 direction = (target - eye) * (1.0f / Length(target - eye));
    // With a unit direction the ray's height after t is eye.y + t * direction.y, which is 0 at
    // this t. From 10 up with direction.y at -0.25 that is 40. The target must lie below the eye,
    // since a level ray would divide by zero.
    return eye.y / -direction.y;
}
} // namespace

TEST_F(OpticsTest, TheViewNarrowsByTheMagnificationAndComesBackExactly)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<OpticsTool> tool;
        float k, narrowed;
    };
    // The factor scales the tangent of the half angle, not the angle itself: tan(0.5236) is
    // 0.57735, half of it 0.28868, and twice its arctangent 0.56207. Halving the angle would give
    // 0.5236 and fail.
    Case cases[] = {{"2X binoculars", std::make_unique<Binoculars2X>(), 0.5f, 0.56207f},
                    {"4X binoculars", std::make_unique<Binoculars4X>(), 0.25f, 0.28670f},
                    {"4X range finder", std::make_unique<RangeFinder4X>(), 0.25f, 0.28670f},
                    {"6X range finder", std::make_unique<RangeFinder6X>(), 1.0f / 6.0f, 0.19186f}};
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(OpticsTool::NarrowedFieldOfView(1.0472f, c.k), c.narrowed, 1e-5f);
        EXPECT_EQ(c.tool->allowsRunning, 0);
        EXPECT_EQ(c.tool->movable, 1);
        EXPECT_EQ(c.tool->wantsUpdate, 0);
        EXPECT_TRUE(counting.SetActiveTool(c.tool.get()));
        EXPECT_NEAR(camera->GetFieldOfView(), c.narrowed, 1e-5f);
        counting.SetActiveTool(nullptr);
        // Compared exactly on purpose: the old angle has to be kept and put back, as widening the
        // narrowed one again could be off by a rounding.
        EXPECT_EQ(camera->GetFieldOfView(), 1.0472f);
    }
}

TEST_F(OpticsTest, LookingThroughStopsTheRunAndClosingLevelsTheViewAndResumesIt)
{
    struct Case
    {
        const char* name;
        int32_t viewMode, controlMode;
        bool crouchMeanwhile, runningAfter;
    };
    // Each case starts at a run. The run comes back on closing unless the hunter crouched while
    // looking or had locked controls when the tool was opened.
    const Case cases[] = {
        {"first person", 0, 1, false, true},
        {"from behind", 1, 1, false, true},
        {"crouched meanwhile", 0, 1, true, false},
        {"controls locked", 0, Hunter::kLocked, false, false},
    };
    Binoculars2X binoculars;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        hunter->SetViewMode(c.viewMode, false);
        hunter->controlMode = c.controlMode;
        hunter->running = 1;
        hunter->crouched = 0;
        // The backpack and the HUD differ: both are off while looking, but closing brings back
        // only the HUD.
        hunter->backpackOpen = 1;
        hunter->hudVisible = 1;
        hunter->lookPitch = 0.4f;
        ASSERT_TRUE(counting.SetActiveTool(&binoculars));
        EXPECT_EQ(hunter->viewMode, 0);
        EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
        EXPECT_EQ(hunter->backpackOpen, 0);
        EXPECT_EQ(hunter->hudVisible, 0);
        EXPECT_EQ(host.mouseX, 320);
        EXPECT_EQ(host.mouseY, 240);
        Frame(16);
        EXPECT_EQ(hunter->running, 0);
        // Neither this pitch nor the 0.4 from before opening may survive; closing has to give 0.
        hunter->lookPitch = 0.3f;
        if (c.crouchMeanwhile)
            hunter->crouched = 1;
        EXPECT_FALSE(binoculars.MouseUp(0, 10, 10));
        EXPECT_EQ(counting.activeTool, nullptr);
        EXPECT_EQ(hunter->viewMode, c.viewMode);
        EXPECT_EQ(hunter->controlMode, c.controlMode);
        EXPECT_EQ(hunter->lookPitch, 0.0f);
        EXPECT_EQ(hunter->backpackOpen, 0);
        EXPECT_EQ(hunter->hudVisible, 1);
        EXPECT_EQ(hunter->running, c.runningAfter ? 1 : 0);
    }
    // The last case leaves the controls locked, so the hunter is put back into a plain state.
    hunter->SetViewMode(0, false);
    hunter->controlMode = Hunter::kMouseLook;
}

TEST_F(OpticsTest, EscapeClosesAndIsConsumedOtherKeysReachTheHunt)
{
    RangeFinder6X finder;
    ASSERT_TRUE(counting.SetActiveTool(&finder));
    // KeyDown answers true for a key that goes on to the hunt and false for one the tool has used
    // up.
    EXPECT_TRUE(finder.KeyDown('R'));
    EXPECT_TRUE(finder.KeyDown(0x71));
    EXPECT_EQ(counting.activeTool, &finder);
    EXPECT_FALSE(finder.KeyDown(27));
    EXPECT_EQ(counting.activeTool, nullptr);
    for (int32_t button : {0, 1})
    {
        // Each release closes the tool, so it is opened anew for the second button; the same
        // object can be reused.
        ASSERT_TRUE(counting.SetActiveTool(&finder));
        EXPECT_FALSE(finder.MouseUp(button, 100, 100));
        EXPECT_EQ(counting.activeTool, nullptr);
    }
}

TEST_F(OpticsTest, AHillHidesAnAnimalFromTheRangeFindersButNotTheBinoculars)
{
    // The hill's flat top stands 200 high across x -224..-144 from z 256 to 768; the animal
    // waits behind it.
    Creature* animal = Spawn(-180.0f, 900.0f);
    counting.creatures.AddHead(animal);
    animal->weight = 180;
    // Guards the set-up: if the generated hill moved, the checks below would no longer test a
    // blocked view.
    ASSERT_EQ(terrain->terrain->GetHeightAt(Vector3{-180.0f, 0.0f, 500.0f}), 200.0f);
    const Vector3 eye{-180.0f, 20.0f, 100.0f};
    Look(eye, HeadOf(animal));
    Binoculars2X binoculars;
    RangeFinder4X finder;
    const OpticsReading seen = binoculars.Read(&host.device);
    EXPECT_EQ(seen.aimed, animal);
    EXPECT_TRUE(seen.named);
    EXPECT_EQ(OpticsTool::NameText(*animal), "Test Deer, 180lbs");
    const OpticsReading ranged = finder.Read(&host.device);
    EXPECT_EQ(ranged.aimed, nullptr);
    EXPECT_FALSE(ranged.named);
    // The hill's near face, rising over z 240..256: well short of the animal.
    EXPECT_GT(ranged.range, 140.0f);
    // The eye is at z 100, so the face begins 140 ahead and reaches its top at 156. The finder
    // ranges what the ray meets first even when no animal is aimed at.
    EXPECT_LT(ranged.range, 160.0f);
}

TEST_F(OpticsTest, RangeFindersRangeTheAnimalOrOnHardTheGroundBehindIt)
{
    Creature* animal = Spawn(-200.0f, 230.0f);
    counting.creatures.AddHead(animal);
    const Vector3 head = HeadOf(animal);
    // Ten up and forty back gives a ray about 41.2 long that slopes down, so past the animal it
    // goes on to meet the ground.
    const Vector3 eye = head + Vector3{0.0f, 10.0f, -40.0f};
    Look(eye, head);
    RangeFinder4X finder;
    OpticsReading reading = finder.Read(&host.device);
    ASSERT_EQ(reading.aimed, animal);
    EXPECT_TRUE(reading.named);
    EXPECT_NEAR(reading.range, Length(head - eye), 1.5f);
    // The ray stops at the surface of the head, a little short of its middle.
    EXPECT_LT(reading.range, Length(head - eye));

    // Hard: no name, the ground behind; an object between the animal and the ground is not
    // ranged while the animal is aimed at.
    // A board 1 high where the view's ray comes down to that height.
    const Vector3 direction = (head - eye) * (1.0f / Length(head - eye));
    const float boardDistance = (eye.y - 1.0f) / -direction.y;
    const Vector3 board = eye + direction * boardDistance;
    const int16_t entry = terrain->AddModel(5.0f, 1.0f);
    qTerrainObject* object = terrain->Place(terrain->AddInstance(entry, board.x, 0.0f, board.z));
    ASSERT_NE(object, nullptr);
    Look(eye, head);
    counting.career.difficulty = 2;
    reading = finder.Read(&host.device);
    EXPECT_EQ(reading.aimed, animal);
    EXPECT_FALSE(reading.named);
    // The ray falls 0.2425 per unit, so the board is met about 4.1 before the ground; ranging it
    // by mistake would miss the tolerance by far.
    EXPECT_NEAR(reading.range, GroundDistance(eye, head), 1e-2f);

    // Without the animal the object before the ground is ranged.
    counting.creatures.Remove(animal);
    reading = finder.Read(&host.device);
    EXPECT_EQ(reading.aimed, nullptr);
    EXPECT_NEAR(reading.range, boardDistance, 1e-2f);

    // The sky (away from the hill): nothing to range, no text.
    Look(eye, eye + Vector3{0.0f, 1.0f, -1.0f});
    reading = finder.Read(&host.device);
    EXPECT_EQ(reading.range, kNoHit);
    EXPECT_EQ(RangeFinder4X::RangeText(reading.range), "");
}

TEST(RangeFinderText, YardsAndTheReticleByScreenWidth)
{
    // Three units make a yard, shown with one decimal: 1000 / 3 gives 333.3. Zero and kNoHit both
    // give empty text.
    EXPECT_EQ(RangeFinder4X::RangeText(300.0f), "100.0 yards");
    EXPECT_EQ(RangeFinder4X::RangeText(1000.0f), "333.3 yards");
    EXPECT_EQ(RangeFinder4X::RangeText(0.0f), "");
    EXPECT_EQ(RangeFinder4X::RangeText(kNoHit), "");
    const auto small = RangeFinder4X::PlaceReticle(320, 240);
    // The reticle is centred: 160 - 64 and 120 - 64 for 128 pixels at half scale, 400 - 128 and
    // 300 - 128 for 256 pixels at full scale.
    EXPECT_EQ(small.x, 96);
    EXPECT_EQ(small.y, 56);
    EXPECT_EQ(small.scale, 0.5f);
    const auto large = RangeFinder4X::PlaceReticle(800, 600);
    EXPECT_EQ(large.x, 272);
    EXPECT_EQ(large.y, 172);
    EXPECT_EQ(large.scale, 1.0f);
}

TEST_F(OpticsTest, TheItemTableMakesTheFourOpticsWithTheirPictures)
{
    for (const char* folder : {"Binoc2X", "Binoc4X", "RFinder4X", "RFinder6X"})
        host.device.files[std::string("GameData/Items/") + folder + "/icon.tga"] =
            PictureFile{64, 64, kFormatARGB32, true};
    // The lens pictures exist only in this folder and the range finder ones only in RFinder4X, so
    // the stronger models have to load them from there.
    host.device.files["GameData/Items/Binoc2X/binoc.tga"] = PictureFile{256, 256, kFormatARGB32, true};
    host.device.files["GameData/Items/Binoc2X/crossH.tga"] = PictureFile{64, 64, kFormatARGB32, true};
    host.device.files["GameData/Items/RFinder4X/rangesw.tga"] = PictureFile{320, 240, kFormatRGB24, false};
    host.device.files["GameData/Items/RFinder4X/rangerec.tga"] = PictureFile{256, 256, kFormatARGB32, true};
    host.device.files["GameData/Items/RFinder4X/rangerecsw.tga"] = PictureFile{128, 128, kFormatARGB32, true};
    auto* binoculars = dynamic_cast<Binoculars4X*>(ProvideItemInstance(&host.device, 1));
    ASSERT_NE(binoculars, nullptr);
    EXPECT_EQ(binoculars->crosshair->x, 320 - 32);
    EXPECT_EQ(binoculars->crosshair->y, 240 - 32);
    EXPECT_EQ(binoculars->view.material->srcBlend, 5);
    EXPECT_EQ(binoculars->view.material->dstBlend, 6);
    EXPECT_NE(dynamic_cast<Binoculars2X*>(ProvideItemInstance(&host.device, 0)), nullptr);
    auto* finder = dynamic_cast<RangeFinder6X*>(ProvideItemInstance(&host.device, 16));
    ASSERT_NE(finder, nullptr);
    const auto* overlay = static_cast<const RecordingBitmap*>(finder->overlay);
    // Opaque magenta is the see-through colour, needed because the overlay's RGB24 picture carries
    // no alpha.
    EXPECT_EQ(overlay->colorKey, 0xFFFF00FFu);
    EXPECT_EQ(static_cast<const RecordingBitmap*>(finder->reticle->material.texture)->Label(),
              "GameData/Items/RFinder4X/rangerec.tga");
    // A narrow screen at load: the small reticle.
    host.device.screenWidth = 320;
    host.device.screenHeight = 240;
    RangeFinder4X narrow;
    narrow.Load(&host.device);
    EXPECT_EQ(static_cast<const RecordingBitmap*>(narrow.reticle->material.texture)->Label(),
              "GameData/Items/RFinder4X/rangerecsw.tga");
    // Instances belong to the item table, so the test gives them back by id. Number 15 was not
    // asked for above.
    for (int32_t id : {0, 1, 15, 16})
        DestroyItemInstance(id);
}
