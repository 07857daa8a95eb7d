// The demo data set's files of the hunt session: every path it names at start-up and in a
// hunt is there, and the weapon files give each weapon item its gun and its ammunition.
#include "DemoAnimals.h"
#include "DemoDataFixture.h"
#include "GameDemoArea.h"
#include "driver/qBitmap.h"
#include "driver/qMaterial.h"
#include "game/equipment/AmmoInfo.h"
#include "game/equipment/GunInfo.h"
#include "game/equipment/Truck.h"
#include "game/hunt/HintRecords.h"
#include "game/equipment/Weapon.h"
#include "game/equipment/WeaponMaker.h"
#include "game/equipment/WeaponSpeeds.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/LoadProgress.h"
#include "game/shell/Lodge.h"
#include "game/shell/OutfitterShop.h"
#include "game/hunt/SpeciesTable.h"
#include "game/hunt/TerrainInfo.h"
#include "game/platform/DataFileRecords.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/qMorph.h"
#include "core/BoundingBox.h"
#include "model/DataPath.h"
#include "model/TeskFile.h"
#include "model/qVisual.h"
#include "render/qMesh.h"
#include "pack/PackFile.h"
#include "platform/os/FolderGuard.h"
#include "support/RecordingDevice.h"
#include "terrain/AreaFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace
{
// Moves each test into the data set's root, so the relative paths below are looked up as the
// session spells them. The gun and ammunition lists start empty, are filled by the tests that need
// them and are emptied in TearDown.
class DemoHuntTest : public DemoDataTest
{
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        std::filesystem::current_path(Root());
    }
    void TearDown() override
    {
        // An ASSERT can leave a test at any point, and TearDown still runs then, so the records
        // are deleted here and not at the end of each test. A test that read none has empty lists.
        DeleteDataRecords(guns);
        DeleteDataRecords(ammo);
    }
    FolderGuard guard;
    RecordingDevice device;
    qList<GunInfo> guns;
    qList<AmmoInfo> ammo;
};

// The paths are put to the file system as written, without DataFilePath, so where file names are
// case-sensitive the spelling has to match the data set's exactly.
TEST_F(DemoHuntTest, EveryPathTheSessionNamesExists)
{
    for (const char* path : {"GameData/Animals/ainfo.txt",
                             "GameData/Items/guninfo.txt",
                             "GameData/Items/ammoinfo.txt",
                             "Sound/HitGround1.wav",
                             "Sound/HitGround2.wav",
                             "Sound/HitGround3.wav",
                             "Sound/HitGround4.wav",
                             "Sound/HitGround5.wav",
                             "Sound/HitGround6.wav",
                             "GameData/IntFace/openpack.tga",
                             "GameData/Indicate.tga",
                             "GameData/IndicateDead.tga",
                             "GameData/IndicateVarmint.tga",
                             "GameData/IndicateHuman.tga",
                             "GameData/MSG/claimtrophy.tga",
                             "Movies/Transitions/CampaignEnd.avi",
                             "Sound/troom.mp3",
                             "GameData/trivia.dat",
                             "GameData/Menus/Loading/loading640.tga",
                             "GameData/Menus/Loading/LoadMenu.tga",
                             "GameData/Menus/Loading/loading800.tga",
                             "GameData/Menus/Loading/LoadMenu800.tga",
                             "GameData/Menus/Loading/loading1024.tga",
                             "GameData/Menus/Loading/LoadMenu1024.tga",
                             "Sound/folmove1.wav",
                             "Sound/folmove2.wav",
                             "Sound/packOpen.wav",
                             "Sound/walk01.wav",
                             "Sound/walk02.wav",
                             "Sound/snow_walk01.wav",
                             "GameData/MSG/exitarchery.tga",
                             "GameData/MSG/exitshoot.tga"})
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    // Three targets with three endings make nine pictures, from "GameData/IntFace/artargetb.tga"
    // to "GameData/IntFace/ctargeto.tga".
    for (const char* target : {"artarget", "rtarget", "ctarget"})
        for (const char* face : {"b", "d", "o"})
        {
            const std::string path = std::string("GameData/IntFace/") + target + face + ".tga";
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        }
}

// Gathers the paths first and checks them in one loop with EXPECT, so a run reports every missing
// file and not just the first. The pictures that must have a fixed size are then read for their
// dimensions.
TEST_F(DemoHuntTest, EveryPathTheItemsNameExists)
{
    std::vector<std::string> paths = {"GameData/Items/GPS/gps.tga", "GameData/Items/Camera/overlay.tga",
                                      "Sound/gulp.wav"};
    // Each entry is an item's folder, and only its icon is asked for here: "Canteen" gives
    // "GameData/Items/Canteen/icon.tga".
    for (const char* folder :
         {"Binoc2X",  "Binoc4X",        "Map1",       "Radio",   "Tent1",    "Tent2",         "Tent3",
          "Canteen",  "RFinder4X",      "RFinder6X",  "CScent",  "DeerCall", "RattBag",       "WTLure",
          "MDLure",   "TStand",         "GPS",        "Decoy",   "Feeder",   "DecoyTurkey",   "Camera",
          "Blind",    "DecoyPronghorn", "FeederAll",  "LureElk", "LureBear", "CallPronghorn", "CallMoose",
          "CallElk",  "CallPredator",   "CallTurkey", "Track",   "Target5",  "Target25",      "Target50",
          "Target95", "TargetIn",       "TargetOut",  "Scope4x", "Scope6x"})
        paths.push_back(std::string("GameData/Items/") + folder + "/icon.tga");
    for (const char* button : {"placeb", "placed", "locatemb", "locatemd", "locatetb", "locatetd", "closeb", "closed"})
        paths.push_back(std::string("GameData/Items/GPS/") + button + ".tga");
    // Nine maps, 0 to 8. The size check further down runs over the same numbers, so the two loops
    // have to change together.
    for (int map = 0; map <= 8; ++map)
        paths.push_back("GameData/Items/Map1/map" + std::to_string(map) + ".tga");
    for (const char* picture : {"intface", "PlaceD", "DelD", "EditD", "DoneD", "editText", "guyeth", "truck", "trucks",
                                "flagB", "flagG"})
        paths.push_back(std::string("GameData/Items/Map1/") + picture + ".tga");
    for (const char* sound : {"CScent", "DeerCall", "RattBag", "WTLure", "MDLure", "ElkLure", "BearLure",
                              "CallPronghorn", "CallMoose", "CallElk", "CallPredator", "CallTurkey"})
        paths.push_back(std::string("Sound/") + sound + ".wav");
    for (const std::string& path : paths)
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;

    // Every weapon's icon that the gun file names.
    ReadGunInfoFile(guns, kGunInfoFile, &device);
    // The loop below follows whatever the list holds and would pass on an empty one, so the count
    // is asserted first.
    ASSERT_EQ(guns.count, 17);
    for (qListNode<GunInfo>* node = guns.head; node; node = node->next)
        EXPECT_TRUE(std::filesystem::is_regular_file(node->item->icon)) << node->item->icon;

    // Each area's map fills the map panel's window of 332 by 332.
    for (int map = 0; map <= 8; ++map)
    {
        // The size is taken from the TGA header, where bytes 12 and 13 hold the width and 14 and
        // 15 the height, low byte first. A width of 332 is stored as 76 and 1: 76 | 1 << 8 = 76 +
        // 256 = 332.
        const std::vector<uint8_t> picture = ReadBytes("GameData/Items/Map1/map" + std::to_string(map) + ".tga");
        // A TGA header is 18 bytes long. With a shorter or empty result the indexing below would
        // run past the end, so this must stop the test and not merely note the failure.
        ASSERT_GE(picture.size(), 18u) << map;
        EXPECT_EQ(picture[12] | picture[13] << 8, 332) << map;
        EXPECT_EQ(picture[14] | picture[15] << 8, 332) << map;
    }

    // The viewfinder is a whole screen of 640 by 480.
    const std::vector<uint8_t> overlay = ReadBytes("GameData/Items/Camera/overlay.tga");
    ASSERT_GE(overlay.size(), 18u);
    // 640 is stored as 128 and 2 (128 + 512), and 480 as 224 and 1 (224 + 256).
    EXPECT_EQ(overlay[12] | overlay[13] << 8, 640);
    EXPECT_EQ(overlay[14] | overlay[15] << 8, 480);
}

// Loads both vehicles and looks their parts up by name, so a model that exists but has lost or
// renamed a wheel fails here as well as a missing file.
TEST_F(DemoHuntTest, EveryPathTheLandVehiclesNameExistsAndTheModelsHoldTheirParts)
{
    // These names are resolved by DataFilePath first, and it is the path it returns that must be a
    // file, not the spelling given here.
    for (const char* path : {"Objects/ATV/atv.tesk", "Objects/SnoMo/SnoMo.tesk", "fx/tireSmoke.par",
                             "fx/ATVExhaust.par", "fx/SnoMoSnowDust.par", "fx/SnoMoExhaust.par", "Sound/atv_idle.wav",
                             "Sound/atv_run.wav", "Sound/atv_strt.wav", "Sound/atv_stop.wav", "GameData/shadow.tga"})
        EXPECT_TRUE(std::filesystem::is_regular_file(DataFilePath(path))) << path;
    // Set before the first load, so the hook is already in place when a model's materials look for
    // their pictures.
    device.findPicture = &DemoPictureOnDisk;
    struct Model
    {
        const char* path;
        std::vector<const char*> parts;
    };
    for (const Model& model : {Model{"Objects/ATV/atv.tesk", {"wheel1", "wheel2", "wheel3", "wheel4", "chassis"}},
                               Model{"Objects/SnoMo/SnoMo.tesk", {"wheel1", "wheel2", "snowm01", "windscreen"}}})
    {
        // A new frame for each model, so that a "wheel1" left from the ATV can't satisfy the
        // search in the snowmobile.
        qFrame parts;
        TeskFile file;
        ASSERT_NO_THROW(file.Load(&device, model.path, &parts, nullptr)) << model.path;
        // A missing part is reported with its model and name, and the search goes on with the next
        // one.
        for (const char* name : model.parts)
            EXPECT_NE(parts.FindChild(name), nullptr) << model.path << " " << name;
        // The loaded parts hang below a frame on the stack and are deleted one by one. The loop
        // relies on a deleted child leaving its parent: GetChild(0) then gives the next one, and
        // null once none is left.
        while (qFrame* child = parts.GetChild(0))
            delete child;
    }
    // The rear wheels sit behind the front ones; wheels 1 and 3 share a side.
    qFrame atv;
    TeskFile file;
    // The parts loaded in the loop above are gone by now, so the ATV is loaded again to compare
    // where its wheels sit.
    file.Load(&device, "Objects/ATV/atv.tesk", &atv, nullptr);
    const qFrame* one = atv.FindChild("wheel1");
    const qFrame* three = atv.FindChild("wheel3");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(three, nullptr);
    // Wheel 1 is a rear wheel and wheel 3 a front one, so the smaller z lies further back.
    EXPECT_LT(one->position.z, three->position.z);
    // Compared exactly: the two wheels must have the same x in the file, without a tolerance.
    EXPECT_EQ(one->position.x, three->position.x);
    while (qFrame* child = atv.GetChild(0))
        delete child;
}

// Checks that what Truck::ModelOfArea answers for an area agrees with the model file: the lit
// picture exists, the four wheels and the chassis are found, and the light's material is really on
// the chassis.
TEST_F(DemoHuntTest, TheTruckOfEveryAreaHasItsModelLightsAndSounds)
{
    for (const char* path : {"fx/Exhaust.par", "Sound/trckidle.wav", "Sound/trckloop.wav", "Sound/trckstrt.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(DataFilePath(path))) << path;
    device.findPicture = &DemoPictureOnDisk;
    // Nine area numbers, with -1 among them, because ModelOfArea has to give a complete answer for
    // that one too.
    for (int32_t area = -1; area <= 7; ++area)
    {
        const Truck::AreaModel truck = Truck::ModelOfArea(area);
        // The model is named from beside the area's folder.
        const std::string model = std::string(truck.model).substr(3);
        // The trace shows the path after its first three characters are cut, which is the one
        // handed to Load from the data root.
        SCOPED_TRACE(model);
        EXPECT_TRUE(std::filesystem::is_regular_file(DataFilePath(truck.litPicture))) << truck.litPicture;
        qFrame parts;
        TeskFile file;
        ASSERT_NO_THROW(file.Load(&device, model.c_str(), &parts, nullptr));
        for (const char* name : {"wheel1", "wheel2", "wheel3", "wheel4"})
            EXPECT_NE(parts.FindChild(name), nullptr) << name;
        // The cast gives null both when there is no "chassis" and when it is a frame without a
        // visual, so the one ASSERT below covers both cases.
        const auto* chassis = dynamic_cast<const qVisual*>(parts.FindChild("chassis"));
        ASSERT_NE(chassis, nullptr);
        ASSERT_NE(chassis->mesh, nullptr);
        std::set<std::string> materials;
        // The materials come as an array ended by a null pointer. The array belongs to the caller
        // and is freed below with delete[], while the materials themselves stay with the mesh.
        qMaterial** list = chassis->mesh->GetMaterials();
        for (qMaterial** m = list; m && *m; ++m)
        {
            // A set, so a material that is listed twice counts once and the order in the mesh
            // doesn't matter.
            materials.insert((*m)->name);
            EXPECT_NE((*m)->texture, nullptr) << (*m)->name;
        }
        delete[] list;
        // The whole set has to match: a third material fails the test just as a missing light
        // material does.
        EXPECT_EQ(materials, (std::set<std::string>{"huntr1mp", truck.lightMaterial}));
        while (qFrame* child = parts.GetChild(0))
            delete child;
    }
}

// Besides the files' presence this pins down facts about their content: the radio panel's size,
// the helicopter's single animation and the heights of the five shelters.
TEST_F(DemoHuntTest, TheRadioAndTheSheltersFilesAreThereAndLoad)
{
    std::vector<std::string> paths = {"Sound/copter.wav"};
    // Four recordings, "Sound/Weather/w_1.wav" to "Sound/Weather/w_4.wav".
    for (int n = 1; n <= 4; ++n)
        paths.push_back("Sound/Weather/w_" + std::to_string(n) + ".wav");
    // Three buttons in three looks make nine pictures, such as "weatherd.tga" and "rescueo.tga".
    for (const char* button : {"weather", "rescue", "close"})
        for (const char* look : {"", "d", "o"})
            paths.push_back(std::string("GameData/Items/Radio/") + button + look + ".tga");
    for (const std::string& path : paths)
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    // The same reading of the TGA header as for the maps. Both 160 and 170 fit in the low byte, so
    // the high bytes must be 0.
    const std::vector<uint8_t> panel = ReadBytes("GameData/Items/Radio/radio.tga");
    ASSERT_GE(panel.size(), 18u);
    EXPECT_EQ(panel[12] | panel[13] << 8, 160);
    EXPECT_EQ(panel[14] | panel[15] << 8, 170);

    qMorph helicopter;
    helicopter.Load(&device, "GameData/Items/Radio/hc.qmf", 1.0f);
    // With a single frame the model would load and yet never move, so more than one is required.
    EXPECT_GT(helicopter.frameCount, 1);
    EXPECT_NE(helicopter.GetAnimation(0), nullptr);
    // Asking for an index past the last animation gives null, which is how the test shows that
    // there is no second one.
    EXPECT_EQ(helicopter.GetAnimation(1), nullptr) << "one animation";

    // Heights once drawn at a tenth: tents 6, 7.5 and 9, the stand 26.5, the blind 8.
    const std::pair<const char*, float> shelters[] = {{"GameData/Items/Tent1/tent01.tesk", 6.0f},
                                                      {"GameData/Items/Tent2/tent02.tesk", 7.5f},
                                                      {"GameData/Items/Tent3/tent03.tesk", 9.0f},
                                                      {"GameData/Items/TStand/tstand.tesk", 26.5f},
                                                      {"GameData/Items/Blind/blind.tesk", 8.0f}};
    for (const auto& [path, height] : shelters)
    {
        qVisual shelter;
        shelter.LoadModel(&device, path, nullptr, 0);
        ASSERT_NE(shelter.mesh, nullptr) << path;
        BoundingBox box;
        shelter.mesh->GetBounds(&box);
        // The box is measured in the model's own units and then scaled: a mesh 60 units high gives
        // 60 * 0.1 = 6.0. The multiplication is done in float, hence the tolerance of 0.001.
        EXPECT_NEAR((box.max.y - box.min.y) * 0.1f, height, 1e-3f) << path;
    }
}

// The driver is looked for as a material in the hull's own mesh and not as a separate part, so a
// hull without him still loads and fails only at the last check.
TEST_F(DemoHuntTest, EveryPathTheBoatNamesExistsAndItsHullSeatsTheDriver)
{
    for (const char* path :
         {"Objects/Boat/boat.tesk", "Objects/player/hunter_B.tga", "Objects/player/hunter_S.tga",
          "Objects/player/hunter_F.tga", "Objects/player/hunter_D.tga", "fx/BoatWaterSpray.par", "fx/BoatExhaust.par",
          "Sound/boatidle.wav", "Sound/boatrun.wav", "Sound/boatstrt.wav", "Sound/boatstop.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(DataFilePath(path))) << path;
    device.findPicture = &DemoPictureOnDisk;
    qVisual hull;
    ASSERT_NO_THROW(hull.LoadModel(&device, "Objects/Boat/boat.tesk", nullptr, 0));
    ASSERT_NE(hull.mesh, nullptr);
    qMaterial** materials = hull.mesh->GetMaterials();
    // The loop below reads the first entry without testing the array pointer, so a null array has
    // to end the test here.
    ASSERT_NE(materials, nullptr);
    bool driver = false;
    // The name is the one the truck's chassis carries too. Once it is found the flag stays true,
    // whatever materials follow.
    for (qMaterial** m = materials; *m; ++m)
        driver |= std::strcmp((*m)->name, "huntr1mp") == 0;
    delete[] materials;
    EXPECT_TRUE(driver);
}
// The list names the folder both as "sky" and as "Sky". At most one of these can match its
// spelling on disk, so on a case-sensitive file system DataFilePath has to find the file despite
// the difference.
TEST_F(DemoHuntTest, EveryPathTheWeatherNamesExistsInAnyLetterCase)
{
    for (const char* path : {"sky/rain.tga", "sky/rainFar.tga", "sky/rainPlop.tga", "sky/lightning1.tga",
                             "sky/lightning2.tga", "Sky/snowflk.tga", "Sound/thunder1.wav", "Sound/thunder2.wav",
                             "Sound/thunder3.wav", "Sound/thunder4.wav", "Sound/rain.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(DataFilePath(path))) << path;
}

// Sends every line of the trivia file through PrepareTrivia and checks the two texts it returns
// against each other, so no answers need to be written down here.
TEST_F(DemoHuntTest, EveryTriviaLineHasItsFourAnswersAndItsCorrectOne)
{
    std::ifstream in("GameData/trivia.dat");
    std::string line;
    int lines = 0;
    while (std::getline(in, line))
    {
        ++lines;
        const TriviaQuestion prepared = PrepareTrivia(line.c_str());
        const std::string question = prepared.question;
        // The question text holds the answers on lines of their own, and "D: " at the start of a
        // line shows that the fourth one was reached.
        EXPECT_NE(question.find("\nD: "), std::string::npos) << line;
        // A label such as "B: " takes three characters, so a length of four is the least that
        // leaves any answer after it.
        ASSERT_GE(std::strlen(prepared.answer), 4u) << line;
        // The line breaks on both sides make this a match of a whole line: "B: Elk" is not found
        // in "B: Elk calf". The last answer must therefore end with a line break as well.
        EXPECT_NE(question.find(std::string("\n") + prepared.answer + "\n"), std::string::npos) << line;
    }
    // If the file can't be opened, getline fails at once and the loop checks nothing. This line
    // turns that into a failure.
    EXPECT_GT(lines, 0);
}

// The flag's script is loaded as well as looked for, because a script that is present may still
// give no animation.
TEST_F(DemoHuntTest, EveryPathTheHunterNamesExistsAndTheFlagLoads)
{
    std::vector<std::string> paths = {"GameData/IntFace/tags.tga",
                                      "GameData/IntFace/compass.tga",
                                      "GameData/IntFace/AM.tga",
                                      "GameData/IntFace/PM.tga",
                                      "GameData/IntFace/Settings0.tga",
                                      "GameData/IntFace/Settings1.tga",
                                      "GameData/IntFace/lifeBar.tga",
                                      "GameData/IntFace/invslot.tga",
                                      "GameData/IntFace/backpack.tga",
                                      "GameData/IntFace/1X.tga",
                                      "GameData/IntFace/4X.tga",
                                      "objects/windflag/flag.mph",
                                      "Sound/WaterInto.wav",
                                      "Sound/WaterOut.wav",
                                      "Sound/Slide.wav"};
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
        paths.push_back(std::string("GameData/IntFace/") + day + ".tga");
    // The names run from "Stealth01.tga" to "Stealth05.tga". The zero is part of the fixed text,
    // so this pattern holds for one-digit levels only.
    for (int level = 1; level <= 5; ++level)
        paths.push_back("GameData/IntFace/Stealth0" + std::to_string(level) + ".tga");
    // Four kinds, two feet and two variants make sixteen sounds, from "Sound/WalkL_1.wav" to
    // "Sound/crawlR_2.wav". The lower case of "crawl" is how the file is spelled.
    for (const char* kind : {"Walk", "Run", "Water", "crawl"})
        for (const char* foot : {"L", "R"})
            for (const char* variant : {"1", "2"})
                paths.push_back(std::string("Sound/") + kind + foot + "_" + variant + ".wav");
    for (const std::string& path : paths)
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    qMorph flag;
    flag.LoadScript(&device, "objects/windflag/flag.mph", 0.1f);
    EXPECT_GT(flag.frameCount, 1);
    ASSERT_NE(flag.GetAnimation(0), nullptr);
}

// Checks the outfit pictures for every body, and then that each body has the texture names these
// pictures are put in place of.
TEST_F(DemoHuntTest, TheHuntersBodiesAnimationsOutfitsAndTargetsAreThere)
{
    std::vector<std::string> paths = {"Objects/player/Anims/Speeds.txt"};
    // Six bodies with outfits 6 to 9 are 24 pairs with two pictures each, so 48 paths are added.
    // Pairs that share a picture only have it checked again.
    for (int32_t kind = 0; kind < 6; ++kind)
        for (int32_t outfit = 6; outfit <= 9; ++outfit)
        {
            const char* body = nullptr;
            const char* bag = nullptr;
            // Both pointers have to be set for every pair in these ranges, since a null one can't
            // be turned into a std::string below.
            Hunter::OutfitPicturePaths(outfit, kind, &body, &bag);
            paths.push_back(body);
            paths.push_back(bag);
        }
    for (const char* animation :
         {"Stand-Idle_01",     "Stand-Idle_02",    "Stand-Walk_01",    "Stand-WalkBack_01", "Stand-TurnL_01",
          "Stand-TurnR_01",    "Stand-WalkStL_01", "Stand-WalkStR_01", "Stand-Run_01",      "Stand-RunStfL_01",
          "Stand-RunStfR_01",  "Stand-Kneel_01",   "Kneel-Idle_01",    "Kneel-Idle_02",     "Kneel-Walk_01",
          "Kneel-WalkBack_01", "Kneel-TurnL_01",   "Kneel-TurnR_01",   "Kneel-WalkStfL_01", "Kneel-WalkStfR_01",
          "Kneel-Stand_01"})
        paths.push_back(std::string("Objects/player/Anims/") + animation + ".glb");
    for (const char* target : {"targ1", "targ2", "targ3"})
        paths.push_back(std::string("Objects/Range1/") + target + ".tga");
    for (const std::string& path : paths)
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;

    // Every body wears a "body" and a "gunbag" picture, which the outfit replaces.
    for (int32_t kind = 0; kind < 6; ++kind)
    {
        GrannyModel body;
        // Each body is loaded into a new model, so the names collected belong to this body alone.
        body.LoadModel(&device, Hunter::BodyModelFile(kind), nullptr);
        std::set<std::string> names;
        // Materials without a texture are passed over, and several that share one texture add its
        // name once.
        for (int32_t i = 0; i < body.GetMaterialCount(); ++i)
            if (const qMaterial* material = body.GetMaterial(i); material->texture)
                names.insert(material->texture->GetName());
        // The names must be exactly these two, without folder or extension. An extra texture fails
        // too, as no outfit picture would replace it.
        EXPECT_EQ(names, (std::set<std::string>{"body", "gunbag"})) << kind;
    }
}

// Loads each area and follows every name in it: its text file, its objects' models, the vehicles'
// files, the skies, the sounds and the ground tiles. Names in an area are relative to the Maps
// folder.
TEST_F(DemoHuntTest, EveryPathTheHuntingAreasNameExists)
{
    // The lodge lies on the first area's land.
    const char* const stems[] = {"area1-app", "area2-dsw", "area3-gt",  "area4-bc", "area5-pnw",
                                 "area6-co",  "area7-ak",  "area8-nwt", "lodge"};
    const std::filesystem::path maps = "Maps";
    // Through the file layer, which also finds the members of the object archive.
    PackSetExtension(".za");
    // Opens the file and closes it again, since a member of an archive is no file to
    // std::filesystem. Names may climb out of Maps, and normalizing removes that step:
    // "Maps/../Sky/a.tga" becomes "Sky/a.tga".
    auto exists = [&](const std::string& relative)
    {
        PackFile* file = PackOpen((maps / relative).lexically_normal().string().c_str(), "rb");
        if (!file)
            return false;
        PackClose(file);
        return true;
    };
    for (const char* stem : stems)
    {
        SCOPED_TRACE(stem);
        AreaFile area;
        // Everything below reads the loaded area, so a failed load ends the test, with the area's
        // own error as the message.
        ASSERT_TRUE(area.Load((maps / (std::string(stem) + ".mpb")).string().c_str())) << area.LastError().what();
        // The land must be at least 4096 across. A width of 512 with an fpp of 8 would just reach
        // it: 512 * 8 = 4096.
        EXPECT_GE(static_cast<float>(area.width) * area.fpp, 4096.0f);
        EXPECT_TRUE(exists(std::string(stem) + ".txt"));
        for (const AreaEntry* entry = area.entries; entry; entry = entry->next)
        {
            EXPECT_TRUE(exists(entry->modelFile)) << entry->modelFile;
            // "VEHICLES " with its space is nine characters, so line + 9 is the file name that
            // follows. Other property lines are passed over.
            for (const char* line : entry->props)
                if (std::strncmp(line, "VEHICLES ", 9) == 0)
                    EXPECT_TRUE(exists(line + 9)) << line;
        }
        for (int section = 0; section < kAreaSectionCount; ++section)
        {
            EXPECT_TRUE(exists(area.skyName[section])) << area.skyName[section];
            for (int slot = 0; slot < kAreaSoundCount; ++slot)
            {
                // The slot is the first index and the section the second, the reverse of the
                // loops' order.
                const std::string sound = area.soundName[slot][section];
                // An empty name or "-" means that the section has no sound in this slot, so there
                // is no file to look for.
                if (!sound.empty() && sound != "-")
                    EXPECT_TRUE(exists(sound)) << sound;
            }
        }
        // The color map repeats its tile numbers, and the set reduces them so that each picture is
        // opened once. Tile 7 is looked for as the tiles folder followed by "7.tga".
        for (uint16_t tile : std::set<uint16_t>(area.colorMap.begin(), area.colorMap.end()))
            EXPECT_TRUE(exists(std::string(area.tilesDir) + std::to_string(tile) + ".tga")) << "tile " << tile;
        // The tiles' properties read without a warning.
        TerrainInfo info;
        // The device is shared by all the areas, so earlier messages are cleared and what is
        // compared below comes from this area's file alone.
        device.debugLines.clear();
        info.Load((maps / (std::string(area.tilesDir) + "TInfo.txt")).string().c_str(), 24, &device);
        EXPECT_EQ(device.debugLines, std::vector<std::string>{});
        area.Reset(true);
    }
    // The pool is freed through the class and not through one area, so this waits until the last
    // area has been reset.
    AreaFile::FreeInstancePool();
}

// Takes the species from the areas' own waypoints, so an area that gains a species is covered
// without a change here. The people's ids are then checked for the opposite, that they are not
// spawned.
TEST_F(DemoHuntTest, EveryAreaGetsAnimalsOfEachSpeciesItHasWaypointsFor)
{
    qList<SpeciesInfo> species;
    // Read once, since the same species records serve all the areas.
    ReadSpeciesFile(species, kSpeciesFile, &device);
    for (const char* stem : {"area1-app", "area2-dsw", "area3-gt", "area4-bc", "area5-pnw", "area6-co", "area7-ak",
                             "area8-nwt"})
    {
        SCOPED_TRACE(stem);
        AreaFile area;
        ASSERT_TRUE(area.Load((std::string("Maps/") + stem + ".mpb").c_str()));
        // An animal has many waypoints, and the set keeps each species id once. In "WAYPOINT 3
        // ..." the number begins after nine characters, and atoi stops at the first character that
        // is no digit, which gives 3.
        std::set<int> waypointSpecies;
        for (const AreaEntry* entry = area.entries; entry; entry = entry->next)
            for (const char* line : entry->props)
                if (std::strncmp(line, "WAYPOINT ", 9) == 0)
                    waypointSpecies.insert(std::atoi(line + 9));
        // Without any waypoint the loop below would have nothing to check and the area would pass.
        EXPECT_FALSE(waypointSpecies.empty());
        for (int id : waypointSpecies)
        {
            // An id that the species file doesn't list gives null, and the record is read right
            // after, so this has to be an ASSERT.
            const SpeciesInfo* kind = FindSpecies(species, id);
            ASSERT_NE(kind, nullptr) << id;
            // Even the hard difficulty's count, the minimum, places some.
            EXPECT_GT(kind->spawnMin, 0) << kind->name;
            // The minimum and maximum form a range, which must not be reversed; equal values are
            // allowed.
            EXPECT_GE(kind->spawnMax, kind->spawnMin) << kind->name;
        }
        area.Reset(true);
    }
    // The rival and the people come from their own places, never from the spawner.
    for (int id : {12, 25, 26, 27, 28, 29, 30})
    {
        const SpeciesInfo* person = FindSpecies(species, id);
        ASSERT_NE(person, nullptr) << id;
        EXPECT_EQ(person->spawnMin, 0) << person->name;
        EXPECT_EQ(person->spawnMax, 0) << person->name;
    }
    AreaFile::FreeInstancePool();
    // The list is local to this test and TearDown knows only the guns and the ammunition, so the
    // species are deleted here.
    DeleteSpecies(species);
}

// Three animations exactly, for every model in the list: one more fails as one less does.
TEST_F(DemoHuntTest, TheSceneryAnimalsLoadWithTheirThreeAnimations)
{
    for (const char* path :
         {"Objects/Ambient/Hare/arHareLow.qmf", "Objects/Ambient/Hare/arHareMed.qmf",
          "Objects/Ambient/Raccoon/RaccoonLow.qmf", "Objects/Ambient/Raccoon/RaccoonMed.qmf",
          "Objects/Ambient/Squirrel/SquirrelLow.qmf", "Objects/Ambient/Squirrel/SquirrelMed.qmf",
          "Objects/Ambient/bugs/bugs.mph", "Objects/Ambient/BFlies/butterflies.mph", "Objects/Ambient/Birds/eagle.mph",
          "Objects/Ambient/Dfly/dfly.mph"})
    {
        SCOPED_TRACE(path);
        qMorph model;
        // The extension chooses the loader: an .mph is a script and goes through LoadScript, while
        // a .qmf is read directly. Both are drawn at a tenth of their size.
        if (std::filesystem::path(path).extension() == ".mph")
            model.LoadScript(&device, path, 0.1f);
        else
            model.Load(&device, path, 0.1f);
        EXPECT_EQ(model.animationCount, 3);
        EXPECT_GT(model.frameCount, 1);
    }
}

// Ties four things together that are kept apart: the order of the gun file, the item ids, the gun
// numbers and the outfitter's stock. Moving a record in the gun file shifts every weapon after it,
// which shows here as wrong names.
TEST_F(DemoHuntTest, EachWeaponItemFindsItsGunAndItsAmmunition)
{
    ReadGunInfoFile(guns, kGunInfoFile, &device);
    ReadAmmoInfoFile(ammo, kAmmoInfoFile, &device);
    // The readers report what they can't make sense of to the device, so silence means that both
    // files were read in full.
    EXPECT_TRUE(device.debugLines.empty());
    // By list position: the item id and the gun number its record must carry.
    const struct
    {
        int itemId, gunNumber, action;
        const char* name;
    } positions[] = {
        {40, 7, 1, ".50 Calloway"},
        {20, 6, 2, "Compound"},
        {19, 8, 2, "Recurve"},
        {18, 4, 1, ".30-06"},
        {17, 3, 1, ".338"},
        {13, 2, 1, ".270"},
        {12, 1, 1, ".243"},
        {3, 0, 0, "12-ga"},
        {48, 5, 0, "12g-d"},
        {49, 10, 0, "12g-t"},
        {50, 11, 0, "20-ga"},
        {51, 12, 0, "10-ga"},
        {52, 15, 0, "16-ga"},
        {59, 13, 1, ".25-06"},
        {62, 14, 1, ".300"},
        {65, 9, 2, "Single-Cam"},
        {66, 16, 1, ".72 Brakewater"},
    };
    // The table has 17 rows, and the loop indexes it by list position. A longer list would read
    // past its end, so the count has to be asserted before the walk.
    ASSERT_EQ(guns.count, 17);
    int position = 0;
    // The node and the position advance together. The records carry no item id that is compared
    // here; the position alone links them to one.
    for (auto* node = guns.head; node; node = node->next, ++position)
    {
        const GunInfo& gun = *node->item;
        SCOPED_TRACE(positions[position].itemId);
        EXPECT_STREQ(gun.name, positions[position].name);
        EXPECT_EQ(gun.gunNumber, positions[position].gunNumber);
        EXPECT_EQ(gun.actionType, positions[position].action);
        // Both ammunition ids must lead to a record, also when a weapon takes one kind of round
        // and the two ids are the same.
        EXPECT_NE(FindAmmoInfo(ammo, gun.ammoIdA), nullptr);
        EXPECT_NE(FindAmmoInfo(ammo, gun.ammoIdB), nullptr);
        // The career's ammunition slots hold what the outfitter sells for the weapon, so a
        // gun equipped from the shop finds its rounds.
        int32_t sold[2] = {};
        OutfitterShop::AmmoOf(positions[position].itemId, sold);
        EXPECT_EQ(gun.ammoIdA, sold[0]);
        // A negative second entry means that the shop sells one kind of round for the weapon, and
        // then both of the gun's ids must name it. Sold {5, -1} requires 5 and 5, and sold {5, 6}
        // requires 5 and 6.
        EXPECT_EQ(gun.ammoIdB, sold[1] < 0 ? sold[0] : sold[1]);
        // In the table above, the three rows with action 2 carry the numbers 6, 8 and 9, so they
        // keep to this rule.
        if (gun.actionType == GunInfo::kBow)
            EXPECT_GT(gun.gunNumber, 5);
    }
    // Covers every ammunition record, also one that no gun names.
    for (auto* node = ammo.head; node; node = node->next)
        EXPECT_GT(node->item->referenceRange, 0) << node->item->name;
}
// Checks the people's pictures and sounds, then the hint records, and at last that the lodge's
// choice of hint leads to a record with the right face.
TEST_F(DemoHuntTest, EveryPathThePeopleAndTheRivalNameExistsAndTheHintsRead)
{
    for (const char* name : {"warden", "OrrinDalby", "WadePellam", "ColeVarnum", "HaleBrisco", "NedColvane",
                             "RoyTessing", "AmosTobrecht", "window", "okb", "okd", "oko"})
    {
        const std::string path = std::string("GameData/People/") + name + ".tga";
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    }
    for (const char* path :
         {"Sound/RivalWalk.wav", "Sound/RivalFire.wav", "Sound/Rec_bow/fire.wav", "Sound/Warden/v1.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    // Records 0 to 40, each with a portrait the box has and a body.
    std::vector<HintRecord> records;
    ASSERT_TRUE(ReadHintFile("GameData/People/helper.txt", &records));
    // The number is asserted because the hints chosen further down index this list.
    ASSERT_EQ(records.size(), 41u);
    for (const HintRecord& record : records)
    {
        EXPECT_GE(record.portrait, 0) << record.title;
        // Portraits are numbered 0 to 7, so 8 is the first one that doesn't exist.
        EXPECT_LT(record.portrait, 8) << record.title;
        EXPECT_FALSE(record.body.empty()) << record.title;
        // The reader has to leave off the line break that ends a record's text.
        EXPECT_EQ(record.body.back() == '\n', false) << record.title;
    }
    // Each hint a seated rival gives in the lodge shows his own portrait (the box's portraits
    // follow the warden in the lodge's order of rivals 0 to 5), whatever the missions done.
    for (int32_t number = 0; number <= 5; ++number)
        for (int32_t completed = 0; completed <= 26; ++completed)
        {
            const int32_t hint = Lodge::HintOf(number, completed);
            // Records 23 to 40 are the rivals' own, 18 in all. The bounds are asserted because the
            // hint is used as an index straight after.
            ASSERT_GE(hint, 23);
            ASSERT_LT(hint, 41);
            // Rival 0 has portrait 1 and rival 5 has portrait 6, as portrait 0 is the warden's.
            EXPECT_EQ(records[static_cast<size_t>(hint)].portrait, number + 1)
                << Lodge::KindOf(number).name << " " << completed;
        }
}

// If the two numbers differed, a scope bought for one rifle would be looked up under another, or
// under none.
TEST_F(DemoHuntTest, RiflesWithAScopeEntryCarryItAsTheirGunNumber)
{
    ReadGunInfoFile(guns, kGunInfoFile, &device);
    // The outfitter stores a rifle's scope at its entry; the weapon reads it at its gun number.
    const struct
    {
        int32_t itemId, scopeEntry;
    } rifles[] = {{12, 1}, {13, 2}, {17, 3}, {18, 4}, {59, 13}, {62, 14}};
    for (const auto& rifle : rifles)
    {
        // The position counts from the head of the gun list. Item 12, for example, is the seventh
        // weapon in the file, so it is position 6, and the record there must have gun number 1.
        const int32_t position = WeaponListPosition(rifle.itemId);
        // A negative position means that the item is no weapon in the list.
        ASSERT_GE(position, 0);
        // The list has no access by index, so it is walked. The test for null ends the walk on a
        // list that is too short, and the ASSERT below reports it.
        const qListNode<GunInfo>* node = guns.head;
        for (int32_t i = 0; node && i < position; ++i)
            node = node->next;
        ASSERT_NE(node, nullptr) << rifle.itemId;
        EXPECT_EQ(node->item->gunNumber, rifle.scopeEntry) << rifle.itemId;
        EXPECT_EQ(node->item->actionType, GunInfo::kRifle) << rifle.itemId;
    }
}

// Checks a base model, ten clips and the speeds for every gun in both scope settings, then the
// sounds and pictures that the weapons share.
TEST_F(DemoHuntTest, EveryPathTheWeaponsNameExists)
{
    ReadGunInfoFile(guns, kGunInfoFile, &device);
    ASSERT_EQ(guns.count, 17);
    const char* clips[] = {"Idle_01",      "Idle_02",    "Walk_01",     "Equip_01", "UnEquip_01",
                           "ReadyShot_01", "AimShot_01", "FireShot_01", "Cock_01",  "Reload_01"};
    for (qListNode<GunInfo>* node = guns.head; node; node = node->next)
    {
        const GunInfo& gun = *node->item;
        SCOPED_TRACE(gun.name);
        // Both settings are tried for every gun, shotguns and bows included, so ModelFolder has to
        // answer with a complete folder even for a weapon without a scope.
        for (int32_t scope : {0, 1})
        {
            // File names are appended to the folder directly, so the returned path must already
            // end with its separator.
            const std::string folder = Weapon::ModelFolder(gun, scope);
            EXPECT_TRUE(std::filesystem::is_regular_file(folder + "Base.glb")) << folder;
            for (const char* clip : clips)
                EXPECT_TRUE(std::filesystem::is_regular_file(folder + clip + ".glb")) << folder << clip;
            // The values read are not looked at. What matters is whether reading them leaves a
            // message on the device, which is checked after the loop.
            WeaponSpeeds speeds;
            ReadWeaponSpeeds(folder, speeds, &device);
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(gun.fireSound)) << gun.fireSound;
    }
    // Covers the gun file and all the speeds files at once. The message is built only on failure,
    // and then there is at least one line, so front() has something to return.
    EXPECT_TRUE(device.debugLines.empty()) << device.debugLines.front();
    for (const char* path :
         {"Sound/SCock.wav", "Sound/SOpen.wav", "Sound/SClose.wav", "Sound/SShellIn.wav", "Sound/RCock.wav",
          "Sound/RBoltOp.wav", "Sound/RBoltCl.wav", "Sound/RShellIn.wav", "Sound/bow_load.wav",
          "Objects/player/hand01_B.tga", "Objects/player/hand01_S.tga", "Objects/player/hand01_F.tga",
          "Objects/player/hand01_D.tga", "GameData/crosshair.tga", "GameData/gunflash.tga", "GameData/reloading.tga",
          "fx/GunSmoke.par", "fx/GunSmokeBP.par", "fx/gunsmoke.tga", "Objects/Scope/scopehw.tga",
          "Objects/Scope/reticle.tga", "GameData/Menus/dialog.tga"})
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}
} // namespace

namespace
{
// Stands in a reopened unnamed namespace, which within one source file is the same one, so the
// fixture above is still in reach.
TEST_F(DemoHuntTest, EveryPathTheShotsAndOpticsNameExists)
{
    for (const char* path :
         {"Objects/Arrow/arrow.tesk", "Sound/ArrowSwoosh.wav", "Sound/ArrowHitA.wav", "Sound/ArrowHit01.wav",
          "Sound/ArrowHit02.wav", "Sound/ArrowHit03.wav", "GameData/bulletm.tga", "fx/BloodSpurt.par",
          "fx/BulletHit.par", "fx/blood.tga", "fx/dust.tga", "GameData/Items/Binoc2X/binoc.tga",
          "GameData/Items/Binoc2X/crossH.tga", "GameData/Items/RFinder4X/rangesw.tga",
          "GameData/Items/RFinder4X/rangerec.tga", "GameData/Items/RFinder4X/rangerecsw.tga"})
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

// Guards the balance between three files: the guns name their rounds, the rounds give the damage,
// and the species file gives the deer's health and damage factor.
TEST_F(DemoHuntTest, EveryRifleRoundKillsAnUnhurtDeerWithABodyHit)
{
    // A body hit weighs 1: the round's damage times the deer's factor must take all its health.
    ReadGunInfoFile(guns, kGunInfoFile, &device);
    ReadAmmoInfoFile(ammo, kAmmoInfoFile, &device);
    qList<SpeciesInfo> species;
    ReadSpeciesFile(species, kSpeciesFile, &device);
    const SpeciesInfo* deer = FindSpecies(species, DemoSpeciesId::kWhitetail);
    ASSERT_NE(deer, nullptr);
    int rifles = 0;
    for (qListNode<GunInfo>* node = guns.head; node; node = node->next)
    {
        // Other weapons make no such promise and are passed over, and the counter shows at the end
        // that some rifle was really tested.
        if (node->item->actionType != GunInfo::kRifle)
            continue;
        ++rifles;
        // Both of a rifle's rounds must kill. Where the two ids are equal, the same round is
        // simply tried twice.
        for (int32_t id : {node->item->ammoIdA, node->item->ammoIdB})
        {
            const AmmoInfo* round = FindAmmoInfo(ammo, id);
            ASSERT_NE(round, nullptr) << node->item->name;
            // The product is cut to a whole number before it is compared. Damage 75 with a factor
            // of 1.5 gives 112.5 and counts as 112, which kills a deer with 112 health but not one
            // with 113.
            EXPECT_GE(static_cast<int32_t>(static_cast<float>(round->damage) * deer->damageFactor), deer->health)
                << round->name;
        }
    }
    // Without a rifle in the list the loop would compare nothing and the test would pass.
    EXPECT_GT(rifles, 0);
    DeleteDataRecords(species);
}
} // namespace
