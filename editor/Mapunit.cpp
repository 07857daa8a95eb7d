#include "Mapunit.h"

#include "Configunit.h"
#include "EditorApplication.h"
#include "EditorMessageBox.h"
#include "Globalunit.h"
#include "Infounit.h"
#include "KeyMapping.h"
#include "Overviewunit.h"
#include "Viewunit.h"
#include "Waitunit.h"

#include "core/TeskError.h"
#include "pack/PackFile.h"
#include "qFrame/qCamera.h"
#include "terrain/FixedText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <filesystem>

TMainForm* MainForm = nullptr;

namespace
{
//! Shows a window, and the child window frame around it when it has one.
void ShowWindow(QWidget* form)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        frame->show();
    form->show();
}

} // namespace

TMainForm::TMainForm()
{
    setWindowTitle("Quelm");
    mdiArea = new QMdiArea(this);
    setCentralWidget(mdiArea);
    resize(1024, 768);

    std::error_code error;
    startDirectory = std::filesystem::current_path(error).string() + "\\";
    // Every later file access also finds archives standing for folders.
    PackSetExtension(".za");

    QMenu* file = menuBar()->addMenu("&File");
    connect(file->addAction("Configuration"), &QAction::triggered, this, &TMainForm::Configuration1Click);
    QAction* exit = file->addAction("E&xit");
    exit->setStatusTip("Exit this application");
    connect(exit, &QAction::triggered, this, &TMainForm::FileExit);

    // Keys count whichever editor window has the keyboard.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    FreeTileGroups();
}

QMdiSubWindow* TMainForm::AddChildWindow(QWidget* form)
{
    QMdiSubWindow* frame = mdiArea->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                           Qt::WindowMinimizeButtonHint);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    return frame;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats as release and press pairs; it stays down.
        if (key->isAutoRepeat())
            break;
        int code = VirtualKeyOf(*key);
        if (event->type() == QEvent::KeyPress)
            keyState.Press(code);
        else
            keyState.Release(code);
        break;
    }
    case QEvent::ApplicationDeactivate:
        keyState.ReleaseAll();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (Application)
        Application->Terminate();
}

bool TMainForm::LoadMap(const std::string& path, bool textImport)
{
    WaitForm->ShowWaiting("Loading Map...");

    FreeTileGroups();
    ViewForm->ClearVertexSelection();
    ViewForm->UnloadTerrain();

    AreaFile& document = ViewForm->mapDocument;
    if (textImport)
    {
        document.Reset(false);
        if (!document.ReadMapText(path.c_str()))
        {
            WaitForm->HideWaiting();
            return false;
        }
        SetFixedText(document.fileName, currentMap);
    }
    else
    {
        document.Reset(true);
        if (!document.Load(path.c_str()))
        {
            WaitForm->HideWaiting();
            return false;
        }
    }

    try
    {
        ViewForm->LoadTerrain();
    }
    catch (const TeskError& error)
    {
        WaitForm->HideWaiting();
        ShowMessageBox(this, error.what(), "Error");
        Application->Terminate();
        return false;
    }
    ViewForm->AttachTerrain();

    if (!textImport)
    {
        currentMap = path;
        setWindowTitle(QString::fromStdString("Quelm - " + currentMap));
        if (qCamera* camera = ViewForm->camera)
        {
            camera->position = Vector3(document.start[0], document.start[1], document.start[2]);
            camera->SetFarClip(document.clip);
        }
        ViewForm->pitch = document.start[3];
        ViewForm->yaw = document.start[4];
    }

    MapForm->DrawOverview();
    ReadTileGroups();
    ComboBox1Change();
    RefreshTilePicker();

    ShowWindow(InfoForm);
    ShowWindow(MapForm);
    ViewForm->editMode = 0;
    GlobalForm->TabControl1Change();

    WaitForm->HideWaiting();
    ConfigForm->config.SetStartMap(currentMap);
    ViewForm->viewChanged = 1;
    return true;
}

void TMainForm::Configuration1Click()
{
    ConfigForm->exec();
}

void TMainForm::FileExit()
{
    close();
}

void TMainForm::TerrainWireframe1Click() {}
void TMainForm::HideObjects1Click() {}
void TMainForm::ShowInvisibleObjects1Click() {}
void TMainForm::HideFog1Click() {}
void TMainForm::HideTerrain1Click() {}
void TMainForm::HideWater1Click() {}
void TMainForm::Day1Click() {}
void TMainForm::Night1Click() {}
void TMainForm::DawnDusk1Click() {}
void TMainForm::DayWeather1Click() {}
void TMainForm::NightWeather1Click() {}
void TMainForm::HideEntireSky1Click() {}
void TMainForm::HideClouds1Click() {}
void TMainForm::HideSkyImage1Click() {}
void TMainForm::HideStars1Click() {}
void TMainForm::HideTerrainLighting1Click() {}
void TMainForm::ObjectWireframe1Click() {}

void TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers shift) {}
void TMainForm::FormKeyUp(int key, Qt::KeyboardModifiers shift) {}

void TMainForm::ComboBox1Change() {}
void TMainForm::RefreshTilePicker() {}

void TMainForm::FreeTileGroups() {}
void TMainForm::ReadTileGroups() {}
