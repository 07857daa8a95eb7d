// The Object page's bulk object tools and the editor's small windows, on the demo session.
#include "EditorDemoSession.h"
#include "editor/Aboutunit.h"
#include "editor/FormControls.h"
#include "editor/Addpropunit.h"
#include "editor/Infounit.h"
#include "editor/Mapunit.h"
#include "editor/ObjectLibrary.h"
#include "editor/ObjectPlacement.h"
#include "editor/Objpaintunit.h"
#include "editor/Progressunit.h"
#include "editor/Randplaceunit.h"
#include "editor/Savingunit.h"
#include "editor/Trimobjectsunit.h"
#include "editor/Viewunit.h"
#include "editor/Waitunit.h"
#include "editor/Worldinfounit.h"

#include "props/qTerrainObject.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

//! Counts how often a widget is shown and hidden.
class ShowCounter : public QObject
{
public:
    // The counter has no parent and belongs to the test. Qt drops the event filter when the
    // counter is destroyed, so it may live for less time than the widget it watches.
    explicit ShowCounter(QWidget* watched) { watched->installEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    // Returning false lets the event go on to the widget, so counting does not change how it
    // behaves. The comparisons add 1 or 0.
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

// Runs the main window's handlers on the demo session and looks at the terrain and the map
// document afterwards. The windows are reached through global pointers such as MainForm and
// ViewForm, so the helpers can be static and be called from lambdas that capture nothing. A
// handler that opens a dialog does not return until the dialog closes, so OnDialogs has to be
// given what to do in it beforehand, one act for each time a dialog is up.
class ObjectToolsTest : public EditorDemoTest
{
public:
    static ObjectLibrary Library() { return ObjectLibrary(ViewForm->mapDocument); }
    //! Chooses the group and its first type.
    static void ChooseType(const char* group)
    {
        MainForm->ComboBox1->setCurrentIndex(MainForm->ComboBox1->findText(group));
        // Called directly as well, because Qt sends no change signal when the index set is the one
        // already current.
        MainForm->ComboBox1Change();
        ASSERT_GE(MainForm->selectedType, 0);
    }
    // Follows the terrain's linked list, newest object first. The pointers still belong to the
    // terrain, so a list taken before a tool deletes objects must not be used after it; the tests
    // take a fresh one.
    static std::vector<qTerrainObject*> Objects()
    {
        std::vector<qTerrainObject*> objects;
        for (qTerrainObject* object = ViewForm->terrain->objects; object; object = object->next)
            objects.push_back(object);
        return objects;
    }
    static int CountOfType(int32_t type)
    {
        int count = 0;
        for (const qTerrainObject* object : Objects())
            count += object->instance->entry == type;
        return count;
    }
    static void SetOptions(bool randomRotate, bool randomScale, bool setRotation, bool setPosition, bool randomGroup)
    {
        MainForm->RandRotCheck->setChecked(randomRotate);
        MainForm->RandScaleCheck->setChecked(randomScale);
        MainForm->SetRotCheck->setChecked(setRotation);
        MainForm->SetPosCheck->setChecked(setPosition);
        MainForm->RandGroupCheck->setChecked(randomGroup);
    }
    // Clears the options, since MainForm is global and a box left on would change the placing and
    // resetting done by the next test.
    void TearDown() override { SetOptions(false, false, false, false, false); }
    //! Clicks the button once the dialog act that asks for it has returned: a dialog the
    //! click opens then gets its own act.
    static void ClickLater(QPushButton* button)
    {
        // A delay of 0 runs the click from the event loop once the present act is done. The button
        // is also the timer's context, so the click is dropped if the button is destroyed first.
        QTimer::singleShot(0, button, [button]() { button->click(); });
    }
};

TEST_F(ObjectToolsTest, GlobalPlaceScattersTheTypeOnAJitteredGridAboveTheWater)
{
    OpenDemoArea(true);
    ChooseType("Rocks");
    const int32_t type = MainForm->selectedType;
    const int before = ObjectCount();
    const int typeBefore = CountOfType(type);
    // Watches from before the tool starts: the wait window is shown and hidden again inside
    // Button9Click, which isVisible afterwards could not tell.
    ShowCounter wait(WaitForm);
    OnDialogs({[](QDialog* dialog)
               {
                   EXPECT_EQ(dialog->windowTitle(), "Random Global Place");
                   RandPlaceForm->TrackBar1->setValue(50);
                   EXPECT_EQ(RandPlaceForm->Label2->text(), "50");
                   // With this box off no object may lie below the water, which the loop over the
                   // new objects checks.
                   RandPlaceForm->CheckBox1->setChecked(false);
                   RandPlaceForm->Button1->click();
               }});
    MainForm->Button9Click();
    EXPECT_EQ(wait.shows, 1);
    EXPECT_EQ(wait.hides, 1);
    EXPECT_FALSE(WaitForm->isVisible());

    // The demo area is 256 samples of 10 a side: spacing 255 gives 11 by 11 grid points.
    qTerrain* terrain = ViewForm->terrain;
    ASSERT_EQ(terrain->width, 256);
    ASSERT_EQ(terrain->cellSize, 10.0f);
    // 2560 / 255 = 10.04, rounded up to 11 points a side; candidates that fall under water are
    // missing from the 121, so the count is checked against bounds.
    const float s = GlobalPlaceSpacing(50);
    const int added = ObjectCount() - before;
    EXPECT_GT(added, 0);
    EXPECT_LE(added, 11 * 11);
    EXPECT_EQ(CountOfType(type), typeBefore + added);
    std::set<std::pair<int, int>> points;
    const std::vector<qTerrainObject*> objects = Objects();
    for (int k = 0; k < added; ++k)
    {
        // The newest come first in the list.
        const AreaInstance* at = objects[static_cast<size_t>(k)]->instance;
        EXPECT_EQ(at->entry, type);
        // Undoes the jitter. Adding 1280 puts the map's edge at 0, and a quarter of the spacing
        // turns the jitter of -63.75..63.75 into 0..127.5. Dividing by 255 and rounding down then
        // gives the grid point, and what is left over has to be below half a spacing.
        const float fromX = at->x + 1280.0f + s * 0.25f, fromZ = at->z + 1280.0f + s * 0.25f;
        const int gridX = static_cast<int>(std::floor(fromX / s)), gridZ = static_cast<int>(std::floor(fromZ / s));
        EXPECT_LT(fromX - static_cast<float>(gridX) * s, s * 0.5f + 0.01f) << k;
        EXPECT_LT(fromZ - static_cast<float>(gridZ) * s, s * 0.5f + 0.01f) << k;
        EXPECT_TRUE(points.insert({gridX, gridZ}).second) << "two on grid point " << gridX << "," << gridZ;
        EXPECT_GE(at->y, terrain->GetWaterHeight(Vector3(at->x, 0.0f, at->z))) << k;
        EXPECT_FLOAT_EQ(at->y, terrain->TraceGround(Vector3(at->x, 0.0f, at->z), nullptr, nullptr)) << k;
        EXPECT_EQ(at->scale, 1.0f);
    }
}

TEST_F(ObjectToolsTest, ObjectPaintPlacesInPaintedCellsOnly)
{
    OpenDemoArea(true);
    ChooseType("Rocks");
    const int32_t type = MainForm->selectedType;
    const int before = ObjectCount();
    QImage layer;
    OnDialogs({[&](QDialog* dialog)
               {
                   EXPECT_EQ(dialog->windowTitle(), "Object Painter");
                   TObjPaintForm* painter = ObjPaintForm;
                   EXPECT_EQ(painter->penSize, 10);
                   EXPECT_EQ(painter->paintDensity, 205);
                   EXPECT_EQ(painter->Label1->text(), "50");
                   EXPECT_EQ(painter->painting.Picture().size(), QSize(256, 256));
                   painter->TrackBar1->setValue(28);
                   EXPECT_EQ(painter->penSize, 4);
                   painter->TrackBar2->setValue(220);
                   EXPECT_EQ(painter->paintDensity, 190);
                   // The label shows the red less 155: 190 gives 35, and the 205 at the start
                   // gives 50.
                   EXPECT_EQ(painter->Label1->text(), "35");
                   // The mouse handlers take positions in the control, so picture column 20
                   // becomes w * 20 / 256, whatever size the control has.
                   const int w = painter->Image1->width(), h = painter->Image1->height();
                   // A stroke across a dry stretch, then its left half erased.
                   painter->Image1MouseDown(Qt::LeftButton, w * 20 / 256, h * 200 / 256);
                   painter->Image1MouseMove(w * 60 / 256, h * 200 / 256);
                   painter->Image1MouseUp(Qt::LeftButton, w * 60 / 256, h * 200 / 256);
                   // The right button erases, here from column 10 to 40, so the paint that began
                   // at 20 is left just beyond 40.
                   painter->Image1MouseDown(Qt::RightButton, w * 10 / 256, h * 200 / 256);
                   painter->Image1MouseMove(w * 40 / 256, h * 200 / 256);
                   painter->Image1MouseUp(Qt::RightButton, w * 40 / 256, h * 200 / 256);
                   layer = painter->painting.Layer();
                   EXPECT_EQ(layer.pixel(30, 200), qRgb(255, 255, 255));
                   EXPECT_EQ(layer.pixel(52, 200), qRgb(190, 0, 0));
                   EXPECT_EQ(painter->painting.Picture().pixel(30, 200), painter->painting.Background().pixel(30, 200));
                   painter->WaterCheck->setChecked(true);
                   painter->Button1->click();
               }});
    MainForm->Button10Click();
    ASSERT_FALSE(layer.isNull());
    const int added = ObjectCount() - before;
    EXPECT_GT(added, 0);
    const std::vector<qTerrainObject*> objects = Objects();
    qTerrain* terrain = ViewForm->terrain;
    for (int k = 0; k < added; ++k)
    {
        const AreaInstance* at = objects[static_cast<size_t>(k)]->instance;
        EXPECT_EQ(at->entry, type);
        int32_t column = 0, row = 0;
        terrain->WorldToGrid(at->x, at->z, &column, &row);
        // Jittered by up to half a cell: the cell or a neighbour of a painted cell.
        bool nearPainted = false;
        // valid keeps pixel from being asked for a point off the picture at the map's edge.
        // Painted pixels have blue 0 and white ones 255; the red would not tell them apart at full
        // density.
        for (int32_t r = row - 1; r <= row + 1; ++r)
            for (int32_t c = column - 1; c <= column + 1; ++c)
                nearPainted |= layer.valid(c, r) && qBlue(layer.pixel(c, r)) == 0;
        EXPECT_TRUE(nearPainted) << column << "," << row;
        // The eraser's path ended at column 40; 3 columns are allowed for the pen, the rounding
        // and the jitter.
        EXPECT_GT(column, 40 - 3) << "in the erased half";
    }
    EXPECT_FALSE(WaitForm->isVisible());
}

TEST_F(ObjectToolsTest, ObjectPaintWithoutAGroupIsRefused)
{
    OpenDemoArea();
    MainForm->ComboBox1->setCurrentIndex(-1);
    // No dialog act is set, as the refusal has to come before the painter opens.
    MainForm->Button10Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: You must select a group to use object paint"});
    // Fills the box again, so that the empty choice does not stay behind for later tests.
    MainForm->RefillGroupBox(0);
}

TEST_F(ObjectToolsTest, HeightsRotationsScalesAndTrimChangeTheTypesObjects)
{
    OpenDemoArea(true);
    ChooseType("Rocks");
    const int32_t type = MainForm->selectedType;
    qTerrain* terrain = ViewForm->terrain;

    // Reset All Heights with Set Position: the ground plus Edit5; No changes nothing.
    SetOptions(false, false, false, true, false);
    MainForm->Edit5->setText("2.5");
    const float firstY = Objects().front()->instance->y;
    // replaceAnswer is still false here, so the question is answered with No and the height has to
    // stay.
    MainForm->Button4Click();
    EXPECT_EQ(asked, std::vector<std::string>{"Are you sure?"});
    EXPECT_EQ(Objects().front()->instance->y, firstY);
    replaceAnswer = true;
    MainForm->Button4Click();
    // Heights are reset for the objects of all types, so this loop has no type check, unlike the
    // ones for rotation and scale.
    for (const qTerrainObject* object : Objects())
    {
        const AreaInstance* at = object->instance;
        ASSERT_FLOAT_EQ(at->y, terrain->TraceGround(Vector3(at->x, at->y, at->z), nullptr, nullptr) + 2.5f);
    }
    MainForm->Edit5->setText("0");

    // Reset Rotations with Random Rotate and Set Rotation: every one at the set heading.
    SetOptions(true, true, true, false, false);
    MainForm->Edit3->setText("90");
    asked.clear();
    MainForm->ResetRotations1Click();
    EXPECT_EQ(asked, std::vector<std::string>{
                         "This will reset the rotation of every object of this type on the map, are you sure?"});
    for (const qTerrainObject* object : Objects())
        if (object->instance->entry == type)
        {
            // A quarter turn about y: (0, sin 45, 0, cos 45) up to sign.
            const float* q = object->instance->rotation;
            ASSERT_NEAR(std::fabs(q[1]), 0.70710677f, 1e-5f);
            ASSERT_NEAR(std::fabs(q[3]), 0.70710677f, 1e-5f);
            ASSERT_NEAR(q[0], 0.0f, 1e-6f);
            ASSERT_NEAR(q[2], 0.0f, 1e-6f);
        }

    // Reset Scales with Random Scale: within 100..150 percent; without, all 1.
    MainForm->ResetScales1Click();
    for (const qTerrainObject* object : Objects())
        if (object->instance->entry == type)
        {
            ASSERT_GE(object->instance->scale, 1.0f);
            ASSERT_LT(object->instance->scale, 1.5f);
        }
    SetOptions(false, false, false, false, false);
    MainForm->ResetScales1Click();
    for (const qTerrainObject* object : Objects())
        if (object->instance->entry == type)
        {
            ASSERT_EQ(object->instance->scale, 1.0f);
        }

    // Trim Object: amount 1 refused; amount 3 removes every third of the type.
    const int typeCount = CountOfType(type);
    const int total = ObjectCount();
    // With fewer than three objects an amount of 3 would remove none and the checks below would
    // prove nothing.
    ASSERT_GE(typeCount, 3);
    OnDialogs({[](QDialog* dialog)
               {
                   EXPECT_EQ(dialog->windowTitle(), "Trim Objects");
                   TrimObjectsForm->TrimObjAmountEdit->setText("3");
                   TrimObjectsForm->Button1->click();
               }});
    MainForm->TrimObject1Click();
    EXPECT_TRUE(shown.empty());
    // Every third object goes, so the number removed is the count over 3 rounded down: 8 of the
    // type would lose 2.
    EXPECT_EQ(CountOfType(type), typeCount - typeCount / 3);
    EXPECT_EQ(ObjectCount(), total - typeCount / 3);

    // Remove From Map: none of the type left, and no type selected.
    asked.clear();
    MainForm->RemoveFromMap1Click();
    EXPECT_EQ(asked,
              std::vector<std::string>{"This will delete all objects of this type placed on the map, continue?"});
    EXPECT_EQ(CountOfType(type), 0);
    EXPECT_EQ(ObjectCount(), total - typeCount);
    // The selection is dropped together with the objects; a selectedVisual kept from before could
    // point to one that was deleted.
    EXPECT_EQ(MainForm->selectedType, -1);
    EXPECT_EQ(MainForm->selectedVisual, nullptr);
}

TEST_F(ObjectToolsTest, TrimBelowTwoIsRefused)
{
    OpenDemoArea();
    ChooseType("Rocks");
    const int before = ObjectCount();
    OnDialogs({[](QDialog*)
               {
                   TrimObjectsForm->TrimObjAmountEdit->setText("1");
                   TrimObjectsForm->Button1->click();
               }});
    MainForm->TrimObject1Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: Trim amount must be 2 or greater"});
    EXPECT_EQ(ObjectCount(), before);
}

TEST_F(ObjectToolsTest, ClearAllObjectsAsksAndLeavesNone)
{
    OpenDemoArea(true);
    ChooseType("Rocks");
    const int before = ObjectCount();
    MainForm->Button5Click();
    EXPECT_EQ(ObjectCount(), before);
    replaceAnswer = true;
    MainForm->Button5Click();
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure?", "Are you sure?"}));
    EXPECT_EQ(ObjectCount(), 0);
    // The document keeps its own instance count, which has to reach 0 as well.
    EXPECT_EQ(ViewForm->mapDocument.instanceCount, 0);
    EXPECT_EQ(MainForm->selectedVisual, nullptr);
    EXPECT_FALSE(WaitForm->isVisible());
    // Lets a few frames be drawn with no objects left, so that a pointer still held to a deleted
    // one would show up.
    WaitFrames(3);
}

TEST_F(ObjectToolsTest, ReplaceStoresTheModelOnlyWhenTheMapIsWritten)
{
    OpenDemoArea(true);
    ChooseType("Rocks");
    const int32_t type = MainForm->selectedType;

    // Under "EdData" the save is refused, and nobody is told to restart.
    chosenFile = "Objects/Trees/Birch.tesk";
    // The demo map lies in EdData, so the save that Replace needs cannot be made. The list holds
    // one message, which shows that the restart warning did not follow.
    MainForm->Replace1Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: You must save under a new filename"});

    shown.clear();
    // Gives the map a name outside EdData, so that the next Replace can write it.
    SaveMapAs("maps/replaced.mpb");
    chosenFile = "Objects/Trees/Birch.tesk";
    MainForm->Replace1Click();
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Warning: You must now close and restart Quelm for this change to take effect"});
    AreaFile saved;
    // Reads the file back from disk, as the new model has to be in the saved map and not just in
    // the open document.
    ASSERT_TRUE(saved.Load("maps/replaced.mpb"));
    // The stored path has two dots and a backslash put before the chosen one, whose own slashes
    // are kept.
    EXPECT_EQ(FixedText(ObjectLibrary(saved).Entry(type)->modelFile), "..\\Objects/Trees/Birch.tesk");

    // Cancelled in the file dialog: nothing happens.
    shown.clear();
    chosenFile.clear();
    MainForm->Replace1Click();
    EXPECT_TRUE(shown.empty());
}

TEST_F(ObjectToolsTest, WorldInformationShowsTheMapAndChangesItsName)
{
    OpenDemoArea(true);
    qTerrain* terrain = ViewForm->terrain;
    // The pointer is kept to show afterwards that the tiles were left alone.
    const qMaterial* firstTile = terrain->tileMaterials[0];
    std::vector<std::string> panels;
    std::string caption;
    // Three acts for two windows: the information window, the prompt that its button opens, and
    // the information window again once the prompt has closed.
    OnDialogs({[&](QDialog* dialog)
               {
                   EXPECT_EQ(dialog->windowTitle(), "World Information");
                   for (QLabel* panel : {WorldInfoForm->Panel1, WorldInfoForm->Panel8, WorldInfoForm->Panel9,
                                         WorldInfoForm->Panel2, WorldInfoForm->Panel3, WorldInfoForm->Panel7,
                                         WorldInfoForm->Panel4, WorldInfoForm->Panel5, WorldInfoForm->Panel6})
                       panels.push_back(panel->text().toStdString());
                   ClickLater(WorldInfoForm->Button2);
               },
               [&](QDialog* prompt)
               {
                   caption = prompt->windowTitle().toStdString();
                   EXPECT_EQ(AddPropForm->Edit1->text(), "Demo Valley");
                   AddPropForm->Edit1->setText("Renamed Valley");
                   prompt->accept();
               },
               [](QDialog* dialog)
               {
                   EXPECT_EQ(WorldInfoForm->Panel1->text(), "Renamed Valley");
                   dialog->accept();
               }});
    MainForm->WorldInformation1->trigger();
    const std::string objects = std::to_string(ViewForm->mapDocument.instanceCount);
    EXPECT_EQ(panels, (std::vector<std::string>{"Demo Valley", "Tiles/", std::string(FixedText(
                                                                              ViewForm->mapDocument.objTexDir)),
                                                "EdData/area.mpb", "256x256", "10", "0.5x0.5 miles",
                                                std::to_string(terrain->tileCount), objects}));
    EXPECT_EQ(caption, "Set Map Name");
    // AddPropForm is one shared window, so the caption and text set for this prompt have to be
    // gone afterwards.
    EXPECT_EQ(AddPropForm->windowTitle(), "Property Edit");
    EXPECT_EQ(AddPropForm->Edit1->text(), "");
    EXPECT_EQ(FixedText(ViewForm->mapDocument.name), "Renamed Valley");
    EXPECT_FALSE(WorldInfoForm->tilesChanged);
    // Only the name changed: the tiles were not loaded again.
    EXPECT_EQ(terrain->tileMaterials[0], firstTile);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ObjectToolsTest, AnotherTileFolderReloadsTheTilesAndOneWithoutTilesGoesBack)
{
    OpenDemoArea(true);
    qTerrain* terrain = ViewForm->terrain;
    const int32_t tiles = terrain->tileCount;
    // The smaller folder has two tiles, so the map must start with more for the change to show.
    ASSERT_GE(tiles, 3);
    fs::create_directories("EdData/FewTiles");
    fs::create_directories("EdData/NoTiles");
    for (const char* name : {"0.tga", "1.tga"})
        fs::copy_file(fs::path("EdData/Tiles") / name, fs::path("EdData/FewTiles") / name,
                      fs::copy_options::overwrite_existing);

    // Runs one change of the tile folder through the dialogs. The folder is captured by value,
    // since the acts run later, from inside WorldInformation1Click.
    auto changeTiles = [](const char* folder)
    {
        OnDialogs({[](QDialog*) { ClickLater(WorldInfoForm->Button3); },
                   [folder](QDialog* prompt)
                   {
                       EXPECT_EQ(prompt->windowTitle(), "Set Tile Directory");
                       AddPropForm->Edit1->setText(folder);
                       prompt->accept();
                   },
                   [folder](QDialog* dialog)
                   {
                       EXPECT_EQ(WorldInfoForm->Panel8->text(), folder);
                       EXPECT_TRUE(WorldInfoForm->tilesChanged);
                       dialog->accept();
                   }});
        MainForm->WorldInformation1Click();
    };
    changeTiles("FewTiles/");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(terrain->tileCount, 2);
    EXPECT_EQ(FixedText(ViewForm->mapDocument.tilesDir), "FewTiles/");
    WaitFrames(3);

    changeTiles("NoTiles/");
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Error Reloading Tiles: No terrain textures loaded, check tile directory in .map file"});
    // A folder without tiles is reported but does not end the editor; the earlier folder is put
    // back and its two tiles are there again.
    EXPECT_FALSE(EditorDemoSession::editor->Terminated());
    EXPECT_EQ(FixedText(ViewForm->mapDocument.tilesDir), "FewTiles/");
    EXPECT_EQ(terrain->tileCount, 2);
    WaitFrames(3);
    shown.clear();
    // Opens the demo area anew, since the map in hand now names the FewTiles folder.
    OpenDemoArea(true);
}

TEST_F(ObjectToolsTest, StatisticsPanelWarnsInRedAndTakesItsPlaceOnce)
{
    struct Case
    {
        uint32_t polygons;
        int32_t sounds;
        bool polygonsRed, soundsRed;
    };
    // A frame shows the objects of the visible list and the map's placed objects.
    OpenDemoArea();
    // The labels are filled as frames are drawn, so some have to pass before they are read.
    WaitFrames(2);
    const qTerrain* terrain = ViewForm->terrain;
    EXPECT_GT(terrain->visibleObjectCount, 0);
    EXPECT_EQ(InfoForm->ObjLabel->text(), QString::number(terrain->visibleObjectCount));
    EXPECT_EQ(InfoForm->TObjLabel->text(), QString::number(ViewForm->mapDocument.instanceCount));

    // The limits are 10000 polygons and 8 sounds: a value at the limit stays plain and one above
    // it turns red. The last case follows a red one, so the colour has to be taken off again, and
    // a sound count of -1 is shown as it is.
    const Case cases[] = {{10000, 8, false, false}, {10001, 9, true, true}, {0, -1, false, false}};
    for (const Case& c : cases)
    {
        InfoForm->ShowStatistics(60, c.polygons, 12, 34, 56, c.sounds);
        EXPECT_EQ(InfoForm->PolyLabel->text(), QString::number(c.polygons));
        EXPECT_EQ(InfoForm->Sound3DLabel->text(), QString::number(c.sounds));
        EXPECT_EQ(InfoForm->PolyLabel->styleSheet(), c.polygonsRed ? "color: red" : "");
        EXPECT_EQ(InfoForm->Sound3DLabel->styleSheet(), c.soundsRed ? "color: red" : "");
        EXPECT_EQ(InfoForm->AlphaTriLabel->styleSheet(), "");
    }

    // Placed by its first paint at the left, 5 above the status line; moved later, it stays.
    ASSERT_TRUE(QTest::qWaitFor([] { return InfoForm->positioned; }, 5000));
    // A window in an MDI area sits inside a QMdiSubWindow, so its place is that of the frame.
    auto* frame = qobject_cast<QMdiSubWindow*>(InfoForm->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->x(), 3);
    frame->move(40, 50);
    // repaint paints at once, before the check below, so a second placing would show.
    InfoForm->repaint();
    EXPECT_EQ(frame->pos(), QPoint(40, 50));
}

TEST_F(ObjectToolsTest, SmallWindowsShowHideAndClose)
{
    // The progress window starts at 0 and Cancel hides it.
    ProgressForm->ProgressBar1->setValue(40);
    ProgressForm->show();
    EXPECT_EQ(ProgressForm->ProgressBar1->value(), 0);
    EXPECT_EQ(ProgressForm->windowTitle(), "Progress");
    ProgressForm->Button1->click();
    EXPECT_FALSE(ProgressForm->isVisible());

    // The wait window runs its spinner while shown.
    WaitForm->ShowWaiting("Please Wait...");
    EXPECT_TRUE(WaitForm->Animate1->Running());
    WaitForm->Tick();
    WaitForm->HideWaiting();
    EXPECT_FALSE(WaitForm->Animate1->Running());
    EXPECT_EQ(WaitForm->Text->text(), "Please Wait...");

    // The about box opens from Help and closes with OK.
    std::vector<std::string> labels;
    bool pictured = false;
    OnDialogs({[&](QDialog* dialog)
               {
                   labels = {dialog->windowTitle().toStdString(), AboutBox->ProductName->text().toStdString(),
                             AboutBox->Version->text().toStdString()};
                   pictured = AboutBox->ProgramIcon->pixmap().size() == QSize(46, 46);
                   AboutBox->OKButton->click();
               }});
    MainForm->About1->trigger();
    EXPECT_EQ(labels, (std::vector<std::string>{"About", "Quelm", "Version 0.1"}));
    EXPECT_TRUE(pictured);
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_FALSE(AboutBox->Copyright->text().isEmpty());

    // The saving window is there with its bar, and no save shows it.
    EXPECT_EQ(SavingForm->windowTitle(), "Saving");
    EXPECT_EQ(SavingForm->ProgressBar1->maximum(), 100);
    // Counts shows during the open and the save, as a window shown and hidden again would look
    // unused afterwards.
    ShowCounter saving(SavingForm);
    OpenDemoArea();
    SaveMapAs("maps/saving.mpb");
    EXPECT_EQ(saving.shows, 0);
}
} // namespace
