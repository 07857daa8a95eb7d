/*
 * Runs the real editor against small generated maps and checks how it starts, fails, restores its
 * saved switches, handles input and writes its configuration. Before each test the fixture fills a
 * scratch folder, makes it the working directory and records message boxes. A test then writes an
 * area or a configuration, calls Start, and looks at the forms, terrain, camera and device through
 * the editor's global form pointers. Most tests finish with RunAndExit, after which the
 * configuration file can be read back. One Qt application serves all the tests, while sound policy
 * and message box hook are process-wide and are put back after each.
 */
#include "editor/Configunit.h"
#include "editor/EdDataPictures.h"
#include "editor/EditorApplication.h"
#include "editor/EditorMessageBox.h"
#include "editor/Globalunit.h"
#include "editor/GuardedApplication.h"
#include "editor/Infounit.h"
#include "editor/Mapunit.h"
#include "editor/Overviewunit.h"
#include "editor/Viewunit.h"

#include "config/ScratchFolder.h"
#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "platform/audio/Output.h"
#include "platform/os/FolderGuard.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "render/qSprite3D.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainSky.h"
#include "tools/model/ModelShapes.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The path is joined from adjacent literals, so TESK_BIN_DIR has to expand to a string literal.
const char* const kDriver = TESK_BIN_DIR "/renderer-gl-1.31.so";

//! One application object for the whole program, as Qt wants it: the editor's own.
class QtEnvironment : public testing::Environment
{
public:
    void SetUp() override { application = std::make_unique<GuardedApplication>(argc, argv); }
    void TearDown() override { application.reset(); }

private:
    // Qt goes on using argc and argv for as long as its application object lives, so they are
    // members rather than locals of SetUp. The name comes before argv, which is initialised from
    // it.
    int argc = 1;
    char name[8] = "quelm";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<GuardedApplication> application;
};
// Initialising this constant registers the environment before the tests are run. The test
// framework takes ownership of the object, so nothing here deletes it.
const testing::Environment* const qtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Keeps empty lines but drops whatever follows the last newline: "640\n480\n" gives two lines, and
// "640\n480" gives only "640". A count of lines therefore also shows that the last one was ended.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

//! Each test runs the editor in a folder of its own holding the editor's pictures and a
//! sky, with message boxes recorded as "caption: text" instead of shown.
class EditorStartTest : public testing::Test
{
public:
    void SetUp() override
    {
        audio::SetOutputPolicy(audio::OutputPolicy::SilentOnly);
        std::filesystem::create_directories(folder / "EdData");
        std::string error;
        // A failed assertion in SetUp keeps the test body from running, so no test starts the
        // editor in a half-filled folder. TearDown still runs.
        ASSERT_TRUE(WriteEdDataPictures(folder / "EdData", error)) << error;
        // The sky every area reaches from its own folder: domes, and pictures of any kind.
        std::filesystem::create_directories(folder / "sky");
        for (const char* model : {"skydome.tesk", "starbox.tesk"})
            ASSERT_TRUE(BoxFile().Save(folder / ("sky/" + std::string(model))));
        // One picture serves under all four names. It is copied from EdData, so the pictures there
        // must have been written first.
        for (const char* picture : {"Sun.tga", "Moon.tga", "clouds.tga", "sky1.tga"})
            std::filesystem::copy_file(folder / "EdData/circle.tga", folder / ("sky/" + std::string(picture)));
        // The editor is given map paths such as EdData/area.mpb relative to the working directory,
        // so this has to come before any Start.
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
        // The hook holds this fixture's address and outlives the call, which is why TearDown must
        // take it away before the fixture is destroyed.
        SetMessageBoxHook([this](const std::string& text, const std::string& caption)
                          { shown.push_back(caption + ": " + text); });
    }

    void TearDown() override
    {
        // The editor goes first, while the hook is still there to record a box shown as it ends.
        // After RunAndExit the pointer is already empty and this does nothing.
        editor.reset();
        SetMessageBoxHook(nullptr);
        audio::SetOutputPolicy(audio::OutputPolicy::DeviceOrSilent);
    }

    static ModelFile BoxFile()
    {
        ModelFile file;
        file.visuals.push_back(BoxModel("Box", Vector3(2, 3, 2), ModelMaterial{}));
        return file;
    }

    //! An area file in EdData of a small flat map with a name, a home view and three boxes
    //! placed; tilesDir names its tile folder, adjust changes it before it is written.
    void WriteArea(const std::string& name, const char* tilesDir = "./",
                   const std::function<void(AreaFile&)>& adjust = {})
    {
        // The defaults describe a complete, loadable map, and a test changes only what it is
        // about. Assertions in here return from this helper alone, so after a failure the calling
        // test goes on and fails again at its own checks.
        AreaFile area;
        SetFixedText(area.tilesDir, tilesDir);
        // The model goes to EdData whatever folder the area is named in.
        ASSERT_TRUE(BoxFile().Save(folder / "EdData/box.tesk"));
        // The text sits in a full-size writable array, its unused rest zero. The name turns up
        // again as the one entry of the main form's ComboBox1.
        char library[kAreaTextSize] = "Props";
        area.AddEntry("box.tesk", "Box", library);
        for (float x : {-8.0f, 0.0f, 8.0f})
            area.AddInstance(0, x, 40.0f, 4.0f, 0, 0, 0, 1, 1);
        area.width = area.height = 32;
        // One value throughout keeps the ground flat.
        area.heightMap.assign(32 * 32 * 3, 40);
        area.colorMap.assign(32 * 32, 0);
        area.waterMap.assign(AreaFile::WaterValueCount(32, 32), 0);
        SetFixedText(area.name, "Test Valley");
        // The first three values come back as the camera's position, the fourth as the view's
        // pitch and the fifth as its yaw.
        const float home[6] = {10.0f, 20.0f, -30.0f, 0.25f, 1.5f, 0.0f};
        std::copy(std::begin(home), std::end(home), area.start);
        area.clip = 450.0f;
        // Runs after all the defaults are set and before the save, so a change made here is what
        // reaches the file.
        if (adjust)
            adjust(area);
        std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
        ASSERT_TRUE(area.Save((folder / name).c_str())) << area.LastError().what();
    }

    // The new editor is built before the assignment destroys an old one. A test that starts more
    // than once must therefore empty the pointer first, through RunAndExit or reset, or two
    // editors would exist at once.
    void Start(const char* driver = kDriver) { editor = std::make_unique<EditorApplication>(driver); }

    //! Lets the editor draw count more frames. The bound is generous: a frame of the software
    //! rasteriser under a sanitizer on a machine running many tests at once takes seconds.
    static void WaitFrames(int count)
    {
        qDevice* device = ViewForm->device;
        // The target is relative to the frames already drawn: at frame 40 a count of 3 waits for
        // frame 43. The view must have its device, so this is only for an editor that started.
        int32_t target = device->GetFrameCount() + count;
        ASSERT_TRUE(QTest::qWaitFor([&]() { return device->GetFrameCount() >= target; }, 120000));
    }

    //! A configuration file with the given saved integers, the rest 0.
    void WriteConfig(const std::vector<std::pair<int, int>>& saved)
    {
        int32_t values[32] = {};
        for (auto [slot, value] : saved)
            values[slot] = value;
        std::string text = "640\n480\nEdData/area.mpb\n";
        for (int32_t value : values)
            text += std::to_string(value) + "\n";
        folder.Write("Quelm.cfg", text);
    }

    //! Lets the idle handler run, then ends the editor as File > Exit does and destroys it.
    void RunAndExit(int milliseconds = 200)
    {
        // Waiting runs the event loop, which lets idle drawing and posted events happen before the
        // exit. The editor must have started, since MainForm is used without a check.
        QTest::qWait(milliseconds);
        MainForm->FileExit();
        EXPECT_TRUE(editor->Terminated());
        editor.reset();
    }

    std::vector<std::string> ConfigLines() { return SplitLines(folder.Read("Quelm.cfg")); }

    // Members are destroyed in reverse order, so an editor still held goes before the list of
    // boxes and the scratch folder it works in.
    FolderGuard guard;
    ScratchFolder folder;
    std::vector<std::string> shown;
    std::unique_ptr<EditorApplication> editor;
};

TEST_F(EditorStartTest, WithoutConfigurationItOpensTheDefaultMapAndWritesTheFileAtExit)
{
    WriteArea("EdData/area.mpb");
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());
    EXPECT_TRUE(shown.empty()) << shown.front();

    EXPECT_STREQ(ViewForm->mapDocument.name, "Test Valley");
    EXPECT_EQ(MainForm->currentMap, "EdData\\area.mpb");
    EXPECT_EQ(MainForm->windowTitle().toStdString(), "Quelm - EdData\\area.mpb");
    qCamera* camera = ViewForm->camera;
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->position.x, 10.0f);
    EXPECT_EQ(camera->position.y, 20.0f);
    EXPECT_EQ(camera->position.z, -30.0f);
    EXPECT_EQ(camera->GetFarClip(), 450.0f);
    EXPECT_EQ(camera->GetNearClip(), 1.0f);
    EXPECT_EQ(ViewForm->pitch, 0.25f);
    EXPECT_EQ(ViewForm->yaw, 1.5f);
    // The terrain was built from the map under the scene's root, with the map's objects.
    qTerrain* terrain = ViewForm->terrain;
    ASSERT_NE(terrain, nullptr);
    // The parent is compared as well as the size, because a terrain outside the root frame could
    // have the right data and still not belong to the scene.
    EXPECT_EQ(terrain->GetParent(), ViewForm->rootFrame);
    EXPECT_EQ(terrain->width, 32);
    EXPECT_EQ(qTerrain::EditorMode, 1);
    // The three boxes placed by WriteArea.
    int objects = 0;
    for (qTerrainObject* object = terrain->objects; object != nullptr; object = object->next)
        ++objects;
    EXPECT_EQ(objects, 3);
    ASSERT_NE(ViewForm->brushSprite, nullptr);
    ASSERT_NE(ViewForm->vertexSprite, nullptr);
    EXPECT_EQ(ViewForm->brushSprite->billboard, 0);

    // The device draws on the view's own window at the configured size, a frame per idle call.
    qDevice* device = ViewForm->device;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(ViewForm->size(), QSize(640, 480));
    EXPECT_EQ(device->GetScreenWidth(), 640);
    EXPECT_EQ(device->GetScreenHeight(), 480);
    int32_t frames = device->GetFrameCount();
    // The idle handler keeps drawing without any event to prompt it.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return device->GetFrameCount() >= frames + 3; }, 120000));

    // Keys pressed in the view reach the table the editor polls.
    QTest::keyPress(ViewForm, Qt::Key_8, Qt::KeypadModifier);
    // The first poll finds the key both held and newly pressed. It also uses up the pressed bit,
    // which is why the poll after the release finds 0 rather than a press left over.
    EXPECT_EQ(MainForm->keyState.Poll(0x68), AsyncKeyState::kDown | AsyncKeyState::kPressedSinceLastPoll);
    QTest::keyRelease(ViewForm, Qt::Key_8, Qt::KeypadModifier);
    EXPECT_EQ(MainForm->keyState.Poll(0x68), 0);

    RunAndExit();
    std::vector<std::string> lines = ConfigLines();
    // Two sizes, the map and 32 saved integers. No switch was touched in this test, so each
    // integer is expected to be 0.
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], "640");
    EXPECT_EQ(lines[1], "480");
    EXPECT_EQ(lines[2], "EdData\\area.mpb");
    EXPECT_TRUE(std::all_of(lines.begin() + 3, lines.end(), [](const std::string& line) { return line == "0"; }));
}

TEST_F(EditorStartTest, AStartMapThatDoesNotLoadGivesTheEmptyWorld)
{
    // The order matters: the first case needs the file absent, and the second leaves it in the
    // folder.
    const std::pair<const char*, std::function<void(ScratchFolder&)>> cases[] = {
        {"missing", [](ScratchFolder&) {}},
        {"not an area file", [](ScratchFolder& f) { f.Write("Maps/north.mpb", "not an area file at all"); }},
    };
    for (const auto& [name, prepare] : cases)
    {
        SCOPED_TRACE(name);
        shown.clear();
        prepare(folder);
        // Slots 0 to 5 are 0, slot 6 is 9, and the loop gives slots 7 to 31 their own number.
        // Distinct values show at exit whether an integer was lost or moved. The 9 matches none of
        // the five times of day, numbered 0 to 4, and must still be kept.
        std::string saved = "512\n384\nMaps/north.mpb\n0\n0\n0\n0\n0\n0\n9\n";
        for (int i = 7; i < 32; ++i)
            saved += std::to_string(i) + "\n";
        folder.Write("Quelm.cfg", saved);
        Start();
        ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.back());
        EXPECT_EQ(shown, std::vector<std::string>{"Error loading map: Can't load map file, creating empty world"});

        const AreaFile& world = ViewForm->mapDocument;
        EXPECT_EQ(world.width, 128);
        EXPECT_EQ(world.height, 128);
        EXPECT_TRUE(world.MapsMatchSize());
        EXPECT_TRUE(std::all_of(world.heightMap.begin(), world.heightMap.end(), [](uint8_t v) { return v == 128; }));
        EXPECT_TRUE(std::all_of(world.waterMap.begin(), world.waterMap.end(), [](uint16_t v) { return v == 0; }));
        // The failed map was named in Maps, yet the empty world belongs to EdData, as does the
        // start map checked below.
        EXPECT_STREQ(world.folder, "EdData/");
        ASSERT_NE(ViewForm->terrain, nullptr);
        EXPECT_EQ(ViewForm->terrain->width, 128);
        EXPECT_EQ(ViewForm->terrain->tileCount, 1);
        EXPECT_EQ(ViewForm->camera->position.y, 130.0f);
        EXPECT_EQ(ViewForm->camera->position.x, 0.0001f);
        EXPECT_EQ(ViewForm->size(), QSize(512, 384));
        EXPECT_EQ(std::string(ConfigForm->config.startMap), "EdData/area.mpb");
        // A save of the empty world goes nowhere near the map that failed.
        EXPECT_EQ(MainForm->currentMap, "EdData/area.mpb");
        EXPECT_EQ(MainForm->windowTitle().toStdString(), "Quelm");

        RunAndExit(50);
        std::vector<std::string> lines = ConfigLines();
        ASSERT_EQ(lines.size(), 35u);
        EXPECT_EQ(lines[0], "512");
        EXPECT_EQ(lines[1], "384");
        EXPECT_EQ(lines[2], "EdData/area.mpb");
        EXPECT_EQ(lines[9], "9");
        EXPECT_EQ(lines[34], "31");
    }
}

// Each case breaks one step of the start and expects an exact number of boxes. No area file exists
// unless a case writes one, so the first three cases, which show no empty-world box, must fail
// before the map is loaded.
TEST_F(EditorStartTest, AFailedStartShowsItsErrorAndEndsCleanly)
{
    struct Case
    {
        const char* name;
        std::function<void(EditorStartTest&)> prepare;
        const char* driver;
        std::vector<std::string> boxes; // each box's caption and text begin so
    };
    // Held in a named string because the case table keeps only its character pointer.
    const std::string missingDriver = folder / "no-driver.so";
    const std::string emptyWorld = "Error loading map: Can't load map file, creating empty world";
    // The picture removed by the last case is not put back, so a case added after it would start
    // without that picture too.
    const Case cases[] = {
        {"driver missing", [](EditorStartTest&) {}, missingDriver.c_str(), {"Error: Error loading " + missingDriver}},
        {"device refuses",
         [](EditorStartTest&) {},
         TESK_FAILING_DRIVER,
         {"Error: No rendering device fits this window"}},
        {"no sound output",
         [](EditorStartTest&) { audio::SetOutputPolicy(audio::OutputPolicy::RefuseAll); },
         kDriver,
         {"Error: ERROR: SoundSystem::Create"}},
        // The map reads but its terrain does not build: one box, and no empty world after it.
        {"terrain does not build",
         [](EditorStartTest& test) { test.WriteArea("EdData/area.mpb", "nowhere/"); },
         kDriver,
         {"Error: No terrain textures loaded"}},
        {"cursor picture missing",
         [](EditorStartTest& test) { std::filesystem::remove(test.folder / "EdData/circleb.tga"); },
         kDriver,
         {emptyWorld, "Error: "}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        shown.clear();
        // Clears what the previous case left behind: the configuration written at its end, and the
        // area written by the terrain case.
        std::filesystem::remove(folder / "Quelm.cfg");
        std::filesystem::remove(folder / "EdData/area.mpb");
        c.prepare(*this);
        Start(c.driver);
        EXPECT_TRUE(editor->Terminated());
        // A start that failed must leave Run with nothing to do: it has to return 0 here rather
        // than enter a loop that nobody ends.
        EXPECT_EQ(editor->Run(), 0);
        ASSERT_EQ(shown.size(), c.boxes.size()) << shown.front();
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].rfind(c.boxes[i], 0), 0u) << shown[i];
        editor.reset();
        // Undoes the refusing policy of the sound case, which would otherwise stop the next start
        // as well.
        audio::SetOutputPolicy(audio::OutputPolicy::SilentOnly);
        // Ending still writes the configuration.
        EXPECT_EQ(ConfigLines().size(), 35u);
    }
}

// The size passes through three stages: accepting the form only warns, the next repaint resizes
// the view, and the exit writes the new size. The view is measured before and after the repaint to
// keep the first two apart.
TEST_F(EditorStartTest, ANewViewSizeTakesEffectAtTheNextRepaintAndIsKeptAtExit)
{
    WriteArea("EdData/area.mpb");
    Start();
    ASSERT_FALSE(editor->Terminated());
    ConfigForm->show();
    EXPECT_TRUE(ConfigForm->Radio640->isChecked());
    QTest::mouseClick(ConfigForm->Radio800, Qt::LeftButton);
    QTest::mouseClick(ConfigForm->Button1, Qt::LeftButton);
    EXPECT_FALSE(ConfigForm->isVisible());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Warning: The settings you have changed require that you shut down Quelm and restart it");
    EXPECT_EQ(ViewForm->size(), QSize(640, 480));
    ViewForm->repaint();
    EXPECT_EQ(ViewForm->size(), QSize(800, 600));
    RunAndExit(50);
    std::vector<std::string> lines = ConfigLines();
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], "800");
    EXPECT_EQ(lines[1], "600");
}

TEST_F(EditorStartTest, SavedSwitchesComeBackThroughTheViewMenusHandlers)
{
    WriteArea("EdData/area.mpb");
    // Slot 3 is the fog switch, slot 6 the time of day and slot 12 the object wireframe. The rest
    // stay 0, and five of their menu items are checked to be off.
    WriteConfig({{3, 1}, {6, 1}, {12, 1}});
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());
    EXPECT_TRUE(MainForm->HideFog1->isChecked());
    EXPECT_TRUE(MainForm->ObjectWireframe1->isChecked());
    // The time of day of integer 6 is checked alone, and the terrain shows it.
    const std::pair<QAction*, bool> times[] = {{MainForm->Day1, false},
                                               {MainForm->Night1, true},
                                               {MainForm->DawnDusk1, false},
                                               {MainForm->DayWeather1, false},
                                               {MainForm->NightWeather1, false}};
    for (const auto& [item, checked] : times)
        EXPECT_EQ(item->isChecked(), checked) << item->text().toStdString();
    EXPECT_EQ(ViewForm->terrain->section, 1);
    for (QAction* item : {MainForm->HideWater1, MainForm->TerrainWireframe1, MainForm->HideObjects1,
                          MainForm->HideStars1, MainForm->HideTerrainLighting1})
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();

    // Chosen again from the menu, a switch goes off and the configuration keeps that.
    MainForm->HideFog1->trigger();
    EXPECT_FALSE(MainForm->HideFog1->isChecked());
    MainForm->Day1->trigger();
    EXPECT_TRUE(MainForm->Day1->isChecked());
    EXPECT_FALSE(MainForm->Night1->isChecked());
    EXPECT_EQ(ViewForm->terrain->section, 0);
    RunAndExit(50);
    std::vector<std::string> lines = ConfigLines();
    ASSERT_EQ(lines.size(), 35u);
    // Fog was switched off and Day chosen, so both their slots fall to 0. The wireframe was left
    // alone and must still be 1.
    EXPECT_EQ(lines[3 + 3], "0");
    EXPECT_EQ(lines[3 + 6], "0");
    EXPECT_EQ(lines[3 + 12], "1");
}

TEST_F(EditorStartTest, EverySavedSwitchComesBackInForceAndLastsThroughALoad)
{
    WriteArea("EdData/area.mpb");
    std::vector<std::pair<int, int>> saved;
    // Slot 6 holds a choice rather than a switch. It gets 4, the last of the five times, so that
    // it cannot be mistaken for a plain 1.
    for (int slot = 0; slot <= 12; ++slot)
        saved.emplace_back(slot, slot == 6 ? 4 : 1);
    WriteConfig(saved);
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());

    // Run once after the start and once after a reload. It compares the menu items with the
    // terrain's own fields, since an item can be checked without its effect being in force.
    auto inForce = [](const char* when)
    {
        SCOPED_TRACE(when);
        for (QAction* item : {MainForm->TerrainWireframe1, MainForm->HideObjects1, MainForm->ShowInvisibleObjects1,
                              MainForm->HideFog1, MainForm->HideTerrain1, MainForm->HideWater1, MainForm->NightWeather1,
                              MainForm->HideEntireSky1, MainForm->HideClouds1, MainForm->HideSkyImage1,
                              MainForm->HideStars1, MainForm->HideTerrainLighting1, MainForm->ObjectWireframe1})
            EXPECT_TRUE(item->isChecked()) << item->text().toStdString();
        EXPECT_FALSE(MainForm->Day1->isChecked());
        EXPECT_EQ(GlobalForm->TabControl1->currentIndex(), 4);
        const qTerrain* terrain = ViewForm->terrain;
        EXPECT_EQ(terrain->section, 4);
        EXPECT_EQ(terrain->wireframe, 1);
        EXPECT_EQ(terrain->hideObjects, 1);
        EXPECT_EQ(terrain->showHidden, 1);
        // The fields differ in sense: a "hide" item in force reads as 1 in fields such as hideSky,
        // but as 0 in fields that say what is drawn, such as drawWater.
        EXPECT_EQ(terrain->terrainFog, 0);
        EXPECT_EQ(terrain->drawTerrain, 0);
        EXPECT_EQ(terrain->drawWater, 0);
        EXPECT_EQ(terrain->hideSky, 1);
        EXPECT_EQ(terrain->hideLighting, 1);
        ASSERT_NE(terrain->sky, nullptr);
        EXPECT_EQ(terrain->sky->showClouds, 0);
        EXPECT_EQ(terrain->sky->showSkyLayer, 0);
        EXPECT_EQ(terrain->sky->showStars, 0);
    };
    inForce("at start");
    WaitFrames(2);
    EXPECT_FALSE(ViewForm->device->GetFogEnable());
    // The map's load makes a new sky and clears the terrain's hidden-object switch: the
    // menu's switches go on holding.
    MainForm->Reload1Click();
    // Comparing with an empty list, rather than asking whether it is empty, prints the boxes on
    // failure.
    ASSERT_EQ(shown, std::vector<std::string>{});
    inForce("after a load");

    // Disable LOD acts at once and is not kept; Night is.
    EXPECT_FALSE(MainForm->DisableLOD1->isChecked());
    MainForm->DisableLOD1->trigger();
    EXPECT_TRUE(MainForm->DisableLOD1->isChecked());
    EXPECT_EQ(LODProp::Enabled, 0);
    MainForm->Night1->trigger();
    MainForm->HideFog1->trigger();
    RunAndExit(50);
    // This is a static that outlives the editor, so it is set back for the tests that follow.
    LODProp::Enabled = 1;
    std::vector<std::string> lines = ConfigLines();
    ASSERT_EQ(lines.size(), 35u);
    // Night turned slot 6 from 4 to 1 and the fog item turned slot 3 to 0. The other slots up to
    // 12 keep their 1, and 13 to 31 stay 0, so disabling LOD left no trace.
    for (int slot = 0; slot < 32; ++slot)
        EXPECT_EQ(lines[3 + slot], slot == 6 ? "1" : slot == 3 ? "0" : slot <= 12 ? "1" : "0") << slot;
}

TEST_F(EditorStartTest, TheOverviewPlacesItselfLeftOfTheToolPanelAtItsFirstPaint)
{
    WriteArea("EdData/area.mpb");
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());
    QWidget* frame = MapForm->parentWidget();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([]() { return MapForm->placed; }, 30000));
    // Placed again for a main window of a known size, as its first paint does.
    MainForm->resize(1200, 900);
    QTest::qWait(100);
    // Clearing the flag makes the next paint count as the first, now that the main window's size
    // is known.
    MapForm->placed = false;
    MapForm->repaint();
    EXPECT_TRUE(MapForm->placed);
    const int right = frame->mapToGlobal(QPoint(frame->width(), 0)).x();
    const int bottom = frame->mapToGlobal(QPoint(0, frame->height())).y();
    // Global coordinates are used because the frame and the panel have different parents. The
    // frame ends 5 pixels left of the panel and 8 above the status line: with the window's bottom
    // at 900 and a status line of 20, its own bottom is at 872.
    EXPECT_EQ(right + 5, MainForm->Panel1->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(bottom + 8 + MainForm->StatusLine->height(), MainForm->mapToGlobal(QPoint(0, MainForm->height())).y());
    // Only the first paint places it.
    frame->move(0, 0);
    MapForm->repaint();
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    RunAndExit(50);
}

TEST_F(EditorStartTest, TheFirstShowReadiesThePagesAndFocusesTheView)
{
    WriteArea("EdData/area.mpb");
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());
    EXPECT_EQ(MainForm->PageControl1->currentWidget(), MainForm->MovePage);
    EXPECT_EQ(MainForm->Edit1->text(), "100");
    EXPECT_EQ(MainForm->Edit2->text(), "150");
    EXPECT_EQ(MainForm->Edit3->text(), "90");
    // The same two numbers as in the edits above, so the fields and the texts agree from the
    // start.
    EXPECT_EQ(MainForm->randomScaleMin, 100);
    EXPECT_EQ(MainForm->randomScaleMax, 150);
    EXPECT_EQ(MainForm->ComboBox1->count(), 1);
    EXPECT_EQ(MainForm->ComboBox1->currentText(), "Props");
    EXPECT_TRUE(InfoForm->isVisible());
    EXPECT_TRUE(MapForm->isVisible());
    EXPECT_TRUE(MainForm->Day1->isChecked());
    // The view is the window's focus, whether or not the window is active.
    EXPECT_EQ(MainForm->focusWidget(), ViewForm);

    // The statistics window is as large as its captions and figures.
    auto* frame = qobject_cast<QMdiSubWindow*>(InfoForm->parentWidget());
    ASSERT_NE(frame, nullptr);
    auto* form = qobject_cast<QFormLayout*>(InfoForm->layout());
    ASSERT_NE(form, nullptr);
    QStringList captions;
    for (int row = 0; row < form->rowCount(); ++row)
    {
        auto* caption = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
        auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        ASSERT_TRUE(caption && value);
        captions << caption->text();
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->text().toStdString();
        // The largest unsigned 32-bit value has ten digits, so a label wide enough for it holds
        // any such figure.
        value->setText("4294967295");
        EXPECT_GE(value->width(), value->sizeHint().width()) << caption->text().toStdString();
    }
    EXPECT_EQ(captions, QStringList({"FPS:", "Polys:", "Alpha Tris:", "Objects in View:", "Total Objects on Map:",
                                     "Active 3D Sounds:"}));
    RunAndExit(50);
}

TEST_F(EditorStartTest, AHandlerThatThrowsIsShownAndTheEditorGoesOn)
{
    WriteArea("EdData/area.mpb");
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());
    QPushButton button("Throw");
    // The two exceptions arrive by different routes. The click is delivered before mouseClick
    // returns, while the timer fires only once the wait below runs the event loop, which fixes the
    // order of the boxes. One is a standard exception and the other a TeskError with a formatted
    // text.
    QObject::connect(&button, &QPushButton::clicked, []() { throw std::runtime_error("out of cheese"); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTimer::singleShot(0, []() { throw TeskError("Can't load %s", "Objects/tree.tesk"); });
    EXPECT_TRUE(QTest::qWaitFor([this]() { return shown.size() >= 2; }, 30000));
    EXPECT_EQ(shown, (std::vector<std::string>{"Quelm 1.2: out of cheese", "Quelm 1.2: Can't load Objects/tree.tesk"}));
    EXPECT_FALSE(editor->Terminated());
    WaitFrames(3);
    RunAndExit(50);
}

TEST_F(EditorStartTest, NoFrameIsDrawnBehindAMessageBox)
{
    WriteArea("EdData/area.mpb");
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());
    WaitFrames(2);
    qDevice* device = ViewForm->device;
    // If the hook never ran, both would stay -1 and compare equal. The check of the recorded box
    // is what proves that it did.
    int32_t during = -1, before = -1;
    // The box stands open a while, its events running as a box's loop runs them.
    SetMessageBoxHook(
        [&](const std::string& text, const std::string& caption)
        {
            shown.push_back(caption + ": " + text);
            before = device->GetFrameCount();
            // Asks for a paint directly, and the wait after it gives idle drawing its chance.
            // Neither may raise the frame count.
            ViewForm->repaint();
            QTest::qWait(300);
            during = device->GetFrameCount();
        });
    MainForm->FileSave();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: You must save under a new filename"});
    EXPECT_EQ(during, before);
    // Closed, the frames go on.
    WaitFrames(2);
    RunAndExit(50);
}

TEST_F(EditorStartTest, AMouseButtonReleasedOverTheMainWindowReachesTheView)
{
    WriteArea("EdData/area.mpb");
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    {
        // The press goes straight to the view's handler, while the release is sent to the main
        // window near its bottom left corner. A release that did not reach the view would leave
        // the button's flag set.
        ViewForm->FormMouseDown(button, Qt::NoModifier, 10, 10);
        QTest::mouseRelease(MainForm, button, Qt::NoModifier, QPoint(2, MainForm->height() - 2));
    }
    EXPECT_EQ(ViewForm->leftHeld, 0);
    EXPECT_EQ(ViewForm->rightHeld, 0);
    EXPECT_EQ(ViewForm->middleHeld, 0);
    RunAndExit(50);
}

TEST_F(EditorStartTest, ValuesThatAreNoNumberLeaveACameraThatMoves)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    WriteArea("EdData/area.mpb", "./",
              [&](AreaFile& area)
              {
                  // Not-a-number and both infinities are spread over position, pitch and yaw,
                  // because a check for only one kind would let the others through.
                  const float home[6] = {nan, inf, -inf, nan, inf, 0.0f};
                  std::copy(std::begin(home), std::end(home), area.start);
                  area.clip = inf;
              });
    Start();
    ASSERT_FALSE(editor->Terminated()) << (shown.empty() ? "" : shown.front());
    qCamera* camera = ViewForm->camera;
    // An infinite clip distance must be replaced by a usable one, here 300.
    EXPECT_EQ(camera->GetFarClip(), 300.0f);
    EXPECT_EQ(ViewForm->pitch, 0.0f);
    EXPECT_EQ(ViewForm->yaw, 0.0f);
    WaitFrames(3);
    EXPECT_EQ(camera->position.x, 0.0f);
    EXPECT_EQ(camera->position.z, 0.0f);
    // The walking camera settles on the ground.
    EXPECT_TRUE(std::isfinite(camera->position.y));

    // Jump To reads "nan" and "inf" as 0, lifted above the ground as any low height.
    MainForm->FlyRButton->click();
    MainForm->JumpXEdit->setText("nan");
    MainForm->JumpYEdit->setText("inf");
    MainForm->JumpZEdit->setText("-inf");
    MainForm->Button1Click();
    EXPECT_EQ(camera->position.x, 0.0f);
    EXPECT_EQ(camera->position.z, 0.0f);
    EXPECT_NEAR(camera->position.y, ViewForm->terrain->TraceGround(camera->position, nullptr, nullptr) + 6.0f, 0.01f);
    // The keys still move it.
    QTest::keyPress(ViewForm, Qt::Key_8, Qt::KeypadModifier);
    // The key stays down while several frames are drawn, as movement comes from polling. With a
    // yaw of 0 it carries the camera from z = 0 towards positive z, which a position that was not
    // a number could never show.
    WaitFrames(4);
    QTest::keyRelease(ViewForm, Qt::Key_8, Qt::KeypadModifier);
    EXPECT_GT(camera->position.z, 0.0f);
    EXPECT_TRUE(std::isfinite(camera->position.y));
    RunAndExit(50);
}
} // namespace
