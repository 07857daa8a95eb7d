// The view's editing modes: the mouse buttons, each mode's handling and the vertex
// selection.
#include "Viewunit.h"

#include "Mapunit.h"

#include "qFrame/qCamera.h"

#include <QRadioButton>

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
    // Placing an object on a left release in Object mode is not built yet.
}

void TViewForm::MoveModeMouse(int x, int y)
{
    if (!leftHeld)
        return;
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

// Object, Tile and Terrain mode are not built yet.
void TViewForm::ObjectModeMouse(int, int) {}
void TViewForm::TileModeMouse(int, int) {}
void TViewForm::TerrainModeMouse(int, int) {}

void TViewForm::ClearVertexSelection()
{
    while (vertexSelection)
    {
        VertexSelection* next = vertexSelection->next;
        delete vertexSelection;
        vertexSelection = next;
    }
}
