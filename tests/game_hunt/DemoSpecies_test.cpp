// The demo data set's species loaded as an area loads them, on the GL driver: every model,
// animation, speeds file and call sound the species table names is there.
#include "DemoAnimals.h"
#include "DemoDataFixture.h"
#include "game/shell/ConversationScript.h"
#include "DriverHarness.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/SpeciesTable.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyModel.h"
#include "platform/os/FolderGuard.h"
#include "sound/AudioTestOutput.h"
#include "sound/SoundSystem.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{
// Prepares a device, a sound system and the parsed species list, but loads no species itself: each
// test sets career.rivalLevel and calls LoadAreaSpecies. The context points at the fixture's own
// career and sound system, so a new rival level reaches the next load without refilling the
// context.
class DemoSpeciesTest : public DemoDataTest
{
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        // Must come before the sound and species steps, because they use relative paths such as
        // .\Miles that have to resolve under the data root.
        std::filesystem::current_path(Root());
        // A failed assertion here skips the test body but TearDown still runs, so it has to cope
        // with a species list that was never filled.
        ASSERT_TRUE(harness.Start()) << harness.Error();
        ASSERT_EQ(system.Create(1, 4, 22050, ".\\Miles"), 0);
        system.Init3D();
        ASSERT_EQ(system.Open3DProvider(0), 0);
        ReadSpeciesFile(species, kSpeciesFile, harness.Device());
        // Lists the id of every species in the table, so that one load asks for all of them.
        for (auto* node = species.head; node; node = node->next)
            context.waypointIds.push_back(node->item->id);
        context.device = harness.Device();
        context.soundSystem = &system;
        context.career = &career;
        context.protectedSpecies = true;
    }

    void TearDown() override
    {
        // Unloading comes before deleting because it needs the list entries. The device and sound
        // system are members, so they outlive this call. A test that has already unloaded gets
        // here too, which makes a second unload a normal case.
        UnloadAreaSpecies(species);
        DeleteSpecies(species);
    }

    // Valid only while the species is loaded and the slot is filled, since neither pointer is
    // checked. The name is returned as a string of its own.
    static std::string AnimationName(const SpeciesInfo& info, int slot)
    {
        return info.templateModel->FindAnimation(slot)->file->name;
    }

    // Declared first, so it is constructed before SetUp changes the working folder and destroyed
    // after the other members.
    FolderGuard folder;
    DriverHarness harness{64, 48};
    SilentPolicy policy;
    SoundSystem system;
    CareerRecord career;
    AreaSpeciesContext context;
    qList<SpeciesInfo> species;
};
} // namespace

TEST_F(DemoSpeciesTest, EveryRivalLevelAndEverySpeciesLoads)
{
    // Each pass ends by unloading, so what a level is checked against comes from its own load and
    // not from the level before.
    for (int level = 1; level <= 7; ++level)
    {
        career.rivalLevel = level;
        ASSERT_NO_THROW(LoadAreaSpecies(species, context)) << level;
        for (auto* node = species.head; node; node = node->next)
            EXPECT_TRUE(node->item->templateModel) << node->item->name;
        // The rival is one table entry, id 12, whose model and clips change with the level. The
        // entry must exist, as the result is dereferenced unchecked.
        const SpeciesInfo& rival = *FindSpecies(species, 12);
        if (level == 3)
        {
            EXPECT_NE(rival.templateModel->GetModelEntry()->name.find("Rival/Cole Varnum/ColeVarnum"),
                      std::string::npos);
            const char* clips[] = {"Gun_Walk", "Gun_Run", "Gun_Shoot", "Gun_Idle01", "Gun_Idle02"};
            // Slots count from 1 and the array from 0: slot 1 is matched with Gun_Walk, slot 5
            // with Gun_Idle02.
            for (int slot = 1; slot <= 5; ++slot)
                EXPECT_NE(AnimationName(rival, slot).find(std::string("RivalAnims/") + clips[slot - 1]),
                          std::string::npos);
        }
        if (level == 5)
        {
            // The same five slots hold bow clips at this level; only the folder and prefix are
            // compared.
            for (int slot = 1; slot <= 5; ++slot)
                EXPECT_NE(AnimationName(rival, slot).find("RivalAnims/Bow_"), std::string::npos);
        }
        // Six speeds give indices 0 to 5, enough to index directly by the slots 1 to 5.
        EXPECT_EQ(rival.animationSpeeds.size(), 6u);
        UnloadAreaSpecies(species);
    }
}

TEST_F(DemoSpeciesTest, EachSpeciesHasItsFolderTheDeerFamilySharesOneAndUnloadingLeavesNothing)
{
    // The demo's species keep their animations beside their models; a species of the deer
    // family (ids below 13), here a second whitetail, takes the shared folder's.
    const SpeciesInfo& whitetail = *FindSpecies(species, DemoSpeciesId::kWhitetail);
    std::string why;
    // Reuses the demo whitetail's model path, so the different animation folders found below
    // cannot come from a different model.
    const std::string text = std::string("1,1,Whitetail Deer,") + whitetail.modelPath +
                             ",20,y,0,3,400,4,8,90,300,100,14.0,60.0,30,0,1.0,1.0,0.5,400,0,0,2.5";
    std::vector<std::string> words;
    // Splits at commas and keeps empty fields. The first comma is at 1, giving "1"; start becomes
    // 2, the next comma is at 3, and so on. After the last field find returns npos, the rest is
    // taken and the loop ends.
    for (size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1)
    {
        comma = text.find(',', start);
        words.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    }
    std::unique_ptr<SpeciesInfo> line = ParseSpeciesLine(words, why);
    ASSERT_TRUE(line) << why;
    // The list stores a plain pointer, so the unique_ptr must let go or it would delete the entry
    // while the list still holds it.
    SpeciesInfo* family = line.release();
    species.AddHead(family);
    // SetUp collected the ids before this species existed, so its id has to be added by hand.
    context.waypointIds.push_back(1);
    career.rivalLevel = 2;
    LoadAreaSpecies(species, context);
    ASSERT_TRUE(whitetail.templateModel);
    EXPECT_NE(AnimationName(whitetail, 1).find("GameData/Animals/Whitetail/Anims/AlertIdle_01"), std::string::npos);
    // Slot 32 differs in clip as well as folder: Death-Neck_01 here, RunDie_02 for the family
    // species.
    EXPECT_NE(AnimationName(whitetail, 32).find("GameData/Animals/Whitetail/Anims/Death-Neck_01"), std::string::npos);
    EXPECT_FLOAT_EQ(whitetail.animationSpeeds[15], 1.3f);
    EXPECT_EQ(whitetail.rattles, 1);
    EXPECT_TRUE(whitetail.callSoundObject);
    ASSERT_TRUE(family->templateModel);
    EXPECT_NE(AnimationName(*family, 1).find("GameData/Animals/DeerAnims/AlertIdle_01"), std::string::npos);
    EXPECT_NE(AnimationName(*family, 32).find("GameData/Animals/DeerAnims/RunDie_02"), std::string::npos);
    const SpeciesInfo& bear = *FindSpecies(species, DemoSpeciesId::kBlackBear);
    EXPECT_NE(AnimationName(bear, 20).find("GameData/Animals/Bear/Anims/Pain_Head_01"), std::string::npos);
    // Any index from 0 up counts as found, so a bone at index 0 passes.
    for (const char* bone : {"Bip01 Head", "Bip01 Spine4", "Bip01 Ponytail21", "Bip01 R Toe0", "Bip01 Neck3"})
        EXPECT_GE(bear.templateModel->GetBoneIndex(bone), 0) << bone;

    UnloadAreaSpecies(species);
    // The entries stay in the list after unloading, the added one included; only what the load
    // gave them is gone.
    for (auto* node = species.head; node; node = node->next)
    {
        EXPECT_FALSE(node->item->templateModel);
        EXPECT_TRUE(node->item->animationSpeeds.empty());
        EXPECT_FALSE(node->item->callSoundObject);
    }
}

// The demo's talks: every area's warden and expert hunter open on a menu, reach the four
// action targets between them, and every voice a page names is there.
using DemoConversationTest = DemoDataTest;

TEST_F(DemoConversationTest, EveryAreaHasBothTalksWithTheirVoices)
{
    const std::filesystem::path root = Root();
    for (int map = 1; map <= 8; ++map)
        for (const char* person : {"Warden", "ExpertHunter"})
        {
            const std::filesystem::path path =
                root / ("GameData/Converse/Map" + std::to_string(map) + "/" + person + ".cnv");
            const std::vector<uint8_t> bytes = ReadBytes(path);
            ASSERT_FALSE(bytes.empty()) << path;
            const std::string script(bytes.begin(), bytes.end());
            ConversationEntry first;
            // Entry 1 is where a talk opens, so it must exist before its type and first target are
            // examined.
            ASSERT_TRUE(FindConversationEntry(script, 1, &first, nullptr)) << path;
            EXPECT_EQ(first.type, ConversationEntry::kMenu) << path;
            EXPECT_EQ(first.targets.front(), ConversationEntry::kHeading) << path;
            // Ids the script lacks are passed over without failing, so numbering may have gaps. A
            // warning from the lookup does fail the test, through the callback.
            for (int32_t id = 1; id <= 21; ++id)
            {
                ConversationEntry entry;
                if (FindConversationEntry(script, id, &entry, [&](const std::string& w) { ADD_FAILURE() << w; }) &&
                    !entry.voice.empty())
                    EXPECT_TRUE(std::filesystem::exists(root / "Sound/Converse" / entry.voice)) << entry.voice;
            }
        }
    const std::vector<uint8_t> expert = ReadBytes(root / "GameData/Converse/Map1/ExpertHunter.cnv");
    const std::string script(expert.begin(), expert.end());
    std::vector<int32_t> actions;
    // Collects targets from entry 1 and then entry 21, keeping those of 10000 or more. The
    // comparison below is exact, so a missing, repeated or reordered action fails.
    for (int32_t id : {1, 21})
    {
        ConversationEntry entry;
        ASSERT_TRUE(FindConversationEntry(script, id, &entry, nullptr));
        for (int32_t target : entry.targets)
            if (target >= 10000)
                actions.push_back(target);
    }
    EXPECT_EQ(actions, (std::vector<int32_t>{10000, 10001, 10002, 10003}));
    ConversationEntry welcome;
    ASSERT_TRUE(FindConversationEntry(script, 2, &welcome, nullptr)) << "the entry the outfitter and shop hand back to";
    for (const char* picture : {"GameData/Menus/ESCMenu/Background.tga", "GameData/Menus/ESCMenu/EndGameB.tga",
                                "GameData/Menus/BuyTags/BuyTagsBG.tga", "GameData/Menus/BuyTags/ContinueB.tga",
                                "GameData/Menus/Trophy/trophy.tga", "GameData/Menus/Trophy/okB.tga",
                                "GameData/Menus/Converse/ConverseBG.tga", "GameData/Menus/Converse/ByeO.tga"})
        EXPECT_TRUE(std::filesystem::exists(root / picture)) << picture;
}

// The lodge's unarmed rivals with their two animations, and a trophy head for every species
// the hunt scores.
TEST_F(DemoConversationTest, TheLodgeRivalsAndTheTrophyHeadsAreThere)
{
    const std::filesystem::path root = Root();
    // Builds paths such as GameData/Animals/Rival/Cole Varnum/ColeVarnum_noweapon.glb and checks
    // only that the file exists; nothing is loaded.
    for (const char* model : {"Orrin Dalby/OrrinDalby", "Wade Pellam/WadePellam", "Cole Varnum/ColeVarnum",
                              "Hale Brisco/HaleBrisco", "Ned Colvane/NedColvane", "Roy Tessing/RoyTessing"})
        EXPECT_TRUE(std::filesystem::exists(root / (std::string("GameData/Animals/Rival/") + model + "_noweapon.glb")))
            << model;
    for (const char* clip : {"Casual", "Casual_Sit"})
        EXPECT_TRUE(std::filesystem::exists(root / (std::string("GameData/Animals/Rival/RivalAnims/") + clip + ".glb")))
            << clip;
    using namespace DemoSpeciesId;
    // Head pictures are named by the species id in decimal, so changing an id means renaming its
    // picture.
    for (int id : {kWhitetail, kMuleDeer, kElk, kBlackBear, kTurkey, kPronghorn, kMoose})
        EXPECT_TRUE(std::filesystem::exists(root / ("GameData/Menus/Trophy/Heads/" + std::to_string(id) + ".tga")))
            << id;
}
