#include "Viewunit.h"

#include "CameraControl.h"
#include "Configunit.h"
#include "EditorApplication.h"
#include "EditorMessageBox.h"
#include "EmptyWorld.h"
#include "FrameThrottle.h"
#include "Infounit.h"
#include "KeyMapping.h"
#include "Mapunit.h"
#include "Overviewunit.h"
#include "SoundProviderChoice.h"
#include "ViewSwitches.h"
#include "Waitunit.h"

#include "core/RayHit.h"
#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "model/TeskFile.h"
#include "platform/os/Clock.h"
#include "qFrame/qCamera.h"
#include "qFrame/qFrame.h"
#include "render/RendererDriver.h"
#include "render/qSprite3D.h"
#include "sound/SoundSystem.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>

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
    QPoint cursor = mapFromGlobal(QCursor::pos());
    HandleMouse(cursor.x(), cursor.y());
    frameTime = static_cast<float>(device->GetFrameTime()) * 0.001f;
    MoveByKeys();
    OrientCamera();
    if (MainForm->WalkRButton->isChecked())
        FollowGround();
    ApplyFog();
    ClampCamera();
    rootFrame->UpdateTree(frameTime);
    const Matrix4& eye = camera->world;
    soundSystem->SetListenerPosition(eye.at(3, 0), eye.at(3, 1), eye.at(3, 2));
    soundSystem->SetListenerOrientation(eye.at(2, 0), eye.at(2, 1), eye.at(2, 2), eye.at(1, 0), eye.at(1, 1),
                                        eye.at(1, 2));
    device->BeginScene(1);
    bool wireframe = MainForm->ObjectWireframe1->isChecked();
    terrain->BuildVisibleSet();
    if (wireframe)
        device->SetFillMode(2);
    terrain->RenderObjects();
    if (wireframe)
        device->SetFillMode(3);
    terrain->RenderTerrain();
    device->FlushScene();
    DrawWarnings();
    device->EndScene();
    ShowFrameResults();
}

void TViewForm::HandleMouse(int x, int y)
{
    if (editMode == 0 && leftHeld)
    {
        // The press point stays the origin: the farther above it, the faster forward.
        float step = static_cast<float>(lastMouseY - y) * frameTime * 2.0f;
        if (MainForm->keyState.Poll(vk::kShift) & AsyncKeyState::kDown)
            step *= 5.0f;
        const Matrix3& rows = camera->orientation;
        camera->position.x += rows.at(2, 0) * step;
        camera->position.y += rows.at(2, 1) * step;
        camera->position.z += rows.at(2, 2) * step;
        if (!MainForm->TopRButton->isChecked())
            yaw += static_cast<float>(x - lastMouseX) * 0.02f;
        lastMouseX = x;
        viewChanged = 1;
    }
    if (!rightHeld)
        return;
    if (MainForm->TopRButton->isChecked())
    {
        // The press point stays the origin: the camera glides as long as the button is
        // held away from it.
        camera->position.x += static_cast<float>(x - lastMouseX) * 0.04f;
        camera->position.z -= static_cast<float>(y - lastMouseY) * 0.04f;
    }
    else
    {
        pitch += static_cast<float>(y - lastMouseY) * 0.02f;
        yaw += static_cast<float>(x - lastMouseX) * 0.02f;
        lastMouseX = x;
        lastMouseY = y;
    }
    viewChanged = 1;
}

void TViewForm::MoveByKeys()
{
    AsyncKeyState& keys = MainForm->keyState;
    float speed =
        CameraKeySpeed(keys.Poll(vk::kShift) & AsyncKeyState::kDown, keys.Poll(vk::kControl) & AsyncKeyState::kDown);
    float step = frameTime * speed;
    const Matrix3& rows = camera->orientation;
    auto move = [&](int key, int row, float sign)
    {
        if (!(keys.Poll(vk::kNumpad0 + key) & AsyncKeyState::kDown))
            return;
        camera->position.x += rows.at(row, 0) * step * sign;
        camera->position.y += rows.at(row, 1) * step * sign;
        camera->position.z += rows.at(row, 2) * step * sign;
        viewChanged = 1;
    };
    move(8, 2, 1.0f);
    move(2, 2, -1.0f);
    move(6, 0, 1.0f);
    move(4, 0, -1.0f);
}

namespace
{
//! Only surfaces drawn with the default blend carry the walking camera; glass and the like
//! let it pass.
bool IsSolidFloor(RenderPrimitive* primitive, float, float, float, uint16_t*, uint16_t*, uint16_t*)
{
    const qMaterial* material = primitive ? primitive->material : nullptr;
    return !material || (material->srcBlend == 2 && material->dstBlend == 1);
}
} // namespace

void TViewForm::FollowGround()
{
    float floor = terrain->GetFloorHeight(camera->position, nullptr, IsSolidFloor);
    // The floor search ignores ground above the eye; a camera moved into a rise within one
    // frame would otherwise fall through the map.
    float ground = terrain->TraceGround(camera->position, nullptr, nullptr);
    if (ground < kNoHit && ground > camera->position.y)
        floor = ground;
    camera->position.y = WalkingHeight(camera->position.y, floor, frameTime);
}

void TViewForm::ApplyFog()
{
    device->SetFogEnable(false);
    int32_t section = std::clamp(terrain->section, 0, kAreaSectionCount - 1);
    if (mapDocument.fogStart[section] < 1.0f && !MainForm->HideFog1->isChecked())
        device->SetFogEnable(true);
}

void TViewForm::ClampCamera()
{
    camera->position.x = ClampToMap(camera->position.x, terrain->width, terrain->cellSize);
    camera->position.z = ClampToMap(camera->position.z, terrain->height, terrain->cellSize);
    QLabel* labels[] = {MainForm->PosX, MainForm->PosY, MainForm->PosZ};
    float values[] = {camera->position.x, camera->position.y, camera->position.z};
    for (int i = 0; i < 3; ++i)
        labels[i]->setText(QString::asprintf("%.2f", values[i]));
}

void TViewForm::DrawWarnings()
{
    if (terrain->visibleObjectCount > 4096)
        device->DrawText(0, 0, "Warning: More than 4096 objects in view");
    for (int32_t row = 0; row < terrain->patchesZ; ++row)
        for (int32_t column = 0; column < terrain->patchesX; ++column)
        {
            const qTerrainPatch* patch = terrain->patches[column] ? &terrain->patches[column][row] : nullptr;
            if (!patch || patch->objectCount <= 512)
                continue;
            Vector3 centre = (patch->bounds.min + patch->bounds.max) * 0.5f;
            device->DrawText(0, 14, "Warning: patch at %f %f %f has more than 512 objects", centre.x,
                             terrain->GetHeightAt(centre) + 10.0f, centre.z);
            return;
        }
}

void TViewForm::ShowFrameResults()
{
    InfoForm->ShowStatistics(device->GetFPS(), device->GetPolygonCount(), device->GetAlphaTriangleCount(),
                             terrain->drawnObjectCount, mapDocument.instanceCount,
                             soundSystem->GetActive3DSampleCount());
    int32_t column = 0, row = 0;
    terrain->WorldToGrid(camera->position.x, camera->position.z, &column, &row);
    if (terrain->InsideMap(column, row))
        MainForm->TrackBar1->setValue(256 - terrain->GetWaterLevel(column, row));
    if (viewChanged)
    {
        OverviewFraction at = OverviewMarkerFraction(camera->position.x, camera->position.z, terrain->width,
                                                     terrain->height, terrain->cellSize);
        MapForm->MoveMarker(at.x, at.z, yaw);
        viewChanged = 0;
    }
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

void TViewForm::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button == Qt::LeftButton)
        leftHeld = 1;
    else if (button == Qt::RightButton)
        rightHeld = 1;
    else if (button == Qt::MiddleButton)
        middleHeld = 1;
    lastMouseX = x;
    lastMouseY = y;
    viewChanged = 1;
    HandleMouse(x, y);
}

void TViewForm::FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button == Qt::LeftButton)
        leftHeld = 0;
    else if (button == Qt::RightButton)
        rightHeld = 0;
    else if (button == Qt::MiddleButton)
        middleHeld = 0;
}
