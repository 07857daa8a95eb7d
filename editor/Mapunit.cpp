#include "Mapunit.h"

#include "CameraControl.h"
#include "Configunit.h"
#include "EditorApplication.h"
#include "EditorFileDialog.h"
#include "EditorMessageBox.h"
#include "Globalunit.h"
#include "Infounit.h"
#include "KeyMapping.h"
#include "MapSave.h"
#include "Newmapunit.h"
#include "Overviewunit.h"
#include "Viewunit.h"
#include "Waitunit.h"

#include "core/RayHit.h"
#include "core/TeskError.h"
#include "driver/TextureFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "pack/PackFile.h"
#include "platform/os/Path.h"
#include "qFrame/qCamera.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>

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

constexpr const char* kMapFilter = "Map Files (*.mpb)";
constexpr const char* kPictureFilter = "TGA Image Files (*.tga);;BMP Image Files (*.bmp)";
constexpr float kTopViewHeight = 250.0f;

//! The menu item with its handler and the hint the status line shows.
QAction* AddItem(QMenu* menu, const char* caption, TMainForm* form, void (TMainForm::*handler)(),
                 const char* hint = nullptr)
{
    QAction* action = menu->addAction(caption);
    if (hint)
        action->setStatusTip(hint);
    if (handler)
        QObject::connect(action, &QAction::triggered, form, handler);
    return action;
}

QComboBox* BrushSizeBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems({"1", "3", "5", "7", "9"});
    box->setCurrentIndex(0);
    return box;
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

    CreateMenus();
    CreateToolBar();
    CreatePages();
    // The status line shows the hint of whatever lies under the mouse.
    statusBar()->show();

    // Keys count whichever editor window has the keyboard.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    FreeTileGroups();
}

void TMainForm::CreateMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    AddItem(file, "New", this, &TMainForm::New1Click);
    AddItem(file, "&Open...", this, &TMainForm::FileOpen, "Open an existing file");
    AddItem(file, "Save As...", this, &TMainForm::SaveAs1Click);
    AddItem(file, "&Save", this, &TMainForm::FileSave, "Save current file");
    AddItem(file, "Reload", this, &TMainForm::Reload1Click);
    QMenu* import = file->addMenu("Import");
    for (const char* item :
         {"DB From Map", "Objects from Map", "Terrain TGA", "Tile TGA", "Water TGA", "qTerrain .MAP"})
        AddItem(import, item, this, nullptr);
    QMenu* exportMenu = file->addMenu("Export");
    for (const char* item : {"Terrain TGA", "Tile TGA", "Water TGA", "qTerrain .MAP"})
        AddItem(exportMenu, item, this, nullptr);
    AddItem(file, "Configuration", this, &TMainForm::Configuration1Click);
    AddItem(file, "E&xit", this, &TMainForm::FileExit, "Exit this application");

    QMenu* tools = menuBar()->addMenu("Tools");
    AddItem(tools, "Generate Shadows", this, nullptr);
    AddItem(tools, "Screenshot", this, &TMainForm::Screenshot1Click);
    AddItem(tools, "Global Settings", this, nullptr);
    AddItem(tools, "World Information", this, nullptr);

    QMenu* view = menuBar()->addMenu("View");
    auto check = [](QAction* action)
    {
        action->setCheckable(true);
        return action;
    };
    HideFog1 = check(view->addAction("Hide Fog"));
    check(view->addAction("Hide Water"));
    QMenu* terrainMenu = view->addMenu("Terrain");
    for (const char* item : {"Terrain Wireframe", "Hide Terrain", "Hide Terrain Lighting"})
        check(terrainMenu->addAction(item));
    QMenu* objects = view->addMenu("Objects");
    check(objects->addAction("Hide Objects"));
    check(objects->addAction("Show Invisible Objects"));
    ObjectWireframe1 = check(objects->addAction("Object Wireframe"));
    check(objects->addAction("Disable LOD"));
    QMenu* time = view->addMenu("Time of Day");
    for (const char* item : {"Day", "Night", "Dawn/Dusk", "Day Weather", "Night Weather"})
        check(time->addAction(item));
    QMenu* sky = view->addMenu("Sky");
    for (const char* item : {"Hide Entire Sky", "Hide Clouds", "Hide Sky Image", "Hide Stars"})
        check(sky->addAction(item));

    QMenu* help = menuBar()->addMenu("&Help");
    AddItem(help, "&About...", this, nullptr, "Show program information");
}

void TMainForm::CreateToolBar()
{
    QToolBar* bar = addToolBar("ToolBar1");
    bar->setIconSize(QSize(32, 32));
    bar->setMovable(false);
    auto button = [&](const char* text, void (TMainForm::*handler)())
    {
        QAction* action = bar->addAction(text);
        action->setToolTip(text);
        action->setStatusTip(text);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    button("Open", &TMainForm::FileOpen);
    button("Save", &TMainForm::FileSave);
    bar->addSeparator();
    auto* modes = new QActionGroup(this);
    for (const char* mode : {"Move Mode", "Object Mode", "Tile Mode", "Terrain Mode"})
    {
        QAction* action = button(mode, nullptr);
        action->setCheckable(true);
        modes->addAction(action);
    }
    modes->actions().front()->setChecked(true);
    bar->addSeparator();
    button("Take a Screenshot", &TMainForm::ToolButton9Click);
    button("Show the Global Dialog", nullptr);
}

void TMainForm::CreatePages()
{
    auto* dock = new QDockWidget(this);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    PageControl1 = new QTabWidget(dock);
    dock->setWidget(PageControl1);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    MovePage = new QWidget();
    auto* move = new QGridLayout(MovePage);
    WalkRButton = new QRadioButton("Walking", MovePage);
    FlyRButton = new QRadioButton("Flying", MovePage);
    TopRButton = new QRadioButton("Top View", MovePage);
    WalkRButton->setChecked(true);
    connect(WalkRButton, &QRadioButton::clicked, this, &TMainForm::WalkRButtonClick);
    connect(FlyRButton, &QRadioButton::clicked, this, &TMainForm::FlyRButtonClick);
    connect(TopRButton, &QRadioButton::clicked, this, &TMainForm::TopRButtonClick);
    move->addWidget(WalkRButton, 0, 0, 1, 2);
    move->addWidget(FlyRButton, 1, 0, 1, 2);
    move->addWidget(TopRButton, 2, 0, 1, 2);
    PosX = new QLabel(MovePage);
    PosY = new QLabel(MovePage);
    PosZ = new QLabel(MovePage);
    JumpXEdit = new QLineEdit(MovePage);
    JumpYEdit = new QLineEdit(MovePage);
    JumpZEdit = new QLineEdit(MovePage);
    const char* axes[] = {"X:", "Y:", "Z:"};
    QLabel* positions[] = {PosX, PosY, PosZ};
    QLineEdit* jumps[] = {JumpXEdit, JumpYEdit, JumpZEdit};
    for (int i = 0; i < 3; ++i)
    {
        move->addWidget(new QLabel(axes[i], MovePage), 3 + i, 0);
        move->addWidget(positions[i], 3 + i, 1);
        move->addWidget(jumps[i], 6 + i, 1);
    }
    auto* jump = new QPushButton("Jump To...", MovePage);
    auto* setHome = new QPushButton("Set Home", MovePage);
    auto* returnHome = new QPushButton("Return Home", MovePage);
    connect(jump, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(setHome, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(returnHome, &QPushButton::clicked, this, &TMainForm::Button2Click);
    move->addWidget(jump, 9, 0, 1, 2);
    move->addWidget(setHome, 10, 0, 1, 2);
    move->addWidget(returnHome, 11, 0, 1, 2);
    move->setRowStretch(12, 1);
    PageControl1->addTab(MovePage, "Move");

    PageControl1->addTab(new QWidget(), "Object");

    auto* tiles = new QWidget();
    auto* tilesLayout = new QVBoxLayout(tiles);
    tilesLayout->addWidget(new QLabel("Brush Size", tiles));
    TileBrushBox = BrushSizeBox(tiles);
    tilesLayout->addWidget(TileBrushBox);
    tilesLayout->addStretch(1);
    PageControl1->addTab(tiles, "Tiles");

    auto* terrainPage = new QWidget();
    auto* terrainLayout = new QVBoxLayout(terrainPage);
    TerrainBrushBox = BrushSizeBox(terrainPage);
    terrainLayout->addWidget(TerrainBrushBox);
    auto* water = new QGroupBox("Water", terrainPage);
    auto* waterLayout = new QVBoxLayout(water);
    TrackBar1 = new QSlider(Qt::Vertical, water);
    TrackBar1->setRange(0, 256);
    TrackBar1->setTickInterval(16);
    TrackBar1->setTickPosition(QSlider::TicksBothSides);
    TrackBar1->setValue(254);
    waterLayout->addWidget(TrackBar1);
    terrainLayout->addWidget(water);
    PageControl1->addTab(terrainPage, "Terrain");
    PageControl1->setCurrentWidget(MovePage);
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
    PageControl1->setCurrentWidget(MovePage);
    ViewForm->editMode = 0;
    GlobalForm->TabControl1Change();

    WaitForm->HideWaiting();
    ConfigForm->config.SetStartMap(currentMap);
    WalkRButton->setChecked(true);
    WalkRButtonClick();
    ViewForm->viewChanged = 1;
    return true;
}

void TMainForm::FileOpen()
{
    std::string path = RunFileDialog(this, FileDialogKind::Open, kMapFilter);
    if (!path.empty())
        LoadMap(path, false);
}

void TMainForm::Reload1Click()
{
    LoadMap(currentMap, false);
}

void TMainForm::SaveTo(const std::string& path)
{
    std::string error;
    if (!SaveMapWithBackup(ViewForm->mapDocument, path, error))
        ShowMessageBox(this, "Can't save " + path + ": " + error, "Error");
}

void TMainForm::FileSave()
{
    if (IsProtectedMapPath(currentMap))
    {
        ShowMessageBox(this, "You must save under a new filename", "Error");
        return;
    }
    SaveTo(currentMap);
}

void TMainForm::SaveAs1Click()
{
    std::string chosen = RunFileDialog(this, FileDialogKind::Save, kMapFilter);
    if (chosen.empty())
        return;
    chosen = WithMapExtension(chosen);
    if (!ConfirmReplace(this, chosen))
        return;
    currentMap = chosen;
    setWindowTitle(QString::fromStdString("Quelm - " + currentMap));
    ConfigForm->config.SetStartMap(currentMap);
    AreaFile& document = ViewForm->mapDocument;
    SetFixedText(document.folder, SplitPath(currentMap).folder);
    SaveTo(currentMap);
}

void TMainForm::New1Click()
{
    std::string chosen = RunFileDialog(this, FileDialogKind::Save, kMapFilter);
    if (chosen.empty())
        return;
    chosen = WithMapExtension(chosen);
    if (!ConfirmReplace(this, chosen))
        return;
    NewMapForm->newMapPath = chosen;
    if (NewMapForm->exec() != QDialog::Accepted)
        return;
    std::string path = NewMapForm->newMapPath;
    ViewForm->CreateEmptyWorld(NewMapForm->MapSize());
    NewMapForm->ApplyTo(ViewForm->mapDocument);
    if (!ViewForm->mapDocument.Save(NativePath(path).c_str()))
    {
        ShowMessageBox(this, "Can't save " + path + ": " + ViewForm->mapDocument.LastError().what(), "Error");
        return;
    }
    if (!LoadMap(NativePath(path), false))
        return;
    float ground = ViewForm->terrain->TraceGround(Vector3(0.0f, 0.0f, 0.0f), nullptr, nullptr);
    if (ground < kNoHit)
    {
        ViewForm->mapDocument.start[1] = ground + 6.0f;
        ViewForm->camera->position.y = ground + 6.0f;
    }
    if (!ViewForm->mapDocument.Save(NativePath(path).c_str()))
        ShowMessageBox(this, "Can't save " + path + ": " + ViewForm->mapDocument.LastError().what(), "Error");
}

void TMainForm::Screenshot1Click()
{
    ToolButton9Click();
}

void TMainForm::ToolButton9Click()
{
    std::string name = RunFileDialog(this, FileDialogKind::Save, kPictureFilter);
    if (name.empty())
        return;
    std::string extension = SplitPath(name).extension;
    if (extension.empty())
    {
        name += ".TGA";
        extension = ".TGA";
    }
    QString kind = QString::fromStdString(extension).toUpper();
    if (kind != ".TGA" && kind != ".BMP" && kind != ".JPG")
        return;
    if (!ConfirmReplace(this, name))
        return;

    qDevice* device = ViewForm->device;
    qBitmap* backBuffer = device->GetBackBuffer();
    qBitmap* copy = nullptr;
    device->CreateBitmap(&copy);
    if (!copy || !backBuffer)
        return;
    int32_t width = backBuffer->GetWidth();
    int32_t height = backBuffer->GetHeight();
    copy->Create("BackBuffer Copy", width, height, backBuffer->GetFormat(), 0);
    device->DebugLog("bbCopy created");
    const float rectangle[4] = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    backBuffer->Blit(rectangle, rectangle, copy);
    device->DebugLog("bltfast");
    copy->Reformat(kFormatRGB24);

    bool written = true;
    if (kind == ".TGA")
        written = copy->SaveTGA(NativePath(name).c_str()) >= 0;
    else
    {
        // The picture is taken from the 24-bit copy, whatever the back buffer's own pixel
        // size, so that no row runs past the picture's.
        QImage picture(width, height, QImage::Format_RGB888);
        const auto* rows = static_cast<const uint8_t*>(copy->Lock(2));
        if (rows)
        {
            int32_t pitch = copy->GetPitch();
            for (int32_t y = 0; y < height; ++y)
            {
                const uint8_t* source = rows + static_cast<size_t>(y) * static_cast<size_t>(pitch);
                uint8_t* target = picture.scanLine(y);
                for (int32_t x = 0; x < width; ++x)
                {
                    target[x * 3 + 0] = source[x * 3 + 2];
                    target[x * 3 + 1] = source[x * 3 + 1];
                    target[x * 3 + 2] = source[x * 3 + 0];
                }
            }
            copy->Unlock();
        }
        written = rows && picture.save(QString::fromStdString(NativePath(name)), "BMP");
    }
    copy->Release();
    if (!written)
        ShowMessageBox(this, "Can't write " + name, "Error");
}

void TMainForm::Button1Click()
{
    qCamera* camera = ViewForm->camera;
    float x = std::strtof(JumpXEdit->text().toStdString().c_str(), nullptr);
    float y = std::strtof(JumpYEdit->text().toStdString().c_str(), nullptr);
    float z = std::strtof(JumpZEdit->text().toStdString().c_str(), nullptr);
    camera->position = Vector3(x, y, z);
    ViewForm->viewChanged = 1;
    float ground = ViewForm->terrain->TraceGround(camera->position, nullptr, nullptr);
    camera->position.y = JumpHeight(y, ground);
}

void TMainForm::Button3Click()
{
    AreaFile& document = ViewForm->mapDocument;
    const Vector3& at = ViewForm->camera->position;
    document.start[0] = at.x;
    document.start[1] = at.y;
    document.start[2] = at.z;
    document.start[3] = ViewForm->pitch;
    document.start[4] = ViewForm->yaw;
}

void TMainForm::Button2Click()
{
    const AreaFile& document = ViewForm->mapDocument;
    ViewForm->camera->position = Vector3(document.start[0], document.start[1], document.start[2]);
    ViewForm->pitch = document.start[3];
    ViewForm->yaw = document.start[4];
    ViewForm->viewChanged = 1;
}

void TMainForm::TopRButtonClick()
{
    qCamera* camera = ViewForm->camera;
    float ground = ViewForm->terrain->TraceGround(camera->position, nullptr, nullptr);
    if (ground < kNoHit)
        camera->position.y = ground + kTopViewHeight;
    savedPitch = ViewForm->pitch;
    savedYaw = ViewForm->yaw;
    ViewForm->pitch = std::numbers::pi_v<float> / 2.0f;
    ViewForm->yaw = 0.0f;
    topView = true;
    ViewForm->viewChanged = 1;
}

void TMainForm::WalkRButtonClick()
{
    if (topView)
    {
        ViewForm->pitch = savedPitch;
        ViewForm->yaw = savedYaw;
    }
    topView = false;
}

void TMainForm::FlyRButtonClick()
{
    WalkRButtonClick();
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
void TMainForm::HideFog1Click()
{
    HideFog1->toggle();
}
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
void TMainForm::ObjectWireframe1Click()
{
    ObjectWireframe1->toggle();
}

void TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers shift) {}
void TMainForm::FormKeyUp(int key, Qt::KeyboardModifiers shift) {}

void TMainForm::ComboBox1Change() {}
void TMainForm::RefreshTilePicker() {}

void TMainForm::FreeTileGroups() {}
void TMainForm::ReadTileGroups() {}
