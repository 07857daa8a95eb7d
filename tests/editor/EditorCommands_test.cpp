/*
 * Drives the whole editor on a demo session: menu actions, buttons, text fields and mouse and key
 * events go in, and the camera, the open map, dialogs, files and window pixels are checked. The
 * session outlives a single test, so tests reopen the demo area or put back the modes they
 * changed. Choosers and message boxes are answered by the fixture: chosenFile is the name picked,
 * replaceAnswer the reply to a replace question, and shown and asked collect the messages.
 * WaitFrames lets the editor run where a result appears only with a frame.
 */
#include "EditorDemoSession.h"

#include "editor/CameraControl.h"
#include "editor/Configunit.h"
#include "editor/EditorColourDialog.h"
#include "editor/FormControls.h"
#include "editor/GlobalRules.h"
#include "editor/Globalunit.h"
#include "editor/Mapunit.h"
#include "editor/Newmapunit.h"
#include "editor/OverviewPicture.h"
#include "editor/Overviewunit.h"
#include "editor/Viewunit.h"

#include "DemoArea.h"
#include "driver/qDevice.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainSky.h"

#include <QAction>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
//! The map commands and the camera on the demo session.
class EditorCommandsTest : public EditorDemoTest
{
public:
    //! Runs act from inside the New Map dialog's modal loop once it shows.
    static void OnNewMapDialog(std::function<void()> act)
    {
        // New1Click does not return while the dialog is open, so the action is planted beforehand.
        // The timer polls every 10 ms from inside the modal loop until the dialog is visible.
        auto* timer = new QTimer();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout,
                         [timer, act]()
                         {
                             if (!NewMapForm->isVisible())
                                 return;
                             // Stopped before act runs: act may open a message or handle events,
                             // and another tick would start it a second time.
                             timer->stop();
                             // This code runs inside the timer's own signal, so the timer can't be
                             // deleted on the spot. It has no parent, so nothing else would free
                             // it.
                             timer->deleteLater();
                             act();
                         });
        timer->start();
    }

    // In Walk mode this settles at 6.02, the height of the eye above the floor.
    static float HeightAboveFloor()
    {
        const Vector3& at = ViewForm->camera->position;
        return at.y - ViewForm->terrain->GetFloorHeight(at);
    }

    // A reference to the session's own pointer, so it owns nothing and follows when the session
    // sets or clears it.
    static inline std::unique_ptr<EditorApplication>& editor = EditorDemoSession::editor;
};

TEST_F(EditorCommandsTest, WalkingKeysMoveAlongTheViewAndKeepAboveTheGround)
{
    // The session may leave the camera anywhere, so it first gets time to come to rest on the
    // floor.
    WaitFrames(10);
    EXPECT_NEAR(HeightAboveFloor(), 6.02f, 0.1f);

    qCamera* camera = ViewForm->camera;
    Vector3 start = camera->position;
    // The view's forward direction on the ground, the x and z of the camera's forward axis at
    // pitch 0.
    float forwardX = std::sin(ViewForm->yaw), forwardZ = std::cos(ViewForm->yaw);
    QTest::keyPress(ViewForm, Qt::Key_8, Qt::KeypadModifier);
    WaitFrames(8);
    QTest::keyRelease(ViewForm, Qt::Key_8, Qt::KeypadModifier);
    WaitFrames(3);
    float dx = camera->position.x - start.x, dz = camera->position.z - start.z;
    float moved = std::hypot(dx, dz);
    EXPECT_GT(moved, 1.0f);
    // The dot product over the distance is the cosine between the way walked and the way faced.
    // Above 0.9 means within about 26 degrees.
    EXPECT_GT((dx * forwardX + dz * forwardZ) / moved, 0.9f);
    EXPECT_NEAR(HeightAboveFloor(), 6.02f, 0.5f);

    // Control stops the keys, Shift or not.
    start = camera->position;
    QTest::keyPress(ViewForm, Qt::Key_Control);
    QTest::keyPress(ViewForm, Qt::Key_Shift, Qt::ControlModifier);
    // With Control down the key speed is 0, even though Shift alone would raise it, so the keypad
    // key must leave x and z as they were.
    QTest::keyPress(ViewForm, Qt::Key_6, Qt::KeypadModifier | Qt::ControlModifier | Qt::ShiftModifier);
    WaitFrames(5);
    QTest::keyRelease(ViewForm, Qt::Key_6, Qt::KeypadModifier | Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(ViewForm, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(ViewForm, Qt::Key_Control);
    EXPECT_FLOAT_EQ(camera->position.x, start.x);
    EXPECT_FLOAT_EQ(camera->position.z, start.z);
}

TEST_F(EditorCommandsTest, TopViewLooksDownAndWalkingGivesTheAnglesBack)
{
    // Angles unlike those of the top view, so that their return after Walk can be told from
    // leftovers.
    ViewForm->pitch = 0.1f;
    ViewForm->yaw = 1.0f;
    MainForm->TopRButton->click();
    // A pitch of a quarter turn looks straight down, and yaw 0 keeps +z at the top of the view.
    EXPECT_FLOAT_EQ(ViewForm->pitch, 3.14159265f / 2.0f);
    EXPECT_EQ(ViewForm->yaw, 0.0f);
    float ground = ViewForm->terrain->TraceGround(ViewForm->camera->position, nullptr, nullptr);
    EXPECT_NEAR(ViewForm->camera->position.y, ground + 250.0f, 0.01f);
    WaitFrames(3);
    MainForm->WalkRButton->click();
    EXPECT_FLOAT_EQ(ViewForm->pitch, 0.1f);
    EXPECT_FLOAT_EQ(ViewForm->yaw, 1.0f);
    WaitFrames(3);
    // Only an upper bound, because walking sinks 100 units a second and three frames are too few
    // to come down from 250.
    EXPECT_LT(HeightAboveFloor(), 250.0f);
}

TEST_F(EditorCommandsTest, JumpToRisesAboveTheTerrain)
{
    MainForm->FlyRButton->click();
    MainForm->JumpXEdit->setText("10");
    MainForm->JumpYEdit->setText("-500");
    // Text that is no number reads as 0, which is the z expected below. The -500 above lies under
    // the ground, so y becomes the ground plus 6 instead.
    MainForm->JumpZEdit->setText("not a number");
    MainForm->Button1Click();
    const Vector3& at = ViewForm->camera->position;
    EXPECT_EQ(at.x, 10.0f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_NEAR(at.y, ViewForm->terrain->TraceGround(at, nullptr, nullptr) + 6.0f, 0.01f);
    // Walk mode is put back, as the session goes on into other tests.
    MainForm->WalkRButton->click();
}

TEST_F(EditorCommandsTest, MouseDragsFlyAndLook)
{
    MainForm->FlyRButton->click();
    ViewForm->pitch = 0.0f;
    ViewForm->yaw = 0.0f;
    WaitFrames(1);
    // Left drag in Move mode: forward by the distance above the press point, turning by x.
    ViewForm->editMode = 0;
    // Set by hand after the last waited frame, so the distance flown doesn't depend on the speed
    // of the machine.
    ViewForm->frameTime = 0.5f;
    Vector3 start = ViewForm->camera->position;
    ViewForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 100, 100);
    ViewForm->HandleMouse(110, 90);
    ViewForm->HandleMouse(110, 90);
    ViewForm->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 110, 90);
    EXPECT_NEAR(ViewForm->camera->position.z - start.z, 20.0f, 1.0f);
    EXPECT_NEAR(ViewForm->yaw, 0.2f, 1e-4f);

    // Right drag: mouse look from the last position, 0.02 a pixel.
    ViewForm->FormMouseDown(Qt::RightButton, Qt::NoModifier, 50, 50);
    ViewForm->HandleMouse(60, 40);
    ViewForm->HandleMouse(60, 40);
    ViewForm->FormMouseUp(Qt::RightButton, Qt::NoModifier, 60, 40);
    // 10 pixels to the right at 0.02 each add 0.2 to the 0.2 left by the first drag; 10 pixels up
    // bring the pitch from 0 to -0.2. The two calls at one point count the distance only once.
    EXPECT_NEAR(ViewForm->yaw, 0.4f, 1e-4f);
    EXPECT_NEAR(ViewForm->pitch, -0.2f, 1e-4f);
    MainForm->WalkRButton->click();
}

TEST_F(EditorCommandsTest, SaveRefusesTheEditorsOwnDataAndSaveAsNumbersBackups)
{
    // Save As may write under "EdData", with its backup; Save then refuses to.
    for (const char* stale : {"EdData/own.mpb", "EdData/own-Bak001.mpb", "EdData/own-Bak002.mpb"})
        std::filesystem::remove(stale);
    SaveMapAs("EdData/own.mpb");
    std::string before = Read("EdData/own.mpb");
    ASSERT_FALSE(before.empty());
    // The first save already leaves a numbered copy beside the map, with the same bytes.
    EXPECT_EQ(Read("EdData/own-Bak001.mpb"), before);
    // Changes the open map, so a Save that went through in spite of the refusal would alter the
    // file.
    ViewForm->mapDocument.start[1] += 1.0f;
    MainForm->FileSave();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: You must save under a new filename"});
    EXPECT_EQ(Read("EdData/own.mpb"), before);
    EXPECT_FALSE(std::filesystem::exists("EdData/own-Bak002.mpb"));
    shown.clear();

    for (const char* stale : {"maps/new.mpb", "maps/new-Bak001.mpb", "maps/new-Bak002.mpb", "maps/new-Bak003.mpb"})
        std::filesystem::remove(stale);
    // The name has no extension; the editor is expected to add .mpb.
    chosenFile = "maps/new";
    MainForm->SaveAs1Click();
    EXPECT_EQ(MainForm->currentMap, "maps/new.mpb");
    EXPECT_EQ(MainForm->windowTitle().toStdString(), "Quelm - maps/new.mpb");
    MainForm->FileSave();
    MainForm->FileSave();
    EXPECT_EQ(shown, std::vector<std::string>{});
    std::string saved = Read("maps/new.mpb");
    ASSERT_FALSE(saved.empty());
    // One Save As and two Saves make three backups, numbered upwards. The map doesn't change in
    // between, so each equals the saved file, and a fourth must not exist.
    for (const char* backup : {"maps/new-Bak001.mpb", "maps/new-Bak002.mpb", "maps/new-Bak003.mpb"})
        EXPECT_EQ(Read(backup), saved) << backup;
    EXPECT_FALSE(std::filesystem::exists("maps/new-Bak004.mpb"));
}

TEST_F(EditorCommandsTest, OpenThenSaveGivesTheSameAreaFile)
{
    // Saved before any frame lets moving objects shift their places.
    SaveMapAs("maps/source.mpb");
    chosenFile = "maps/source.mpb";
    MainForm->FileOpen();
    EXPECT_EQ(MainForm->currentMap, "maps/source.mpb");
    SaveMapAs("maps/again.mpb");
    std::string again = Read("maps/again.mpb"), saved = Read("maps/source.mpb");
    ASSERT_EQ(again.size(), saved.size());
    // std::mismatch walks the second range as far as the first is long, so it may run only after
    // the sizes were found equal. It gives the place of the first difference, which a plain
    // comparison would not.
    auto differ = std::mismatch(again.begin(), again.end(), saved.begin());
    EXPECT_TRUE(differ.first == again.end()) << "first difference at byte " << differ.first - again.begin();
}

TEST_F(EditorCommandsTest, ReplacingAFileAsksFirst)
{
    SaveMapAs("maps/target.mpb");
    // The second save makes other.mpb the current map and leaves target.mpb behind as a file that
    // can be replaced.
    SaveMapAs("maps/other.mpb");
    std::string previous = Read("maps/target.mpb");
    ViewForm->mapDocument.start[1] += 100.0f;
    // The two saves above may have asked as well, if their files were there already; only later
    // questions count.
    asked.clear();

    // A refused replacement must change neither the file nor the name of the current map.
    replaceAnswer = false;
    chosenFile = "maps/target.mpb";
    MainForm->SaveAs1Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(MainForm->currentMap, "maps/other.mpb");
    EXPECT_EQ(Read("maps/target.mpb"), previous);

    replaceAnswer = true;
    MainForm->SaveAs1Click();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(MainForm->currentMap, "maps/target.mpb");
    EXPECT_NE(Read("maps/target.mpb"), previous);
}

TEST_F(EditorCommandsTest, FailedSaveIsReported)
{
    // The folder doesn't exist, so the file can't be made, and the save must not create the folder
    // either.
    chosenFile = "no-such-folder/x.mpb";
    MainForm->SaveAs1Click();
    ASSERT_EQ(shown.size(), 1u);
    // rfind from position 0 can match at the start only, so this tests the prefix without tying
    // the test to the rest of the message.
    EXPECT_EQ(shown[0].rfind("Error: ", 0), 0u) << shown[0];
    EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
}

//! The pixels of an uncompressed 24-bit TGA file, top row first.
QImage ReadTga(const std::string& bytes)
{
    // Takes only type 2, uncompressed true colour, at 24 bits. Any other file gives a null image,
    // which the caller's size check then rejects.
    if (bytes.size() < 18 || bytes[2] != 2 || static_cast<uint8_t>(bytes[16]) != 24)
        return {};
    // Two bytes, low one first: 0x80 0x02 is 640. The casts keep bytes from 0x80 up from turning
    // negative where char is signed.
    auto word = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
    int width = word(12), height = word(14);
    bool topFirst = (static_cast<uint8_t>(bytes[17]) & 0x20) != 0;
    // Byte 0 is the length of an optional text between the header and the pixels.
    size_t start = 18 + static_cast<uint8_t>(bytes[0]);
    // The loop below indexes the string without a range check, so a file cut short has to be
    // refused here. The size_t cast keeps the product from overflowing an int.
    if (bytes.size() < start + static_cast<size_t>(width) * height * 3)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Without the top-first bit the last stored row is the top one, so y 0 reads row
            // height - 1. A pixel is stored as blue, green, red, which is why red comes from at +
            // 2.
            size_t at = start + (static_cast<size_t>(topFirst ? y : height - 1 - y) * width + x) * 3;
            image.setPixel(x, y,
                           qRgb(static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                                static_cast<uint8_t>(bytes[at])));
        }
    return image;
}

TEST_F(EditorCommandsTest, ScreenshotsHoldTheFrame)
{
    for (const char* stale : {"shot.TGA", "shot.jpg", "shot.png"})
        std::filesystem::remove(stale);
    OpenDemoArea();
    // A still camera draws the same frame again and again.
    WaitFrames(30);
    chosenFile = "shot";
    MainForm->ToolButton9Click();
    chosenFile = "shot.jpg";
    MainForm->ToolButton9Click();
    chosenFile = "shot.png";
    MainForm->ToolButton9Click();
    EXPECT_TRUE(shown.empty()) << shown.front();
    // A name ending in .png writes no file, and no message is shown for it.
    EXPECT_FALSE(std::filesystem::exists("shot.png"));

    QImage tga = ReadTga(Read("shot.TGA"));
    QImage bmp;
    // The file holds BMP data under a .jpg name, so the format is given outright rather than left
    // to the suffix.
    ASSERT_TRUE(bmp.load("shot.jpg", "BMP"));
    // A widget's size is in logical pixels while the file holds device pixels, hence the ratio.
    ASSERT_EQ(tga.size(), ViewForm->size() * ViewForm->devicePixelRatio());
    ASSERT_EQ(bmp.size(), tga.size());
    // Taken from the screen, so the files are compared with what the user sees and not just with
    // each other.
    QImage window = ViewForm->screen()->grabWindow(ViewForm->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    int differing = 0;
    for (int y = 0; y < tga.height(); ++y)
        for (int x = 0; x < tga.width(); ++x)
        {
            colours.insert(tga.pixel(x, y));
            differing += tga.pixel(x, y) != bmp.pixel(x, y) ? 1 : 0;
            differing += tga.pixel(x, y) != window.pixel(x, y) ? 1 : 0;
        }
    // Without this three equal blank pictures would pass.
    EXPECT_GT(colours.size(), 100u);
    // A pixel may count twice, once for each comparison. The limit is a hundredth of the number of
    // pixels.
    EXPECT_LT(differing, tga.width() * tga.height() / 100);
}

TEST_F(EditorCommandsTest, TheNewMapDialogShowsItsDefaultsAndRefusesBadSizes)
{
    const std::string before = MainForm->currentMap;
    std::filesystem::remove("maps/refused.mpb");
    chosenFile = "maps/refused";
    bool ran = false;
    OnNewMapDialog(
        [&]()
        {
            // Shows afterwards that the dialog did open; otherwise the checks in here would be
            // skipped without a failure.
            ran = true;
            auto* form = qobject_cast<QFormLayout*>(NewMapForm->layout());
            ASSERT_NE(form, nullptr);
            // Finds a field's caption through the form layout, so the test checks which label
            // stands beside which field and not only that the text exists.
            auto caption = [form](QWidget* field)
            {
                auto* label = qobject_cast<QLabel*>(form->labelForField(field));
                return label ? label->text().toStdString() : std::string();
            };
            const std::tuple<QLineEdit*, const char*, const char*> edits[] = {
                {NewMapForm->Edit3, "Tile Directory:", "../Tiles1/"},
                {NewMapForm->Edit4, "Texture Directory:", "../Tex1/"},
                {NewMapForm->Edit5, "Cloud File:", "../Sky/clouds.tga"},
                {NewMapForm->Edit6, "Day Sky File:", "../Sky/sky1.tga"},
                {NewMapForm->Edit7, "Night Sky File:", "../Sky/sky1.tga"},
                {NewMapForm->Edit8, "Dawn/Dusk Sky File:", "../Sky/sky1.tga"},
                {NewMapForm->Edit9, "Day Weather Sky File:", "../Sky/sky1.tga"},
                {NewMapForm->Edit10, "Night Weather Sky File:", "../Sky/sky1.tga"},
            };
            for (const auto& [edit, label, text] : edits)
            {
                EXPECT_EQ(caption(edit), label);
                EXPECT_EQ(edit->text().toStdString(), text) << label;
            }
            EXPECT_EQ(caption(NewMapForm->Label10), "Map File Name:");
            EXPECT_EQ(NewMapForm->Label10->text(), "maps/refused.mpb");
            EXPECT_EQ(NewMapForm->Edit1->text(), "256");
            EXPECT_EQ(NewMapForm->TrackBar1->value(), 16);
            EXPECT_EQ(NewMapForm->Label3->text(), "16");
            EXPECT_EQ(NewMapForm->Panel2->text(), "0.8x0.8 miles");
            NewMapForm->Edit1->setText("1024");
            NewMapForm->TrackBar1->setValue(30);
            // Samples times spacing over the 5280 feet of a mile: 1024 * 30 / 5280 = 5.8, and for
            // the defaults 256 * 16 / 5280 = 0.8.
            EXPECT_EQ(NewMapForm->Panel2->text(), "5.8x5.8 miles");
            EXPECT_EQ(NewMapForm->Edit2->text(), "1024");
            EXPECT_EQ(NewMapForm->Label3->text(), "30");

            // 250 lies between 15 * 16 = 240 and 256. 0 does divide by 16 but is refused with the
            // same message. Both leave the dialog open for another try.
            for (const char* size : {"250", "0"})
            {
                NewMapForm->Edit1->setText(size);
                NewMapForm->Button1->click();
                EXPECT_TRUE(NewMapForm->isVisible()) << size;
            }
            NewMapForm->Edit1->setText("256");
            NewMapForm->TrackBar1->setValue(16);
            // Leaves the dialog without making a map. New1Click returns only after this, with the
            // current map unchanged.
            NewMapForm->Button2->click();
        });
    MainForm->New1Click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(shown, (std::vector<std::string>{"Failed: Map size must be multiple of 16",
                                               "Failed: Map size must be multiple of 16"}));
    EXPECT_EQ(MainForm->currentMap, before);
    EXPECT_FALSE(std::filesystem::exists("maps/refused.mpb"));
}

TEST_F(EditorCommandsTest, NewWithTheDefaultsOpensAnEmptyMapThatDrawsAndSaves)
{
    std::filesystem::remove("maps/fresh.mpb");
    chosenFile = "maps/fresh";
    OnNewMapDialog([]() { NewMapForm->Button1->click(); });
    MainForm->New1Click();
    ASSERT_EQ(shown, std::vector<std::string>{});
    EXPECT_EQ(MainForm->currentMap, "maps/fresh.mpb");
    EXPECT_EQ(MainForm->windowTitle().toStdString(), "Quelm - maps/fresh.mpb");

    const AreaFile& document = ViewForm->mapDocument;
    EXPECT_EQ(document.width, 256);
    EXPECT_EQ(document.height, 256);
    EXPECT_EQ(document.fpp, 16.0f);
    EXPECT_STREQ(document.tilesDir, "../Tiles1/");
    EXPECT_STREQ(document.objTexDir, "../Tex1/");
    EXPECT_EQ(document.instanceCount, 0);
    ASSERT_TRUE(ViewForm->TerrainLoaded());
    EXPECT_EQ(ViewForm->terrain->width, 256);
    // Home is 6 above the ground at the centre, where the camera stands.
    float ground = ViewForm->terrain->TraceGround(Vector3(0.0f, 0.0f, 0.0f), nullptr, nullptr);
    // Rules out a trace that found no ground, which would make the height checks below
    // meaningless.
    ASSERT_LT(ground, 1e30f);
    EXPECT_EQ(document.start[0], 0.0f);
    EXPECT_EQ(document.start[2], 0.0f);
    EXPECT_EQ(document.start[1], ground + 6.0f);
    // The camera must stand at the new home already, without a Return Home.
    EXPECT_EQ(ViewForm->camera->position.y, ground + 6.0f);

    // Read into a separate AreaFile, so the file itself is checked and not the open document. New
    // has written it by now, without a Save.
    AreaFile saved;
    ASSERT_TRUE(saved.Load("maps/fresh.mpb")) << saved.LastError().what();
    EXPECT_EQ(saved.width, 256);
    EXPECT_EQ(saved.start[1], ground + 6.0f);
    EXPECT_STREQ(saved.cloudsName, "../Sky/clouds.tga");
    for (int s = 0; s < kAreaSectionCount; ++s)
        EXPECT_STREQ(saved.skyName[s], "../Sky/sky1.tga");
    WaitFrames(3);

    // It saves as any map does.
    SaveMapAs("maps/fresh-copy.mpb");
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_FALSE(Read("maps/fresh-copy.mpb").empty());
}

TEST_F(EditorCommandsTest, AFailedFirstSaveAfterNewKeepsTheOpenMap)
{
    OpenDemoArea();
    const std::string current = MainForm->currentMap;
    const int objects = ObjectCount();
    const Vector3 camera = ViewForm->camera->position;
    // A folder where the new map's file would go: nothing can be written there.
    std::filesystem::create_directories("maps/blocked.mpb");
    // The blocked path exists, so a question about replacing it has to be answered with yes for
    // the save to be tried at all.
    replaceAnswer = true;
    chosenFile = "maps/blocked.mpb";
    OnNewMapDialog([]() { NewMapForm->Button1->click(); });
    MainForm->New1Click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error: Can't save maps/blocked.mpb", 0), 0u) << shown[0];
    EXPECT_EQ(MainForm->currentMap, current);
    EXPECT_STREQ(ViewForm->mapDocument.name, "Demo Valley");
    // The document and the terrain must still belong to the same map: a document swapped before
    // the failing save would no longer fit the terrain drawn from it.
    EXPECT_EQ(ViewForm->mapDocument.width, ViewForm->terrain->width);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(ViewForm->camera->position.x, camera.x);
    // The map keeps drawing, from memory still its own.
    WaitFrames(5);
    EXPECT_FALSE(editor->Terminated());
}

TEST_F(EditorCommandsTest, AMapThatDoesNotOpenLeavesTheOpenMapAsItWas)
{
    OpenDemoArea();
    const std::string current = MainForm->currentMap;
    // Counted beforehand to show that the failed open didn't unload the placed objects.
    const int objects = ObjectCount();
    EditorDemoSession::folder->Write("maps/bad.mpb", "not an area file at all");
    chosenFile = "maps/bad.mpb";
    MainForm->FileOpen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error: ", 0), 0u) << shown[0];
    // The message has to name the file, so the user knows which one would not open.
    EXPECT_NE(shown[0].find("maps/bad.mpb"), std::string::npos) << shown[0];
    EXPECT_EQ(MainForm->currentMap, current);
    EXPECT_STREQ(ViewForm->mapDocument.name, "Demo Valley");
    ASSERT_TRUE(ViewForm->TerrainLoaded());
    EXPECT_EQ(ObjectCount(), objects);
    WaitFrames(3);
    EXPECT_FALSE(editor->Terminated());
}

TEST_F(EditorCommandsTest, ReloadReadsTheMapAgain)
{
    SaveMapAs("maps/reload.mpb");
    // The reload fills this same AreaFile, so the reference stays good and shows the values read
    // back.
    AreaFile& document = ViewForm->mapDocument;
    const float home = document.start[1];
    // A copy, since the reload writes over the characters in document.name.
    const std::string name(FixedText(document.name));
    // Neither this change nor the new name is saved, so both must be gone after the reload.
    document.start[1] += 100.0f;
    SetFixedText(document.name, "Changed");
    MainForm->Reload1Click();
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_EQ(MainForm->currentMap, "maps/reload.mpb");
    EXPECT_EQ(document.start[1], home);
    EXPECT_EQ(std::string(FixedText(document.name)), name);
    EXPECT_TRUE(ViewForm->TerrainLoaded());
}

TEST_F(EditorCommandsTest, SetHomeAndReturnHome)
{
    MainForm->FlyRButton->click();
    MainForm->JumpXEdit->setText("12");
    // High enough to lie above the ground plus 6, so the jump takes it as it stands.
    MainForm->JumpYEdit->setText("900");
    MainForm->JumpZEdit->setText("-34");
    MainForm->Button1Click();
    ViewForm->pitch = 0.3f;
    ViewForm->yaw = -1.25f;
    MainForm->Button3->click();
    // Points into the map's own five values, in the order x, y, z, pitch, yaw.
    const float* home = ViewForm->mapDocument.start;
    EXPECT_EQ(home[0], 12.0f);
    EXPECT_EQ(home[1], 900.0f);
    EXPECT_EQ(home[2], -34.0f);
    EXPECT_EQ(home[3], 0.3f);
    EXPECT_EQ(home[4], -1.25f);

    MainForm->JumpXEdit->setText("-50");
    // Only x is typed anew; the fields for y and z still hold 900 and -34. Together with the
    // zeroed angles this takes the view away from home in x, pitch and yaw.
    MainForm->Button1Click();
    ViewForm->pitch = 0.0f;
    ViewForm->yaw = 0.0f;
    // Cleared so that the 1 checked below can come only from the return home.
    ViewForm->viewChanged = 0;
    MainForm->Button2->click();
    const Vector3& at = ViewForm->camera->position;
    EXPECT_EQ(at.x, 12.0f);
    EXPECT_EQ(at.y, 900.0f);
    EXPECT_EQ(at.z, -34.0f);
    EXPECT_EQ(ViewForm->pitch, 0.3f);
    EXPECT_EQ(ViewForm->yaw, -1.25f);
    EXPECT_EQ(ViewForm->viewChanged, 1);
}

TEST_F(EditorCommandsTest, NightFromTheViewMenuSelectsItsTabAndKeepsIt)
{
    OpenDemoArea();
    MainForm->Night1->trigger();
    EXPECT_EQ(GlobalForm->TabControl1->currentIndex(), 1);
    // The five items are one choice, so picking Night has to uncheck whichever was checked before.
    for (QAction* item :
         {MainForm->Day1, MainForm->Night1, MainForm->DawnDusk1, MainForm->DayWeather1, MainForm->NightWeather1})
        EXPECT_EQ(item->isChecked(), item == MainForm->Night1) << item->text().toStdString();
    EXPECT_EQ(ViewForm->terrain->section, 1);
    // The choice goes into the saved settings too, as the section's number: 1 for night, 0 for
    // day.
    EXPECT_EQ(ConfigForm->config.saved[6], 1);
    MainForm->Day1->trigger();
    EXPECT_EQ(ViewForm->terrain->section, 0);
    EXPECT_EQ(ConfigForm->config.saved[6], 0);
}

TEST_F(EditorCommandsTest, HideFogTwiceLeavesTheFogOn)
{
    OpenDemoArea();
    MainForm->Day1->trigger();
    qTerrain* terrain = ViewForm->terrain;
    MainForm->HideFog1->trigger();
    EXPECT_TRUE(MainForm->HideFog1->isChecked());
    EXPECT_EQ(ConfigForm->config.saved[3], 1);
    // The device's fog is switched while a frame is drawn, so the menu's effect can be read only
    // after some frames.
    WaitFrames(2);
    EXPECT_FALSE(ViewForm->device->GetFogEnable());
    EXPECT_EQ(terrain->terrainFog, 0);

    MainForm->HideFog1->trigger();
    EXPECT_FALSE(MainForm->HideFog1->isChecked());
    EXPECT_EQ(ConfigForm->config.saved[3], 0);
    WaitFrames(2);
    // The demo's day has device fog from 0.55 of the view on; the patches make none of their own.
    EXPECT_TRUE(ViewForm->device->GetFogEnable());
    EXPECT_EQ(terrain->terrainFog, 0);
}

TEST_F(EditorCommandsTest, GlobalSettingsSlidersSnapAndColoursGoToTheTimeOfDayShown)
{
    OpenDemoArea();
    AreaFile& map = ViewForm->mapDocument;
    MainForm->SpeedButton12->trigger();
    ASSERT_TRUE(GlobalForm->isVisible());
    EXPECT_EQ(GlobalForm->windowTitle(), "Global Settings");
    EXPECT_FALSE(GlobalForm->isModal());
    EXPECT_EQ(GlobalForm->ClipLabel->text(), "1400.00");
    EXPECT_EQ(GlobalForm->ClipSlider->value(), 1400);
    EXPECT_EQ(GlobalForm->FogLabel->text(), "0.55");

    // The slider moves itself to its step, and the map, the camera and the label all take the
    // snapped value: 1234 becomes 1200 in each of them.
    GlobalForm->ClipSlider->setValue(1234);
    EXPECT_EQ(GlobalForm->ClipSlider->value(), 1200);
    EXPECT_EQ(map.clip, 1200.0f);
    EXPECT_EQ(ViewForm->camera->GetFarClip(), 1200.0f);
    EXPECT_EQ(GlobalForm->ClipLabel->text(), "1200.00");
    // 255 snaps to 250, and the map holds a hundredth of that, 2.5.
    GlobalForm->ScaleSlider->setValue(255);
    EXPECT_EQ(GlobalForm->ScaleSlider->value(), 250);
    EXPECT_EQ(map.heightScale, 2.5f);
    EXPECT_EQ(GlobalForm->ScaleLabel->text(), "2.50");
    // The slider counts in halves, so 15 stands for 7.5.
    GlobalForm->DetailSlider->setValue(15);
    EXPECT_EQ(map.detailTile, 7.5f);
    EXPECT_EQ(GlobalForm->DetailLabel->text(), "7.5");
    // Counted in thousandths: 420 is 0.42 of the view, stored for section 0 because the day is
    // shown.
    GlobalForm->FogSlider->setValue(420);
    EXPECT_FLOAT_EQ(map.fogStart[0], 0.42f);
    EXPECT_EQ(GlobalForm->FogLabel->text(), "0.42");

    // Pure red for the night's sun: that section alone changes.
    float suns[kAreaSectionCount][3];
    // sun lies in memory as five sections of three floats, 15 in a row. The copy is what the other
    // sections are compared with later.
    std::copy(&map.sun[0][0], &map.sun[0][0] + 15, &suns[0][0]);
    // Changing the tab changes the time of day as well, so the edits that follow go to section 1.
    GlobalForm->TabControl1->setCurrentIndex(1);
    EXPECT_TRUE(MainForm->Night1->isChecked());
    QColor offered;
    SetColourDialogHook(
        [&](QColor initial, QColor& chosen)
        {
            // Keeps the colour the chooser opens with, which has to be the night's sun as it was
            // before the change.
            offered = initial;
            chosen = QColor(255, 0, 0);
            return true;
        });
    GlobalForm->SunColorShape->onMouseUp();
    EXPECT_EQ(ColourWordOf(offered), ColourWord(suns[1]));
    // Section 1 becomes 1, 0, 0, which is 255 red as a fraction; the other four must keep their
    // copied values exactly.
    for (int s = 0; s < kAreaSectionCount; ++s)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(map.sun[s][c], s == 1 ? (c == 0 ? 1.0f : 0.0f) : suns[s][c]) << s << " " << c;
    EXPECT_EQ(GlobalForm->SunColorShape->Colour(), QColor(255, 0, 0));
    // A chooser closed without OK changes nothing.
    SetColourDialogHook([](QColor, QColor&) { return false; });
    GlobalForm->AmbColorShape->onMouseUp();
    EXPECT_EQ(map.ambient[1][0], 0.12f);

    // Sounds and texts of the time of day; a text is cut to what the map holds.
    GlobalForm->SoundBox[2]->setText("../Sound/owl.wav");
    GlobalForm->MinBox[2]->setText("7");
    GlobalForm->MaxBox[2]->setText("no number");
    // The first index is the box and the second the section, so box 2 on the night tab fills
    // [2][1]. A maximum that is no number becomes 0.
    EXPECT_STREQ(map.soundName[2][1], "../Sound/owl.wav");
    EXPECT_EQ(map.soundMin[2][1], 7);
    EXPECT_EQ(map.soundMax[2][1], 0);
    GlobalForm->SoundBox[2]->setText(QString(300, 'a'));
    EXPECT_EQ(std::string(FixedText(map.soundName[2][1])), std::string(254, 'a'));

    GlobalForm->Button1->click();
    EXPECT_FALSE(GlobalForm->isVisible());
    // The hook is global and would go on answering for the chooser in later tests.
    SetColourDialogHook(nullptr);
    MainForm->Day1->trigger();
    OpenDemoArea(true);
}

TEST_F(EditorCommandsTest, ShowingTheSettingsOfAMapChangesNoneOfItsValues)
{
    OpenDemoArea();
    // Neither value lies on a step of its slider. If showing the dialog wrote the sliders'
    // positions back to the map, both would come out rounded.
    ViewForm->mapDocument.clip = 333.0f;
    ViewForm->mapDocument.heightScale = 0.55f;
    SaveMapAs("maps/clip.mpb");
    chosenFile = "maps/clip.mpb";
    MainForm->FileOpen();
    ASSERT_EQ(shown, std::vector<std::string>{});
    MainForm->GlobalSettings1->trigger();
    EXPECT_EQ(GlobalForm->ClipLabel->text(), "333.00");
    EXPECT_EQ(GlobalForm->ScaleLabel->text(), "0.55");
    // Goes through each time of day and ends on day, since filling the fields of a tab could also
    // write to the map.
    for (int tab : {1, 2, 3, 4, 0})
        GlobalForm->TabControl1->setCurrentIndex(tab);
    GlobalForm->close();
    SaveMapAs("maps/clip-again.mpb");
    // Compared inside EXPECT_TRUE, so a failure doesn't print two whole binary files.
    EXPECT_TRUE(Read("maps/clip-again.mpb") == Read("maps/clip.mpb")) << "the map's file changed";
    AreaFile saved;
    ASSERT_TRUE(saved.Load("maps/clip-again.mpb")) << saved.LastError().what();
    EXPECT_EQ(saved.clip, 333.0f);
    EXPECT_EQ(saved.heightScale, 0.55f);
    OpenDemoArea(true);
}

TEST_F(EditorCommandsTest, ASkyChangeRebuildsTheSkyOnceOnClose)
{
    OpenDemoArea();
    qTerrain* terrain = ViewForm->terrain;
    MainForm->Day1->trigger();
    MainForm->HideStars1->trigger();
    MainForm->GlobalSettings1->trigger();
    // The address of the sky object tells below whether it was replaced.
    qTerrainSky* before = terrain->sky;
    EXPECT_EQ(GlobalForm->SkyBox->text(), "../sky/sky1.tga");
    GlobalForm->SkyBox->setText("../Sky/sky2.tga");
    EXPECT_STREQ(ViewForm->mapDocument.skyName[0], "../Sky/sky2.tga");
    // Typing changes the document only; the terrain keeps its sky while the dialog is open, so a
    // half-typed name is never loaded.
    EXPECT_EQ(terrain->sky, before);
    GlobalForm->close();
    EXPECT_EQ(shown, std::vector<std::string>{});
    qTerrainSky* rebuilt = terrain->sky;
    ASSERT_NE(rebuilt, before);
    ASSERT_NE(rebuilt->skyTextures[0], nullptr);
    // The View menu's switches hold for the new sky too.
    EXPECT_EQ(rebuilt->showStars, 0);
    EXPECT_EQ(rebuilt->showClouds, 1);
    // Marks this sky object. A rebuilt one would lack the mark even if it were allocated at the
    // same address.
    SetFixedText(rebuilt->name, "rebuilt once");

    // Opening and closing without an edit must not rebuild anything.
    MainForm->GlobalSettings1->trigger();
    GlobalForm->close();
    EXPECT_EQ(terrain->sky, rebuilt);
    EXPECT_STREQ(terrain->sky->name, "rebuilt once");
    WaitFrames(2);
    // The second trigger turns the stars on again, and it must reach the rebuilt sky rather than
    // the old one.
    MainForm->HideStars1->trigger();
    EXPECT_EQ(terrain->sky->showStars, 1);

    // A picture that does not load is reported; the view goes on without a sky until one does.
    MainForm->GlobalSettings1->trigger();
    GlobalForm->SkyBox->setText("../sky/none.tga");
    GlobalForm->close();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error: Can't load ../sky/none.tga", 0), 0u) << shown[0];
    // One frame has to get through while the sky has no picture.
    WaitFrames(1);
    MainForm->GlobalSettings1->trigger();
    GlobalForm->SkyBox->setText("../sky/sky1.tga");
    GlobalForm->close();
    // Still the one earlier error, so the good name closed the dialog without a new message.
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_NE(terrain->sky->skyTextures[0], nullptr);
    EXPECT_FALSE(editor->Terminated());
    shown.clear();
    OpenDemoArea(true);
}

TEST_F(EditorCommandsTest, ANewFogColourShowsAtTheHorizon)
{
    OpenDemoArea();
    MainForm->Day1->trigger();
    // With the sky hidden nothing is drawn above the land, and the fog colour is what remains
    // there.
    MainForm->HideEntireSky1->trigger();
    ASSERT_EQ(ViewForm->terrain->hideSky, 1);
    MainForm->FlyRButton->click();
    // A negative pitch looks up, which brings the part above the horizon to the top of the window.
    ViewForm->pitch = -0.6f;
    MainForm->GlobalSettings1->trigger();
    SetColourDialogHook(
        [](QColor, QColor& chosen)
        {
            chosen = QColor(200, 40, 160);
            return true;
        });
    GlobalForm->FogColorShape->onMouseUp();
    SetColourDialogHook(nullptr);
    GlobalForm->close();
    // Colours are kept as fractions of 255, so the day's red is 200 / 255.
    EXPECT_EQ(ViewForm->mapDocument.fogColor[0][0], 200.0f / 255.0f);
    WaitFrames(5);
    QImage window = ViewForm->screen()->grabWindow(ViewForm->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(window.isNull());
    // A point near the top edge in the middle column. The checks allow 2 either way for rounding
    // on the path to the screen.
    const QRgb top = window.pixel(window.width() / 2, 2);
    EXPECT_NEAR(qRed(top), 200, 2);
    EXPECT_NEAR(qGreen(top), 40, 2);
    EXPECT_NEAR(qBlue(top), 160, 2);
    MainForm->HideEntireSky1->trigger();
    EXPECT_EQ(ViewForm->terrain->hideSky, 0);
    OpenDemoArea(true);
}

TEST_F(EditorCommandsTest, TheOverviewShowsTheLakeAndTheStructuresAfterALoad)
{
    OpenDemoArea(true);
    const qTerrain* terrain = ViewForm->terrain;
    const QImage& picture = MapForm->picture;
    // The picture has one pixel for each terrain sample, which lets the lambda use a grid column
    // and row directly as a pixel's place.
    ASSERT_EQ(picture.size(), QSize(terrain->width, terrain->height));
    auto bytes = [&](float x, float z)
    {
        int32_t column = 0, row = 0;
        terrain->WorldToGrid(x, z, &column, &row);
        // Three bytes a pixel. The row is fetched by scan line because QImage may pad its rows.
        const uchar* at = picture.constScanLine(row) + column * 3;
        return std::vector<int>{at[0], at[1], at[2]};
    };
    const Vector3 lake = DemoLakeCentre();
    EXPECT_EQ(bytes(lake.x, lake.z), (std::vector<int>{255, 32, 32}));

    // The cabin, whose colour no other object shares: its bytes in blue, green, red order.
    const qTerrainObject* cabin = nullptr;
    for (const qTerrainObject* object = terrain->objects; object != nullptr; object = object->next)
    {
        auto* structure = static_cast<const StructureProp*>(object->FindPropByKeyword("STRUCTURE"));
        if (structure && structure->red == 150 && structure->green == 90 && structure->blue == 40)
            cabin = object;
    }
    // Without the cabin the instance below would be read through a null pointer, so the test stops
    // here.
    ASSERT_NE(cabin, nullptr);
    EXPECT_EQ(bytes(cabin->instance->x, cabin->instance->z), (std::vector<int>{150, 90, 40}));
}

TEST_F(EditorCommandsTest, AClickOnTheOverviewMovesTheCameraAndTheMarker)
{
    OpenDemoArea();
    MainForm->FlyRButton->click();
    qCamera* camera = ViewForm->camera;
    qTerrain* terrain = ViewForm->terrain;
    // Well above the ground, so the click has no reason to lift the camera and y must stay exactly
    // the same.
    camera->position.y = 3000.0f;
    ViewForm->yaw = 0.5f;
    WaitFrames(1);
    // Moves the arrow out of its place, so a right position later shows that it was really set
    // anew.
    MapForm->PlaceArrow->move(0, 0);
    PictureWidget* image = MapForm->MapImage;
    QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, QPoint(100, 180));
    // Worked out with the editor's own function for the same pixel and image size, so x and z can
    // be compared exactly.
    const OverviewPoint expected = OverviewClickPoint(100, 180, image->width(), image->height(), terrain->width,
                                                      terrain->height, terrain->cellSize);
    EXPECT_EQ(camera->position.x, expected.x);
    EXPECT_EQ(camera->position.z, expected.z);
    EXPECT_EQ(camera->position.y, 3000.0f);
    EXPECT_EQ(ViewForm->viewChanged, 1);

    // The marker follows the camera on a frame and not in the click itself, so frames have to pass
    // first.
    WaitFrames(2);
    const OverviewFraction at = OverviewMarkerFraction(camera->position.x, camera->position.z, terrain->width,
                                                       terrain->height, terrain->cellSize);
    // The camera's place becomes a fraction of the picture, offset by the image's corner; the yaw
    // decides where the tip lies beside the arrow.
    const OverviewMarker marker =
        PlaceOverviewMarker(image->x(), image->y(), image->width(), image->height(), at.x, at.z, ViewForm->yaw);
    EXPECT_EQ(MapForm->PlaceArrow->pos(), QPoint(marker.arrowLeft, marker.arrowTop));
    EXPECT_EQ(MapForm->PlaceArrowTip->pos(), QPoint(marker.tipLeft, marker.tipTop));
    // A click off the map moves the camera there, at its height.
    camera->position.y = 1.0f;
    QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(camera->position.y, 1.0f);
    // Pixel 1 falls in the margin of the picture, beyond the map's edge at -width * cellSize / 2.
    // No ground lies there, so the height of 1 was not raised.
    EXPECT_LT(camera->position.x, -terrain->width * terrain->cellSize / 2.0f);
    MainForm->WalkRButton->click();
}
} // namespace
