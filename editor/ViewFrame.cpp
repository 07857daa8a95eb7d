// The view's frame loop: the idle tick, one frame from camera control to the figures it
// shows, and the camera's own mouse control.
#include "Viewunit.h"

#include "CameraControl.h"
#include "FrameThrottle.h"
#include "Infounit.h"
#include "Mapunit.h"
#include "Overviewunit.h"

#include "core/RayHit.h"
#include "driver/qDevice.h"
#include "platform/os/Clock.h"
#include "qFrame/qCamera.h"
#include "qFrame/qFrame.h"
#include "sound/SoundSystem.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

void TViewForm::FormPaint()
{
    // Frames begin once the engine has started, and end with the editor.
    if (!FramesAllowed())
        return;
    ApplyConfiguredSize();
    RenderFrame();
}

void TViewForm::IdleTick(bool& done)
{
    // Held frames wait for the next event instead of asking again at once.
    done = !FramesAllowed();
    if (done)
        return;
    int32_t wait = IdleSleepMilliseconds(device->GetFrameTime());
    if (wait > 0)
        SleepMilliseconds(static_cast<uint32_t>(wait));
    RenderFrame();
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
    if (editMode == 2)
        DrawTileBrush();
    if (wireframe)
        device->SetFillMode(2);
    terrain->RenderObjects();
    if (wireframe)
        device->SetFillMode(3);
    terrain->RenderTerrain();
    device->FlushScene();
    if (editMode == 1 && MainForm->objectOptions.SubMode() == ObjectSubMode::Place && MainForm->selectedType >= 0)
        DrawPlacementPreview(cursor.x(), cursor.y());
    if (editMode == 3)
        DrawTerrainMarkers(cursor.x(), cursor.y());
    DrawWarnings();
    device->EndScene();
    ShowFrameResults();
}

void TViewForm::HandleMouse(int x, int y)
{
    // The grabbed object stays marked whatever the mode, until something lets it go.
    ShowGrabbedObject();
    switch (editMode)
    {
    case 0:
        MoveModeMouse(x, y);
        break;
    case 1:
        ObjectModeMouse(x, y);
        break;
    case 2:
        TileModeMouse(x, y);
        break;
    case 3:
        TerrainModeMouse(x, y);
        break;
    default:
        break;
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
                             terrain->visibleObjectCount, mapDocument.instanceCount,
                             soundSystem->GetActive3DSampleCount());
    int32_t column = 0, row = 0;
    terrain->WorldToGrid(camera->position.x, camera->position.z, &column, &row);
    if (terrain->InsideMap(column, row))
    {
        // Showing the level under the camera is no change of it.
        QSignalBlocker quiet(MainForm->TrackBar1);
        MainForm->TrackBar1->setValue(256 - terrain->GetWaterLevel(column, row));
    }
    if (viewChanged)
    {
        OverviewFraction at = OverviewMarkerFraction(camera->position.x, camera->position.z, terrain->width,
                                                     terrain->height, terrain->cellSize);
        MapForm->MoveMarker(at.x, at.z, yaw);
        viewChanged = 0;
    }
}

void TViewForm::ReturnToHomeView()
{
    // Values a file gives that are no number would hold the camera where no frame can
    // move it.
    const float* home = mapDocument.start;
    camera->position = Vector3(SaneCoordinate(home[0]), SaneCoordinate(home[1]), SaneCoordinate(home[2]));
    pitch = SaneAngle(home[3]);
    yaw = SaneAngle(home[4]);
}
