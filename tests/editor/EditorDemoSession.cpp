/*
 * Runs one live editor for the whole test program and gives the tests helpers to drive it. The
 * session's SetUp replaces message boxes, questions and file dialogs with hooks that record text
 * or return preset answers, writes the demo data to a scratch folder and starts the editor there.
 * Tests share that editor and its loaded map, so the fixture's SetUp resets the recorded texts,
 * the answer and the tool before each one.
 */
#include "EditorDemoSession.h"

#include "editor/EditorColourDialog.h"
#include "editor/EditorFileDialog.h"
#include "editor/EditorMessageBox.h"
#include "editor/Mapunit.h"
#include "editor/Viewunit.h"

#include "DemoData.h"
#include "driver/qDevice.h"
#include "platform/audio/Output.h"
#include "props/qTerrainObject.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QApplication>
#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{
// Registered during static initialisation, before the tests run. Googletest owns the object and
// deletes it, so nothing here may.
const testing::Environment* const session = testing::AddGlobalTestEnvironment(new EditorDemoSession);
} // namespace

void EditorDemoSession::SetUp()
{
    qt = std::make_unique<GuardedApplication>(argc, argv);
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
    // Maps are left out so that saving into "maps" cannot write through a link into the area's own
    // file. The targets are absolute because a relative one would be resolved from inside "maps".
    for (const auto& entry : std::filesystem::directory_iterator("EdData"))
        if (entry.path().extension() != ".mpb")
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), "maps" / entry.path().filename());
    editor = std::make_unique<EditorApplication>(TESK_BIN_DIR "/renderer-gl-1.31.so");
}

// Also runs after a failed SetUp, hence the check of MainForm. The hooks stay in place until the
// editor is gone, and the Qt application goes last because the editor's widgets need it.
void EditorDemoSession::TearDown()
{
    if (MainForm)
        MainForm->FileExit();
    editor.reset();
    guard.reset();
    folder.reset();
    SetMessageBoxHook(nullptr);
    SetQuestionHook(nullptr);
    SetFileDialogHook(nullptr);
    SetColourDialogHook(nullptr);
    qt.reset();
}

void EditorDemoTest::SetUp()
{
    const auto& editor = EditorDemoSession::editor;
    ASSERT_TRUE(editor && !editor->Terminated()) << (shown.empty() ? "" : shown.front());
    shown.clear();
    asked.clear();
    replaceAnswer = false;
    MainForm->WalkRButton->click();
    MainForm->ToolButton4Click();
}

// Answers yes to questions only during the save, so an existing file of that name is replaced. The
// answer is put back before the assertion, which returns early on failure.
void EditorDemoTest::SaveMapAs(const std::string& name)
{
    replaceAnswer = true;
    chosenFile = name;
    MainForm->SaveAs1Click();
    replaceAnswer = false;
    ASSERT_EQ(MainForm->currentMap, name);
}

// Without fresh, a loaded "Demo Valley" with more than 5000 objects is kept, including edits by
// earlier tests. A test that needs the untouched area must pass true.
void EditorDemoTest::OpenDemoArea(bool fresh)
{
    if (!fresh && std::string(FixedText(ViewForm->mapDocument.name)) == "Demo Valley" && ObjectCount() > 5000)
        return;
    chosenFile = "EdData/area.mpb";
    MainForm->FileOpen();
    ASSERT_EQ(shown, std::vector<std::string>{});
}

int EditorDemoTest::ObjectCount()
{
    int count = 0;
    for (qTerrainObject* object = ViewForm->terrain->objects; object != nullptr; object = object->next)
        ++count;
    return count;
}

void EditorDemoTest::WaitFrames(int count)
{
    qDevice* device = ViewForm->device;
    // Counts from the current frame: at frame 40 with a count of 3, the wait ends at 43 or fails
    // after two minutes. Qt events are still handled meanwhile.
    int32_t target = device->GetFrameCount() + count;
    ASSERT_TRUE(QTest::qWaitFor([&]() { return device->GetFrameCount() >= target; }, 120000))
        << "drawn " << device->GetFrameCount() << " of " << target << " frames";
}

// Must be called before the step that opens a modal dialog, since that step blocks and the timer
// fires from the dialog's own event loop. The list needs at least one act. An act that leaves its
// dialog open hands the same dialog to the next act.
void EditorDemoTest::OnDialogs(std::deque<std::function<void(QDialog*)>> acts)
{
    auto* timer = new QTimer();
    timer->setInterval(10);
    auto pending = std::make_shared<std::deque<std::function<void(QDialog*)>>>(std::move(acts));
    QObject::connect(timer, &QTimer::timeout,
                     [timer, pending]()
                     {
                         auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                         if (!dialog || !dialog->isVisible())
                             return;
                         // Copied out first, as pop_front destroys the queued function.
                         auto act = pending->front();
                         pending->pop_front();
                         if (pending->empty())
                         {
                             timer->stop();
                             // Deletion is deferred because this code runs inside the timer's own
                             // signal.
                             timer->deleteLater();
                         }
                         act(dialog);
                     });
    timer->start();
}
