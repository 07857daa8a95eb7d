// Entering and leaving an area on the recording device: the application started in the demo
// data set, the demo area loaded into the hunt session with a definition file the test
// writes beside it, and unloaded again.
#include "DemoGameFixture.h"
#include "DemoAnimals.h"
#include "GameDemoArea.h"
#include "core/BoundingBox.h"
#include "core/TeskError.h"
#include "game/equipment/AreaObjects.h"
#include "game/equipment/Atv.h"
#include "game/equipment/Boat.h"
#include "game/equipment/BoatRules.h"
#include "game/equipment/Gps.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/TrackFinder.h"
#include "game/hunt/ChildList.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/LoadProgress.h"
#include "game/hunt/RainEffect.h"
#include "game/hunt/RivalHunter.h"
#include "game/hunt/SnowEffect.h"
#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/EscMenuPanel.h"
#include "game/shell/GameApp.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/HunterProfile.h"
#include "game/shell/ImageButton.h"
#include "game/shell/LoadGamePanel.h"
#include "game/shell/LodgeScreen.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/NewGamePreparation.h"
#include "game/shell/ScoreTable.h"
#include "game/shell/SummaryScreen.h"
#include "game/shell/SavedGameSession.h"
#include "game/shell/TestStart.h"
#include "game/shell/WindowMessage.h"
#include "model/TeskFile.h"
#include "pack/PackFile.h"
#include "platform/input/TestDevices.h"
#include "props/MarkerProps.h"
#include "props/qTerrainObject.h"
#include "render/qMesh.h"
#include "sound/Sound3D.h"
#include "terrain/FixedText.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <algorithm>
#include <fstream>

namespace
{
using Journal = std::vector<std::string>;

//! The session with its loading steps and the later issues' steps noted.
class JournalHunt : public HuntSession
{
public:
    // The journal is borrowed: the session writes into the fixture's list through this pointer, so
    // the list has to outlive the session.
    explicit JournalHunt(Journal* journal) : journal(journal) {}
    Journal* journal;

protected:
    void ShowProgress(int percent, const char* text) override
    {
        journal->push_back(std::to_string(percent) + " " + text);
        // The demo area leaves its object textures to the editor's search, which finds them
        // in the shared folder; the game's build looks only in the area's own folder, which
        // the test names before the terrain loads.
        if (percent == 10)
            SetFixedText(areaFile.objTexDir, SharedTextureDir);
        // The real step still runs after the note. The load reports 10 more than once, so the
        // folder's name above is written again each time with the same value.
        HuntSession::ShowProgress(percent, text);
    }
    // Noted and not passed on, so no rival is made and the journal alone tells whether and when
    // the load asked for one.
    void PlaceRival() override { journal->push_back("PlaceRival"); }
    bool ExitKeysReleased() override
    {
        journal->push_back("ExitKeysReleased");
        // The count drops after the comparison: with heldPolls at 3 the answers are false, false,
        // false and then true, four polls in all. At the default 0 the first poll lets go, and so
        // do later ones as the count goes on below zero.
        return heldPolls-- <= 0;
    }

public:
    //! The session's own look at the keyboard.
    bool KeyboardLetsGo() { return HuntSession::ExitKeysReleased(); }
    //! Polls that still find ESC or Enter held.
    int heldPolls = 0;

protected:
    void AddPerson(SpeciesInfo* kind, qTerrainObject* marker) override
    {
        // The marker's hidden flag is noted as it stands during the call. A note ending in 0
        // together with a marker found hidden after the load shows that the caller hides it, since
        // this override does not.
        journal->push_back("AddPerson " + std::to_string(kind->index) + " " + std::to_string(marker->hidden));
    }
    // No animals are made here, so the creature list holds just what a test puts in it. The saved
    // hunt's test counts on that when it compares the number of animals saved and restored.
    void SpawnAnimals() override { journal->push_back("SpawnAnimals"); }
};

// The text mixes good lines with ones the load has to get past: a remark, commas in place of
// spaces, changing case, tag index 130 beyond the range and a tag line for 9 with too few numbers.
// The demo load below checks what each of them leaves behind.
const char* const kDefinition = "/ The test area\n"
                                "areaname Test Area\n"
                                "tag 3 0 0 2 120 1 200\n"
                                "TAG,7,1,10,0,0,0,0\n"
                                "tag 130 1 1 1 1 1 1\n"
                                "tag 9 1 1\n"
                                "Weather Early Rain 30 60\n"
                                "weather Late Snow 0 80\n"
                                "Weather Winter Rain 5 7\n"
                                "bugs Y\n"
                                "bflies yes\n"
                                "birds n\n"
                                "dfly N\n"
                                "hare Y\n";

//! The area's boat floats where it can leave the shore, bow to the open water, with land
//! close enough to walk up to it: boarded, it puts the hunter ashore again at once.
void ExpectBoatAtTheShore(HuntSession& hunt)
{
    // The search does not stop at a match, so with more than one boat the last in the object list
    // would be the one tried.
    qTerrainObject* parked = nullptr;
    for (qTerrainObject* object = hunt.terrain->objects; object; object = object->next)
        if (IsVehicleOfKind(object, "BOAT"))
            parked = object;
    ASSERT_NE(parked, nullptr);
    const qTerrain& ground = *hunt.terrain;
    // Water surface less ground height: positive afloat, negative on dry land.
    auto depth = [&ground](const Vector3& p) { return ground.GetWaterHeight(p) - ground.GetHeightAt(p); };
    const Vector3 at(parked->instance->x, parked->instance->y, parked->instance->z);
    EXPECT_GE(depth(at), 1.3f);
    Matrix3 rotation;
    parked->GetRotation(&rotation);
    // The third row of the rotation is the way the boat faces. Deeper water 25 units along it than
    // under the hull means that the bow points away from the shore.
    const Vector3 bow(rotation.m[6], rotation.m[7], rotation.m[8]);
    EXPECT_GT(depth(at + bow * 25.0f), depth(at));

    auto* boat = dynamic_cast<Boat*>(GetSetupTool(SetupTool::Boat));
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(boat->hull->mesh, nullptr);
    // The tool is told which parked boat it takes over before it becomes active, standing in for
    // the hunter's click on that boat.
    boat->parkedObject = parked;
    hunt.SetActiveTool(boat);
    ASSERT_EQ(hunt.activeTool, boat);
    // 27 is the Escape key. It ends the ride, so the active tool is gone, the hunter stands where
    // the ground is above the water, and the parked boat is shown again.
    boat->KeyDown(27);
    EXPECT_EQ(hunt.activeTool, nullptr);
    const Vector3 ashore = hunt.hunter->position;
    EXPECT_LT(ground.GetWaterHeight(ashore), ground.GetHeightAt(ashore));
    // Astern, within the 30 units a click reaches the boat from.
    EXPECT_EQ(boat->dismountSide, kLandBehind);
    EXPECT_EQ(parked->hidden, 0);
}

// Each test gets a started application whose hunt session has been replaced by the journalling
// one, and a definition file beside the demo area. The tests read results from three places: the
// session's fields, the journal of steps and the device's log.
class AreaLoadTest : public DemoGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before a load can look for it.
        std::ofstream(definitionPath) << kDefinition;
        // The session of the test takes the place of the one start-up made.
        auto* mine = new JournalHunt(&journal);
        // The new session is loaded while the old one still stands. The old one is then deleted
        // and the global pointer set at once, so nothing runs while that pointer refers to a
        // deleted session.
        mine->Load();
        delete gHuntSession;
        gHuntSession = hunt = mine;
        hunt->career.area = 0;
        hunt->career.mode = 0;
        // Season 1 is the one that Early lines fill, so the demo area's own weather becomes rain
        // with 30 and 60.
        hunt->career.season = 1;
        hunt->career.outfit = 6;
        hunt->career.firstHunt = 1;
    }
    void TearDown() override
    {
        DemoGameTest::TearDown();
        std::filesystem::remove(definitionPath);
    }
    //! Loads the demo area; the object textures come from the shared folder, as the game's
    //! build finds them only in the area's object texture folder.
    void LoadDemoArea(bool newHunt)
    {
        // A load error becomes a test failure that shows its text. Both ASSERT_TRUE and FAIL leave
        // just this helper and not the test that called it, which is why several tests check the
        // hunter right after.
        try
        {
            ASSERT_TRUE(hunt->LoadArea(areaPath, newHunt));
        }
        catch (const TeskError& error)
        {
            FAIL() << error.what();
        }
    }
    bool Logged(const std::string& line) const
    {
        // Whole lines are compared, and loads do not clear the list here: a match says that the
        // line was logged at some time in the test, not by the latest load.
        const auto& lines = host.device.debugLines;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool FindKind(const char* name) const
    {
        // This looks through the kinds listed in the area file, whether or not an object of that
        // kind stands in the terrain. FindObject below asks for a standing object.
        for (const AreaEntry* entry = hunt->areaFile.entries; entry; entry = entry->next)
            if (std::strcmp(entry->name, name) == 0)
                return true;
        return false;
    }
    qTerrainObject* FindObject(const char* name) const
    {
        for (qTerrainObject* object = hunt->terrain->objects; object; object = object->next)
        {
            // An object reaches its name through its library record and that record's area entry.
            // Either link may be null, and such an object is passed over.
            const qTerrainDB* record = object->GetEntry();
            if (record && record->entry && std::strcmp(record->entry->name, name) == 0)
                return object;
        }
        return nullptr;
    }

    static constexpr const char* areaPath = "EdData/area.mpb";
    static constexpr const char* definitionPath = "EdData/area.txt";
    Journal journal;
    JournalHunt* hunt = nullptr;
};

TEST_F(AreaLoadTest, LoadsTheAreaInItsStepsAndTakesItDownAgain)
{
    hunt->career.rivalLevel = 2;
    LoadDemoArea(true);
    // Seven fixed steps at the front and two notes at the end make nine, the least that keeps the
    // iterators and the loop below inside the journal.
    ASSERT_GE(journal.size(), 9u);
    // The hunter's setup draws its items' steps up to 9 itself; the weather follows at 10.
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 7),
              (Journal{"0 Creating Projectile and Particle Mgrs", "1 Loading Area File", "2 Loading Player and Items",
                       "10 Loading Weather Settings", "10 Loading Huntable animal settings", "10 Loading Global Sounds",
                       "90 Loading Animals"}));
    // Each species advances the bar from 90 towards 100; then the rival and the animals.
    int last = 90;
    // The last two entries are left out because they carry no number. std::stoi reads the leading
    // digits and stops at the space, so "93 Loading Animals" gives 93, and equal neighbours are
    // allowed since several species may share a percentage.
    for (size_t i = 7; i + 2 < journal.size(); ++i)
    {
        const int percent = std::stoi(journal[i]);
        EXPECT_EQ(journal[i], std::to_string(percent) + " Loading Animals");
        EXPECT_GE(percent, last);
        EXPECT_LE(percent, 100);
        last = percent;
    }
    EXPECT_EQ(Journal(journal.end() - 2, journal.end()), (Journal{"PlaceRival", "SpawnAnimals"}));
    EXPECT_EQ(hunt->hour, 7);
    EXPECT_EQ(hunt->minute, 1);
    // The clock counts milliseconds of the day: 7 hours are 25200000 and the one minute adds
    // 60000.
    EXPECT_EQ(hunt->career.clock, 25260000);
    EXPECT_EQ(hunt->timeScale, 1);
    EXPECT_EQ(hunt->areaLoaded, 1);
    EXPECT_EQ(hunt->career.loadedSeason, 1);
    EXPECT_EQ(hunt->ambientSpawnTimer, 30000);
    // A fresh sky and wind: types 0, the sounds' timers from now, speed 20 falling.
    EXPECT_EQ(hunt->skyType, 0);
    EXPECT_EQ(hunt->targetSkyType, 0);
    EXPECT_EQ(hunt->skyBlend, 0.0f);
    // The transition starts at the device's present time and not at 0, so the time spent before
    // the hunt does not count towards it.
    EXPECT_EQ(hunt->transitionStart, host.device.time);
    EXPECT_EQ(hunt->windSpeed, 20.0f);
    EXPECT_EQ(hunt->windTrend, -1.0f);
    EXPECT_GE(hunt->windDirection, 0.0f);
    // 32000 steps of 0.00019634956 make about 6.2832, one full turn in radians, so the direction
    // stays below a whole circle.
    EXPECT_LT(hunt->windDirection, 32000 * 0.00019634956f);
    EXPECT_STREQ(hunt->hudMessage, "\n\n\nDon't forget to see the Expert Hunter in order to buy your equipment.");
    EXPECT_EQ(hunt->hudMessageTime, 10000);
    // The loading screen has cleaned up after itself: its picture is released and the count of
    // trivia lines is back at -1.
    EXPECT_EQ(gLoadProgress.picture, nullptr);
    EXPECT_EQ(gLoadProgress.triviaLines, -1);

    // The hunter stands 5 above the ground at the start, a child of the world; Appalachia in
    // the hunter's first outfit caps its life at 90.
    ASSERT_NE(hunt->hunter, nullptr);
    EXPECT_EQ(hunt->hunter->GetParent(), hunt->world);
    const AreaFile& area = hunt->areaFile;
    const Vector3 at = hunt->hunter->position;
    EXPECT_FLOAT_EQ(at.x, area.start[0]);
    EXPECT_FLOAT_EQ(at.z, area.start[2]);
    // The height comes from the terrain under the start point and not from the area file, whose
    // start gives x and z here.
    EXPECT_NEAR(at.y, hunt->terrain->GetHeightAt(at) + 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hunt->hunter->life, 90.0f);
    EXPECT_FLOAT_EQ(hunt->hunter->noise, 10.0f);
    EXPECT_FLOAT_EQ(hunt->hunter->scent, 10.0f);
    ASSERT_NE(hunt->projectiles, nullptr);
    EXPECT_EQ(hunt->projectiles->GetParent(), hunt->world);
    for (qSprite* sprite : hunt->indicatorSprites)
        EXPECT_NE(sprite, nullptr);
    EXPECT_NE(hunt->claimPicture, nullptr);
    EXPECT_NE(hunt->packOpenSound, nullptr);

    // The game's object kinds, and the truck at the stop nearest the start.
    const struct
    {
        const char* name;
        const char* model;
        const char* props[3];
    } kinds[] = {
        {"BloodSpoor", "..\\Objects\\Spoor\\blood.TESK", {"SPOOR", "NOCOLLISION", ""}},
        {"DungSpoor", "..\\Objects\\Spoor\\dung.TESK", {"SPOOR", "NOCOLLISION", ""}},
        {"TrackSpoor", "..\\Objects\\Spoor\\track.TESK", {"SPOOR", "NOCOLLISION", ""}},
        {"TwigsSpoor", "..\\Objects\\Spoor\\twigs.TESK", {"SPOOR", "NOCOLLISION", ""}},
        {"TruckV", "..\\Objects\\Truck\\truck.TESK", {"TRUCK", "COLLISION SPHERE 14", "VEHICLES TRUCK"}},
        {"Decoy", "..\\GameData\\Items\\Decoy\\decoy.TESK", {"DECOY", "COLLISION SPHERE 10", ""}},
        {"DecoyTurkey",
         "..\\GameData\\Items\\DecoyTurkey\\DecoyTurkey.TESK",
         {"DECOYTURKEY", "COLLISION SPHERE 10", ""}},
        {"DecoyPronghorn",
         "..\\GameData\\Items\\DecoyPronghorn\\DecoyPronghorn.TESK",
         {"DECOYPRONGHORN", "COLLISION SPHERE 10", ""}},
        {"Feeder", "..\\GameData\\Items\\Feeder\\feeder.TESK", {"FEEDER", "COLLISION SPHERE 6", ""}},
        {"FeederAll", "..\\GameData\\Items\\FeederAll\\feederAll.TESK", {"FEEDERALL", "COLLISION SPHERE 6", ""}},
    };
    // The game's kinds are added behind the area's own, in the order of the table. With ten of
    // them, a library of 50 records would hold them at 40 to 49, so a kind added or moved has to
    // be changed in the table too.
    const int32_t first = hunt->terrain->libraryCount - static_cast<int32_t>(std::size(kinds));
    ASSERT_GE(first, 0);
    for (size_t i = 0; i < std::size(kinds); ++i)
    {
        const AreaEntry* entry = hunt->terrain->library[first + static_cast<int32_t>(i)]->entry;
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, kinds[i].name);
        EXPECT_STREQ(entry->modelFile, kinds[i].model);
        for (int line = 0; line < 3; ++line)
            EXPECT_STREQ(entry->props[line], kinds[i].props[line]) << kinds[i].name;
    }
    qTerrainObject* truck = FindObject("TruckV");
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(TruckStopProp::registry.head, nullptr);
    // The head of the registry is taken as the stop nearest the start in this area. The test of
    // all eight areas searches the whole list for it.
    const float* stop = TruckStopProp::registry.head->item->position;
    EXPECT_FLOAT_EQ(truck->instance->x, stop[0]);
    EXPECT_FLOAT_EQ(truck->instance->z, stop[2]);

    // The definition file: tags, weather by season and the scenery animals.
    const CareerRecord& career = hunt->career;
    // A tag line gives count and price by season: "3 0 0 2 120 1 200" offers none in season 0, 2
    // at 120 in season 1 and 1 at 200 in season 2. Index 9, whose line is too short, and 4 and
    // 125, which have none, show what a new hunt leaves without a good line: nothing offered, at a
    // price of 50.
    const struct
    {
        int season, index, offered, price;
    } tags[] = {{0, 3, 0, 0}, {1, 3, 2, 120}, {2, 3, 1, 200}, {0, 7, 1, 10},  {1, 7, 0, 0},
                {2, 7, 0, 0}, {0, 9, 0, 50},  {1, 4, 0, 50},  {2, 125, 0, 50}};
    for (const auto& tag : tags)
    {
        SCOPED_TRACE(std::to_string(tag.season) + " " + std::to_string(tag.index));
        EXPECT_EQ(career.tagsOffered[tag.season][tag.index], tag.offered);
        EXPECT_EQ(career.tagPrices[tag.season][tag.index], tag.price);
        EXPECT_EQ(career.tagsOwned[tag.season][tag.index], 0);
    }
    // The order is by season and not by line: Winter, last in the file, fills season 0, Early
    // fills 1 and Late fills 2.
    const ClimateSetting climates[3] = {{1, 5, 7}, {1, 30, 60}, {2, 0, 80}};
    for (int season = 0; season < 3; ++season)
    {
        EXPECT_EQ(hunt->climate[season].kind, climates[season].kind) << season;
        EXPECT_EQ(hunt->climate[season].chanceBase, climates[season].chanceBase) << season;
        EXPECT_EQ(hunt->climate[season].maxStrength, climates[season].maxStrength) << season;
    }
    // Three lines of the definition say yes, yet just indices 3 and 4 are on: bugs and bflies are
    // logged as OK, and the hare line turns on no third flag.
    const uint8_t allowed[7] = {0, 0, 0, 1, 1, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(allowed), std::end(allowed), std::begin(hunt->ambientAllowed)));
    EXPECT_TRUE(Logged("Ambient animal: bugs OK"));
    EXPECT_TRUE(Logged("Ambient animal: bflies OK"));
    EXPECT_TRUE(Logged("Ambient animal: birds NOT OK"));
    // A capital N is neither a yes nor a no: the line leaves the flag alone and logs nothing.
    EXPECT_FALSE(Logged("Ambient animal: dfly OK"));
    EXPECT_FALSE(Logged("Ambient animal: dfly NOT OK"));

    hunt->UnloadArea(true);
    EXPECT_TRUE(Logged("Starting to Unload the area: BEGIN TIMER"));
    EXPECT_EQ(hunt->hunter, nullptr);
    EXPECT_EQ(hunt->projectiles, nullptr);
    EXPECT_EQ(hunt->claimPicture, nullptr);
    EXPECT_EQ(hunt->packOpenSound, nullptr);
    // The terrain object outlives the area. It is emptied, not deleted, and at the end still has
    // its progress callback set for the next load.
    EXPECT_EQ(hunt->terrain->areaFile, nullptr);
    EXPECT_EQ(hunt->terrain->objects, nullptr);
    EXPECT_EQ(hunt->inputBlocked, 1);
    EXPECT_EQ(hunt->returnScreen, gHuntHubScreen);
    EXPECT_EQ(hunt->terrain->progressCallback, &HuntSession::ShowLoadProgress);
}

TEST_F(AreaLoadTest, EveryHuntingAreaLoadsWithItsVehiclesPeopleAndWeatherAndUnloads)
{
    const char* const stems[] = {"area1-app", "area2-dsw", "area3-gt", "area4-bc",
                                 "area5-pnw", "area6-co",  "area7-ak", "area8-nwt"};
    const char* const trucks[] = {"truck.TESK",   "truck.TESK",   "truck02.TESK", "truck02.TESK",
                                  "truck03.TESK", "truck03.TESK", "truck04.TESK", "truck04.TESK"};
    // Early season's weather: woods rain, the desert a chance base of 0, snow up north.
    const ClimateSetting early[] = {{1, 30, 60}, {1, 0, 30},  {1, 30, 60}, {2, 40, 70},
                                    {1, 30, 60}, {1, 30, 60}, {2, 40, 70}, {2, 40, 70}};
    // One session loads and unloads all eight areas in turn, so anything an area left behind would
    // disturb the counts of the next.
    for (int32_t area = 0; area < 8; ++area)
    {
        SCOPED_TRACE(stems[area]);
        // Emptied for each area, as the AddPerson notes are counted once per load below.
        journal.clear();
        // The area number has to be set before the load. The truck's model goes by it: areas 0 and
        // 1 get truck.TESK, 2 and 3 truck02.TESK, and so on in pairs.
        hunt->career.area = area;
        try
        {
            ASSERT_TRUE(hunt->LoadArea((std::string("Maps/") + stems[area] + ".mpb").c_str(), true));
        }
        catch (const TeskError& error)
        {
            FAIL() << error.what();
        }
        EXPECT_EQ(hunt->climate[1].kind, early[area].kind);
        EXPECT_EQ(hunt->climate[1].chanceBase, early[area].chanceBase);
        EXPECT_EQ(hunt->climate[1].maxStrength, early[area].maxStrength);
        // The early season's weather is the area's: its rain or snow made, still, and the
        // day's chance drawn from its base.
        EXPECT_EQ(hunt->areaFile.weather[0], early[area].kind);
        EXPECT_EQ(hunt->areaFile.weather[1], early[area].chanceBase);
        EXPECT_EQ(hunt->areaFile.weather[2], early[area].maxStrength);
        ASSERT_NE(hunt->precipitation, nullptr);
        if (early[area].kind == 1)
            EXPECT_NE(dynamic_cast<RainEffect*>(hunt->precipitation), nullptr);
        else
            EXPECT_NE(dynamic_cast<SnowEffect*>(hunt->precipitation), nullptr);
        EXPECT_EQ(hunt->precipitation->GetParent(), hunt->world);
        EXPECT_EQ(hunt->precipitation->intensity, 0.0f);
        // The chance lies from 100 below the base up to 1 below it. A base of 30 gives -70 to 29,
        // and the desert's base of 0 gives -100 to -1.
        EXPECT_GE(hunt->dailyChance, early[area].chanceBase - 100);
        EXPECT_LT(hunt->dailyChance, early[area].chanceBase);
        EXPECT_EQ(hunt->weatherRollArmed, 1);
        // The animals' footstep pair of that weather, the other pair not loaded.
        const bool snow = early[area].kind == 2;
        EXPECT_EQ(hunt->snowFootstepsInUse, snow ? 1 : 0);
        EXPECT_EQ(hunt->plainFootstepsInUse, snow ? 0 : 1);
        // Indices 0 and 1 are the plain pair and 2 and 3 the snow pair. In snow, i >= 2 has to be
        // loaded, and in rain, i < 2, so each slot is checked both for being there and for being
        // empty.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(hunt->footstepSounds[i] != nullptr, snow == (i >= 2)) << i;
        const AreaEntry* truckKind = nullptr;
        for (const AreaEntry* entry = hunt->areaFile.entries; entry; entry = entry->next)
            if (std::strcmp(entry->name, "TruckV") == 0)
                truckKind = entry;
        ASSERT_NE(truckKind, nullptr);
        EXPECT_EQ(std::string(truckKind->modelFile), std::string("..\\Objects\\Truck\\") + trucks[area]);

        // Three ATVs stored in object order; the people's markers hidden behind their persons.
        EXPECT_EQ(hunt->career.atvCount, 3);
        int32_t atv = 0;
        for (qTerrainObject* object = hunt->terrain->objects; object; object = object->next)
        {
            // The truck has a VEHICLES line as well, so the whole line is compared to pick out the
            // ATVs.
            const char* line = object->FindPropertyLine("VEHICLES");
            if (!line || std::strcmp(line, "VEHICLES ATV") != 0)
                continue;
            // This stops the test before a fourth ATV would be compared with a place that was not
            // stored.
            ASSERT_LT(atv, 3);
            EXPECT_FLOAT_EQ(hunt->career.atvPositions[atv][0], object->instance->x);
            EXPECT_FLOAT_EQ(hunt->career.atvPositions[atv][2], object->instance->z);
            ++atv;
        }
        // Persons 25 to 30 are each asked for exactly once, with their marker not yet hidden at
        // the time of the call. The loop after this finds the WARDEN markers hidden.
        for (int index = 25; index <= 30; ++index)
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "AddPerson " + std::to_string(index) + " 0"), 1)
                << index;
        for (qTerrainObject* object = hunt->terrain->objects; object; object = object->next)
            if (object->FindPropertyLine("WARDEN"))
                EXPECT_EQ(object->hidden, 1);
        // Trees for the tree stand: objects taller than 40 once their kind's model is scaled.
        int32_t tall = 0;
        for (qTerrainObject* object = hunt->terrain->objects; object; object = object->next)
        {
            const qTerrainDB* kind = object->GetEntry();
            if (const qMesh* mesh = kind ? kind->GetMesh() : nullptr)
            {
                BoundingBox box;
                mesh->GetBounds(&box);
                // The mesh's height is in the model's own units, so the object's scale comes in: a
                // mesh 25 high counts at scale 2, being 50, and not at 1.5, being 37.5. The
                // comparison adds 1 or 0.
                tall += (box.max.y - box.min.y) * object->instance->scale > 40.0f;
            }
        }
        EXPECT_GT(tall, 10);

        // Stored ATV places come back in object order, never more than the 20 slots hold; the
        // area's truck goes to the stop nearest the hunter.
        hunt->career.atvCount = 1000;
        // Every slot gets its own x, so the first ATV has to land at 100, the second at 101 and
        // the third at 102. The count of 1000 above lies far past the slots, and placing must not
        // read on to it.
        for (int k = 0; k < CareerRecord::kAtvs; ++k)
        {
            hunt->career.atvPositions[k][0] = 100.0f + static_cast<float>(k);
            hunt->career.atvPositions[k][1] = 50.0f;
            hunt->career.atvPositions[k][2] = -200.0f;
        }
        // Called on its own, without a new load: the vehicles already standing are moved, and no
        // further ones are made, as the count of 3 below shows.
        hunt->PlaceVehicles();
        atv = 0;
        qTerrainObject* truck = nullptr;
        for (qTerrainObject* object = hunt->terrain->objects; object; object = object->next)
        {
            if (object->FindPropertyLine("TRUCK"))
                truck = object;
            const char* line = object->FindPropertyLine("VEHICLES");
            if (!line || std::strcmp(line, "VEHICLES ATV") != 0)
                continue;
            EXPECT_FLOAT_EQ(object->instance->x, 100.0f + static_cast<float>(atv));
            EXPECT_FLOAT_EQ(object->instance->z, -200.0f);
            ++atv;
        }
        EXPECT_EQ(atv, 3);
        ASSERT_NE(truck, nullptr);
        const Vector3 hunter = hunt->hunter->position;
        const TruckStopProp* nearest = nullptr;
        float best = 1e30f;
        for (auto* node = TruckStopProp::registry.head; node; node = node->next)
        {
            const float* p = node->item->position;
            // Squared distance over the ground is enough to rank the stops. Height is left out.
            const float d = (p[0] - hunter.x) * (p[0] - hunter.x) + (p[2] - hunter.z) * (p[2] - hunter.z);
            if (d < best)
            {
                best = d;
                nearest = node->item;
            }
        }
        ASSERT_NE(nearest, nullptr);
        EXPECT_FLOAT_EQ(truck->instance->x, nearest->position[0]);
        EXPECT_FLOAT_EQ(truck->instance->z, nearest->position[2]);
        // The boat comes last because its check puts the hunter ashore somewhere else, and the
        // truck's stop above was judged from where the hunter stood before.
        ExpectBoatAtTheShore(*hunt);
        hunt->UnloadArea(false);
        // Nothing of the area stays behind to grow from one load to the next.
        EXPECT_EQ(TruckStopProp::registry.head, nullptr);
        // The pools have to give back their memory blocks too, not just mark the objects in them
        // as free.
        EXPECT_EQ(AreaFile::InstancePoolBlockCount(), 0u);
        EXPECT_EQ(qTerrainObject::PoolBlockCount(), 0u);
        EXPECT_EQ(hunt->terrain->libraryCount, 0);
        EXPECT_EQ(hunt->precipitation, nullptr);
        for (Sound3D* step : hunt->footstepSounds)
            EXPECT_EQ(step, nullptr);
    }
}

TEST_F(AreaLoadTest, ATestStartMakesANewQuickHuntCareerAndEntersTheAreaWithItsSeed)
{
    TestStart start;
    start.map = "Maps/area4-bc.mpb";
    start.area = 3;
    start.difficulty = 2;
    start.rivalLevel = 4;
    start.seed = 777;
    // The lists are text with commas, and a space after a comma is allowed. The items fill the
    // slots from the first on, and the rest stay at -1, which marks an empty slot.
    start.packIds = "27, 14";
    start.ammoIds = "4";
    start.scopes = "2";
    ASSERT_TRUE(EnterTestStart(app, start));
    const CareerRecord& career = hunt->career;
    EXPECT_EQ(app.currentScreen, hunt);
    EXPECT_STREQ(career.mapPath, "Maps/area4-bc.mpb");
    EXPECT_EQ(career.area, 3);
    EXPECT_EQ(career.difficulty, 2);
    EXPECT_EQ(career.cash, 0);
    EXPECT_EQ(career.rivalLevel, 4);
    EXPECT_EQ(career.mode, 0);
    EXPECT_EQ(career.missionResult, -1);
    EXPECT_EQ(career.season, 1);
    EXPECT_EQ(std::vector<int32_t>(career.packItems, career.packItems + 12),
              (std::vector<int32_t>{27, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(std::vector<int32_t>(career.ammoItems, career.ammoItems + 2), (std::vector<int32_t>{4, -1}));
    EXPECT_EQ(career.scopes[0], 2);
    EXPECT_EQ(career.scopes[1], 0);
    EXPECT_EQ(hunt->returnScreen, gHuntHubScreen);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "PlaceRival"), 1);
    EXPECT_TRUE(Logged("Trivia Seed: 777"));
    // The hunt leaves the screen before its area is taken down, so the application does not go on
    // showing a session without a hunter.
    app.SetScreen(nullptr);
    hunt->UnloadArea(false);

    // The missing map's error does not reach the caller here as it does from LoadArea: the start
    // answers false, logs the text and stops the application from running.
    start.map = "Maps/none.mpb";
    EXPECT_FALSE(EnterTestStart(app, start));
    EXPECT_TRUE(Logged("Can't open Maps/none.mpb"));
    EXPECT_EQ(app.running, 0);
}

TEST_F(AreaLoadTest, TheUnloadWaitsForTheExitKeysWhileTheWindowsMessagesGoOnAndAQuitEndsIt)
{
    auto* session = static_cast<JournalHunt*>(hunt);
    LoadDemoArea(true);
    journal.clear();
    session->heldPolls = 3;
    // These two messages wait in the queue when the unload begins. Finding the queue empty
    // afterwards shows that the wait handles them instead of blocking the window.
    host.Post(WindowMessage::Type::KeyDown, 65);
    host.Post(WindowMessage::Type::MouseMove, 0, 10, 10);
    hunt->UnloadArea(false);
    // Three polls find the keys held and the fourth lets go.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ExitKeysReleased"), 4);
    EXPECT_TRUE(host.messages.empty());

    // Keys that stay held: closing the window ends the wait, and the quit stays for the frame loop.
    LoadDemoArea(true);
    journal.clear();
    // So many polls amount to keys that are held for good: without the quit the wait would not end
    // in any useful time.
    session->heldPolls = 1 << 30;
    host.Post(WindowMessage::Type::Close);
    hunt->UnloadArea(false);
    // Closing the window has turned into a quit message. The wait sees it and leaves it in the
    // queue, because the frame loop needs it to end the program.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages.front().type, WindowMessage::Type::Quit);
    EXPECT_LE(std::count(journal.begin(), journal.end(), "ExitKeysReleased"), 2);
}

TEST_F(AreaLoadTest, TheRangesGetTheirButtonsAndExitNotesAndOnlyHuntingAreasTheGameKinds)
{
    // The same demo file is loaded under four area numbers, so the differences come from the
    // number and not from the file. Number -2 alone fixes the hunter in place and stands him right
    // on the ground instead of 5 above it.
    const struct
    {
        int32_t area;
        bool buttons[2];
        bool exitNote;
        bool gameKinds;
        float lift;
    } cases[] = {{-1, {false, false}, false, true, 5.0f},
                 {-2, {true, true}, true, false, 0.0f},
                 {-3, {true, false}, true, false, 5.0f},
                 {-4, {false, false}, false, false, 5.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.area);
        hunt->career.area = c.area;
        LoadDemoArea(true);
        ASSERT_NE(hunt->hunter, nullptr);
        for (int b = 0; b < 2; ++b)
            EXPECT_EQ(hunt->rangeButtons[b] != nullptr, c.buttons[b]) << b;
        if (c.buttons[0])
        {
            EXPECT_EQ(hunt->rangeButtons[0]->x, 0);
            // The buttons are stacked at the bottom of a screen 480 high: the first at 416 and the
            // second, where there is one, 32 lower at 448.
            EXPECT_EQ(hunt->rangeButtons[0]->y, 480 - 64);
        }
        if (c.buttons[1])
            EXPECT_EQ(hunt->rangeButtons[1]->y, 480 - 32);
        EXPECT_EQ(hunt->rangeExitPicture != nullptr, c.exitNote);
        EXPECT_EQ(FindKind("BloodSpoor"), c.gameKinds);
        EXPECT_EQ(hunt->hunter->motionState == Hunter::kFixed, c.area == -2);
        const Vector3 at = hunt->hunter->position;
        EXPECT_NEAR(at.y, hunt->terrain->GetHeightAt(at) + c.lift, 1e-3f);
        hunt->UnloadArea(false);
        EXPECT_EQ(hunt->rangeButtons[0], nullptr);
        EXPECT_EQ(hunt->rangeExitPicture, nullptr);
    }
}

TEST_F(AreaLoadTest, TheExitKeysHoldTheUnloadOnlyWhileTheWindowHasTheKeyboard)
{
    auto* session = static_cast<JournalHunt*>(hunt);
    const struct
    {
        // The last case holds both keys while the window lacks the keyboard and still expects a
        // release: keys pressed for another program must not keep the unload waiting.
        bool escape, enter, focused, released;
    } cases[] = {
        {false, false, true, true}, {true, false, true, false}, {false, true, true, false}, {true, true, false, true}};
    for (const auto& c : cases)
    {
        // 0x01 and 0x1C are the scan codes of Escape and Enter, and the high bit 0x80 marks a key
        // as down.
        input.devices[1].keys[0x01] = c.escape ? 0x80 : 0;
        input.devices[1].keys[0x1C] = c.enter ? 0x80 : 0;
        input.focused = c.focused;
        EXPECT_EQ(session->KeyboardLetsGo(), c.released) << c.escape << c.enter << c.focused;
    }
}

TEST_F(AreaLoadTest, ASavedGameKeepsItsTagsAndKillsAndPlacesNoRivalNorAnimals)
{
    hunt->career.rivalLevel = 3;
    // The values are ones the definition file would overwrite: its line for tag 3 offers 2 in
    // season 1, and its line for tag 7 sets a price of 0 in season 2. Finding 9 and 77 after the
    // load shows that a saved game passes over the tag lines.
    hunt->career.tagsOffered[1][3] = 9;
    hunt->career.kills[1][3] = 4;
    hunt->career.tagPrices[2][7] = 77;
    LoadDemoArea(false);
    EXPECT_EQ(hunt->career.tagsOffered[1][3], 9);
    EXPECT_EQ(hunt->career.kills[1][3], 4);
    EXPECT_EQ(hunt->career.tagPrices[2][7], 77);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "PlaceRival"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SpawnAnimals"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "3 Loading Huntable animal settings"), 0);
    hunt->UnloadArea(false);
}

TEST_F(AreaLoadTest, TheFirstFrameAgesTheHuntByThatFrameAloneAlsoAfterARestore)
{
    LoadDemoArea(true);
    app.SetScreen(hunt);
    host.device.frameTime = 40;
    hunt->Update();
    // The hunt's clock runs 24 times as fast as real time, so a frame of 40 ms ages it by 960 ms,
    // to 25260960. The time the load took is not in it.
    EXPECT_EQ(gClockDifference, 40 * 24);
    EXPECT_EQ(hunt->career.clock, 25260000 + 40 * 24);
    app.SetScreen(nullptr);
    hunt->UnloadArea(false);

    // A restore puts its clock back after the load.
    LoadDemoArea(false);
    // The clock is put back once the area is loaded, as a restore does it. If the first frame
    // measured from the clock the load left, the jump to 50000000 would count as time passed. Two
    // frames have to give 50001920.
    hunt->career.clock = 50000000;
    app.SetScreen(hunt);
    hunt->Update();
    EXPECT_EQ(gClockDifference, 40 * 24);
    hunt->Update();
    EXPECT_EQ(gClockDifference, 40 * 24);
    EXPECT_EQ(hunt->career.clock, 50000000 + 2 * 40 * 24);
    app.SetScreen(nullptr);
    hunt->UnloadArea(false);
}

TEST_F(AreaLoadTest, AMissingAreaThrowsAndLeavesNothingMadeAndTheDisplayPutBack)
{
    // Full screen with a mode unlike 640 by 480 at 16 bits, so that the load switches the display
    // before it finds the file missing. The error then has to switch it back, which the two logged
    // calls show in order.
    app.windowed = 0;
    app.settings.screenWidth = 800;
    app.settings.screenHeight = 600;
    app.settings.colorDepth = 32;
    try
    {
        hunt->LoadArea("Maps/none.mpb", true);
        FAIL() << "no error";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.what(), "Can't open Maps/none.mpb");
    }
    EXPECT_EQ(host.device.log.Texts("SetDisplayMode"),
              (std::vector<std::string>{"SetDisplayMode(800, 600, 32, -1)", "SetDisplayMode(640, 480, 16, -1)"}));
    EXPECT_EQ(hunt->displaySwitched, 0);
    EXPECT_EQ(hunt->hunter, nullptr);
    EXPECT_EQ(hunt->projectiles, nullptr);
    EXPECT_EQ(hunt->claimPicture, nullptr);
    EXPECT_EQ(gLoadProgress.picture, nullptr);
    // The pack picture belongs to the session and not to the area, so the failed load leaves it in
    // place.
    EXPECT_NE(hunt->packPicture, nullptr);
}

TEST_F(AreaLoadTest, TheSettingsOfTheConfiguredModeNeverSwitchTheDisplayNorDoesAWindow)
{
    // Each switch counts twice, once there and once back. The first case matches the configured
    // mode, the second runs in a window, and the third differs in colour depth alone, which is
    // enough for a switch.
    const struct
    {
        uint8_t windowed;
        int32_t width, height, depth;
        int switches;
    } cases[] = {{0, 640, 480, 16, 0}, {1, 800, 600, 32, 0}, {0, 640, 480, 32, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width * 100 + c.depth);
        // Cleared for each case, so the count below covers one load and one unload.
        host.device.log.Clear();
        app.windowed = c.windowed;
        app.settings.screenWidth = c.width;
        app.settings.screenHeight = c.height;
        app.settings.colorDepth = c.depth;
        LoadDemoArea(true);
        hunt->UnloadArea(false);
        EXPECT_EQ(host.device.log.Count("SetDisplayMode"), c.switches);
    }
}
} // namespace

TEST_F(AreaLoadTest, AnAtvDrivenAndLeftIsSavedWhereItStopped)
{
    try
    {
        ASSERT_TRUE(hunt->LoadArea("Maps/area1-app.mpb", true));
    }
    catch (const TeskError& error)
    {
        FAIL() << error.what();
    }
    auto* atv = dynamic_cast<Atv*>(GetSetupTool(SetupTool::Atv));
    ASSERT_NE(atv, nullptr);
    ASSERT_NE(atv->wheels[3], nullptr) << "the data set's model";
    qTerrainObject* parked = nullptr;
    // The search ends at the first ATV in the list, the loop's condition stopping it once one is
    // found.
    for (qTerrainObject* object = hunt->terrain->objects; object && !parked; object = object->next)
        if (const char* line = object->FindPropertyLine("VEHICLES"); line && std::strcmp(line, "VEHICLES ATV") == 0)
            parked = object;
    ASSERT_NE(parked, nullptr);
    const Vector3 start(parked->instance->x, parked->instance->y, parked->instance->z);
    // The ATV is named before the tool becomes active, in place of the hunter's click on it.
    atv->parkedObject = parked;
    hunt->SetActiveTool(atv);
    ASSERT_EQ(hunt->activeTool, atv);

    // W held for two seconds, then the brake until it stands.
    auto frame = [&](int32_t ms)
    {
        // The device's clock and the application's frame length are moved by the same amount, so
        // that code reading either of them sees one frame. Forty calls of 50 ms make the two
        // seconds.
        host.device.NextFrame(ms);
        app.frameSeconds = static_cast<float>(ms) / 1000.0f;
        atv->Update(app.frameSeconds);
        atv->Render(&host.device);
        atv->Render(&host.device);
    };
    input.devices[1].keys[17] = 0x80;
    for (int i = 0; i < 40; ++i)
        frame(50);
    EXPECT_GT(gAtvMotion.velocity.z, 1.5f);
    // The drive key goes up before the brake on key 45 goes down, so the two do not work against
    // each other.
    input.devices[1].keys[17] = 0;
    input.devices[1].keys[45] = 0x80;
    for (int i = 0; i < 40; ++i)
        frame(50);
    input.devices[1].keys[45] = 0;
    // Held, the brake stops it every frame; the ground's slope moves it no further than this.
    EXPECT_LT(std::fabs(gAtvMotion.velocity.z), 0.01f);
    const Vector3 stopped = atv->body->position;
    // Distance over the ground alone: climbing or dropping with the slope does not count as having
    // driven.
    const float travelled = std::hypot(stopped.x - start.x, stopped.z - start.z);
    EXPECT_GT(travelled, 5.0f);

    // Leaving hands the driven body's place to the parked object and shows it again. That object
    // is what the save below reads, so without this step the ATV would be saved where it was first
    // found.
    atv->KeyDown(27);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(parked->hidden, 0);
    EXPECT_FLOAT_EQ(parked->instance->x, stopped.x);
    EXPECT_FLOAT_EQ(parked->instance->z, stopped.z);
    const SavedGame saved = CaptureSavedGame(*hunt);
    const std::vector<SavedVehicle>& atvs = saved.vehicles[0];
    // The places are copied and not worked out again, so exact equality holds. Any of the saved
    // ATVs may match, as their order is not what is tested.
    EXPECT_TRUE(std::any_of(atvs.begin(), atvs.end(),
                            [&](const SavedVehicle& v)
                            { return v.position.x == stopped.x && v.position.z == stopped.z; }));
}

TEST_F(AreaLoadTest, ASavedHuntComesBackInItsAreaAfterAnotherLoad)
{
    // The GPS stays in its pack slot: the quick-slot fill's own tests cover where it would go.
    app.settings.autoFillQuickSlots = 0;
    // The career carries the map's path into the save, and the restore finds its area by it.
    std::snprintf(hunt->career.mapPath, sizeof hunt->career.mapPath, "%s", "Maps/area1-app.mpb");
    std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), -1);
    hunt->career.packItems[0] = 27;
    ASSERT_NO_THROW(hunt->LoadArea(hunt->career.mapPath, true));
    app.SetScreen(hunt);
    // The panels are clicked: the hunter looking about with the mouse gets the pointer while
    // one is open, and mouse look back after.
    for (SetupTool which : {SetupTool::SaveGamePanel, SetupTool::LoadGamePanel})
    {
        Tool* panel = GetSetupTool(which);
        ASSERT_NE(panel, nullptr);
        // Set anew for each panel, so that the return to mouse look is shown for both and not
        // carried over from the first.
        hunt->hunter->controlMode = Hunter::kMouseLook;
        hunt->SetActiveTool(panel);
        EXPECT_EQ(hunt->hunter->controlMode, Hunter::kPointer);
        EXPECT_EQ(hunt->panelOpen, 1);
        hunt->SetActiveTool(nullptr);
        EXPECT_EQ(hunt->hunter->controlMode, Hunter::kMouseLook);
        EXPECT_EQ(hunt->panelOpen, 0);
    }
    hunt->hunter->controlMode = Hunter::kMouseLook;
    // 22 hours and 1234 ms, which is 79201234. The odd milliseconds show that the clock comes back
    // whole and not rounded to an hour or minute.
    hunt->career.clock = 22 * 3600000 + 1234;
    hunt->hunter->SetAngles(0.25f, 2.0f, 0.0f);
    // A height of 40 has nothing to do with the ground here, so finding it again shows that the
    // restore overrides the start height the load gives the hunter.
    hunt->hunter->position = Vector3(hunt->hunter->position.x + 12.0f, 40.0f, hunt->hunter->position.z - 7.0f);
    hunt->claimableCount = 3;
    hunt->lastShot = {1, 250, 100, 2};
    // Every vehicle of the area somewhere of its own, turned a quarter about the vertical.
    std::vector<qTerrainObject*> vehicles;
    Matrix3 quarter;
    // The first row becomes (0, 0, -1) and the third (1, 0, 0). Entries 2 and 6 are looked at
    // again after the restore.
    quarter.m[0] = 0.0f, quarter.m[2] = -1.0f, quarter.m[6] = 1.0f, quarter.m[8] = 0.0f;
    for (qTerrainObject* object = hunt->terrain->objects; object; object = object->next)
        if (object->FindPropertyLine("VEHICLES"))
        {
            // Every vehicle gets values made from its place in the list: the second stands at 310,
            // 21, 395. Two vehicles swapped by the restore would show at once.
            const float k = static_cast<float>(vehicles.size());
            object->SetPosition(300.0f + 10.0f * k, 20.0f + k, 400.0f - 5.0f * k);
            object->SetRotation(quarter);
            vehicles.push_back(object);
        }
    ASSERT_GE(vehicles.size(), 4u) << "three ATVs and the truck";
    // An animal of each species the area has a model for.
    std::vector<std::pair<int32_t, Vector3>> animals;
    for (auto* node = hunt->species.head; node; node = node->next)
    {
        SpeciesInfo* info = node->item;
        // A protected species is left out because the restore skips its animals, and one without a
        // model has nothing to load.
        if (!info->templateModel || info->status == kSpeciesProtected)
            continue;
        auto* creature = new Creature;
        ASSERT_TRUE(creature->Load(info));
        const Vector3 at(100.0f + static_cast<float>(animals.size()), 30.0f, 200.0f);
        creature->position = at;
        creature->SetParent(hunt->world);
        creature->SetHealth(60);
        creature->deathHour = 21;
        // The hunt's list takes the animal at its head, so it runs opposite to the animals vector
        // kept for comparison.
        hunt->creatures.AddHead(creature);
        animals.emplace_back(info->id, at);
    }
    ASSERT_FALSE(animals.empty());
    auto* gps = dynamic_cast<Gps*>(GetItemInstance(27));
    ASSERT_NE(gps, nullptr);
    ASSERT_EQ(hunt->hunter->pack[0], gps);
    gps->marker = Vector3(55.0f, 1.0f, 66.0f);
    // The save is taken while the hunt is still up, since the unload below takes away the hunter,
    // the vehicles and the GPS it reads.
    SavedGame saved = CaptureSavedGame(*hunt);
    EXPECT_EQ(saved.pack[0], 27);
    EXPECT_EQ(saved.hasGps, 1);
    // A protected animal in the file is read and skipped.
    for (auto* node = hunt->species.head; node && saved.animals.size() == animals.size(); node = node->next)
        if (node->item->status == kSpeciesProtected)
            saved.animals.push_back({node->item->id, Vector3(1, 2, 3), 0.0f, 100, 50, 1, 0});
    ASSERT_EQ(saved.animals.size(), animals.size() + 1) << "the demo species have a protected one";
    std::string error;
    ASSERT_TRUE(WriteSavedGameFile(SavedGamePath("HUNT"), saved, error)) << error;
    // The same hunt once more by a career without the GPS: its marker is passed over.
    saved.career.packItems[0] = -1;
    saved.pack[0] = -1;
    ASSERT_TRUE(WriteSavedGameFile(SavedGamePath("NOGPS"), saved, error)) << error;

    // Another hunt goes on meanwhile, then the save is loaded from the hunt's panel.
    app.SetScreen(nullptr);
    hunt->UnloadArea(false);
    ASSERT_NO_THROW(hunt->LoadArea(hunt->career.mapPath, true));
    app.SetScreen(hunt);
    // The clock and the claim count are moved away from the saved values, so that finding those
    // again can come from the restore alone.
    hunt->career.clock = 12 * 3600000;
    hunt->claimableCount = 0;
    // The hunt's load panel takes the area down, itself with it, and loads the save.
    auto* panel = dynamic_cast<LoadGamePanel*>(GetSetupTool(SetupTool::LoadGamePanel));
    ASSERT_NE(panel, nullptr);
    hunt->SetActiveTool(panel);
    ASSERT_EQ(panel->files, (std::vector<std::string>{"HUNT", "NOGPS"}));
    panel->name = "HUNT";
    // Setting the name stands in for typing it, and Return loads the save. The panel is gone after
    // this call, so the pointer must not be used again until it is fetched anew below.
    EXPECT_FALSE(panel->KeyDown(kKeyReturn));

    EXPECT_EQ(app.currentScreen, hunt);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunt->career.clock, 22 * 3600000 + 1234);
    // At 22 hours the sky is of type 1. It has to be there in full, with a blend of 1, instead of
    // fading in from the type 0 that a load starts with.
    EXPECT_EQ(hunt->skyType, 1);
    EXPECT_EQ(hunt->targetSkyType, 1);
    EXPECT_EQ(hunt->skyBlend, 1.0f);
    EXPECT_FLOAT_EQ(hunt->hunter->lookPitch, 0.25f);
    EXPECT_FLOAT_EQ(hunt->hunter->heading, 2.0f);
    EXPECT_EQ(hunt->hunter->position.y, 40.0f);
    EXPECT_EQ(hunt->claimableCount, 3);
    EXPECT_EQ(hunt->lastShot.distance, 250);
    EXPECT_EQ(hunt->lastShot.overpower, 2);
    // The area's objects come back in the same order after a fresh load, so counting them again
    // gives each vehicle the number its place was made from.
    size_t k = 0;
    for (qTerrainObject* object = hunt->terrain->objects; object; object = object->next)
        if (object->FindPropertyLine("VEHICLES"))
        {
            const float f = static_cast<float>(k++);
            EXPECT_EQ(object->instance->x, 300.0f + 10.0f * f) << k;
            EXPECT_EQ(object->instance->y, 20.0f + f) << k;
            EXPECT_EQ(object->instance->z, 400.0f - 5.0f * f) << k;
            Matrix3 rotation;
            object->GetRotation(&rotation);
            EXPECT_NEAR(rotation.m[2], -1.0f, 1e-5f) << k;
            EXPECT_NEAR(rotation.m[6], 1.0f, 1e-5f) << k;
        }
    EXPECT_EQ(k, vehicles.size());
    // Each restored animal goes to the head of the list: the list comes back reversed.
    ASSERT_EQ(static_cast<size_t>(hunt->creatures.count), animals.size());
    auto* node = hunt->creatures.head;
    // The save lists the animals in the order of the hunt's list, last made first. Adding each at
    // the head turns that round again, so the restored list matches the vector from its beginning.
    // The protected one is absent from the count.
    for (auto it = animals.begin(); it != animals.end(); ++it, node = node->next)
    {
        EXPECT_EQ(node->item->species->id, it->first);
        EXPECT_EQ(node->item->position.x, it->second.x);
        EXPECT_EQ(node->item->health, 60);
        EXPECT_EQ(node->item->deathHour, 21);
        EXPECT_EQ(node->item->GetParent(), hunt->world);
    }
    // Fetched again because the items were made anew with the hunt: the earlier pointer belongs to
    // the one taken down.
    gps = dynamic_cast<Gps*>(GetItemInstance(27));
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(hunt->hunter->pack[0], gps);
    EXPECT_EQ(gps->marker.z, 66.0f);

    ASSERT_TRUE(LoadSavedGame(SavedGamePath("NOGPS"), true));
    // Without the item no GPS is made and the slot stays empty. The marker in the file does not
    // stop the restore, as the values after it still arrive.
    EXPECT_EQ(GetItemInstance(27), nullptr);
    EXPECT_EQ(hunt->hunter->pack[0], nullptr);
    EXPECT_EQ(hunt->claimableCount, 3);
    EXPECT_EQ(hunt->lastShot.distance, 250);
    EXPECT_FLOAT_EQ(hunt->hunter->heading, 2.0f);

    // A career-only save from the panel ends the hunt and goes to the hunt hub.
    SavedGame careerOnly;
    // With inHunt at 0 the file holds a career and no hunt to return to. The cash of 777 marks it,
    // to show that the career itself was taken over.
    careerOnly.inHunt = 0;
    careerOnly.career = saved.career;
    careerOnly.career.cash = 777;
    ASSERT_TRUE(WriteSavedGameFile(SavedGamePath("CAREER"), careerOnly, error)) << error;
    panel = dynamic_cast<LoadGamePanel*>(GetSetupTool(SetupTool::LoadGamePanel));
    ASSERT_NE(panel, nullptr);
    hunt->SetActiveTool(panel);
    panel->name = "CAREER";
    EXPECT_FALSE(panel->KeyDown(kKeyReturn));
    EXPECT_EQ(app.currentScreen, gHuntHubScreen);
    EXPECT_EQ(hunt->hunter, nullptr);
    EXPECT_EQ(hunt->career.cash, 777);
    app.SetScreen(nullptr);
    // The saves are removed so that a later listing of the folder does not find them.
    std::filesystem::remove_all(kSavesFolder);
}

namespace
{
//! A stored challenge career plays the first mission of the data set, an early hunt in heavy
//! weather in the first area, whose early season brings rain.
class MissionHuntTest : public AreaLoadTest
{
protected:
    static constexpr int32_t kCtrlScanCode = 29;

    void TearDown() override
    {
        // The profile and the score file are written by the hunt's end and the stored career, so
        // they go after the shared clean-up has run.
        AreaLoadTest::TearDown();
        std::filesystem::remove_all("Hunters");
        std::filesystem::remove(kScoreFile);
    }

    void Click(const Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // Press and release go through the application's own mouse handling, two pixels inside the
        // widget's corner, so the click takes the way of a real one.
        app.OnMouseDown(0, widget->x + 2, widget->y + 2);
        app.OnMouseUp(0, widget->x + 2, widget->y + 2);
    }
};

TEST_F(MissionHuntTest, AStoredChallengeCareerStartsTheFirstMissionInHeavyRainAndItsSuccessUnlocksTheSecond)
{
    // Neither may exist beforehand: old profiles or scores would alter the results, and the
    // clean-up at the end deletes both.
    ASSERT_FALSE(std::filesystem::exists("Hunters"));
    ASSERT_FALSE(std::filesystem::exists(kScoreFile));
    CareerRecord stored;
    // The new game fills the record first, and the flag and the difficulty are set after it, since
    // the preparation would otherwise decide them.
    PrepareNewGame(stored, false, false, "Ann", true);
    // Only a stored record holds the flag: the front end never sets it.
    stored.challengeCareer = 1;
    stored.difficulty = 2;
    std::string error;
    ASSERT_TRUE(WriteHunterProfile("Ann", stored, error)) << error;
    // Loading the profile copies the stored record into the session's career, which the reference
    // below goes on reading as the hunt changes it.
    ASSERT_TRUE(gLodgeScreen->LoadProfile("Ann"));
    const CareerRecord& career = hunt->career;
    ASSERT_EQ(career.challengeCareer, 1);

    app.SetScreen(gChallengeHubScreen);
    ASSERT_EQ(gChallengeHubScreen->missions.size(), 4u);
    // With no mission accomplished yet, the first of the four is the one that can be chosen. A
    // second opens after the success below.
    EXPECT_EQ(gChallengeHubScreen->selectableCount, 1);
    EXPECT_EQ(gChallengeHubScreen->StartWeatherText(), "Start Weather: Heavy Rain");
    Click(gChallengeHubScreen->huntButton);
    // If the start fails, the first error box's text is shown with the failure.
    ASSERT_EQ(app.currentScreen, hunt) << (host.errorBoxes.empty() ? "" : host.errorBoxes[0]);
    EXPECT_EQ(hunt->returnScreen, gChallengeHubScreen);
    EXPECT_STREQ(career.mapPath, "Maps/area1-app.mpb");
    EXPECT_EQ(career.mode, 2);
    EXPECT_EQ(career.season, 1);
    EXPECT_EQ(career.missionGame[DemoSpeciesId::kWhitetail], 1);
    // Heavy: a spell of 90 steps of 24 minutes from the hunt's start, its rain and sky at once.
    ASSERT_NE(dynamic_cast<RainEffect*>(hunt->precipitation), nullptr);
    // 90 steps of 1440000 ms are 129600000 ms, or 36 hours of the hunt's time. The sum is made
    // unsigned, so that a large clock wraps round instead of overflowing a signed number.
    EXPECT_EQ(hunt->precipitationEnd, static_cast<int32_t>(static_cast<uint32_t>(career.clock) + 90u * 1440000u));
    EXPECT_EQ(hunt->skyType, 3);
    EXPECT_EQ(hunt->targetSkyType, 3);
    EXPECT_FLOAT_EQ(hunt->skyBlend, 1.0f);

    // The hunt judges the mission: with cheats on, Ctrl+W accomplishes it, and the box's OK
    // ends the hunt at the next frame.
    for (char key : std::string("PLUMBWATER"))
        app.OnKeyDown(key);
    ASSERT_EQ(hunt->cheatMode, 1);
    // Ctrl is read from the keyboard's state while W arrives as a key message, so the state has to
    // be set before the message and cleared after it.
    input.devices[1].keys[kCtrlScanCode] = 0x80;
    app.OnKeyDown('W');
    input.devices[1].keys[kCtrlScanCode] = 0;
    EXPECT_EQ(career.missionResult, 1);
    const MessageDialog* accomplished = hunt->endDialog;
    ASSERT_NE(accomplished, nullptr);
    EXPECT_STREQ(accomplished->text, "You have accomplished\nall the objectives");
    // The offsets 111 and 164 from the dialog's corner fall on its OK button.
    app.OnMouseDown(0, accomplished->x + 111, accomplished->y + 164);
    app.OnMouseUp(0, accomplished->x + 111, accomplished->y + 164);
    // The click just asks for the end. The screen changes in the next update, so the hunt is not
    // taken down from within the mouse handling of its own dialog.
    ASSERT_EQ(hunt->stopRequested, 1);
    app.Update();
    ASSERT_EQ(app.currentScreen, gSummaryScreen);
    // Hard difficulty: the best of the first mission is 3, and the stored profile keeps it.
    EXPECT_EQ(career.missionBest[0], 3);
    EXPECT_EQ(career.missionsCompleted, 1);
    // Read from disk into a fresh record, which shows that the result was written to the profile
    // and not just kept in the session.
    CareerRecord reread;
    ASSERT_TRUE(ReadHunterProfile("Ann", reread, error)) << error;
    EXPECT_EQ(reread.missionBest[0], 3);

    app.OnKeyDown(kKeyReturn);
    ASSERT_EQ(app.currentScreen, gChallengeHubScreen);
    EXPECT_EQ(gChallengeHubScreen->selectableCount, 2);
    EXPECT_EQ(gChallengeHubScreen->MissionsCompletedText(career), "Missions Completed: 1/4");
    EXPECT_EQ(gChallengeHubScreen->CompletedText(career), "(Completed on Hard Difficulty)");
    app.SetScreen(nullptr);
}
} // namespace
TEST_F(AreaLoadTest, ADecoyStandsAndTheTrackingToolFindsSpoorInALoadedArea)
{
    LoadDemoArea(true);
    Hunter* hunter = hunt->hunter;
    ASSERT_NE(hunter, nullptr);
    // The decoy's kind is the area's "Decoy" entry; it stands ten ahead on the ground where
    // the ground is flat enough, and the refusal names the decoy elsewhere.
    Tool* decoy = ProvideItemInstance(app.device, 43);
    ASSERT_NE(decoy, nullptr);
    const Vector3 start = hunter->position;
    qTerrainObject* placed = nullptr;
    // Sixteen turns of 0.3926991 make one full circle, so every direction is tried in steps of
    // 22.5 degrees until a spot is accepted. A refused try leaves the decoy usable for the next.
    for (int turn = 0; turn < 16 && !placed; ++turn)
    {
        hunter->SetAngles(0.0f, turn * 0.3926991f, 0.0f);
        // Only the matrices: the hunter's own step is not the test's.
        hunter->lastFrameNumber = host.device.frameCount;
        hunter->UpdateTree(0.0f);
        hunt->SetActiveTool(decoy);
        placed = FindObject("Decoy");
        if (!placed)
            EXPECT_STREQ(hunt->hudMessage, "This is not a valid place to put the decoy");
    }
    ASSERT_NE(placed, nullptr);
    EXPECT_STREQ(hunt->hudMessage, "Decoy placed, use the item again to pick it up");
    // The third row of the hunter's orientation is the way he faces, which gives the spot ten
    // units ahead.
    const Vector3 ahead(hunter->orientation.at(2, 0), hunter->orientation.at(2, 1), hunter->orientation.at(2, 2));
    const Vector3 spot = start + ahead * 10.0f;
    EXPECT_NEAR(placed->instance->x, spot.x, 1e-3f);
    EXPECT_NEAR(placed->instance->z, spot.z, 1e-3f);
    TerrainRayHit ground;
    // The decoy's height has to equal a fresh trace of the ground at the spot, without a
    // tolerance, as both come from the same calculation.
    EXPECT_EQ(placed->instance->y, hunt->terrain->TraceGround(spot, &ground, nullptr));
    EXPECT_EQ(hunt->placedAttractors[0], decoy);
    // Using the item while its decoy stands takes the decoy away again and gives up its place
    // among the attractors.
    hunt->SetActiveTool(decoy);
    EXPECT_STREQ(hunt->hudMessage, "Decoy picked up");
    EXPECT_EQ(FindObject("Decoy"), nullptr);
    EXPECT_EQ(hunt->placedAttractorCount, 0);

    // Tracks dropped 20 units away are what the tracking tool flies to.
    Tool* finder = GetSetupTool(SetupTool::TrackFinder);
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(hunter->quickSlots[7], finder);
    Vector3 point = start + Vector3(20.0f, 0.0f, 0.0f);
    // The point was moved sideways at the hunter's own height, so it is set down on the terrain
    // before the tracks are dropped there.
    point.y = hunt->terrain->GetHeightAt(point);
    qTerrainObject* tracks = hunt->DropSpoor(2, 1, 1.0f, point, 1.0f);
    ASSERT_NE(tracks, nullptr);
    hunt->SetActiveTool(finder);
    ASSERT_EQ(hunt->activeTool, finder);
    EXPECT_EQ(static_cast<TrackFinder*>(finder)->spoorObject, tracks);
    app.frameSeconds = 0.5f;
    // Four frames of half a second give the flight two seconds, after which the camera hangs 4
    // units above the tracks.
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_TRUE(finder->Render(app.device));
    EXPECT_NEAR(hunter->camera->position.y, tracks->instance->y + 4.0f, 1e-3f);
    // A key ends the view. The camera has to go back under the hunter's view frame, or it would
    // stay with the tracks after the tool is gone.
    EXPECT_FALSE(finder->KeyDown('W'));
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunter->camera->parent, hunter->viewFrame);
    hunt->UnloadArea(false);
}
