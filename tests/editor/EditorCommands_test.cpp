#include "editor/EditorApplication.h"
#include "editor/EditorFileDialog.h"
#include "editor/EditorMessageBox.h"
#include "editor/Mapunit.h"
#include "editor/Viewunit.h"

#include "DemoData.h"
#include "config/ScratchFolder.h"
#include "driver/qDevice.h"
#include "platform/audio/Output.h"
#include "platform/os/FolderGuard.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
//! The editor on the demo data, started once for the suite; message boxes, questions and
//! file dialogs are answered by the tests.
class EditorCommandsTest : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        qt = std::make_unique<QApplication>(argc, argv);
        audio::SetOutputPolicy(audio::OutputPolicy::SilentOnly);
        SetMessageBoxHook([](const std::string& text, const std::string& caption)
                          { shown.push_back(caption + ": " + text); });
        SetQuestionHook(
            [](const std::string& text, const std::string&)
            {
                asked.push_back(text);
                return replaceAnswer;
            });
        SetFileDialogHook([](FileDialogKind, const std::string&) { return chosenFile; });
        guard = std::make_unique<FolderGuard>();
        folder = std::make_unique<ScratchFolder>();
        std::string error;
        ASSERT_TRUE(WriteDemoData(folder->path, error)) << error;
        ASSERT_EQ(chdir(folder->path.c_str()), 0);
        // A folder for saved maps beside the area's, reaching the same tiles, skies and models.
        std::filesystem::create_directories("maps");
        for (const auto& entry : std::filesystem::directory_iterator("EdData"))
            if (entry.path().extension() != ".mpb")
                std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                                "maps" / entry.path().filename());
        editor = std::make_unique<EditorApplication>(TESK_BIN_DIR "/renderer-gl-1.31.so");
    }
    static void TearDownTestSuite()
    {
        if (MainForm)
            MainForm->FileExit();
        editor.reset();
        guard.reset();
        folder.reset();
        SetMessageBoxHook(nullptr);
        SetQuestionHook(nullptr);
        SetFileDialogHook(nullptr);
        qt.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(editor && !editor->Terminated()) << (shown.empty() ? "" : shown.front());
        shown.clear();
        asked.clear();
    }

    //! Lets the editor draw count more frames.
    static void WaitFrames(int count)
    {
        qDevice* device = ViewForm->device;
        int32_t target = device->GetFrameCount() + count;
        ASSERT_TRUE(QTest::qWaitFor([&]() { return device->GetFrameCount() >= target; }, 60000));
    }

    static float HeightAboveFloor()
    {
        const Vector3& at = ViewForm->camera->position;
        return at.y - ViewForm->terrain->GetFloorHeight(at);
    }

    static std::string Read(const std::string& name) { return folder->Read(name); }

    static inline int argc = 1;
    static inline char name[8] = "quelm";
    static inline char* argv[2] = {name, nullptr};
    static inline std::unique_ptr<QApplication> qt;
    static inline std::unique_ptr<FolderGuard> guard;
    static inline std::unique_ptr<ScratchFolder> folder;
    static inline std::unique_ptr<EditorApplication> editor;
    static inline std::vector<std::string> shown;
    static inline std::vector<std::string> asked;
    static inline std::string chosenFile;
    static inline bool replaceAnswer = false;
};

TEST_F(EditorCommandsTest, WalkingKeysMoveAlongTheViewAndKeepAboveTheGround)
{
    WaitFrames(10);
    EXPECT_NEAR(HeightAboveFloor(), 6.02f, 0.1f);

    qCamera* camera = ViewForm->camera;
    Vector3 start = camera->position;
    float forwardX = std::sin(ViewForm->yaw), forwardZ = std::cos(ViewForm->yaw);
    QTest::keyPress(ViewForm, Qt::Key_8, Qt::KeypadModifier);
    WaitFrames(8);
    QTest::keyRelease(ViewForm, Qt::Key_8, Qt::KeypadModifier);
    WaitFrames(3);
    float dx = camera->position.x - start.x, dz = camera->position.z - start.z;
    float moved = std::hypot(dx, dz);
    EXPECT_GT(moved, 1.0f);
    EXPECT_GT((dx * forwardX + dz * forwardZ) / moved, 0.9f);
    EXPECT_NEAR(HeightAboveFloor(), 6.02f, 0.5f);

    // Control stops the keys, Shift or not.
    start = camera->position;
    QTest::keyPress(ViewForm, Qt::Key_Control);
    QTest::keyPress(ViewForm, Qt::Key_Shift, Qt::ControlModifier);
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
    ViewForm->pitch = 0.1f;
    ViewForm->yaw = 1.0f;
    MainForm->TopRButton->click();
    EXPECT_FLOAT_EQ(ViewForm->pitch, 3.14159265f / 2.0f);
    EXPECT_EQ(ViewForm->yaw, 0.0f);
    float ground = ViewForm->terrain->TraceGround(ViewForm->camera->position, nullptr, nullptr);
    EXPECT_NEAR(ViewForm->camera->position.y, ground + 250.0f, 0.01f);
    WaitFrames(3);
    MainForm->WalkRButton->click();
    EXPECT_FLOAT_EQ(ViewForm->pitch, 0.1f);
    EXPECT_FLOAT_EQ(ViewForm->yaw, 1.0f);
    WaitFrames(3);
    EXPECT_LT(HeightAboveFloor(), 250.0f);
}

TEST_F(EditorCommandsTest, JumpToRisesAboveTheTerrain)
{
    MainForm->FlyRButton->click();
    MainForm->JumpXEdit->setText("10");
    MainForm->JumpYEdit->setText("-500");
    MainForm->JumpZEdit->setText("not a number");
    MainForm->Button1Click();
    const Vector3& at = ViewForm->camera->position;
    EXPECT_EQ(at.x, 10.0f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_NEAR(at.y, ViewForm->terrain->TraceGround(at, nullptr, nullptr) + 6.0f, 0.01f);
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
    EXPECT_NEAR(ViewForm->yaw, 0.4f, 1e-4f);
    EXPECT_NEAR(ViewForm->pitch, -0.2f, 1e-4f);
    MainForm->WalkRButton->click();
}

TEST_F(EditorCommandsTest, SaveRefusesTheEditorsOwnDataAndSaveAsNumbersBackups)
{
    ASSERT_EQ(MainForm->currentMap, "EdData\\area.mpb");
    std::string before = Read("EdData/area.mpb");
    MainForm->FileSave();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: You must save under a new filename"});
    EXPECT_EQ(Read("EdData/area.mpb"), before);
    EXPECT_FALSE(std::filesystem::exists("EdData/area-Bak001.mpb"));
    shown.clear();

    chosenFile = "maps/new";
    MainForm->SaveAs1Click();
    EXPECT_EQ(MainForm->currentMap, "maps/new.mpb");
    EXPECT_EQ(MainForm->windowTitle().toStdString(), "Quelm - maps/new.mpb");
    MainForm->FileSave();
    MainForm->FileSave();
    EXPECT_EQ(shown, std::vector<std::string>{});
    std::string saved = Read("maps/new.mpb");
    ASSERT_FALSE(saved.empty());
    for (const char* backup : {"maps/new-Bak001.mpb", "maps/new-Bak002.mpb", "maps/new-Bak003.mpb"})
        EXPECT_EQ(Read(backup), saved) << backup;
    EXPECT_FALSE(std::filesystem::exists("maps/new-Bak004.mpb"));
}

TEST_F(EditorCommandsTest, OpenThenSaveGivesTheSameAreaFile)
{
    chosenFile = "maps/new.mpb";
    MainForm->FileOpen();
    EXPECT_EQ(MainForm->currentMap, "maps/new.mpb");
    // Saved before any frame lets moving objects shift their places.
    chosenFile = "maps/again.mpb";
    MainForm->SaveAs1Click();
    std::string again = Read("maps/again.mpb"), saved = Read("maps/new.mpb");
    ASSERT_EQ(again.size(), saved.size());
    auto differ = std::mismatch(again.begin(), again.end(), saved.begin());
    EXPECT_TRUE(differ.first == again.end()) << "first difference at byte " << differ.first - again.begin();
    EXPECT_TRUE(asked.empty());
}

TEST_F(EditorCommandsTest, ReplacingAFileAsksFirst)
{
    chosenFile = "maps/new.mpb";
    MainForm->FileOpen();
    std::string previous = Read("maps/again.mpb");
    ViewForm->mapDocument.start[1] += 100.0f;

    replaceAnswer = false;
    chosenFile = "maps/again.mpb";
    MainForm->SaveAs1Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(MainForm->currentMap, "maps/new.mpb");
    EXPECT_EQ(Read("maps/again.mpb"), previous);

    replaceAnswer = true;
    MainForm->SaveAs1Click();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(MainForm->currentMap, "maps/again.mpb");
    EXPECT_NE(Read("maps/again.mpb"), previous);
    replaceAnswer = false;
}

TEST_F(EditorCommandsTest, FailedSaveIsReported)
{
    chosenFile = "no-such-folder/x.mpb";
    MainForm->SaveAs1Click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error: ", 0), 0u) << shown[0];
    EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
}

//! The pixels of an uncompressed 24-bit TGA file, top row first.
QImage ReadTga(const std::string& bytes)
{
    if (bytes.size() < 18 || bytes[2] != 2 || static_cast<uint8_t>(bytes[16]) != 24)
        return {};
    auto word = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
    int width = word(12), height = word(14);
    bool topFirst = (static_cast<uint8_t>(bytes[17]) & 0x20) != 0;
    size_t start = 18 + static_cast<uint8_t>(bytes[0]);
    if (bytes.size() < start + static_cast<size_t>(width) * height * 3)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            size_t at = start + (static_cast<size_t>(topFirst ? y : height - 1 - y) * width + x) * 3;
            image.setPixel(x, y,
                           qRgb(static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                                static_cast<uint8_t>(bytes[at])));
        }
    return image;
}

TEST_F(EditorCommandsTest, ScreenshotsHoldTheFrame)
{
    // A still camera draws the same frame again and again.
    WaitFrames(30);
    chosenFile = "shot";
    MainForm->ToolButton9Click();
    chosenFile = "shot.jpg";
    MainForm->ToolButton9Click();
    chosenFile = "shot.png";
    MainForm->ToolButton9Click();
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_FALSE(std::filesystem::exists("shot.png"));

    QImage tga = ReadTga(Read("shot.TGA"));
    QImage bmp;
    ASSERT_TRUE(bmp.load("shot.jpg", "BMP"));
    ASSERT_EQ(tga.size(), ViewForm->size() * ViewForm->devicePixelRatio());
    ASSERT_EQ(bmp.size(), tga.size());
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
    EXPECT_GT(colours.size(), 100u);
    EXPECT_LT(differing, tga.width() * tga.height() / 100);
}
} // namespace
