// The species table: the file's lines as records, the look-ups, the speeds keywords and the
// resources each species of an area gets, on the recording device with characters the
// writer makes.
#include "game/hunt/SpeciesTable.h"

#include "SoundFixtures.h"
#include "core/TeskError.h"
#include "game/hunt/CareerRecord.h"
#include "game/platform/GrannyModel.h"
#include "sound/AudioTestOutput.h"
#include "sound/Sound3D.h"
#include "sound/SoundSystem.h"
#include "support/RecordingDevice.h"
#include "tools/anim/CharacterFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
//! A species line: the 25 required fields, then the call sound when given.
std::string Line(int id, int index, const std::string& name, const std::string& model, int status, int value,
                 const std::string& call = "", const std::string& rattles = "n")
{
    // Fields 5 to 25 carry fixed, mostly distinct numbers, so a reader that slips by one column
    // shows up in the record checks: 10 becomes pointsDivisor, 3 spawnGroup, 2 and 6 the spawn
    // range, and the last, 1.25, damageFactor.
    std::string line = std::to_string(id) + "," + std::to_string(index) + "," + name + "," + model + ",10," + rattles +
                       "," + std::to_string(status) + ",3," + std::to_string(value) +
                       ",2,6,100,300,80,12.5,40.25,25,1.0,1.5,2.0,0.7,300.0,0,0,1.25";
    // Without a call no comma is added either, so the line ends after exactly 25 fields and
    // exercises the form that lacks the optional one.
    if (!call.empty())
        line += "," + call;
    return line + "\n";
}

// Matches a part of a logged line, so a test can look for just "Warning: " or for a whole message.
bool Logged(const RecordingDevice& device, const std::string& text)
{
    return std::any_of(device.debugLines.begin(), device.debugLines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class SpeciesTableTest : public testing::Test
{
protected:
    // The body runs before the fixture's members are destroyed, so the list and the device still
    // exist while resources and then records are released.
    ~SpeciesTableTest() override
    {
        UnloadAreaSpecies(species);
        DeleteSpecies(species);
    }

    // The text goes through a real file, opened by its relative name; this relies on the scratch
    // folder being the current directory.
    void Read(const std::string& text)
    {
        folder.WriteText("ainfo.txt", text);
        ReadSpeciesFile(species, "ainfo.txt", &device);
    }

    //! Ids of the list from the head.
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (auto* node = species.head; node; node = node->next)
            ids.push_back(node->item->id);
        return ids;
    }

    CurrentScratchFolder folder;
    RecordingDevice device;
    qList<SpeciesInfo> species;
};
} // namespace

TEST_F(SpeciesTableTest, LinesBecomeRecordsInReverseFileOrder)
{
    // The comment, the empty line and the lone "\r\n" must yield neither a record nor a warning.
    // The extra " " lands in front of the Elk's id, so that line starts with a space and its
    // number must still be read as 7.
    Read("/ comment, 1,2,3\n"
         "\n" +
         Line(4, 4, "Mule Deer", "GameData/Animals/Mule/Mule.grn", 0, 400, "Sound/mulecall.wav", "Yes") +
         Line(40, 41, "Coyote/Wild", "GameData/Animals/Coyote/Coyote.grn", 2, 0) + " " +
         Line(7, 8, "Elk", "GameData/Animals/Elk/Elk.grn", 0, 900) +
         Line(4, 5, " Whitetail", "GameData/Animals/White/White.grn", 0, 500, "", "y") + "\r\n");
    // Records go in at the head: file order 4, 40, 7, 4 reads back as 4, 7, 40, 4. That is also
    // why a search from the head meets the later of two equal ids first.
    EXPECT_EQ(Ids(), (std::vector<int>{4, 7, 40, 4}));
    EXPECT_TRUE(device.debugLines.empty());

    // The later line of two with one id wins; a leading space is part of the text.
    const SpeciesInfo* whitetail = FindSpecies(species, 4);
    ASSERT_NE(whitetail, nullptr);
    // Both records have id 4; index 5 tells the Whitetail from the Mule Deer, whose index is 4.
    EXPECT_EQ(whitetail->index, 5);
    EXPECT_STREQ(whitetail->name, " Whitetail");
    // "y" here and "Yes" on the Mule Deer's line both give 1, while the default "n" gives 0.
    EXPECT_EQ(whitetail->rattles, 1);
    EXPECT_STREQ(whitetail->callSound, "");
    EXPECT_EQ(FindSpecies(species, 99), nullptr);

    // A line that starts with a space is data; '/' inside a line is data.
    ASSERT_NE(FindSpecies(species, 7), nullptr);
    EXPECT_STREQ(FindSpecies(species, 40)->name, "Coyote/Wild");

    // The first line of the file sits at the tail. FindSpecies cannot reach this record, because
    // the Whitetail hides it under the same id.
    const SpeciesInfo* mule = species.tail->item;
    EXPECT_STREQ(mule->modelPath, "GameData/Animals/Mule/Mule.grn");
    EXPECT_STREQ(mule->callSound, "Sound/mulecall.wav");
    EXPECT_EQ(mule->rattles, 1);
    EXPECT_EQ(mule->pointsDivisor, 10);
    EXPECT_EQ(mule->status, 0);
    EXPECT_EQ(mule->spawnGroup, 3);
    EXPECT_EQ(mule->value, 400);
    EXPECT_EQ(mule->spawnMin, 2);
    EXPECT_EQ(mule->spawnMax, 6);
    EXPECT_EQ(mule->weightMin, 100);
    EXPECT_EQ(mule->weightMax, 300);
    EXPECT_EQ(mule->health, 80);
    EXPECT_FLOAT_EQ(mule->walkSpeed, 12.5f);
    EXPECT_FLOAT_EQ(mule->runSpeed, 40.25f);
    EXPECT_EQ(mule->alarmThreshold, 25);
    EXPECT_FLOAT_EQ(mule->reserved1, 1.0f);
    EXPECT_FLOAT_EQ(mule->hearing, 1.5f);
    EXPECT_FLOAT_EQ(mule->smell, 2.0f);
    EXPECT_FLOAT_EQ(mule->viewCone, 0.7f);
    EXPECT_FLOAT_EQ(mule->smellRange, 300.0f);
    EXPECT_FLOAT_EQ(mule->damageFactor, 1.25f);
    EXPECT_EQ(FindSpecies(species, 40)->rattles, 0);
}

TEST_F(SpeciesTableTest, LinesTheFormatDoesNotAllowAreLeftOutWithAWarning)
{
    // One character too many: 256 is refused, while the good line in the loop below carries a name
    // of 255, the longest accepted.
    const std::string longText(256, 'n');
    struct Case
    {
        const char* what;
        std::string line;
    } cases[] = {
        {"24 fields", "1,1,Deer,Deer.grn,10,n,0,3,100,2,6,100,300,80,12,40,25,1,1,2,0.7,300,0,0\n"},
        {"name of 256", Line(1, 1, longText, "Deer.grn", 0, 1)},
        {"model of 256", Line(1, 1, "Deer", longText, 0, 1)},
        {"call of 256", Line(1, 1, "Deer", "Deer.grn", 0, 1, longText)},
        {"id 126", Line(126, 1, "Deer", "Deer.grn", 0, 1)},
        {"id -1", Line(-1, 1, "Deer", "Deer.grn", 0, 1)},
        {"index 126", Line(1, 126, "Deer", "Deer.grn", 0, 1)},
        {"index -3", Line(1, -3, "Deer", "Deer.grn", 0, 1)},
        {"1100 characters", Line(1, 1, std::string(1100, 'q'), "Deer.grn", 0, 1)},
    };
    // A bad line comes first and a good one with id 2 follows. Finding exactly {2} shows that the
    // reader drops the bad line and carries on, and that the 1100 character line is consumed whole
    // instead of its rest turning up as another record.
    for (const Case& c : cases)
    {
        // Records and warnings of the previous case must go, or its warning would satisfy this
        // case's check.
        DeleteSpecies(species);
        device.debugLines.clear();
        Read(c.line + Line(2, 2, std::string(255, 'k'), "Deer.grn", 0, 1));
        EXPECT_EQ(Ids(), (std::vector<int>{2})) << c.what;
        EXPECT_TRUE(Logged(device, "Warning: ")) << c.what;
    }
}

TEST_F(SpeciesTableTest, AMissingFileThrowsItsName)
{
    // Caught by hand because the message matters too: it has to carry the path that could not be
    // opened.
    try
    {
        ReadSpeciesFile(species, kSpeciesFile, &device);
        FAIL() << "no error";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.what(), "Can't open GameData/Animals/ainfo.txt");
    }
}

TEST_F(SpeciesTableTest, VarmintKillsAreCountedBySpeciesId)
{
    // Index and id differ on purpose for the two varmints, 40 with 41 and 42 with 43, so counting
    // by the wrong one gives a different total.
    Read(Line(40, 41, "Coyote", "C.grn", 2, 0) + Line(42, 43, "Crow", "R.grn", 2, 0) +
         Line(4, 4, "Mule", "M.grn", 0, 10));
    CareerRecord career;
    // Row 1 gives 3 + 2 = 5 for ids 40 and 42. The other entries are decoys: 100 sits at the
    // Coyote's index, 50 belongs to a species of status 0, and 9 is in another row.
    career.kills[1][40] = 3;
    career.kills[1][41] = 100;
    career.kills[1][42] = 2;
    career.kills[1][4] = 50;
    career.kills[0][40] = 9;
    // Starting at -1 shows that both results are written, even the one that ends as 0.
    int32_t total = -1, other = -1;
    CountVarmints(species, career, 1, &total, &other);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(other, 0);
}

// Slots count from 1 within the animation list of a kind, so RivalWalk1, HelperIdle1 and
// AlertIdle1 share slot 1. Slot 0 means no match. Letter case is ignored, but the whole word must
// fit: "Walk" is not taken for Walk1.
TEST(SpeedKeywordTest, EveryKeywordNamesItsSlot)
{
    const std::pair<const char*, int> table[] = {
        {"RivalWalk1", 1},
        {"RivalRun1", 2},
        {"RivalFire", 3},
        {"RivalIdle1", 4},
        {"RivalIdle2", 5},
        {"HelperIdle1", 1},
        {"HelperTalk1", 2},
        {"AlertIdle1", 1},
        {"AlertIdle2", 2},
        {"Die1", 3},
        {"Die2", 4},
        {"Die3", 5},
        {"Die4", 6},
        {"EatIdle1", 7},
        {"Idle1", 8},
        {"Idle2", 9},
        {"IdleLayDown1", 10},
        {"IdleSleep1", 11},
        {"IdleGetUp1", 12},
        {"PainIdle", 13},
        {"PainRun", 14},
        {"Run1", 15},
        {"RunDie1", 16},
        {"RunDie2", 17},
        {"Walk1", 18},
        {"Walk2", 19},
        {"PainHead1", 20},
        {"PainBody1", 21},
        {"PainRFrontLeg1", 22},
        {"PainLFrontLeg1", 23},
        {"PainRBackLeg1", 24},
        {"PainLBackLeg1", 25},
        {"DieHead1", 26},
        {"DieHead2", 27},
        {"DieHeart1", 28},
        {"DieHeart2", 29},
        {"DieHeart3", 30},
        {"DieHeart4", 31},
        {"DieNeck1", 32},
        {"dieneck1", 32},
        {"DIE1", 3},
        {"Die5", 0},
        {"Walk", 0},
        {"", 0},
    };
    for (const auto& [keyword, slot] : table)
        EXPECT_EQ(SpeedSlot(keyword), slot) << keyword;
}

// One record is changed step by step, so later blocks inherit the path, id and status set earlier.
// A file's position is its speed slot minus one: AlertIdle1 has slot 1 and its clip is at position
// 0, DieNeck1 has slot 32 and its clip is at 31.
TEST(SpeciesFilesTest, AnimationsFollowTheKindOfSpecies)
{
    SpeciesInfo info;
    std::strcpy(info.modelPath, "GameData/Animals/Bear/Bear.grn");
    info.id = 20;
    SpeciesFiles files = SpeciesModelFiles(info, 0);
    ASSERT_EQ(files.animations.size(), 32u);
    EXPECT_EQ(files.model, "GameData/Animals/Bear/Bear.grn");
    EXPECT_EQ(files.animations[0], "GameData/Animals/Bear/Anims/AlertIdle_01.grn");
    EXPECT_EQ(files.animations[21], "GameData/Animals/Bear/Anims/Pain_RLeg_01.grn");
    EXPECT_EQ(files.animations[31], "GameData/Animals/Bear/Anims/Death-Neck_01.grn");

    info.id = 12 - 1; // the deer family reads the shared folder with its own substitutes
    files = SpeciesModelFiles(info, 0);
    // By the keyword slots these are PainHead1 (20), DieHeart4 (31) and DieNeck1 (32). The deer
    // list fills them with a pain idle and two running deaths, so the slot numbers keep their
    // places.
    EXPECT_EQ(files.animations[19], "GameData/Animals/DeerAnims/PainIdle_01.grn");
    EXPECT_EQ(files.animations[30], "GameData/Animals/DeerAnims/RunDie_01.grn");
    EXPECT_EQ(files.animations[31], "GameData/Animals/DeerAnims/RunDie_02.grn");

    // Varmints repeat a clip where others have their own: AlertIdle2 gets AlertIdle_01, EatIdle1
    // gets Idle_01, and RunDie2 and DieNeck1 both get RunDie_01. The list still reaches position
    // 31, which keeps the slots valid.
    info.id = 50;
    info.status = kSpeciesVarmint;
    files = SpeciesModelFiles(info, 0);
    EXPECT_EQ(files.animations[1], "GameData/Animals/Bear/Anims/AlertIdle_01.grn");
    EXPECT_EQ(files.animations[6], "GameData/Animals/Bear/Anims/Idle_01.grn");
    EXPECT_EQ(files.animations[16], "GameData/Animals/Bear/Anims/RunDie_01.grn");
    EXPECT_EQ(files.animations[31], "GameData/Animals/Bear/Anims/RunDie_01.grn");

    // A protected species has just two clips, matching HelperIdle1 and HelperTalk1 in slots 1 and
    // 2.
    info.status = kSpeciesProtected;
    files = SpeciesModelFiles(info, 0);
    EXPECT_EQ(files.animations, (std::vector<std::string>{"GameData/Animals/Bear/Anims/Idle01.grn",
                                                          "GameData/Animals/Bear/Anims/Talking01.grn"}));

    // The index decides before the status, which is still protected here. Levels 1 and 7 name a
    // rival; 0, 8 and -1 lie outside and give an empty model path.
    info.index = kRivalIndex;
    for (int level : {0, 8, -1})
        EXPECT_TRUE(SpeciesModelFiles(info, level).model.empty()) << level;
    // The rival's files ignore modelPath, still the Bear's, and the level picks between bow and
    // gun clips as well as the model.
    files = SpeciesModelFiles(info, 7);
    EXPECT_EQ(files.model, "GameData/Animals/Rival/Amos Tobrecht/AmosTobrecht.grn");
    EXPECT_EQ(files.animations[2], "GameData/Animals/Rival/RivalAnims/Bow_Shoot.grn");
    files = SpeciesModelFiles(info, 1);
    EXPECT_EQ(files.model, "GameData/Animals/Rival/Orrin Dalby/OrrinDalby.grn");
    EXPECT_EQ(files.animations[4], "GameData/Animals/Rival/RivalAnims/Gun_Idle02.grn");
}

namespace
{
// An area's species on characters the writer makes: a bear in season with a call, a closed
// season wolf, a warden and a stray waypoint id.
class AreaSpeciesTest : public SpeciesTableTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(system.Create(1, 4, 22050, ".\\Miles"), 0);
        system.Init3D();
        ASSERT_EQ(system.Open3DProvider(0), 0);
        const Character body = FourLeggedCharacter();
        // The same model bytes and the same clip bytes serve for each file written below; the
        // tests look at which files are found, not at how they differ.
        const std::vector<uint8_t> model = WriteCharacter(body);
        const std::vector<uint8_t> clip = WriteCharacter(AnimationOnly(body, body.clips[0]));
        for (const char* folderName : {"Bear", "Wolf", "Warden"})
        {
            const std::string base = std::string("GameData/Animals/") + folderName + "/";
            std::filesystem::create_directories(folder.Path() / base / "Anims");
            folder.Write(base + folderName + ".glb", model);
            // The probe asks SpeciesModelFiles for the names, so the folders follow the real
            // lists. Going through both statuses puts the 32-clip set and the two-clip set in each
            // folder. Id 50 avoids the shared deer folder.
            SpeciesInfo probe;
            std::strcpy(probe.modelPath, (base + folderName + ".grn").c_str());
            probe.id = 50;
            for (int status : {kSpeciesGame, kSpeciesProtected})
            {
                probe.status = status;
                for (const std::string& file : SpeciesModelFiles(probe, 0).animations)
                    folder.Write(file.substr(0, file.size() - 4) + ".glb", clip);
            }
        }
        // Covers a comment, a space and a comma as separators, a keyword without a slot and a
        // keyword without a number. The Warden's file adds a tab, and Walk1, a known keyword too
        // high for a two-clip species.
        folder.WriteText("GameData/Animals/Bear/Speeds.txt", "/ speeds\nDie1 2.5\nDieNeck1,0.5\n"
                                                             "Bogus 3\nWalk2\n");
        folder.WriteText("GameData/Animals/Warden/Speeds.txt", "HelperTalk1\t1.75\nWalk1 2\n");
        folder.Write("Sound/bear.wav", MakeWav(WavLayout{}));
        // The value -1 marks the Wolf's season as closed. The Lynx borrows the Wolf's model, so
        // its files exist, and it can stay unloaded only because id 62 is not among the waypoints.
        Read(Line(60, 60, "Bear", "GameData/Animals/Bear/Bear.grn", 0, 300, "Sound/bear.wav") +
             Line(61, 61, "Wolf", "GameData/Animals/Wolf/Wolf.grn", 0, -1) +
             Line(25, 25, "Warden", "GameData/Animals/Warden/Warden.grn", 1, -1) +
             Line(62, 62, "Lynx", "GameData/Animals/Wolf/Wolf.grn", 0, 10));
        career.missionGame[60] = 4;
        context.device = &device;
        context.soundSystem = &system;
        // The context keeps a pointer, so a test can still change the career after SetUp and the
        // next call sees it.
        context.career = &career;
        // 500 and -2 fall outside the ids 0 to 125 and must be passed over without touching the
        // set.
        context.waypointIds = {60, 61, 500, -2};
        context.progress = [this](int percent) { progress.push_back(percent); };
    }

    SilentPolicy policy;
    SoundSystem system;
    CareerRecord career;
    AreaSpeciesContext context;
    std::vector<int> progress;
};
} // namespace

TEST_F(AreaSpeciesTest, SpeciesOfTheAreaGetModelAnimationsSpeedsAndCall)
{
    LoadAreaSpecies(species, context);
    const SpeciesInfo* bear = FindSpecies(species, 60);
    ASSERT_TRUE(bear->templateModel);
    EXPECT_EQ(bear->templateModel->scale.x, 0.1f);
    EXPECT_EQ(bear->templateModel->scale.z, 0.1f);
    // Slots 1 to 32 index the vector directly, so it has 33 entries and entry 0 belongs to no
    // keyword.
    ASSERT_EQ(bear->animationSpeeds.size(), 33u);
    EXPECT_FLOAT_EQ(bear->animationSpeeds[3], 2.5f);
    EXPECT_FLOAT_EQ(bear->animationSpeeds[32], 0.5f);
    EXPECT_FLOAT_EQ(bear->animationSpeeds[19], 1.0f) << "a line without a speed is ignored";
    // The speeds must also reach the model's animations, which are numbered by the same slots: 3
    // is Die1 and 32 is DieNeck1.
    EXPECT_DOUBLE_EQ(bear->templateModel->FindAnimation(3)->speed, 2.5);
    EXPECT_DOUBLE_EQ(bear->templateModel->FindAnimation(32)->speed, 0.5);
    EXPECT_EQ(bear->areaGroup, 4) << "the mission's count replaces the group";
    ASSERT_TRUE(bear->callSoundObject);
    EXPECT_FLOAT_EQ(bear->callSoundObject->maxDistance, 1000.0f);
    EXPECT_FLOAT_EQ(bear->callSoundObject->minDistance, 10.0f);
    EXPECT_TRUE(Logged(device, "Warning: Unrecognized speed Bogus in GameData/Animals/Bear/Speeds.txt"));

    // A closed season loads only with the protected species setting; the warden always.
    EXPECT_FALSE(FindSpecies(species, 61)->templateModel);
    EXPECT_FALSE(FindSpecies(species, 62)->templateModel) << "not in the area";
    const SpeciesInfo* warden = FindSpecies(species, 25);
    ASSERT_TRUE(warden->templateModel);
    EXPECT_FALSE(warden->callSoundObject);
    // Two clips plus the unused entry 0. Walk1 has slot 18, beyond this vector, so it has to end
    // in a warning instead of a write.
    ASSERT_EQ(warden->animationSpeeds.size(), 3u);
    EXPECT_FLOAT_EQ(warden->animationSpeeds[2], 1.75f);
    EXPECT_TRUE(Logged(device, "Warning: Speed Walk1 in GameData/Animals/Warden/Speeds.txt"));
    EXPECT_EQ(warden->areaGroup, 3);
    // Four reports for four records, although just two of them load. The values fit 90 + 10 * i /
    // 4 cut to whole numbers: 92.5 gives 92 and 97.5 gives 97.
    EXPECT_EQ(progress, (std::vector<int>{92, 95, 97, 100}));

    // Unloading first makes the second load start from bare records, and the cleared log ties the
    // next warning to that load.
    UnloadAreaSpecies(species);
    context.protectedSpecies = true;
    device.debugLines.clear();
    LoadAreaSpecies(species, context);
    const SpeciesInfo* wolf = FindSpecies(species, 61);
    ASSERT_TRUE(wolf->templateModel);
    // With no speeds file the vector still gets its full size, filled with 1.0, so a look-up by
    // slot stays in range.
    EXPECT_EQ(wolf->animationSpeeds, std::vector<float>(33, 1.0f));
    EXPECT_TRUE(Logged(device, "Warning: No animation speed definition file GameData/Animals/Wolf/Speeds.txt"));

    UnloadAreaSpecies(species);
    // Unloading takes the resources but keeps the records, which is what allowed the second load
    // above.
    for (auto* node = species.head; node; node = node->next)
    {
        EXPECT_FALSE(node->item->templateModel);
        EXPECT_TRUE(node->item->animationSpeeds.empty());
        EXPECT_FALSE(node->item->callSoundObject);
    }
}

// The set is one flag per id from 0 to 125. Waypoints give 60 and 61, and 25 to 30 are set without
// any waypoint. Flag 12 depends on the career: clear at rival level 0, set at level 9.
TEST_F(AreaSpeciesTest, TheAreaSetTakesWaypointsTheRivalAndThePeople)
{
    career.rivalLevel = 0;
    std::vector<uint8_t> set = AreaSpeciesSet(context);
    ASSERT_EQ(set.size(), 126u);
    for (int id = 0; id < 126; ++id)
        EXPECT_EQ(set[id], id == 60 || id == 61 || (id >= 25 && id <= 30)) << id;
    career.rivalLevel = 9;
    EXPECT_EQ(AreaSpeciesSet(context)[12], 1);
}

TEST_F(AreaSpeciesTest, AMissingAnimationThrowsAndLeavesTheSpeciesEmpty)
{
    // Walk_02 is one clip among many, so the load fails although the model file itself is present.
    // The record must not be left with a model that lacks animations.
    std::filesystem::remove(folder.Path() / "GameData/Animals/Bear/Anims/Walk_02.glb");
    EXPECT_THROW(LoadAreaSpecies(species, context), TeskError);
    EXPECT_FALSE(FindSpecies(species, 60)->templateModel);
}
