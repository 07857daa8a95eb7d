#include "Viewunit.h"

#include "Configunit.h"
#include "EditorApplication.h"
#include "EditorMessageBox.h"
#include "EmptyWorld.h"
#include "FrameThrottle.h"
#include "KeyMapping.h"
#include "Mapunit.h"
#include "SoundProviderChoice.h"
#include "ViewSwitches.h"
#include "Waitunit.h"

#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "model/TeskFile.h"
#include "platform/os/Clock.h"
#include "qFrame/qCamera.h"
#include "qFrame/qFrame.h"
#include "render/RendererDriver.h"
#include "render/qSprite3D.h"
#include "sound/SoundSystem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

TViewForm* ViewForm = nullptr;

namespace
{
constexpr int kEmptyWorldSize = 128;
constexpr const char* kEmptyWorldMap = "EdData/area.mpb";
constexpr int kBrushBlendPreset = 13;

} // namespace

TViewForm::TViewForm()
{
    setWindowTitle("View");
    // The device makes its context on this widget's own X window.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    MainForm->AddChildWindow(this);
    FormCreate();
}

TViewForm::~TViewForm()
{
    FormDestroy();
}

void TViewForm::Fail(const char* text)
{
    WaitForm->HideWaiting();
    ShowMessageBox(MainForm, text ? text : "", "Error");
    Application->Terminate();
}

void TViewForm::ApplyConfiguredSize()
{
    const EditorConfig& config = ConfigForm->config;
    QSize size(std::clamp(config.width, 1, QWIDGETSIZE_MAX), std::clamp(config.height, 1, QWIDGETSIZE_MAX));
    if (this->size() == size && minimumSize() == size && maximumSize() == size)
        return;
    setFixedSize(size);
    if (QWidget* frame = parentWidget())
        frame->adjustSize();
}

void TViewForm::FormCreate()
{
    QWidget* frame = parentWidget();
    frame->move(1, 1);

    try
    {
        LoadRendererDriver(Application->DriverPath().c_str(), &device);
    }
    catch (const TeskError& error)
    {
        Fail(error.what());
        return;
    }

    ApplyConfiguredSize();
    // The native window must exist, mapped, before the device is made on it.
    if (!MainForm->isVisible())
        MainForm->showMaximized();
    frame->show();
    QCoreApplication::processEvents();
    if (device->Init(static_cast<WindowHandle>(winId()), -1) < 0)
    {
        Fail(device->GetErrorString());
        return;
    }
    device->Start();

    soundSystem = new SoundSystem();
    if (soundSystem->Create(1, 16, 22050, ".\\Miles") < 0)
    {
        Fail(soundSystem->lastError);
        return;
    }
    soundSystem->Init3D();
    std::vector<std::string> names;
    for (int i = 0; i < soundSystem->providerCount; ++i)
    {
        const char* name = "";
        soundSystem->Get3DProviderAttribute(i, "Name", &name);
        names.push_back(name ? name : "");
    }
    soundSystem->Open3DProvider(ChooseSoundProvider(names, [this]() { return soundSystem->GetBest3DProvider(); }));
    soundSystem->SetMasterVolume(100);

    WaitForm->ShowWaiting("Loading Map...");

    rootFrame = new qFrame();
    previewVisual.SetParent(rootFrame);
    camera = new qCamera(device);
    camera->SetParent(rootFrame);
    camera->SetNearClip(1.0f);
    SharedTextureDir = "../SharedTex/";
    CreateTerrain();
    SetPropertyGlobals();

    if (!MainForm->LoadMap(ConfigForm->config.startMap, false))
    {
        // A terrain that failed to build has been reported and the editor is ending.
        if (Application->Terminated())
            return;
        ShowMessageBox(MainForm, "Can't load map file, creating empty world", "Error loading map");
        CreateEmptyWorld(kEmptyWorldSize);
        try
        {
            LoadTerrain();
        }
        catch (const TeskError& error)
        {
            Fail(error.what());
            return;
        }
        ConfigForm->config.SetStartMap(kEmptyWorldMap);
        // Save then refuses the empty world instead of writing it over the map that did
        // not load.
        MainForm->currentMap = kEmptyWorldMap;
    }

    try
    {
        LoadCursorSprites();
    }
    catch (const TeskError& error)
    {
        Fail(error.what());
        return;
    }

    AttachTerrain();
    WaitForm->HideWaiting();
    RestoreViewSwitches();
    Application->SetOnIdle([this](bool& done) { IdleTick(done); });
    started = true;
}

void TViewForm::LoadCursorSprites()
{
    brushSprite = new qSprite3D();
    brushSprite->LoadSprite(device, "EdData/circle.tga");
    vertexSprite = new qSprite3D();
    vertexSprite->LoadSprite(device, "EdData/circleb.tga");
    for (qSprite3D* sprite : {brushSprite, vertexSprite})
    {
        sprite->material->SetBlendPreset(kBrushBlendPreset);
        sprite->billboard = 0;
    }
}

void TViewForm::RestoreViewSwitches()
{
    for (ViewSwitch command : SavedViewSwitches(ConfigForm->config.saved))
    {
        switch (command)
        {
        case ViewSwitch::TerrainWireframe:
            MainForm->TerrainWireframe1Click();
            break;
        case ViewSwitch::HideObjects:
            MainForm->HideObjects1Click();
            break;
        case ViewSwitch::ShowInvisibleObjects:
            MainForm->ShowInvisibleObjects1Click();
            break;
        case ViewSwitch::HideFog:
            MainForm->HideFog1Click();
            break;
        case ViewSwitch::HideTerrain:
            MainForm->HideTerrain1Click();
            break;
        case ViewSwitch::HideWater:
            MainForm->HideWater1Click();
            break;
        case ViewSwitch::Day:
            MainForm->Day1Click();
            break;
        case ViewSwitch::Night:
            MainForm->Night1Click();
            break;
        case ViewSwitch::DawnDusk:
            MainForm->DawnDusk1Click();
            break;
        case ViewSwitch::DayWeather:
            MainForm->DayWeather1Click();
            break;
        case ViewSwitch::NightWeather:
            MainForm->NightWeather1Click();
            break;
        case ViewSwitch::HideEntireSky:
            MainForm->HideEntireSky1Click();
            break;
        case ViewSwitch::HideClouds:
            MainForm->HideClouds1Click();
            break;
        case ViewSwitch::HideSkyImage:
            MainForm->HideSkyImage1Click();
            break;
        case ViewSwitch::HideStars:
            MainForm->HideStars1Click();
            break;
        case ViewSwitch::HideTerrainLighting:
            MainForm->HideTerrainLighting1Click();
            break;
        case ViewSwitch::ObjectWireframe:
            MainForm->ObjectWireframe1Click();
            break;
        }
    }
}

void TViewForm::FormDestroy()
{
    started = false;
    if (Application)
        Application->SetOnIdle(nullptr);
    // The mesh belongs to the object library.
    previewVisual.mesh = nullptr;
    ClearVertexSelection();
    delete vertexSprite;
    vertexSprite = nullptr;
    delete brushSprite;
    brushSprite = nullptr;
    delete camera;
    camera = nullptr;
    DeleteTerrain();
    mapDocument.Reset(true);
    AreaFile::FreeInstancePool();
    delete rootFrame;
    rootFrame = nullptr;
    delete soundSystem;
    soundSystem = nullptr;
    if (device)
    {
        device->Shutdown();
        try
        {
            UnloadRendererDriver(&device);
        }
        catch (const TeskError& error)
        {
            ShowMessageBox(nullptr, error.what(), "Error");
        }
        device = nullptr;
    }
}

void TViewForm::CreateEmptyWorld(int size)
{
    MakeEmptyWorld(mapDocument, size);
    if (camera)
    {
        camera->position.x += 0.0001f;
        camera->position.y = 130.0f;
    }
}

void TViewForm::ClearVertexSelection()
{
    while (vertexSelection)
    {
        VertexSelection* next = vertexSelection->next;
        delete vertexSelection;
        vertexSelection = next;
    }
}

void TViewForm::paintEvent(QPaintEvent*)
{
    FormPaint();
}

void TViewForm::FormPaint()
{
    // Frames begin once the engine has started, and end with the editor.
    if (!started || Application->Terminated())
        return;
    ApplyConfiguredSize();
    RenderFrame();
}

void TViewForm::IdleTick(bool& done)
{
    int32_t wait = IdleSleepMilliseconds(device->GetFrameTime());
    if (wait > 0)
        SleepMilliseconds(static_cast<uint32_t>(wait));
    RenderFrame();
    done = false;
}

void TViewForm::OrientCamera()
{
    float sp = std::sin(pitch), cp = std::cos(pitch);
    float sy = std::sin(yaw), cy = std::cos(yaw);
    Matrix3& rows = camera->orientation;
    rows.at(0, 0) = cy;
    rows.at(0, 1) = 0.0f;
    rows.at(0, 2) = -sy;
    rows.at(1, 0) = sp * sy;
    rows.at(1, 1) = cp;
    rows.at(1, 2) = sp * cy;
    rows.at(2, 0) = cp * sy;
    rows.at(2, 1) = -sp;
    rows.at(2, 2) = cp * cy;
}

void TViewForm::RenderFrame()
{
    frameTime = static_cast<float>(device->GetFrameTime()) * 0.001f;
    OrientCamera();
    rootFrame->UpdateTree(frameTime);
    const Matrix4& eye = camera->world;
    soundSystem->SetListenerPosition(eye.at(3, 0), eye.at(3, 1), eye.at(3, 2));
    soundSystem->SetListenerOrientation(eye.at(2, 0), eye.at(2, 1), eye.at(2, 2), eye.at(1, 0), eye.at(1, 1),
                                        eye.at(1, 2));
    device->BeginScene(1);
    DrawTerrain();
    device->FlushScene();
    device->EndScene();
}

void TViewForm::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(VirtualKeyOf(*event), event->modifiers());
}

void TViewForm::keyReleaseEvent(QKeyEvent* event)
{
    FormKeyUp(VirtualKeyOf(*event), event->modifiers());
}

void TViewForm::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    MainForm->FormKeyDown(key, shift);
}

void TViewForm::FormKeyUp(int key, Qt::KeyboardModifiers shift)
{
    MainForm->FormKeyUp(key, shift);
}

void TViewForm::mousePressEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    FormMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TViewForm::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    FormMouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void TViewForm::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {}

void TViewForm::FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {}
