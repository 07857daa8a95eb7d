/*
 * Runs the real TMainForm with a real renderer driver and clicks its buttons, then reads the
 * settings file it leaves in the working folder. A global environment supplies the one
 * QApplication, and a fixture gives each test a scratch folder, a silent sound policy and a timer
 * that closes message boxes, which would otherwise block the run. Tests create the form through
 * Start when start-up should succeed, and construct it directly when it should fail. Terminated
 * tells whether the tool has finished.
 */
#include "config/Main.h"

#include "ScratchFolder.h"
#include "platform/audio/Output.h"
#include "platform/os/FolderGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

namespace
{
// TESK_BIN_DIR must be defined by the build as a string literal, since it is joined to the file
// name at compile time.
const char* const kDriver = TESK_BIN_DIR "/renderer-gl-1.281.so";
const std::string k2D = "Miles Fast 2D Positional Audio";

//! One application object for the whole program, as Qt wants it.
class QtEnvironment : public testing::Environment
{
public:
    void SetUp() override { application = std::make_unique<QApplication>(argc, argv); }
    void TearDown() override { application.reset(); }

private:
    // QApplication keeps referring to argc and argv for as long as it lives, so they are members
    // declared before it and are destroyed after it. The name fills its 8 bytes exactly: 7 letters
    // and the terminator.
    int argc = 1;
    char name[8] = "wenconf";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};
// Registered while globals are initialised, before the tests run, so main needs no Qt code.
// GoogleTest takes ownership of the object and deletes it.
const testing::Environment* const qtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

//! Closes every message box as soon as it opens and keeps its title and text.
class MessageBoxCatcher
{
public:
    // A modal box blocks its caller but runs its own event loop, in which this timer still fires.
    // The callback holds a pointer to the catcher, so the catcher must stay in place; the timer is
    // its member and stops with it.
    MessageBoxCatcher()
    {
        QObject::connect(&timer, &QTimer::timeout,
                         [this]()
                         {
                             if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             {
                                 shown.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
                                 // Ends the box as if Ok had been pressed, so the code that opened
                                 // it carries on.
                                 box->done(QMessageBox::Ok);
                             }
                         });
        timer.start(10);
    }

    std::vector<std::string> shown;

private:
    QTimer timer;
};

//! Each test runs the tool in a folder of its own, with a ranking file that names a provider
//! that never opens and one ranked after the provider that always works.
class MainFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The policy is shared by the whole program and one test changes it to RefuseAll, so it is
        // set again before each test.
        audio::SetOutputPolicy(audio::OutputPolicy::SilentOnly);
        folder.Write("Miles/prov.rnk", "No Such Provider\n" + k2D + "\nOpenAL Soft 3D\n");
        // The form is given no folder, so the tool's relative file names must resolve inside the
        // scratch folder.
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
    }

    //! Makes and shows the window.
    std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>(kDriver);
        // The constructor does the start-up work; if that failed, the first caught message
        // explains why.
        EXPECT_FALSE(form->Terminated()) << (catcher.shown.empty() ? "" : catcher.shown.front());
        form->show();
        // Waits until the window is really on screen, so that later clicks reach its buttons.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    std::vector<std::string> Items(QComboBox* list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->itemText(i).toStdString());
        return items;
    }

    std::vector<std::string> WrittenLines()
    {
        std::vector<std::string> lines;
        std::string text = folder.Read("wendrelQZ.cfg");
        size_t start = 0;
        // Counts only lines ended by a newline, so an unfinished last line would make the size
        // checks fail.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    FolderGuard guard;
    ScratchFolder folder;
    MessageBoxCatcher catcher;
};

TEST_F(MainFormTest, ListsDevicesAndRankedProvidersAndOkWritesTheChoice)
{
    auto form = Start();
    EXPECT_EQ(Items(form->DevComboBox), (std::vector<std::string>{"OpenGL", "Software Rendering"}));
    EXPECT_EQ(form->DevComboBox->currentText().toStdString(), "OpenGL");
    EXPECT_TRUE(form->DevComboBox->isEnabled());
    // The unopenable provider and the one ranked below the always-working one are left out.
    EXPECT_EQ(Items(form->ProvComboBox), (std::vector<std::string>{"None", k2D}));
    EXPECT_EQ(form->ProvComboBox->currentText().toStdString(), k2D);

    // Button1 is Ok; it writes the file and ends the tool.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(form->Terminated());
    EXPECT_TRUE(catcher.shown.empty());
    std::vector<std::string> lines = WrittenLines();
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "OpenGL");
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[13], k2D);
}

TEST_F(MainFormTest, ButtonsDecideWhatOkWrites)
{
    struct Case
    {
        const char* name;
        std::function<void(TMainForm&)> act;
        std::vector<std::pair<size_t, std::string>> lines; // line number (from 0) and its text
    };
    // Each case starts without a settings file. Choosing software then counts as a change of
    // renderer, which is why its size lines become -1 and 240.
    const Case cases[] = {
        {"software chosen",
         [](TMainForm& f) { f.DevComboBox->setCurrentIndex(f.DevComboBox->findText("Software Rendering")); },
         {{0, "Software Rendering"}, {1, "1"}, {2, "-1"}, {3, "240"}, {13, k2D}}},
        {"safe mode",
         [](TMainForm& f) { QTest::mouseClick(f.Button4, Qt::LeftButton); },
         {{0, "OpenGL"}, {13, "None"}}},
        {"detect after other choices",
         [](TMainForm& f)
         {
             // Moves both lists off their defaults, to software and "None", so Detect has
             // something to undo.
             f.DevComboBox->setCurrentIndex(1);
             f.ProvComboBox->setCurrentIndex(0);
             QTest::mouseClick(f.Button3, Qt::LeftButton);
         },
         {{0, "OpenGL"}, {1, "0"}, {13, k2D}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The previous case has written its choice here; left in place, it would be read as the
        // saved settings of the next one.
        std::filesystem::remove(folder / "wendrelQZ.cfg");
        auto form = Start();
        c.act(*form);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_TRUE(form->Terminated());
        std::vector<std::string> lines = WrittenLines();
        ASSERT_EQ(lines.size(), 23u);
        for (const auto& [line, text] : c.lines)
            EXPECT_EQ(lines[line], text) << "line " << line + 1;
    }
}

TEST_F(MainFormTest, CancelLeavesTheFileAlone)
{
    // Two lines are far short of a full file, yet the form must open with it, and Cancel must not
    // complete or rewrite it.
    folder.Write("wendrelQZ.cfg", "Software Rendering\n1\n");
    auto form = Start();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_TRUE(form->Terminated());
    EXPECT_EQ(folder.Read("wendrelQZ.cfg"), "Software Rendering\n1\n");
}

TEST_F(MainFormTest, AFileThatCannotBeWrittenIsReported)
{
    // A folder stands where the file should go.
    std::filesystem::create_directories(folder / "wendrelQZ.cfg/x");
    auto form = Start();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // The tool ends even though nothing was saved; the single message is the only sign of the
    // failure.
    EXPECT_TRUE(form->Terminated());
    ASSERT_EQ(catcher.shown.size(), 1u);
    // Finding the text at position 0 tests for a prefix; "Error" before the colon is the window
    // title added by the catcher.
    EXPECT_EQ(catcher.shown[0].rfind("Error: Can't ", 0), 0u) << catcher.shown[0];
    EXPECT_NE(catcher.shown[0].find("wendrelQZ.cfg"), std::string::npos) << catcher.shown[0];
    EXPECT_TRUE(std::filesystem::exists(folder / "wendrelQZ.cfg/x"));
}

TEST_F(MainFormTest, StartUpFailuresEndTheToolWithoutWriting)
{
    std::string missing = folder / "no-driver.so";
    {
        // The box opens and is closed inside the constructor, so the message is already recorded
        // when the form exists.
        TMainForm form(missing);
        EXPECT_TRUE(form.Terminated());
        EXPECT_EQ(catcher.shown, std::vector<std::string>{"Error: Error loading " + missing});
    }
    // Forgets the driver message, so the count below covers the sound failure alone.
    catcher.shown.clear();
    audio::SetOutputPolicy(audio::OutputPolicy::RefuseAll);
    {
        TMainForm form(kDriver);
        EXPECT_TRUE(form.Terminated());
        ASSERT_EQ(catcher.shown.size(), 1u);
        EXPECT_EQ(catcher.shown[0].rfind("Error: ERROR: SoundSystem::Create - ", 0), 0u) << catcher.shown[0];
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "wendrelQZ.cfg"));
}
} // namespace
