/*
 * Runs the whole editor on the demo area and checks what mouse, keys and buttons do to the map:
 * placing, moving, turning and deleting objects, painting tiles and raising terrain. The usual
 * path is to aim the camera, turn a world point into a pixel, ask the terrain what lies under that
 * pixel, then click there and compare the map with the answer. The frame loop reads the cursor and
 * picking uses the last frame, so frames have to pass after the camera, the cursor or the scene
 * changes. The forms are shared by all the tests, and what a test leaves set there is met by the
 * next.
 */
#include "EditorDemoSession.h"

#include "editor/Mapunit.h"
#include "editor/ViewEditRules.h"
#include "editor/Viewunit.h"

#include "DemoArea.h"
#include "core/Matrix4.h"
#include "core/Random.h"
#include "driver/qDevice.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

//! Editing in the view with the real mouse: the cursor is moved on the display, where
//! the frame loop reads it, and the buttons go to the view as the window system sends them.
class ViewEditingTest : public EditorDemoTest
{
public:
    void SetUp() override
    {
        EditorDemoTest::SetUp();
        // Delete and the function keys act on the grabbed object only while the view has the
        // keyboard.
        ViewForm->setFocus();
    }

    // The options live in the shared form, so a Snap or Random Rotate left on would change the
    // placements of the next test. The axis buttons and the text edits are not reset here; tests
    // put those back themselves.
    void TearDown() override
    {
        for (QCheckBox* option :
             {MainForm->StackCheck, MainForm->SnapCheck, MainForm->RandRotCheck, MainForm->RandScaleCheck,
              MainForm->SetRotCheck, MainForm->SetPosCheck, MainForm->RandGroupCheck})
            option->setChecked(false);
        MainForm->PlaceButton->click();
        // A failed ASSERT between a press and its release ends the test with the button down;
        // without this the next test would begin in the middle of a drag.
        if (ViewForm->leftHeld)
            QTest::mouseRelease(ViewForm, Qt::LeftButton, {}, QPoint(1, 1));
        ViewForm->setFocus();
    }

    //! Flies the camera back (in -z) and up from the point, looking at it.
    static void LookAt(const Vector3& target, float back = 50.0f, float up = 30.0f)
    {
        MainForm->FlyRButton->click();
        ViewForm->camera->position = target + Vector3(0.0f, up, -back);
        ViewForm->yaw = 0.0f;
        // A positive pitch looks down and yaw 0 looks along +z. With the defaults the angle is
        // atan(30 / 50), about 0.54 radians or 31 degrees.
        ViewForm->pitch = std::atan2(up, back);
        // The picks see what the last frame's visible set holds.
        WaitFrames(3);
    }

    //! The view pixel a world point is drawn at.
    static QPoint PixelOf(const Vector3& point)
    {
        const qCamera* camera = ViewForm->camera;
        Matrix4 eye = camera->view;
        // The inverse of the view matrix has the camera's right, up and forward axes in rows 0 to
        // 2 and its place in row 3, all in world coordinates.
        InvertMatrix4(eye);
        const Vector3 apart = point - Vector3(eye.at(3, 0), eye.at(3, 1), eye.at(3, 2));
        const float x = Dot(apart, Vector3(eye.at(0, 0), eye.at(0, 1), eye.at(0, 2)));
        const float y = Dot(apart, Vector3(eye.at(1, 0), eye.at(1, 1), eye.at(1, 2)));
        // The depth along the view direction, which divides x and y below. The point has to lie in
        // front of the camera: at depth 0 the division fails, and behind it the result is
        // mirrored.
        const float z = Dot(apart, Vector3(eye.at(2, 0), eye.at(2, 1), eye.at(2, 2)));
        const float width = static_cast<float>(ViewForm->device->GetScreenWidth());
        const float height = static_cast<float>(ViewForm->device->GetScreenHeight());
        // The projection's diagonal scales to -1..1, which is then stretched over the screen, with
        // y turned round because pixels count downwards. A point straight ahead has x = y = 0 and
        // lands at half the width and half the height.
        return QPoint(static_cast<int>(std::lround((x / z * camera->projection.at(0, 0) + 1.0f) * width / 2.0f)),
                      static_cast<int>(std::lround((1.0f - y / z * camera->projection.at(1, 1)) * height / 2.0f)));
    }

    //! Moves the mouse over the view and lets the frame loop see it there.
    static void MoveMouse(QPoint at)
    {
        const QPoint global = ViewForm->mapToGlobal(at);
        QCursor::setPos(global);
        // The window system may apply the new position late, so this waits until it is reported. A
        // failure ends only this helper and skips the frames below; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return QCursor::pos() == global; }, 30000));
        WaitFrames(2);
    }

    // The frames after the press let the loop see the button held at this point before the test
    // drags or lets go.
    static void Press(QPoint at)
    {
        MoveMouse(at);
        QTest::mousePress(ViewForm, Qt::LeftButton, {}, at);
        WaitFrames(2);
    }

    // Neither moves the cursor nor waits for a frame, so a drag needs MoveMouse to the same point
    // first. What the release itself does can be checked straight away.
    static void Release(QPoint at) { QTest::mouseRelease(ViewForm, Qt::LeftButton, {}, at); }

    static void Click(QPoint at)
    {
        Press(at);
        Release(at);
    }

    //! Library index of the demo entry of that name.
    static int32_t EntryIndex(const char* name)
    {
        // Counts along the list, so the index is the entry's position in it, the same number that
        // indexes the terrain's library; -1 when no entry has the name.
        int32_t index = 0;
        for (const AreaEntry* entry = ViewForm->mapDocument.entries; entry; entry = entry->next, ++index)
            if (std::string(FixedText(entry->name)) == name)
                return index;
        return -1;
    }

    //! The first placed object of the entry, or null.
    static qTerrainObject* ObjectOf(int32_t entry)
    {
        for (qTerrainObject* object = ViewForm->terrain->objects; object; object = object->next)
            if (object->instance->entry == entry)
                return object;
        return nullptr;
    }

    static Vector3 PositionOf(const qTerrainObject* object)
    {
        return Vector3(object->instance->x, object->instance->y, object->instance->z);
    }

    // Keeps x and z as given and takes only the height from the terrain.
    static Vector3 GroundAt(float x, float z)
    {
        return Vector3(x, ViewForm->terrain->TraceGround(Vector3(x, 0.0f, z), nullptr, nullptr), z);
    }

    static void ExpectRotation(const qTerrainObject* object, const Matrix3& expected, const char* what)
    {
        Matrix3 rotation;
        object->GetRotation(&rotation);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(rotation[k], expected[k], 1e-4f) << what << " element " << k;
    }

    //! The object placed last.
    static qTerrainObject* Newest() { return ViewForm->terrain->objects; }

    static std::string Status() { return MainForm->StatusLine->currentMessage().toStdString(); }

    //! The mean grey level of the view's pixels within 4 of the point, as the window shows them.
    static double MeanLevel(QPoint at)
    {
        // This takes what is on the display, so a window lying over the view would be measured as
        // well.
        const QImage window =
            ViewForm->screen()->grabWindow(ViewForm->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        double sum = 0.0;
        int count = 0;
        // 9 by 9 pixels, 81 in all; the point must be at least 4 pixels inside the view.
        for (int y = at.y() - 4; y <= at.y() + 4; ++y)
            for (int x = at.x() - 4; x <= at.x() + 4; ++x, ++count)
                sum += (qRed(window.pixel(x, y)) + qGreen(window.pixel(x, y)) + qBlue(window.pixel(x, y))) / 3.0;
        return sum / count;
    }
};

TEST_F(ViewEditingTest, ModeButtonsAndPageTabsKeepTheModeInStep)
{
    struct Case
    {
        QAction* button;
        QWidget* page;
        int32_t mode;
    };
    const Case cases[] = {{MainForm->SpeedButton4, MainForm->ObjectPage, 1},
                          {MainForm->SpeedButton5, MainForm->TilesPage, 2},
                          {MainForm->SpeedButton6, MainForm->TerrainPage, 3},
                          {MainForm->SpeedButton3, MainForm->MovePage, 0}};
    // Mode 0 comes last, so the tab change below starts with SpeedButton3 down and can show that
    // it comes up again.
    for (const Case& c : cases)
    {
        c.button->trigger();
        EXPECT_EQ(MainForm->PageControl1->currentWidget(), c.page) << c.mode;
        EXPECT_EQ(ViewForm->editMode, c.mode);
        EXPECT_TRUE(c.button->isChecked());
    }
    // A tab chosen: the page's button goes down and a grabbed object is let go.
    OpenDemoArea();
    qTerrainObject* grabbed = ViewForm->terrain->objects;
    // Grabbed by hand instead of by the mouse; changing the page must clear both this pointer and
    // the object's selected mark.
    ViewForm->grabbedObject = grabbed;
    MainForm->PageControl1->setCurrentWidget(MainForm->TerrainPage);
    MainForm->PageControl1Change();
    EXPECT_EQ(ViewForm->editMode, 3);
    EXPECT_TRUE(MainForm->SpeedButton6->isChecked());
    EXPECT_FALSE(MainForm->SpeedButton3->isChecked());
    EXPECT_EQ(ViewForm->grabbedObject, nullptr);
    EXPECT_EQ(grabbed->selected, 0);

    // The Object page's controls, with their hints.
    const std::pair<QAbstractButton*, const char*> hints[] = {
        {MainForm->PlaceButton, "Object placement mode"}, {MainForm->MoveButton, "Object movement mode"},
        {MainForm->RotButton, "Object rotation mode"},    {MainForm->ScaleButton, "Object scale mode"},
        {MainForm->XButton, "X Axis Constraint"},         {MainForm->YButton, "Y Axis Constraint"},
        {MainForm->ZButton, "Z Axis Constraint"},
    };
    for (const auto& [button, hint] : hints)
        EXPECT_EQ(button->statusTip().toStdString(), hint);
    const std::pair<QCheckBox*, const char*> captions[] = {
        {MainForm->StackCheck, "Stack Objects"},        {MainForm->SnapCheck, "Snap to Grid"},
        {MainForm->RandRotCheck, "Random Rotate"},      {MainForm->RandScaleCheck, "Random Scale:"},
        {MainForm->SetRotCheck, "Set Rotation:"},       {MainForm->SetPosCheck, "Set Position:"},
        {MainForm->RandGroupCheck, "Random Grp Place"},
    };
    for (const auto& [check, caption] : captions)
        EXPECT_EQ(check->text().toStdString(), caption);

    // The sub-mode buttons show what each sub-mode allows.
    MainForm->ToolButton5Click();
    MainForm->MoveButton->click();
    EXPECT_TRUE(MainForm->XButton->isEnabled());
    EXPECT_FALSE(MainForm->RandRotCheck->isEnabled());
    // Pressing Y while moving releases X and Z, and this choice must survive the visit to rotation
    // below, which shows its own Y.
    MainForm->YButton->click();
    EXPECT_FALSE(MainForm->XButton->isChecked());
    EXPECT_FALSE(MainForm->ZButton->isChecked());
    MainForm->RotButton->click();
    EXPECT_TRUE(MainForm->YButton->isChecked());
    EXPECT_FALSE(MainForm->XButton->isChecked());
    MainForm->MoveButton->click();
    EXPECT_TRUE(MainForm->YButton->isChecked());
    // Releasing Y presses X and Z again. The form remembers this beyond the test, and the test
    // that drags a fence along x counts on both being down.
    MainForm->YButton->click();
    MainForm->PlaceButton->click();
    EXPECT_FALSE(MainForm->XButton->isEnabled());
    EXPECT_TRUE(MainForm->RandScaleCheck->isEnabled());

    // The Random Scale edits stay within 1..500.
    MainForm->Edit1->setText("0");
    EXPECT_EQ(MainForm->Edit1->text(), "1");
    EXPECT_EQ(MainForm->randomScaleMin, 1);
    MainForm->Edit2->setText("900");
    EXPECT_EQ(MainForm->Edit2->text(), "500");
    EXPECT_EQ(MainForm->randomScaleMax, 500);
    // TearDown does not touch these edits, so they are left with limits inside the range.
    MainForm->Edit1->setText("100");
    MainForm->Edit2->setText("150");
}

TEST_F(ViewEditingTest, AClickOnTheGroundPlacesTheChosenType)
{
    OpenDemoArea();
    const int32_t fence = EntryIndex("Fence");
    ASSERT_GE(fence, 0);
    // 60 in front of the map's start point, at the height of the ground there.
    const Vector3 target = GroundAt(ViewForm->mapDocument.start[0], ViewForm->mapDocument.start[2] + 60.0f);
    LookAt(target);
    MainForm->ToolButton5Click();
    MainForm->PlaceButton->click();
    MainForm->SelectObjectType(fence);
    EXPECT_EQ(MainForm->selectedType, fence);
    ASSERT_NE(MainForm->selectedVisual, nullptr);
    // The same pointer, not merely an equal part: the chosen visual is the library's own.
    EXPECT_EQ(MainForm->selectedVisual, ViewForm->terrain->library[fence]->GetPart());

    // At the picked point.
    const QPoint spot = PixelOf(target) + QPoint(-60, 20);
    TerrainRayHit hit;
    // Asked for the same pixel and the same camera as the click that follows, so the object must
    // stand at this very point.
    ViewForm->terrain->PickTerrain(spot.x(), spot.y(), &hit);
    ASSERT_TRUE(PickFound(hit.distance));
    const int32_t before = ViewForm->mapDocument.instanceCount;
    Click(spot);
    ASSERT_EQ(ViewForm->mapDocument.instanceCount, before + 1);
    // A new object goes to the head of the terrain's list, which is where Newest looks.
    const Vector3 plain = PositionOf(Newest());
    EXPECT_EQ(Newest()->instance->entry, fence);
    EXPECT_NEAR(plain.x, hit.point.x, 1e-3f);
    EXPECT_NEAR(plain.y, hit.point.y, 1e-3f);
    EXPECT_NEAR(plain.z, hit.point.z, 1e-3f);
    ExpectRotation(Newest(), IdentityMatrix3, "no option turns it");
    EXPECT_EQ(Newest()->instance->scale, 1.0f);

    // At a grid corner with Snap, turned by a seeded random heading.
    MainForm->SnapCheck->setChecked(true);
    MainForm->RandRotCheck->setChecked(true);
    const QPoint corner = PixelOf(target) + QPoint(60, 30);
    ViewForm->terrain->PickTerrain(corner.x(), corner.y(), &hit);
    int32_t column = 0, row = 0;
    // Gives the grid vertex nearest to the hit; its world position is compared exactly below,
    // without a tolerance.
    ViewForm->SnapToCellCorner(hit, &column, &row);
    Vector3 snapped;
    ViewForm->terrain->GridToWorld(column, row, &snapped);
    Press(corner);
    // The heading is drawn when the button is released, so the seed goes in after the press.
    // Seeding earlier would let the frames inside Press run in between, and any draw they made
    // would shift the sequence.
    SeedRand(4321);
    Release(corner);
    ASSERT_EQ(ViewForm->mapDocument.instanceCount, before + 2);
    const Vector3 atCorner = PositionOf(Newest());
    EXPECT_EQ(atCorner, snapped);
    Random predicted(4321);
    // The draw modulo 32000 times 1 / 32000 is a part of a full turn: a draw of 8000 gives 0.25, a
    // quarter turn. The separate generator with the same seed foretells the draw without using it
    // up.
    const float heading = static_cast<float>(predicted.Next() % 32000) * 0.00003125f * 2.0f * kPi;
    ExpectRotation(Newest(), AxisRotation(0, heading, 0), "the random heading");

    // Set Rotation replaces the random heading.
    MainForm->SetRotCheck->setChecked(true);
    // Random Rotate stays checked, so this also shows which of the two options wins. The box is in
    // degrees: 90 * 0.017453292 is about pi / 2.
    MainForm->Edit3->setText("90");
    const QPoint turned = PixelOf(target) + QPoint(0, 60);
    Click(turned);
    ASSERT_EQ(ViewForm->mapDocument.instanceCount, before + 3);
    ExpectRotation(Newest(), AxisRotation(0, 90.0f * 0.017453292f, 0), "90 degrees");
    const Vector3 atTurned = PositionOf(Newest());

    // The sky places nothing, not even at the map's middle.
    ViewForm->pitch = -0.6f;
    WaitFrames(3);
    // With the camera pitched up, a pixel 5 below the view's top edge meets only sky.
    Click(QPoint(ViewForm->width() / 2, 5));
    EXPECT_EQ(ViewForm->mapDocument.instanceCount, before + 3);

    // Saved and opened again, the three are there.
    SaveMapAs("maps/placed.mpb");
    chosenFile = "maps/placed.mpb";
    MainForm->FileOpen();
    ASSERT_EQ(shown, std::vector<std::string>{});
    int found = 0;
    // Positions are compared exactly, so the floats must come back from the file unchanged. An
    // object saved twice would push the count past 3.
    for (const AreaInstance* instance = ViewForm->mapDocument.instances; instance; instance = instance->next)
        for (const Vector3& placed : {plain, atCorner, atTurned})
            found += instance->entry == fence && Vector3(instance->x, instance->y, instance->z) == placed ? 1 : 0;
    EXPECT_EQ(found, 3);
}

TEST_F(ViewEditingTest, ObjectsUnderTheMouseAreMovedTurnedNudgedAndDeleted)
{
    OpenDemoArea();
    const int32_t locked = EntryIndex(kLockedEntry);
    ASSERT_GE(locked, 0);
    // This test deletes the sign, so an area kept from an earlier run may lack it and is then
    // loaded afresh.
    if (!ObjectOf(locked))
        OpenDemoArea(true);
    qTerrainObject* sign = ObjectOf(locked);
    ASSERT_NE(sign, nullptr);
    const Vector3 signAt = PositionOf(sign);
    // Close by: the sign's post is 0.6 wide and 7 high, the fence 10 long with rails 0.6
    // high.
    LookAt(signAt, 12.0f, 6.0f);
    MainForm->ToolButton5Click();
    MainForm->MoveButton->click();

    // Under the mouse it is grabbed and named with its place.
    const QPoint onSign = PixelOf(signAt + Vector3(0, 2, 0));
    // Moving over an object is enough to grab it; no button is pressed yet.
    MoveMouse(onSign);
    EXPECT_EQ(ViewForm->grabbedObject, sign);
    EXPECT_EQ(Status(),
              QString::asprintf("%s - %.1f,%.1f,%.1f", kLockedEntry, signAt.x, signAt.y, signAt.z).toStdString());
    // Locked, a drag leaves it.
    Press(onSign);
    MoveMouse(onSign + QPoint(50, 10));
    Release(onSign + QPoint(50, 10));
    EXPECT_EQ(PositionOf(sign), signAt);
    // Delete still takes it away.
    MoveMouse(onSign);
    // The locked sign has not moved, so the pixel used before the drag still finds it.
    ASSERT_EQ(ViewForm->grabbedObject, sign);
    const int32_t count = ViewForm->mapDocument.instanceCount;
    QTest::keyClick(ViewForm, Qt::Key_Delete);
    EXPECT_EQ(ViewForm->mapDocument.instanceCount, count - 1);
    EXPECT_EQ(ObjectOf(locked), nullptr);
    EXPECT_EQ(ViewForm->grabbedObject, nullptr);

    // A fence where the sign stood: with X alone it follows the mouse in x along the ground.
    qTerrainObject* fence = ViewForm->terrain->PlaceObject(EntryIndex("Fence"), signAt, IdentityMatrix3, 1.0f);
    ASSERT_NE(fence, nullptr);
    // Picking sees only what the last frame's visible set holds, so the new fence has to be drawn
    // once before the mouse can find it.
    WaitFrames(2);
    // X and Z are both down for movement at first; this click releases Z and leaves X alone.
    MainForm->ZButton->click();
    ASSERT_TRUE(MainForm->XButton->isChecked());
    ASSERT_FALSE(MainForm->ZButton->isChecked());
    // Its lower rail is 1.4 to 2 above its foot.
    const QPoint onFence = PixelOf(signAt + Vector3(0, 1.7f, 0));
    Press(onFence);
    ASSERT_EQ(ViewForm->grabbedObject, fence);
    const QPoint aside = onFence + QPoint(40, -15);
    TerrainRayHit hit;
    // Picks the ground only, so the fence does not get in the way. Its x is where the drag should
    // end, while z must not change and y is taken anew from the ground at the new place.
    ViewForm->terrain->PickTerrain(aside.x(), aside.y(), &hit);
    ASSERT_TRUE(PickFound(hit.distance));
    MoveMouse(aside);
    Release(aside);
    const Vector3 moved = PositionOf(fence);
    EXPECT_NEAR(moved.x, hit.point.x, 1e-3f);
    EXPECT_EQ(moved.z, signAt.z);
    EXPECT_NEAR(moved.y, GroundAt(moved.x, moved.z).y, 1e-3f);
    // Presses Z again, so that the remembered movement axes are back to X and Z.
    MainForm->ZButton->click();

    // Turned by a 100 pixel drag with Snap: 45 degrees about y.
    MainForm->RotButton->click();
    MainForm->SnapCheck->setChecked(true);
    const QPoint onMoved = PixelOf(moved + Vector3(0, 1.7f, 0));
    Press(onMoved);
    ASSERT_EQ(ViewForm->grabbedObject, fence);
    // Rotation has its own remembered axes, here Y alone. 100 pixels with Snap make one step of 45
    // degrees, as in the table for DragAngle.
    MoveMouse(onMoved + QPoint(100, 0));
    Release(onMoved + QPoint(100, 0));
    ExpectRotation(fence, AxisRotation(0, kPi / 4, 0), "45 degrees");

    // Control and numpad 6 nudge it, not the camera.
    MoveMouse(onMoved);
    ASSERT_EQ(ViewForm->grabbedObject, fence);
    const Vector3 camera = ViewForm->camera->position;
    // Control stays held over several frames, which gives the camera time to react as well; its
    // position must still be exactly the same.
    QTest::keyPress(ViewForm, Qt::Key_Control);
    QTest::keyClick(ViewForm, Qt::Key_6, Qt::ControlModifier | Qt::KeypadModifier);
    WaitFrames(3);
    QTest::keyRelease(ViewForm, Qt::Key_Control);
    // One nudge is 0.05 along x. It works although the rotation sub-mode, with only Y pressed, is
    // still chosen.
    EXPECT_EQ(fence->instance->x, moved.x + 0.05f);
    EXPECT_EQ(ViewForm->camera->position, camera);

    // Delete typed into a text box is the box's.
    MainForm->Edit4->setFocus();
    ASSERT_EQ(MainForm->focusWidget(), MainForm->Edit4);
    const int32_t fences = ViewForm->mapDocument.instanceCount;
    QTest::keyClick(MainForm->Edit4, Qt::Key_Delete);
    QTest::keyClick(MainForm->Edit4, Qt::Key_F1);
    EXPECT_EQ(ViewForm->mapDocument.instanceCount, fences);
    EXPECT_EQ(ViewForm->grabbedObject, fence);
    // F1 toggles the X button when the view has the keyboard; typed into the box it must leave
    // rotation's Y alone as it was.
    EXPECT_TRUE(MainForm->XButton->isChecked() == false && MainForm->YButton->isChecked());
    // With the view's keyboard it goes on to the object.
    ViewForm->setFocus();
    QTest::keyClick(ViewForm, Qt::Key_F1);
    EXPECT_TRUE(MainForm->XButton->isChecked());
    // The second F1 releases X again, leaving rotation with Y alone, which the mode button test
    // expects to find.
    QTest::keyClick(ViewForm, Qt::Key_F1);
}

TEST_F(ViewEditingTest, TilesArePaintedUnderTheBrush)
{
    OpenDemoArea();
    LookAt(GroundAt(ViewForm->mapDocument.start[0], ViewForm->mapDocument.start[2] + 60.0f));
    MainForm->ToolButton6Click();
    // Index 1 is the brush of 3 by 3 cells, as the loops below check.
    MainForm->ComboBox2->setCurrentIndex(1);
    MainForm->selectedTile = 17;
    const QPoint spot(ViewForm->width() / 2, ViewForm->height() / 2 + 40);
    TerrainRayHit hit;
    ViewForm->terrain->PickTerrain(spot.x(), spot.y(), &hit);
    ASSERT_TRUE(PickFound(hit.distance));
    // The brush's quads add a dim grey, lit by the sun, to the cells under the cursor; Move
    // mode draws none.
    MoveMouse(spot);
    // The same pixels are measured with and without the brush, so the ground's own colour drops
    // out of the difference.
    const double brushed = MeanLevel(spot);
    MainForm->ToolButton4Click();
    WaitFrames(2);
    const double plain = MeanLevel(spot);
    MainForm->ToolButton6Click();
    EXPECT_GT(brushed - plain, 15.0) << brushed << " against " << plain;
    // The brush may add at most 0x33, that is 51 levels, with 1 more allowed.
    EXPECT_LE(brushed - plain, 0x33 + 1.0) << brushed << " against " << plain;

    Click(spot);
    EXPECT_EQ(ViewForm->cursorCell[0], hit.column);
    EXPECT_EQ(ViewForm->cursorCell[1], hit.row);
    int painted = 0;
    // Looks at 5 by 5 cells about the hit. Only the inner 9 are required to hold tile 17, and the
    // count is checked as at least 9, because the ring around them may have held that tile before.
    for (int32_t column = hit.column - 2; column <= hit.column + 2; ++column)
        for (int32_t row = hit.row - 2; row <= hit.row + 2; ++row)
        {
            const bool inBrush = std::abs(column - hit.column) <= 1 && std::abs(row - hit.row) <= 1;
            if (inBrush)
            {
                EXPECT_EQ(ViewForm->terrain->GetTile(column, row), 17) << column << ", " << row;
            }
            painted += ViewForm->terrain->GetTile(column, row) == 17 ? 1 : 0;
        }
    EXPECT_GE(painted, 9);
    // The sky paints nothing: cell (0, 0) keeps its tile.
    const int32_t corner = ViewForm->terrain->GetTile(0, 0);
    // A tile different from the one already at (0, 0), so that painting there by mistake would
    // show.
    MainForm->selectedTile = corner == 18 ? 19 : 18;
    ViewForm->pitch = -0.6f;
    WaitFrames(3);
    Click(QPoint(ViewForm->width() / 2, 5));
    EXPECT_EQ(ViewForm->terrain->GetTile(0, 0), corner);
}

TEST_F(ViewEditingTest, ATileGroupIsLaidAsItsBlock)
{
    OpenDemoArea();
    LookAt(GroundAt(ViewForm->mapDocument.start[0], ViewForm->mapDocument.start[2] + 60.0f));
    MainForm->ToolButton6Click();
    // The demo's paved square: tiles 20 and 21 over 22 and 23.
    MainForm->selectedTile = 22;
    const QPoint spot(ViewForm->width() / 2, ViewForm->height() / 2 + 40);
    TerrainRayHit hit;
    ViewForm->terrain->PickTerrain(spot.x(), spot.y(), &hit);
    ASSERT_TRUE(PickFound(hit.distance));
    Click(spot);
    // Indexed by row, then column. Tile 22 is the block's lower left, yet the cell under the
    // cursor gets 20: the whole group is laid from its upper left, whichever of its tiles is
    // chosen.
    const int32_t block[2][2] = {{20, 21}, {22, 23}};
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
            EXPECT_EQ(ViewForm->terrain->GetTile(hit.column + column, hit.row + row), block[row][column])
                << column << ", " << row;
    // The cells just beside the block must not continue it: a second copy to the left would put 21
    // here, and a shifted one could put 20.
    EXPECT_NE(ViewForm->terrain->GetTile(hit.column - 1, hit.row), 20);
    EXPECT_NE(ViewForm->terrain->GetTile(hit.column + 2, hit.row + 1), 23);
    // Loads the area afresh, so the laid block does not stay for later tests.
    OpenDemoArea(true);
}

TEST_F(ViewEditingTest, TerrainVerticesAreSelectedRaisedAndLetGo)
{
    OpenDemoArea();
    LookAt(GroundAt(ViewForm->mapDocument.start[0], ViewForm->mapDocument.start[2] + 60.0f));
    MainForm->ToolButton7Click();
    // Index 1 selects 3 by 3 vertices, hence the 9 counted below.
    MainForm->TerrainBrushBox->setCurrentIndex(1);
    const QPoint spot(ViewForm->width() / 2, ViewForm->height() / 2);
    MoveMouse(spot);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the height after it open.
    EXPECT_EQ(Status().rfind("Height at cursor: ", 0), 0u) << Status();

    TerrainRayHit hit;
    ViewForm->terrain->PickTerrain(spot.x(), spot.y(), &hit);
    ASSERT_TRUE(PickFound(hit.distance));
    int32_t column = 0, row = 0;
    ViewForm->SnapToCellCorner(hit, &column, &row);
    int32_t before[3][3];
    // The drag raises each vertex from its own height, so all nine are kept for comparison; i runs
    // over columns and j over rows.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            before[i][j] = ViewForm->terrain->GetHeight(column - 1 + i, row - 1 + j);

    Press(spot);
    int selected = 0;
    for (const VertexSelection* vertex = ViewForm->vertexSelection; vertex; vertex = vertex->next)
    {
        EXPECT_LE(std::abs(vertex->column - column), 1);
        EXPECT_LE(std::abs(vertex->row - row), 1);
        ++selected;
    }
    EXPECT_EQ(selected, 9);
    // 20 pixels up raise them 10 steps.
    MoveMouse(spot - QPoint(0, 20));
    Release(spot - QPoint(0, 20));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(ViewForm->terrain->GetHeight(column - 1 + i, row - 1 + j), std::min(before[i][j] + 10, 255))
                << i << ", " << j;

    // Space let go clears the selection.
    QTest::keyClick(ViewForm, Qt::Key_Space);
    // An empty selection is a null list; left filled, it would stay in the shared view after the
    // test.
    EXPECT_EQ(ViewForm->vertexSelection, nullptr);
}
} // namespace
