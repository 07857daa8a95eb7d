// The hunter's setup: the body by hunter kind in the worn outfit, the animation speeds, the
// posture blends on the body, and the pack a range or the lodge lets the hunter carry.
#include "HunterFixture.h"

#include "driver/qBitmap.h"
#include "driver/qMaterial.h"
#include "game/equipment/ItemTable.h"
#include "game/hunt/LoadProgress.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/OutfitterScreen.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Runs Hunter::Setup on a fake host and reads the outcome off the hunter, its body model and what
// the device recorded. The career, the shop list in gOutfitterScreen and the speeds file are the
// inputs: a test changes them and calls Setup again, because the fixture has already set the
// hunter up once before the test body starts. Pictures come from the host's file map, while the
// speeds file is a real file below the working directory. AreaPackIds and PlayerSpeedSlot need no
// hunter and are called directly.
constexpr const char* kSpeedsFile = "Objects/player/Anims/Speeds.txt";

class HunterSetupTest : public HunterTest
{
protected:
    // The base fixture runs first, so the copy taken here is the shop list as it stands once the
    // hunt is ready.
    void SetUp() override
    {
        HunterTest::SetUp();
        ProvideItemFiles();
        saved = gOutfitterScreen->items;
    }
    // The shop list is global, so a list left behind by Shop would reach the tests that run later
    // in the same process.
    void TearDown() override
    {
        gOutfitterScreen->items = saved;
        HunterTest::TearDown();
    }
    // The whole line has to be equal, path included; a line that merely contains the text does not
    // count. Lines pile up until a test clears them, so a check for absence needs a clear first.
    bool Logged(const std::string& text) const
    {
        return std::any_of(host.device.debugLines.begin(), host.device.debugLines.end(),
                           [&](const std::string& line) { return line == text; });
    }
    //! The texture name of the body model's material of that name.
    std::string TextureOf(const char* material) const
    {
        // The first material of that name decides. No texture gives an empty name and no such
        // material gives "(no material)", so a failed comparison tells the two apart.
        for (int32_t i = 0; i < hunter->bodyModel->GetMaterialCount(); ++i)
        {
            const qMaterial* m = hunter->bodyModel->GetMaterial(i);
            if (std::strcmp(m->name, material) == 0)
                return m->texture ? m->texture->GetName() : "";
        }
        return "(no material)";
    }
    //! The shop list: items at the ids of the fixture, the rest unnamed.
    void Shop(std::initializer_list<std::tuple<int32_t, const char*, int32_t, const char*>> items)
    {
        ItemList& list = gOutfitterScreen->items;
        // Starting from an empty list drops the items of an earlier Shop call in the same test.
        list = ItemList{};
        // With a count of 60, the ids 70 and 99 in the range test lie outside the list.
        list.count = 60;
        for (const auto& [id, name, category, folder] : items)
        {
            std::strcpy(list.items[id].name, name);
            list.items[id].category = category;
            std::strcpy(list.items[id].folder, folder);
        }
    }
    // A full copy of the shop list, held from SetUp to TearDown.
    ItemList saved;
};

// One hunter goes through the whole table, so each row also checks that Setup can replace the body
// and clothes of the row before.
TEST_F(HunterSetupTest, BodyByHunterKindInTheWornOutfit)
{
    struct Case
    {
        int32_t kind, outfit;
        // What Setup leaves in the career. Kinds outside 0..5 are written back as 0, as the rows
        // with 7 and -1 show.
        int32_t keptKind;
        const char* model;
        const char* body;
        const char* bag;
    };
    // Outfits 6, 7, 8 and 9 are street, winter, forest and desert. The kind picks the model and,
    // from 3 up, fembody instead of malebody; the gun bag depends on the outfit alone. Kind 4 in
    // outfit 8 thus wears fembody_forest and carries gunbag_forest.
    const Case cases[] = {
        {0, 6, 0, "Objects/player/Male_Young", "Objects/player/malebody_street.tga",
         "Objects/player/gunbag_street.tga"},
        {7, 7, 0, "Objects/player/Male_Young", "Objects/player/malebody_winter.tga",
         "Objects/player/gunbag_winter.tga"},
        {-1, 8, 0, "Objects/player/Male_Young", "Objects/player/malebody_forest.tga",
         "Objects/player/gunbag_forest.tga"},
        {1, 9, 1, "Objects/player/Male_Mid", "Objects/player/malebody_desert.tga", "Objects/player/gunbag_desert.tga"},
        {2, 6, 2, "Objects/player/Male_Old", "Objects/player/malebody_street.tga", "Objects/player/gunbag_street.tga"},
        {3, 7, 3, "Objects/player/Female_Young", "Objects/player/fembody_winter.tga",
         "Objects/player/gunbag_winter.tga"},
        {4, 8, 4, "Objects/player/Female_Mid", "Objects/player/fembody_forest.tga", "Objects/player/gunbag_forest.tga"},
        {5, 9, 5, "Objects/player/Female_Old", "Objects/player/fembody_desert.tga", "Objects/player/gunbag_desert.tga"},
        // Outside the four outfits the hunter wears street clothes.
        {5, 10, 5, "Objects/player/Female_Old", "Objects/player/fembody_street.tga",
         "Objects/player/gunbag_street.tga"},
        {0, -1, 0, "Objects/player/Male_Young", "Objects/player/malebody_street.tga",
         "Objects/player/gunbag_street.tga"},
    };
    for (const Case& c : cases)
    {
        hunt->career.hunterKind = c.kind;
        hunt->career.outfit = c.outfit;
        hunter->Setup(1000.0f);
        EXPECT_EQ(hunt->career.hunterKind, c.keptKind) << c.kind;
        ASSERT_NE(hunter->bodyModel, nullptr);
        // Finding the text at position 0 makes it a prefix test, so whatever follows it in the
        // entry's name does not matter.
        EXPECT_EQ(hunter->bodyModel->GetModelEntry()->name.find(c.model), 0u)
            << hunter->bodyModel->GetModelEntry()->name;
        EXPECT_EQ(TextureOf("body"), c.body) << c.kind << " " << c.outfit;
        EXPECT_EQ(TextureOf("gunbag"), c.bag) << c.kind << " " << c.outfit;
        EXPECT_EQ(hunter->bodyModel->scale.x, 0.1f);
        EXPECT_EQ(hunter->bodyModel->position.y, -3.0f);
        // The shadow hangs below the body and the body below bodyFrame, so moving the frame
        // carries both along.
        EXPECT_EQ(hunter->bodyModel->GetParent(), hunter->bodyFrame);
        ASSERT_NE(hunter->blobShadow, nullptr);
        EXPECT_EQ(hunter->blobShadow->GetParent(), hunter->bodyModel);
        EXPECT_EQ(hunter->loaded, 1);
    }

    // The outfitter dresses the body again: the pictures follow the outfit.
    hunt->career.outfit = 8;
    // The model is still that of the last row, kind 0, hence malebody and not fembody.
    hunter->ApplyOutfit();
    EXPECT_EQ(TextureOf("body"), "Objects/player/malebody_forest.tga");
    EXPECT_EQ(TextureOf("gunbag"), "Objects/player/gunbag_forest.tga");

    // A picture that does not load leaves that part as it was, with a warning.
    host.device.files.erase("Objects/player/malebody_winter.tga");
    hunt->career.outfit = 7;
    hunter->ApplyOutfit();
    // The two pictures are loaded independently: the body keeps the forest picture of the step
    // before while the bag already changes to winter.
    EXPECT_EQ(TextureOf("body"), "Objects/player/malebody_forest.tga");
    EXPECT_EQ(TextureOf("gunbag"), "Objects/player/gunbag_winter.tga");
    EXPECT_TRUE(Logged("Warning: Can't load outfit picture Objects/player/malebody_winter.tga"));
}

// Follows one body through idle, kneeling, standing up and walking; every step starts from the
// animation the one before left running.
TEST_F(HunterSetupTest, TwentyOneAnimationsAndAStandingIdleLoopingOnTheBody)
{
    // Animation ids start at 1, and 22 is the first one past the end.
    for (int32_t id = 1; id <= 21; ++id)
        EXPECT_NE(hunter->bodyModel->FindAnimation(id), nullptr) << id;
    EXPECT_EQ(hunter->bodyModel->FindAnimation(22), nullptr);
    // There are two standing idles and either may be playing, so the test takes whichever it
    // finds. The crouched pair 13 and 14 is treated the same way below.
    ASSERT_TRUE(hunter->currentAnimation == 1 || hunter->currentAnimation == 2) << hunter->currentAnimation;
    EXPECT_TRUE(hunter->bodyModel->IsAnimationActive(hunter->currentAnimation));
    // A duration of -1 marks an animation that loops without an end.
    EXPECT_EQ(hunter->bodyModel->GetAnimationDuration(hunter->currentAnimation), -1.0);

    // Kneeling plays the 0.8 s change once and starts the crouched idle 0.3 s before its end.
    const int32_t standing = hunter->currentAnimation;
    hunter->ToggleCrouch();
    EXPECT_TRUE(hunter->bodyModel->IsAnimationActive(12));
    EXPECT_FALSE(hunter->bodyModel->IsAnimationActive(standing));
    ASSERT_TRUE(hunter->currentAnimation == 13 || hunter->currentAnimation == 14) << hunter->currentAnimation;
    // The idle's clock starts below zero to delay it: 0.3 - 0.8 = -0.5, so it begins half a second
    // into the change.
    EXPECT_NEAR(hunter->bodyModel->GetAnimationTime(hunter->currentAnimation), -0.5, 1e-4);
    EXPECT_NEAR(hunter->bodyModel->GetAnimationDuration(12), 0.8, 1e-4);

    // Standing up cuts the kneeling change short and plays the way up.
    hunter->ToggleCrouch();
    EXPECT_FALSE(hunter->bodyModel->IsAnimationActive(12));
    EXPECT_TRUE(hunter->bodyModel->IsAnimationActive(21));
    ASSERT_TRUE(hunter->currentAnimation == 1 || hunter->currentAnimation == 2) << hunter->currentAnimation;
    // The way up delays its idle by the same half second.
    EXPECT_NEAR(hunter->bodyModel->GetAnimationTime(hunter->currentAnimation), -0.5, 1e-4);

    // Walking forward chooses the walk, which replaces the idle on the body.
    Place(-600.0f, -600.0f);
    // Key 17 is W, walk forward.
    Hold(17);
    Frame(20);
    EXPECT_EQ(hunter->currentAnimation, 3);
    EXPECT_TRUE(hunter->bodyModel->IsAnimationActive(3));
}

TEST_F(HunterSetupTest, SpeedsFileSetsTheKeyedAnimationsInAnyCase)
{
    // The fixture's own Setup found no file, so its warning is already in the log and the speeds
    // stand at their default of 1.
    EXPECT_TRUE(Logged(std::string("Warning: No animation speed definition file ") + kSpeedsFile));
    for (float speed : hunter->animationSpeeds)
        EXPECT_EQ(speed, 1.0f);

    // The lines cover a comment, an empty line, a space, a comma and a tab as separators, mixed
    // case and an unknown key. The stream is a temporary that closes at the end of this statement,
    // so the file is complete before Setup reads it.
    std::ofstream(kSpeedsFile) << "/ the hunter's speeds\n\nrun1 1.5\nWalk1,0.75\nCRAWLSTRAFERIGHT1\t2\n"
                                  "Bogus 3\nIdle1 0.5\nEndCrouch1 1.25\n";
    // Without this, the missing-file warning of the first Setup would still be there and the last
    // check would fail.
    host.device.debugLines.clear();
    hunter->Setup(1000.0f);
    float expected[Hunter::kAnimationSpeeds];
    // Animations the file does not mention keep 1.
    std::fill(std::begin(expected), std::end(expected), 1.0f);
    expected[9] = 1.5f;
    expected[3] = 0.75f;
    expected[20] = 2.0f;
    expected[1] = 0.5f;
    expected[21] = 1.25f;
    for (int32_t id = 0; id < Hunter::kAnimationSpeeds; ++id)
    {
        EXPECT_EQ(hunter->animationSpeeds[id], expected[id]) << id;
        // Slot 0 belongs to no animation, so there the table alone is checked.
        if (id > 0)
            EXPECT_EQ(hunter->bodyModel->FindAnimation(id)->speed, expected[id]) << id;
    }
    // An unknown key costs its own line and no more: Idle1 and EndCrouch1 come after Bogus and
    // still take effect.
    EXPECT_TRUE(Logged(std::string("Warning: Unrecognized speed Bogus in ") + kSpeedsFile));
    EXPECT_FALSE(Logged(std::string("Warning: No animation speed definition file ") + kSpeedsFile));
}

TEST_F(HunterSetupTest, EverySpeedKeyNamesItsAnimation)
{
    // The order is the rule here: a key's place in this table plus one is its animation id. Run1
    // at index 8 is animation 9.
    const char* keys[] = {"Idle1",
                          "Idle2",
                          "Walk1",
                          "WalkBack1",
                          "TurnLeft1",
                          "TurnRight1",
                          "StrafeLeft1",
                          "StrafeRight1",
                          "Run1",
                          "RunStrafeLeft1",
                          "RunStrafeRight1",
                          "StartCrouch1",
                          "CrouchIdle1",
                          "CrouchIdle2",
                          "Crawl1",
                          "CrawlBack1",
                          "CrawlTurnLeft1",
                          "CrawlTurnRight1",
                          "CrawlStrafeLeft1",
                          "CrawlStrafeRight1",
                          "EndCrouch1"};
    for (int32_t id = 1; id <= 21; ++id)
        EXPECT_EQ(Hunter::PlayerSpeedSlot(keys[id - 1]), id) << keys[id - 1];
    // Slot 0 means no such key. The whole key has to match, so a missing digit, another digit and
    // a trailing letter are all refused.
    for (const char* key : {"", "Idle", "Run2", "Walk1x", "Die1"})
        EXPECT_EQ(Hunter::PlayerSpeedSlot(key), 0) << key;
}

TEST_F(HunterSetupTest, RangesCarryOnlyTheirItemsAndTheLodgeNone)
{
    // Item 8 shares its name with the bow but has category 3, so the name alone must not let it
    // onto the archery range. "4X Scope" and "6x SCOPE" check that case is ignored.
    Shop({{0, "Recurve Bow", 4, "RecurveBow"},
          {1, "Test Rifle", 4, "Rifle"},
          {2, "4X Scope", 2, "Scope4X"},
          {3, "Binoculars", 2, "Binoc"},
          {4, "Range Finder", 2, "RFinder"},
          {5, "Compound Bow", 4, "CompoundBow"},
          {6, "Canteen", 0, "Canteen"},
          {7, "6x SCOPE", 2, "Scope6X"},
          {8, "Recurve Bow", 3, "Quiver"}});
    struct Case
    {
        int32_t area;
        int32_t pack[Hunter::kPackSlots];
        int32_t carried[Hunter::kPackSlots];
    };
    // On the ranges the kept ids close up at the front in pack order: on the rifle range 0, 6, 5,
    // 3, 4, 70 and 99 drop out and 1, 2, 7 remain. Areas 0 and -1 copy the pack slot for slot,
    // gaps and unlisted ids included, and area -4 empties it.
    const Case cases[] = {
        // The rifle range takes weapons and scopes but no bow.
        {-2, {0, 1, 2, -1, 6, 7, 5, 3, 4, 70, 99, -1}, {1, 2, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        // The archery range takes the bows that are weapons, binoculars and range finders.
        {-3, {0, 1, 2, -1, 6, 7, 5, 3, 4, 8, 99, -1}, {0, 5, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1}},
        {-4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {0, {0, 1, 2, -1, 6, 7, 5, 3, 4, 70, 99, -1}, {0, 1, 2, -1, 6, 7, 5, 3, 4, 70, 99, -1}},
        {-1, {6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0}, {6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0}},
    };
    for (const Case& c : cases)
    {
        int32_t ids[Hunter::kPackSlots];
        Hunter::AreaPackIds(c.area, c.pack, ids);
        EXPECT_TRUE(std::equal(std::begin(ids), std::end(ids), std::begin(c.carried))) << c.area;
    }
}

TEST_F(HunterSetupTest, TheLoadBarStepsThroughTheBodyTheInterfaceAndEachPackSlotUpToNine)
{
    // Percent 2 for the body, 3 for the interface, then 4 + 5/12 of a percent a pack slot:
    // 4.4, 4.8, 5.3, ... 9.0, drawn once for each whole percent.
    std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), -1);
    // No step has been drawn yet, so the first one counts as a change.
    gLoadProgress.lastStep = -1;
    host.device.log.Clear();
    hunter->Setup(1000.0f);
    std::vector<int32_t> percents;
    // The bar is picked out of the recorded calls by its top edge, 374; the arguments are recorded
    // as text.
    for (const RecordedCall& call : host.device.log.calls)
        if (call.name == "FillRect" && call.args.size() == 5 && call.args[1] == "374")
        {
            EXPECT_EQ(call.args[0], "302");
            percents.push_back(std::stoi(call.args[2]));
        }
    // The bar is 206 pixels wide at 100 percent.
    EXPECT_EQ(percents, (std::vector<int32_t>{4, 6, 8, 10, 12, 14, 16, 18}));
    // Empty pack slots advance the bar too: 2 + 12 steps fall on the 8 whole percents 2 to 9, and
    // 206 * 9 / 100 = 18.54 is drawn as 18.
    EXPECT_EQ(gLoadProgress.lastStep, 9);
}

TEST_F(HunterSetupTest, OnTheRifleRangeTheRifleAndScopeTakeF1AndF2AndTheTargetsStay)
{
    // Items with built classes stand in for the bow (the canteen), the rifle (the GPS) and
    // the scope (the camera).
    Shop({{kCanteenItem, "Recurve Bow", 4, "Canteen"}, {27, "Test Rifle", 4, "GPS"}, {46, "4X Scope", 2, "Camera"}});
    // Setup reads the area and the pack from the career, so both are filled in before the call.
    hunt->career.area = -2;
    std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), -1);
    hunt->career.packItems[0] = kCanteenItem;
    hunt->career.packItems[1] = 27;
    hunt->career.packItems[2] = 46;
    hunter->Setup(1000.0f);
    // If the item had no instance, the comparison below would hold with null on both sides, so the
    // test stops here instead.
    ASSERT_NE(GetItemInstance(27), nullptr);
    ASSERT_NE(GetItemInstance(46), nullptr);
    EXPECT_EQ(hunter->quickSlots[0], GetItemInstance(27));
    EXPECT_EQ(hunter->quickSlots[1], GetItemInstance(46));
    const SetupTool targets[] = {SetupTool::Target5,  SetupTool::Target25, SetupTool::Target50,
                                 SetupTool::Target95, SetupTool::TargetIn, SetupTool::TargetOut};
    // F3 to F8 follow the order of the table: slot 2 takes targets[0], slot 7 takes targets[5].
    for (int slot = 2; slot < 8; ++slot)
        EXPECT_EQ(hunter->quickSlots[slot], GetSetupTool(targets[slot - 2])) << slot;
    // The bow was filtered out before any tool was made for it.
    EXPECT_EQ(GetItemInstance(kCanteenItem), nullptr);
    // The rifle and scope were moved to the keys, not copied, so the pack ends up empty.
    EXPECT_TRUE(std::all_of(std::begin(hunter->pack), std::end(hunter->pack), [](Tool* t) { return !t; }));

    // The archery range moves its first six carried items to F1..F6; the rest stay packed.
    Shop({{kCanteenItem, "Compound Bow", 4, "Canteen"}, {27, "Binoculars", 2, "Binoc"}, {46, "Finder", 2, "RFinder"}});
    hunt->career.area = -3;
    // Twelve times the same id leads to one shared instance; 46 in slot 3 and the bow in slot 11
    // show that positions are kept.
    std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), 27);
    hunt->career.packItems[3] = 46;
    hunt->career.packItems[11] = kCanteenItem;
    hunter->Setup(1000.0f);
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(hunter->quickSlots[slot], GetItemInstance(slot == 3 ? 46 : 27)) << slot;
    // F7 and F8 are empty again, so nothing of the rifle range's targets is left over.
    EXPECT_EQ(hunter->quickSlots[6], nullptr);
    EXPECT_EQ(hunter->quickSlots[7], nullptr);
    for (int slot = 0; slot < Hunter::kPackSlots; ++slot)
    {
        // The rest does not move up: slots 0 to 5 become empty and slot 6 is still slot 6.
        Tool* expected = slot < 6 ? nullptr : slot == 11 ? GetItemInstance(kCanteenItem) : GetItemInstance(27);
        EXPECT_EQ(hunter->pack[slot], expected) << slot;
    }
}
} // namespace
