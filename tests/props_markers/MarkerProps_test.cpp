// Marker and registry properties: their values, their registries over an area's life,
// triggers, vehicles with their files and decals, and spoor that removes itself.
#include "core/Random.h"
#include "core/TeskError.h"
#include "model/qVisual.h"
#include "props/MarkerProps.h"
#include "props_markers/PropWorld.h"
#include "terrain/AreaFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
#if defined(TESK_BUILD_GAME)
// The word that makes a plain vehicle differs between the builds, so the tests join this constant
// with a file name.
const std::string kVehicle = "VEHICLES";
#else
const std::string kVehicle = "VEHICLE";
#endif

// Adds to PropWorld what the marker tests share: vehicle files written to disk, the entry name
// behind an object, and the length of the document's instance list, which shows whether a removed
// object also left the document.
class MarkerProps : public PropWorld
{
protected:
    //! A vehicle file in the test's folder with the content; returns its name.
    static std::string VehicleFile(const std::string& name, const std::string& content)
    {
        // Binary mode keeps the line ends exactly as given, which the description test depends on.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a property opens it. An earlier file of the same name is replaced.
        std::ofstream(name, std::ios::binary) << content;
        return name;
    }
    std::string EntryNameOf(const qTerrainObject* object) const { return object->GetEntry()->entry->name; }
    int InstancesInDocument() const
    {
        int count = 0;
        for (const AreaInstance* instance = world.area.instances; instance != nullptr; instance = instance->next)
            ++count;
        return count;
    }
};

// Spreads the markers over several objects, looks each property up in the static registry of its
// type, then unloads the terrain and expects the registries to be empty.
TEST_F(MarkerProps, RegistriesListTheMarkersOfALoadedAreaAndForgetThemAtUnload)
{
    // In editor mode vehicles build no shadow decal, so this test needs no shadow texture on the
    // device.
    qTerrain::EditorMode = 1;
    const std::string vehicleFile = VehicleFile("registry_jeep.txt", "Jeep\n");
    const std::string vehicleLine = kVehicle + " " + vehicleFile;
    const std::string enemyVehicleLine = "ENEMYVEHICLE " + vehicleFile;
    qTerrainObject* first = PlaceWith({"WAYPOINT 3", "ENEMYSPAWN", "NEUTRAL Bob", "DESTROYED", "TRUCKSTOP"}, -20.0f);
    qTerrainObject* second =
        PlaceWith({"WAYPOINT 4 2", "TRIGGER 1 1", "MINEFIELD 5", "LOOSEITEM 7", vehicleLine.c_str()}, 20.0f);
    qTerrainObject* third = PlaceWith({"ANIMAL", enemyVehicleLine.c_str()}, 0.0f, 20.0f);
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);

    // The order matters here as well as the content: the second object was placed later, so its
    // waypoint stands at the head of the registry.
    EXPECT_EQ(Items(WaypointProp::registry),
              (std::vector<const WaypointProp*>{Prop<WaypointProp>(second), Prop<WaypointProp>(first)}))
        << "newest first";
    EXPECT_TRUE(Lists(EnemySpawnProp::registry, Prop<EnemySpawnProp>(first)));
    EXPECT_TRUE(Lists(NeutralProp::registry, Prop<NeutralProp>(first)));
    EXPECT_TRUE(Lists(DestroyedProp::registry, Prop<DestroyedProp>(first)));
    EXPECT_TRUE(Lists(TruckStopProp::registry, Prop<TruckStopProp>(first)));
    EXPECT_TRUE(Lists(TriggerProp::registry, Prop<TriggerProp>(second)));
    EXPECT_TRUE(Lists(MineFieldProp::registry, Prop<MineFieldProp>(second)));
    EXPECT_TRUE(Lists(LooseItemProp::registry, Prop<LooseItemProp>(second)));
    EXPECT_TRUE(Lists(EnemyProp::registry, Prop<EnemyProp>(third)));
    // Enemy vehicles share the registry of plain vehicles and take their numbers from the same
    // sequence. The third object came after the second, so its vehicle is listed first and its
    // number is one higher.
    EXPECT_EQ(Items(VehicleProp::registry),
              (std::vector<const VehicleProp*>{Prop<EnemyVehicleProp>(third), Prop<VehicleProp>(second)}));
    EXPECT_EQ(Prop<EnemyVehicleProp>(third)->number, Prop<VehicleProp>(second)->number + 1);
#if !defined(TESK_BUILD_GAME)
    qTerrainObject* fourth = PlaceWith({"DUCKSPAWN", "MULTISTART", "PULLALARM"}, 0.0f, -20.0f);
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(Lists(DuckSpawnProp::registry, Prop<DuckSpawnProp>(fourth)));
    EXPECT_TRUE(Lists(MultiStartProp::registry, Prop<MultiStartProp>(fourth)));
    EXPECT_TRUE(Lists(PullAlarmProp::registry, Prop<PullAlarmProp>(fourth)));
    EXPECT_EQ(Listed(fourth), 1);
#endif

    // From here on only the static registries are examined; the object pointers above are not used
    // again.
    world.terrain->Unload();
    EXPECT_EQ(WaypointProp::registry.count, 0);
    EXPECT_EQ(EnemySpawnProp::registry.count, 0);
    EXPECT_EQ(NeutralProp::registry.count, 0);
    EXPECT_EQ(DestroyedProp::registry.count, 0);
    EXPECT_EQ(TruckStopProp::registry.count, 0);
    EXPECT_EQ(TriggerProp::registry.count, 0);
    EXPECT_EQ(MineFieldProp::registry.count, 0);
    EXPECT_EQ(LooseItemProp::registry.count, 0);
    EXPECT_EQ(EnemyProp::registry.count, 0);
    EXPECT_EQ(VehicleProp::registry.count, 0);
#if !defined(TESK_BUILD_GAME)
    EXPECT_EQ(DuckSpawnProp::registry.count, 0);
    EXPECT_EQ(MultiStartProp::registry.count, 0);
    EXPECT_EQ(PullAlarmProp::registry.count, 0);
#endif
}

TEST_F(MarkerProps, MarkersWithoutTheirRequiredWordStayOffTheirRegistries)
{
    // The first three words need a value after them and get none. TRUCKSTOP needs none, so it
    // shows that the object itself is still built and that its valid property is still registered.
    qTerrainObject* object = PlaceWith({"WAYPOINT", "MINEFIELD", "LOOSEITEM", "TRUCKSTOP"});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Prop<WaypointProp>(object), nullptr);
    EXPECT_EQ(Prop<MineFieldProp>(object), nullptr);
    EXPECT_EQ(Prop<LooseItemProp>(object), nullptr);
    // A valid LOOSEITEM sets hidden to 1, so this catches a property that changes its object
    // before its own line has been accepted.
    EXPECT_EQ(object->hidden, 0) << "a discarded loose item hides nothing";
    EXPECT_EQ(WaypointProp::registry.count + MineFieldProp::registry.count + LooseItemProp::registry.count, 0);
    EXPECT_EQ(TruckStopProp::registry.count, 1);
}

TEST_F(MarkerProps, MarkerValues)
{
    // Three different coordinates, none of them zero, make a swapped or missing component of the
    // copied position visible.
    qTerrainObject* object = world.Place(world.AddInstance(
        Entry({"WAYPOINT 3", "MINEFIELD 5.5", "LOOSEITEM 7", "TRUCKSTOP", "NEUTRAL Bob 0 2"}), 4.0f, 1.5f, -6.0f));
    ASSERT_NE(object, nullptr);
    const WaypointProp* waypoint = Prop<WaypointProp>(object);
    EXPECT_EQ(waypoint->path, 3);
    // The line gives only the path, so the index falls back to 0.
    EXPECT_EQ(waypoint->index, 0);
    EXPECT_EQ(std::vector<float>(waypoint->position, waypoint->position + 3), (std::vector<float>{4.0f, 1.5f, -6.0f}));
    EXPECT_FLOAT_EQ(Prop<MineFieldProp>(object)->radius, 5.5f);
    EXPECT_EQ(Prop<MineFieldProp>(object)->position[2], -6.0f);
    EXPECT_EQ(Prop<LooseItemProp>(object)->item, 7);
    EXPECT_EQ(object->hidden, 1);
    EXPECT_EQ(Prop<TruckStopProp>(object)->position[0], 4.0f);
    EXPECT_EQ(Prop<TruckStopProp>(object)->object, object);
    const NeutralProp* neutral = Prop<NeutralProp>(object);
    EXPECT_STREQ(neutral->name, "Bob");
    EXPECT_EQ(neutral->switch1, 0);
    // The line says 2 but 1 is stored: the switches hold off or on, not the number that was
    // written.
    EXPECT_EQ(neutral->switch2, 1);

    // This object and the next cover the defaults. REINFORCE and INACTIVE both create an
    // InactiveProp and differ in its inactive flag, while -1 stands for a number left out.
    qTerrainObject* other = PlaceWith({"NEUTRAL", "REINFORCE 12", "STATIONARY", "SKILLS 0.9"});
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(Prop<NeutralProp>(other)->name, "");
    EXPECT_EQ(Prop<InactiveProp>(other)->value, 12);
    EXPECT_EQ(Prop<InactiveProp>(other)->inactive, 0);
    EXPECT_EQ(Prop<StationaryProp>(other)->value, -1);
    EXPECT_FLOAT_EQ(Prop<SkillsProp>(other)->first, 0.9f);
    // The two skills have separate defaults: the second is 0.5 when left out, and a bare SKILLS
    // gives 0.7 for the first, as the third object shows.
    EXPECT_FLOAT_EQ(Prop<SkillsProp>(other)->second, 0.5f);

    qTerrainObject* third = PlaceWith({"INACTIVE", "STATIONARY 5", "SKILLS"});
    EXPECT_EQ(Prop<InactiveProp>(third)->value, -1);
    EXPECT_EQ(Prop<InactiveProp>(third)->inactive, 1);
    EXPECT_EQ(Prop<StationaryProp>(third)->value, 5);
    EXPECT_FLOAT_EQ(Prop<SkillsProp>(third)->first, 0.7f);
}

// Runs a table of property lines through placement and compares the resulting kinds, model, sounds
// and animal flag. The words and the treatment of the number differ between the builds, so each
// has its own table.
TEST_F(MarkerProps, EnemiesAndAnimals)
{
    struct Case
    {
        const char* line;
        std::vector<int32_t> kinds;
        const char* model;
        const char* sounds;
        uint8_t animal;
    };
#if defined(TESK_BUILD_GAME)
    // Here the number after INFANTRY is translated before it is stored behind the leading 4: 0
    // becomes 13, 7 becomes 16 and 10 becomes 11, while 8 stays 8. Without a number the 4 stands
    // alone. The lower-case row shows that the case of the property word does not matter.
    const std::vector<Case> cases = {
        {"ANIMAL", {14}, "Models/Shepard/Shepard_base.grn", "GameData/dog.sns", 1},
        {"animal wolf.grn wolf.sns", {14}, "wolf.grn", "wolf.sns", 1},
        {"INFANTRY", {4}, "Models/Infantry_base.grn", "GameData/infantry.sns", 0},
        {"INFANTRY 0", {4, 13}, "Models/Infantry_base.grn", "GameData/infantry.sns", 0},
        {"INFANTRY 8 m.grn", {4, 8}, "m.grn", "GameData/infantry.sns", 0},
        {"INFANTRY 7 m.grn s.sns", {4, 16}, "m.grn", "s.sns", 0},
        {"INFANTRY 10", {4, 11}, "Models/Infantry_base.grn", "GameData/infantry.sns", 0},
    };
#else
    // In this build the number after ENEMY is stored as written behind the leading 4: 6 stays 6
    // and 0 stays 0.
    const std::vector<Case> cases = {
        {"ANIMAL", {14}, "Models/Shepard/Shepard_base.grn", "GameData/dog.sns", 1},
        {"animal wolf.grn wolf.sns", {14}, "wolf.grn", "wolf.sns", 1},
        {"ENEMY", {4}, "Models/enemy_base.grn", "GameData/infantry.sns", 0},
        {"ENEMY 6 m.grn", {4, 6}, "m.grn", "GameData/infantry.sns", 0},
        {"ENEMY 0 m.grn s.sns", {4, 0}, "m.grn", "s.sns", 0},
    };
#endif
    for (const Case& c : cases)
    {
        qTerrainObject* object = PlaceWith({c.line});
        ASSERT_NE(object, nullptr) << c.line;
        const EnemyProp* enemy = Prop<EnemyProp>(object);
        ASSERT_NE(enemy, nullptr) << c.line;
        // Building the vector from kindCount makes the comparison cover the number and order of
        // the kinds, not just their presence.
        EXPECT_EQ(std::vector<int32_t>(enemy->kinds, enemy->kinds + enemy->kindCount), c.kinds) << c.line;
        EXPECT_STREQ(enemy->model, c.model) << c.line;
        EXPECT_STREQ(enemy->sounds, c.sounds) << c.line;
        EXPECT_EQ(enemy->animal, c.animal) << c.line;
    }
}

// One property line and what must come of it. With kept false the test ends before the values are
// compared, so those rows fill them with zeros.
struct TriggerCase
{
    const char* line;
    bool kept;
    int32_t id, type, flags;
    float radius;
    const char* logged; //!< with %s for the entry name; null: no line
};

class TriggerLines : public MarkerProps, public ::testing::WithParamInterface<TriggerCase>
{
};

// Places an object with the one line, then checks in turn whether the trigger was kept, what was
// logged, and the values read. A discarded trigger still leaves its object standing.
TEST_P(TriggerLines, ReadIdTypeAndParameters)
{
    const TriggerCase& c = GetParam();
    // The whole list of debug lines is compared below, so lines from setting up the world must go
    // first.
    world.device.debugLines.clear();
    qTerrainObject* object = PlaceWith({c.line});
    ASSERT_NE(object, nullptr) << "a trigger never refuses its object";
    const TriggerProp* trigger = Prop<TriggerProp>(object);
    ASSERT_EQ(trigger != nullptr, c.kept);
    EXPECT_EQ(Lists(TriggerProp::registry, trigger), c.kept);
    if (c.logged != nullptr)
    {
        char expected[512];
        // The expected text serves as the format. Messages without %s ignore the extra argument,
        // which printf allows.
        std::snprintf(expected, sizeof expected, c.logged, EntryNameOf(object).c_str());
        EXPECT_EQ(world.device.debugLines, std::vector<std::string>{expected});
    }
    else
        EXPECT_TRUE(world.device.debugLines.empty());
    // A discarded trigger has no values left to compare.
    if (trigger == nullptr)
        return;
    EXPECT_EQ(trigger->id, c.id);
    EXPECT_EQ(trigger->type, c.type);
    EXPECT_EQ(trigger->flags, c.flags);
    EXPECT_EQ(const_cast<TriggerProp*>(trigger)->Flags(), c.flags);
    EXPECT_FLOAT_EQ(trigger->radius, c.radius);
    // The object takes part in near updates just when the trigger's flags ask for them, which in
    // the table is type 0 alone.
    EXPECT_EQ(object->nearUpdate, c.flags == kPropNearUpdate ? 1 : 0);
    EXPECT_EQ(trigger->notify, nullptr);
}

// GoogleTest finds this function through the argument's type and prints the property line for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const TriggerCase& c, std::ostream* os)
{
    *os << '"' << c.line << '"';
}

// Type 0 reads the third word as its radius and falls back to 20. Other types keep 20 whatever
// follows, so "7 1 99" does not give 99. Type 2 needs an item name, an icon and a 3D icon after
// its count, and the first one missing is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Triggers, TriggerLines,
    ::testing::Values(
        TriggerCase{"TRIGGER 7 0 15", true, 7, 0, 8, 15.0f, nullptr},
        TriggerCase{"TRIGGER 7 0", true, 7, 0, 8, 20.0f, nullptr},
        TriggerCase{"TRIGGER 7 1 99", true, 7, 1, 2, 20.0f, nullptr},
        TriggerCase{"TRIGGER 7 4", true, 7, 4, 2, 20.0f, nullptr},
        TriggerCase{"TRIGGER 7 2 5 Knife knife.tga knife3d.tga", true, 7, 2, 2, 20.0f, nullptr},
        TriggerCase{"TRIGGER 7", false, 0, 0, 0, 0, "Trigger prop requires type"},
        TriggerCase{"TRIGGER", false, 0, 0, 0, 0, "Trigger prop requires ID"},
        TriggerCase{"TRIGGER 7 2 5", false, 0, 0, 0, 0, "Missing item name on Trigger prop for object %s"},
        TriggerCase{"TRIGGER 7 2 5 Knife", false, 0, 0, 0, 0, "Missing icon filename on Trigger prop for object %s"},
        TriggerCase{"TRIGGER 7 2 5 Knife a.tga", false, 0, 0, 0, 0,
                    "Missing 3D icon filename on Trigger prop for object %s"},
        // Types this program does not know are kept, doing nothing, with a warning.
        TriggerCase{"TRIGGER 7 9 15", true, 7, 9, 2, 20.0f, "Warning: Trigger prop type 9 unknown for object %s"},
        TriggerCase{"TRIGGER 7 -1", true, 7, -1, 2, 20.0f, "Warning: Trigger prop type -1 unknown for object %s"}));

TEST_F(MarkerProps, TriggerTexts)
{
    // The spaces and line end after the text are stripped, but the double space inside it must
    // survive, so the message cannot be put together again from single words.
    const TriggerProp* message = Prop<TriggerProp>(PlaceWith({"TRIGGER 3 3 Welcome to the  lodge \r\n"}));
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->Message(), "Welcome to the  lodge");

    const TriggerProp* item = Prop<TriggerProp>(PlaceWith({"TRIGGER 4 2 5 Knife knife.tga knife3d.tga"}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->count, 5);
    EXPECT_STREQ(item->ItemName(), "Knife");
    EXPECT_STREQ(item->IconFile(), "knife.tga");
    EXPECT_STREQ(item->Icon3DFile(), "knife3d.tga");

    // An item name longer than its field is cut there and leaves the icon names whole.
    const std::string longName(200, 'k');
    // The 200 letters overflow the name field, which keeps kItemNameSize - 1 of them and a
    // terminator. Reading has to go on after the whole word in the line, or the leftover letters
    // would end up in the icon name.
    const std::string line = "TRIGGER 5 2 1 " + longName + " icon.tga icon3d.tga";
    const TriggerProp* longItem = Prop<TriggerProp>(PlaceWith({line.c_str()}));
    ASSERT_NE(longItem, nullptr);
    EXPECT_EQ(std::string(longItem->ItemName()), longName.substr(0, TriggerProp::kItemNameSize - 1));
    EXPECT_STREQ(longItem->IconFile(), "icon.tga");
    EXPECT_STREQ(longItem->Icon3DFile(), "icon3d.tga");
}

// Moves the camera along x and runs the near update by hand at each stop, watching both the
// trigger's own fired flag and the byte that notify points to.
TEST_F(MarkerProps, TriggerFiresOnceWhenTheViewerComesWithinItsRadius)
{
    qTerrainObject* object = PlaceWith({"TRIGGER 7 0 15"});
    ASSERT_NE(object, nullptr);
    TriggerProp* trigger = Prop<TriggerProp>(object);
    uint8_t notice = 0;
    trigger->notify = &notice;
    struct Step
    {
        float cameraX;
        uint8_t fired;
        uint8_t notice;
    };
    // At 15 the distance equals the radius and nothing fires, so the comparison is strict; 14.5
    // fires. At 40 both flags keep their 1, as leaving the radius does not reset them.
    for (const Step& step : {Step{20, 0, 0}, Step{15, 0, 0}, Step{14.5f, 1, 1}, Step{40, 1, 1}})
    {
        CameraAt(step.cameraX, 0.0f, 0.0f);
        object->NearUpdateProps(0.016f);
        EXPECT_EQ(trigger->fired, step.fired) << "camera at " << step.cameraX;
        EXPECT_EQ(notice, step.notice) << "camera at " << step.cameraX;
    }
    // Clearing the byte makes a second firing visible, since the trigger would have to write 1
    // again with the camera back well inside the radius.
    notice = 0;
    CameraAt(1.0f, 0.0f, 0.0f);
    object->NearUpdateProps(0.016f);
    EXPECT_EQ(notice, 0) << "a trigger fires once";

    // Other types never fire.
    qTerrainObject* item = PlaceWith({"TRIGGER 8 1"});
    TriggerProp* quiet = Prop<TriggerProp>(item);
    // The byte is still 0 here, so any write by this trigger would show.
    quiet->notify = &notice;
#if defined(TESK_BUILD_GAME)
    // The update is called on the property directly, because a trigger of type 1 does not mark its
    // object for near updates. The builds name the entry point differently.
    quiet->Hook(item, 0.016f);
#else
    quiet->NearUpdate(item, 0.016f);
#endif
    EXPECT_EQ(quiet->fired, 0);
    EXPECT_EQ(notice, 0);
}

// The description is the first line of the vehicle file without its line end, whether that is a
// line feed, a carriage return with a line feed, or the end of the file. An empty file or empty
// first line gives an empty description.
TEST_F(MarkerProps, VehicleFilesGiveTheDescription)
{
    qTerrain::EditorMode = 1;
    struct Case
    {
        std::string content;
        std::string description;
    };
    for (const Case& c : {Case{"Jeep\nspeed 5\n", "Jeep"}, Case{"Jeep\r\nspeed 5\r\n", "Jeep"}, Case{"Jeep", "Jeep"},
                          Case{"", ""}, Case{"\n", ""},
                          // A first line longer than the field keeps what fits, all of it.
                          Case{std::string(40, 'd') + "\n", std::string(31, 'd')}})
    {
        // Each round overwrites the same file before placing its object, so every vehicle must
        // read the content of its own round.
        const std::string file = VehicleFile("vehicle.txt", c.content);
        const std::string line = kVehicle + " " + file;
        qTerrainObject* object = PlaceWith({line.c_str()});
        ASSERT_NE(object, nullptr);
        const VehicleProp* vehicle = Prop<VehicleProp>(object);
        ASSERT_NE(vehicle, nullptr);
        EXPECT_EQ(std::string(vehicle->description), c.description) << '"' << c.content << '"';
        EXPECT_STREQ(vehicle->file, file.c_str());
        EXPECT_EQ(vehicle->object, object);
        EXPECT_EQ(vehicle->decal.quad, nullptr) << "no decal in the editor";
    }
#if !defined(TESK_BUILD_GAME)
    const std::string tankLine = "TANK " + VehicleFile("tank.txt", "Tank\n");
    // This line names the file that the line above has just written, so the two must stay in this
    // order.
    const std::string enemyTankLine = "ENEMYTANK tank.txt";
    qTerrainObject* tanks = PlaceWith({tankLine.c_str(), enemyTankLine.c_str()});
    EXPECT_EQ(Prop<VehicleProp>(tanks)->tank, 1);
    EXPECT_EQ(Prop<EnemyVehicleProp>(tanks)->enemyTank, 1);
    EXPECT_EQ(Prop<EnemyVehicleProp>(tanks)->enemy, 1);
#endif
}

// Tries a file that does not exist and a line without a file name, for both the plain and the
// enemy word. Either way no vehicle may reach the registry.
TEST_F(MarkerProps, VehicleWithoutAFileItCanOpen)
{
    struct Case
    {
        std::string line;
        const char* logged;
    };
    // Only the enemy word with a file name logs the failure. The plain word fails silently, and so
    // do both words when the name is left out.
    for (const Case& c : {Case{kVehicle + " missing.txt", nullptr}, Case{kVehicle, nullptr},
                          Case{"ENEMYVEHICLE missing.txt", "Can't load missing.txt"}, Case{"ENEMYVEHICLE", nullptr}})
    {
        world.device.debugLines.clear();
        qTerrainObject* object = PlaceWith({c.line.c_str()});
#if defined(TESK_BUILD_GAME)
        // The game keeps a property whose answer is no single code: it stays off the registry.
        ASSERT_NE(object, nullptr) << c.line;
        EXPECT_FALSE(Lists(VehicleProp::registry, Prop<VehicleProp>(object)));
#else
        // This build refuses the whole object instead, so placing it returns null.
        EXPECT_EQ(object, nullptr) << c.line;
#endif
        if (c.logged != nullptr)
            EXPECT_EQ(world.device.debugLines, std::vector<std::string>{c.logged});
        else
            EXPECT_TRUE(world.device.debugLines.empty()) << c.line;
    }
    EXPECT_EQ(VehicleProp::registry.count, 0);
}

TEST_F(MarkerProps, VehiclesOutsideTheEditorDrawAShadowDecalUnderThemselves)
{
    // The decal loads its texture while the object is being placed, so the file has to be known to
    // the device before that.
    world.device.files["../fx/shadow.tga"] = PictureFile{64, 64, kFormatARGB32, true};
    const std::string line = kVehicle + " " + VehicleFile("decal.txt", "Truck\n");
    // The model is a square of half size 3 at height 2.
    qTerrainObject* object = Place(Entry({line.c_str()}, 3.0f, 2.0f), 8.0f, 1.5f, -4.0f, 1.0f);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->preRender, 1);
    const VehicleProp* vehicle = Prop<VehicleProp>(object);
    ASSERT_NE(vehicle->decal.quad, nullptr);
    // The size is the model's full extent: half size 3 gives 6 along x and along z.
    EXPECT_EQ(vehicle->decal.size[0], 6.0f);
    EXPECT_EQ(vehicle->decal.size[2], 6.0f);

    // Kept for comparison, since drawing the decal must leave the camera's near clip as it was.
    const float nearClip = world.camera->GetNearClip();
    world.device.draws.clear();
    Draw(object, 0.016f);
    ASSERT_EQ(world.device.draws.size(), 1u);
    const DrawnArrays& decal = world.device.draws[0];
    EXPECT_EQ(decal.operation, "DrawPrimitive");
    EXPECT_EQ(decal.type, kTriangleFan);
    ASSERT_EQ(decal.vertexCount, 4);
    // The quad itself is one unit wide around its centre, and its size comes from the world
    // matrix: 0.5 * 6 = 3, the half size of the model.
    EXPECT_EQ(decal.VertexAt<MeshVertex>(2).position[0], 0.5f);
    EXPECT_EQ(decal.VertexAt<MeshVertex>(2).position[2], -0.5f);
    EXPECT_EQ(decal.VertexAt<MeshVertex>(2).uv0[1], 1.0f);
    EXPECT_EQ(decal.VertexAt<MeshVertex>(0).diffuse, 0xFFFFFFFFu);
    ASSERT_NE(decal.material, nullptr);
    EXPECT_STREQ(decal.material->name, "ShadowMat");
    EXPECT_EQ(decal.material->srcBlend, 5);
    EXPECT_EQ(decal.material->dstBlend, 6);
    EXPECT_EQ(decal.material->lighting, 0);
    EXPECT_EQ(decal.material->flags, kMaterialTwoSided);
    // Stretched to the footprint in the object's transform, at its height.
    const float expected[16] = {6, 0, 0, 0, 0, 1, 0, 0, 0, 0, 6, 0, 8.0f, 1.5f, -4.0f, 1};
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(world.device.world[k], expected[k]) << "element " << k;
    EXPECT_EQ(world.camera->GetNearClip(), nearClip);
    // The decal is drawn with an unlit material, so depth writing and lighting must be on again
    // for whatever is drawn next.
    EXPECT_TRUE(world.device.depthWrite);
    EXPECT_TRUE(world.device.lighting);

    // The recorded bitmap is looked up before the object goes, so that it can be asked afterwards
    // whether it was freed.
    RecordingBitmap* texture = world.device.FindBitmap("../fx/shadow.tga");
    ASSERT_NE(texture, nullptr);
    world.Remove(object);
    EXPECT_TRUE(texture->Freed());
#if !defined(TESK_BUILD_GAME)
    ASSERT_FALSE(world.device.primitives.empty());
    EXPECT_TRUE(world.device.primitives.back()->released);
#endif
}

// No shadow file is registered with the device here, so the vehicle's decal fails in the middle of
// placing the object. The error must carry the file name, and everything made up to that point
// must be undone.
TEST_F(MarkerProps, AShadowTextureThatDoesNotLoadStopsTheAreaAndLeavesNothingBehind)
{
    const std::string line = kVehicle + " " + VehicleFile("no_decal.txt", "Truck\n");
    // The waypoint stands before the vehicle, so a finished and registered property already exists
    // when the vehicle throws, and it has to leave its registry too.
    const int16_t entry = Entry({"WAYPOINT 1", line.c_str()});
    // Counted after the entry is made, so that the check below covers just what placing the object
    // creates.
    const size_t bitmapsBefore = world.device.bitmaps.size();
#if !defined(TESK_BUILD_GAME)
    const size_t primitivesBefore = world.device.primitives.size();
#endif
    try
    {
        Place(entry);
        // FAIL returns from the test, so the checks below run only after the error was caught.
        FAIL() << "no error";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.text, "Can't load shadow texture ../fx/shadow.tga");
    }
    EXPECT_EQ(WaypointProp::registry.count, 0);
    EXPECT_EQ(VehicleProp::registry.count, 0);
    // Without this the loop could pass with nothing to look at; at least one bitmap must have been
    // created and then freed.
    ASSERT_GT(world.device.bitmaps.size(), bitmapsBefore);
    for (size_t k = bitmapsBefore; k < world.device.bitmaps.size(); ++k)
        EXPECT_TRUE(world.device.bitmaps[k]->Freed()) << world.device.bitmaps[k]->Label();
#if !defined(TESK_BUILD_GAME)
    ASSERT_GT(world.device.primitives.size(), primitivesBefore);
    for (size_t k = primitivesBefore; k < world.device.primitives.size(); ++k)
        EXPECT_TRUE(world.device.primitives[k]->released) << world.device.primitives[k]->label;
#endif
}

TEST_F(MarkerProps, SpoorLivesItsRandomLifetime)
{
    SeedRand(5);
    // A second generator with the same seed foretells the number the property will draw. This
    // holds only while nothing else draws from the shared generator between seeding and placing.
    Random probe(5);
    qTerrainObject* object = PlaceWith({"SPOOR"});
    ASSERT_NE(object, nullptr);
    const SpoorProp* spoor = Prop<SpoorProp>(object);
    ASSERT_NE(spoor, nullptr);
    // The lifetime lies between 340000 * 24 = 8160000 and 459999 * 24 = 11039976. A draw of
    // 125000, for example, leaves 5000 and gives 345000 * 24 = 8280000.
    EXPECT_EQ(spoor->total, (probe.Next() % 120000 + 340000) * 24);
    EXPECT_EQ(spoor->remaining, spoor->total);
    EXPECT_EQ(Listed(object), 1);

    // With the editor's time step of 0 it never expires.
    for (int frame = 0; frame < 100; ++frame)
        UpdateListed(1.0f);
    // The frame time of 1.0 passed above does not age the spoor; its lifetime shrinks by
    // SpoorProp::TimeStep alone.
    EXPECT_EQ(world.terrain->objects, object);
    EXPECT_EQ(spoor->remaining, spoor->total);
}

// Lets the second of three spoor objects expire during an update, then checks every place that
// referred to it: the object list, the update list, the visible objects, the patches and the
// document.
TEST_F(MarkerProps, ExpiredSpoorRemovesItsObjectInTheMiddleOfTheUpdateList)
{
    const int16_t entry = Entry({"SPOOR"});
    // Each in the middle of a patch of its own.
    qTerrainObject* first = Place(entry, -48.0f, 0.0f, 16.0f);
    qTerrainObject* expiring = Place(entry, -16.0f, 0.0f, 16.0f);
    qTerrainObject* last = Place(entry, 16.0f, 0.0f, 16.0f);
    ASSERT_TRUE(first != nullptr && expiring != nullptr && last != nullptr);
    ASSERT_EQ(world.terrain->updateList.count, 3);
    SpoorProp* survivors[2] = {Prop<SpoorProp>(first), Prop<SpoorProp>(last)};
    // Taken before any step, so it is at least as large as what either survivor will have left
    // later.
    const int32_t longest = std::max(survivors[0]->remaining, survivors[1]->remaining);
    // Less than the step of 11 set below, so this object expires at the first update while the
    // others have millions left.
    Prop<SpoorProp>(expiring)->remaining = 10;
    // Kept as an address to compare with, because the object and its instance are gone after the
    // update.
    const AreaInstance* expiringInstance = expiring->instance;
    const int instances = InstancesInDocument();
    world.terrain->visibleObjects.assign(qTerrain::kMaxVisibleObjects, nullptr);
    // Puts the object among the visible ones, so that the removal has a reference to clear there;
    // its slot must be null afterwards.
    world.terrain->visibleObjects[0] = expiring;
    world.terrain->visibleObjectCount = 1;

    SpoorProp::TimeStep = 11;
    UpdateListed(0.016f);

    for (const qTerrainObject* object = world.terrain->objects; object != nullptr; object = object->next)
        EXPECT_NE(object->instance, expiringInstance) << "the expired object is gone";
    EXPECT_EQ(world.terrain->updateList.count, 2);
    EXPECT_EQ(Listed(first) + Listed(last), 2);
    EXPECT_EQ(world.terrain->visibleObjects[0], nullptr);
    EXPECT_EQ(InstancesInDocument(), instances - 1);
    EXPECT_EQ(world.PatchesHolding(first), 1);
    // Adding up the counts of all patches also finds a stale reference in a patch other than the
    // one the object stood in.
    int32_t holding = 0;
    for (int32_t i = 0; i < world.terrain->patchesX; ++i)
        for (int32_t j = 0; j < world.terrain->patchesZ; ++j)
            holding += world.terrain->patches[i][j].objectCount;
    EXPECT_EQ(holding, 2) << "only the two left are binned";
    // Both neighbours in the list were updated in the same pass.
    EXPECT_EQ(survivors[0]->remaining, survivors[0]->total - 11);
    EXPECT_EQ(survivors[1]->remaining, survivors[1]->total - 11);

    // A step beyond every lifetime takes the rest at the next update.
    SpoorProp::TimeStep = longest;
    UpdateListed(0.016f);
    EXPECT_EQ(world.terrain->objects, nullptr);
    EXPECT_EQ(world.terrain->updateList.count, 0);
    // Three fewer than at the start: the one that expired first and the two survivors.
    EXPECT_EQ(InstancesInDocument(), instances - 3);
}
} // namespace
