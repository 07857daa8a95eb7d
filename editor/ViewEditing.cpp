// The view's editing modes: the mouse buttons, each mode's handling, object placement and
// the vertex selection.
#include "Viewunit.h"

#include "CameraControl.h"
#include "Mapunit.h"
#include "ObjectPlacement.h"
#include "TileGroup.h"
#include "ViewEditRules.h"

#include "core/Random.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>

#include <unistd.h>

namespace
{
constexpr float kRadiansPerDegree = 0.017453292f;
//! Height units an object rises per pixel the mouse moves up while lifting it.
constexpr float kLiftPerPixel = 0.25f;

// Asks for the key's state at the moment of the call, so modifier keys can be pressed or released
// in the middle of a drag.
bool KeyHeld(int key)
{
    return (MainForm->keyState.Poll(key) & AsyncKeyState::kDown) != 0;
}

// Text that is no number reads as 0, which BrushCells turns into a single cell.
int32_t BrushSize(const QComboBox* box)
{
    return box->currentText().toInt();
}
} // namespace

void TViewForm::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button == Qt::LeftButton)
        leftHeld = 1;
    else if (button == Qt::RightButton)
        rightHeld = 1;
    else if (button == Qt::MiddleButton)
        middleHeld = 1;
    // The press point becomes the origin of the drag. It is set before HandleMouse runs, so the
    // first handling of a press sees a distance of zero instead of one measured from an older
    // position.
    lastMouseX = x;
    lastMouseY = y;
    viewChanged = 1;
    HandleMouse(x, y);
}

void TViewForm::FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button == Qt::LeftButton)
        leftHeld = 0;
    else if (button == Qt::RightButton)
        rightHeld = 0;
    else if (button == Qt::MiddleButton)
        middleHeld = 0;
    // Objects are placed on release, not on press, so one click places one object however long the
    // button is held. ObjectModeMouse leaves the Place mode alone for this reason.
    if (button == Qt::LeftButton && editMode == 1 && MainForm->objectOptions.SubMode() == ObjectSubMode::Place &&
        MainForm->selectedType >= 0 && TerrainLoaded())
        PlaceObjectAt(x, y);
}

// Flies the camera while the left button is held. Vertical distance from the press point sets the
// speed, and horizontal movement turns the view.
void TViewForm::MoveModeMouse(int x, int y)
{
    if (!leftHeld)
        return;
    // The press point stays the origin: the farther above it, the faster forward.
    float step = static_cast<float>(lastMouseY - y) * frameTime * 2.0f;
    // With frameTime 0.02 and the mouse 100 pixels above the press point the step is 4, or 20 with
    // Shift.
    if (KeyHeld(vk::kShift))
        step *= 5.0f;
    // Row 2 of the orientation is the direction of travel, so the camera also climbs or sinks when
    // it is pitched.
    const Matrix3& rows = camera->orientation;
    camera->position.x += rows.at(2, 0) * step;
    camera->position.y += rows.at(2, 1) * step;
    camera->position.z += rows.at(2, 2) * step;
    if (!MainForm->TopRButton->isChecked())
        yaw += static_cast<float>(x - lastMouseX) * 0.02f;
    // Only x moves its origin along, since yaw adds up the movement since the last call. Moving
    // lastMouseY too would make the speed depend on mouse movement instead of on distance from the
    // press point.
    lastMouseX = x;
    viewChanged = 1;
}

Vector3 TViewForm::VertexPoint(int32_t column, int32_t row) const
{
    Vector3 point;
    terrain->GridToWorld(column, row, &point);
    return point;
}

// Needs a hit that PickFound accepts, because the cell and point of the hit are used unchecked.
void TViewForm::SnapToCellCorner(const TerrainRayHit& hit, int32_t* column, int32_t* row) const
{
    const GridCell corner =
        NearestCellCorner(hit.column, hit.row, hit.point, [this](int32_t c, int32_t r) { return VertexPoint(c, r); });
    *column = corner.column;
    *row = corner.row;
}

// Finds the world point under the mouse for placing or dragging an object. Returns false and
// leaves the point untouched when nothing is found.
bool TViewForm::PlacementPoint(int x, int y, const qTerrainObject* excluded, Vector3* point)
{
    TerrainRayHit hit;
    // With stacking on, objects count as surfaces as well as the ground. The excluded object is
    // the one being dragged, which would otherwise be hit itself under the mouse.
    if (MainForm->StackCheck->isChecked())
        terrain->Pick(x, y, &hit, excluded);
    else
        terrain->PickTerrain(x, y, &hit);
    if (!PickFound(hit.distance))
        return false;
    *point = hit.point;
    if (MainForm->SnapCheck->isChecked())
    {
        // Snapping replaces all three coordinates, height included, with those of the nearest
        // corner of the cell hit.
        int32_t column = 0, row = 0;
        SnapToCellCorner(hit, &column, &row);
        *point = VertexPoint(column, row);
    }
    return true;
}

void TViewForm::DeselectObject()
{
    // The mark is cleared while the pointer is still known; afterwards nothing here could reach
    // the object.
    if (grabbedObject)
        grabbedObject->selected = 0;
    grabbedObject = nullptr;
}

void TViewForm::ShowGrabbedObject()
{
    if (!grabbedObject)
        return;
    grabbedObject->selected = 1;
    const qTerrainDB* entry = grabbedObject->GetEntry();
    // An object without a library entry shows an empty name before its position.
    const std::string name = entry && entry->entry ? std::string(FixedText(entry->entry->name)) : std::string();
    const AreaInstance* at = grabbedObject->instance;
    MainForm->StatusLine->showMessage(QString::asprintf("%s - %.1f,%.1f,%.1f", name.c_str(), at->x, at->y, at->z));
}

// Hovers and drags in one method. While the button is up, each call picks the object under the
// mouse anew; once it is held, the last one picked stays grabbed and is moved, turned or scaled,
// even when the mouse leaves it.
void TViewForm::ObjectModeMouse(int x, int y)
{
    const ObjectSubMode subMode = MainForm->objectOptions.SubMode();
    if (subMode == ObjectSubMode::Place || !TerrainLoaded())
        return;
    if (!leftHeld || !grabbedObject)
    {
        grabbedObject = nullptr;
        TerrainRayHit hit;
        terrain->PickObject(x, y, &hit);
        if (hit.object)
        {
            hit.object->selected = 1;
            grabbedObject = hit.object;
            // The rotation and scale at the time of the pick are the base of the later drag.
            // Turning and scaling start from them on each call, so the drag distance is applied
            // once and not piled up.
            grabbedObject->GetRotation(&grabbedRotation);
            grabbedScale = grabbedObject->instance->scale;
        }
        return;
    }
    // Locked objects do not move, turn or scale.
    if (grabbedObject->FindPropertyLine("EDITLOCK"))
        return;

    // R and S turn and scale for as long as they are held, whichever of the other submodes is set.
    const bool rotateKey = KeyHeld('R');
    const bool scaleKey = KeyHeld('S');
    const bool snap = MainForm->SnapCheck->isChecked();
    if (subMode == ObjectSubMode::Move && (x != lastMouseX || y != lastMouseY))
    {
        // The object slides along the surface only when no key and no y axis asks for something
        // else; otherwise vertical movement lifts it.
        if (!rotateKey && !scaleKey && !MainForm->shiftDown && !MainForm->objectOptions.Shown().y)
            MoveGrabbedObject(x, y);
        else
        {
            const AreaInstance* at = grabbedObject->instance;
            grabbedObject->SetPosition(at->x, at->y + static_cast<float>(lastMouseY - y) * kLiftPerPixel, at->z);
            // The lift adds to the current height, so the origin must follow the mouse. Moving 8
            // pixels up raises the object by 2 units once; with a fixed origin the whole distance
            // would be added again on each call.
            lastMouseY = y;
        }
    }
    if (subMode == ObjectSubMode::Rotate || rotateKey)
    {
        // The press point stays the origin of the turn.
        const float angle = DragAngle(x - lastMouseX, snap);
        const AxisStates axes = MainForm->objectOptions.Shown();
        // The R key turns about y alone, whatever axes are shown. Without it, each shown axis gets
        // the same angle.
        const float ax = !rotateKey && axes.x ? angle : 0.0f;
        const float ay = rotateKey || axes.y ? angle : 0.0f;
        const float az = !rotateKey && axes.z ? angle : 0.0f;
        grabbedObject->SetRotation(AxisRotation(ax, ay, az) * grabbedRotation);
    }
    if (subMode == ObjectSubMode::Scale || scaleKey)
    {
        float scale = 0.0f;
        // A drag that would bring the scale to 0.001 or below leaves the last accepted scale in
        // place.
        if (DraggedScale(grabbedScale, DragScaleChange(lastMouseY - y, snap), &scale))
            grabbedObject->instance->scale = scale;
    }
}

// Slides the grabbed object to the surface point under the mouse, along the axes shown. With
// neither x nor z shown it stays where it is.
void TViewForm::MoveGrabbedObject(int x, int y)
{
    Vector3 point;
    if (!PlacementPoint(x, y, grabbedObject, &point))
        return;
    const AxisStates axes = MainForm->objectOptions.Shown();
    const AreaInstance* at = grabbedObject->instance;
    // With both axes on, the two calls work in turn: the first sets x, and the second reads x back
    // from the instance and sets z.
    if (axes.x)
        grabbedObject->SetPosition(point.x, point.y, at->z);
    if (axes.z)
        grabbedObject->SetPosition(at->x, point.y, point.z);
    // The picked height belongs to the point under the mouse, but an object held to one axis ends
    // up elsewhere, so its height is traced again at its own x and z. If the trace finds no
    // ground, the picked height stays.
    if (axes.x != axes.z)
    {
        // Along one axis the object keeps to the ground under its new place.
        const float ground = terrain->TraceGround(Vector3(at->x, at->y, at->z), nullptr, nullptr);
        if (ground < kNoHit)
            grabbedObject->SetPosition(at->x, ground, at->z);
    }
}

// Places an object of the selected type at the mouse, applies the placement options to it and may
// then choose another type for the next click. Callers make sure that a type is selected and
// terrain is loaded.
void TViewForm::PlaceObjectAt(int x, int y)
{
    TMainForm* main = MainForm;
    previewVisual.mesh = main->selectedVisual ? main->selectedVisual->mesh : nullptr;
    Vector3 point;
    if (!PlacementPoint(x, y, nullptr, &point))
        return;

    qTerrainObject* placed;
    {
        // The object's properties find their files from the map's folder.
        FolderGuard folder;
        const std::string mapFolder(FixedText(mapDocument.folder));
        // A map folder that went away since the map was read leaves nothing to place from.
        if (!mapFolder.empty() && chdir(NativePath(mapFolder).c_str()) != 0)
            return;
        placed = terrain->PlaceObject(main->selectedType, point, IdentityMatrix3, 1.0f);
    }

    // Placement can yield null; the options are then skipped, but the random choice of the next
    // type below still runs.
    if (placed)
    {
        // The order decides which option wins: a set rotation comes after the random one and
        // replaces it.
        if (main->RandRotCheck->isChecked())
            placed->SetRotation(HeadingMatrix(RandomHeading(Random::Global())));
        if (main->RandScaleCheck->isChecked())
            placed->instance->scale = RandomScale(Random::Global(), main->randomScaleMin, main->randomScaleMax);
        // Text that is no number, "nan" and "inf" among them, reads as 0.
        if (main->SetRotCheck->isChecked())
        {
            // The field holds degrees and the rotation takes radians, so 90 becomes about 1.5708,
            // turned about y alone.
            const float degrees = ReadCoordinate(main->Edit3->text().toStdString());
            placed->SetRotation(AxisRotation(0.0f, degrees * kRadiansPerDegree, 0.0f));
        }
        if (main->SetPosCheck->isChecked())
        {
            // The three fields are offsets from the point where the object was placed, not map
            // coordinates.
            const AreaInstance* at = placed->instance;
            placed->SetPosition(at->x + ReadCoordinate(main->Edit4->text().toStdString()),
                                at->y + ReadCoordinate(main->Edit5->text().toStdString()),
                                at->z + ReadCoordinate(main->Edit6->text().toStdString()));
        }
    }

    if (main->RandGroupCheck->isChecked())
    {
        // One group number per library entry, in list order, so that an index into this vector is
        // also the type number that SelectObjectType takes.
        std::vector<int32_t> groups;
        for (const AreaEntry* entry = mapDocument.entries; entry; entry = entry->next)
            groups.push_back(entry->library);
        const int32_t chosen = RandomGroupEntry(groups, main->selectedType, Rand());
        if (chosen >= 0)
            main->SelectObjectType(chosen);
    }
}

// Tracks the cell under the mouse on each call, and paints there while the left button is held, so
// dragging paints a trail.
void TViewForm::TileModeMouse(int x, int y)
{
    if (!TerrainLoaded())
        return;
    TerrainRayHit hit;
    terrain->PickTerrain(x, y, &hit);
    // Updated before the button test, so the cursor state follows the mouse while hovering too.
    cursorOnGround = PickFound(hit.distance) ? 1 : 0;
    cursorCell[0] = hit.column;
    cursorCell[1] = hit.row;
    const int32_t tile = MainForm->selectedTile;
    if (!leftHeld || tile < 0 || !cursorOnGround)
        return;
    const GridCell cursor{cursorCell[0], cursorCell[1]};
    // A tile that belongs to a group paints the whole group from the cursor cell, and the brush
    // size is not used.
    if (const TileGroup* group = MainForm->FindTileGroup(tile))
    {
        const std::vector<GridCell> cells = GroupCells(cursor, group->width, group->height);
        // Stops at the shorter of the two lists, in case the group has fewer ids than cells. The
        // ids run row by row: in a group 2 wide, ids[2] goes to the first cell of the second row.
        for (size_t i = 0; i < cells.size() && i < group->ids.size(); ++i)
            MainForm->PaintTile(cells[i].column, cells[i].row, group->ids[i]);
        return;
    }
    for (const GridCell& cell : BrushCells(cursor, BrushSize(MainForm->ComboBox2)))
        MainForm->PaintTile(cell.column, cell.row, tile);
}

// The first call with the left button held selects vertices, and later calls of the same press
// drag their heights. previousLeft tells the two apart and is reset once the button is seen up.
void TViewForm::TerrainModeMouse(int x, int y)
{
    if (!TerrainLoaded())
        return;
    TerrainRayHit hit;
    terrain->PickTerrain(x, y, &hit);
    if (!leftHeld)
    {
        previousLeft = 0;
        return;
    }
    if (previousLeft)
    {
        const int32_t delta = y - lastMouseY;
        // Each call applies only the movement since the last one, because the heights it reads
        // already hold the earlier changes.
        lastMouseY = y;
        for (const VertexSelection* vertex = vertexSelection; vertex; vertex = vertex->next)
        {
            // Each vertex is judged on its own: one that would leave 0..255 stays while the others
            // move. What passes the test below fits the byte.
            const int32_t height = DraggedHeight(terrain->GetHeight(vertex->column, vertex->row), delta);
            if (height >= 0)
                terrain->SetHeight(vertex->column, vertex->row, static_cast<uint8_t>(height));
        }
        return;
    }
    // Set before the hit test, so a press off the terrain keeps the selection and can still drag
    // its heights.
    previousLeft = 1;
    if (!PickFound(hit.distance))
        return;
    GridCell corner{};
    SnapToCellCorner(hit, &corner.column, &corner.row);
    // Without Shift the old selection goes first, so the toggle can only add. With Shift the brush
    // adds unselected vertices and drops selected ones.
    if (!MainForm->shiftDown)
        ClearVertexSelection();
    ToggleVertices(vertexSelection, BrushCells(corner, BrushSize(MainForm->TerrainBrushBox)));
}

void TViewForm::ClearVertexSelection()
{
    // Passes the member itself by reference, so it is null afterwards and no freed vertex stays
    // reachable.
    FreeVertexSelection(vertexSelection);
}
