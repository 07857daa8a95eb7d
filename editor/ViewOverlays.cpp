// What a frame draws over the scene for the editing modes: the Tile brush, the object
// about to be placed, and the Terrain brush with the selected vertices.
#include "Viewunit.h"

#include "Mapunit.h"
#include "TileGroup.h"
#include "ViewEditRules.h"

#include "core/Matrix4.h"
#include "driver/VertexFormat.h"
#include "driver/qDevice.h"
#include "qFrame/qFrame.h"
#include "render/qSprite3D.h"
#include "terrain/qTerrain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QStatusBar>

namespace
{
// RenderFrame passes the same two numbers to SetFillMode as literals, so a change must be made in
// both places.
constexpr int32_t kFillWireframe = 2;
constexpr int32_t kFillSolid = 3;
} // namespace

// Covers the cells under the brush with one quad each, using the material prepared in the view's
// constructor. RenderFrame calls it in Tile mode, after the visible set is built and before
// objects and terrain are rendered.
void TViewForm::DrawTileBrush()
{
    if (!cursorOnGround)
        return;
    const GridCell cursor{cursorCell[0], cursorCell[1]};
    // A tile that belongs to a group is laid as the whole group, so the group's width and height
    // replace the brush size. Otherwise the size comes from the combo box text, which toInt turns
    // into 0 if it is not a number.
    const TileGroup* group = MainForm->FindTileGroup(MainForm->selectedTile);
    const std::vector<GridCell> cells = group ? GroupCells(cursor, group->width, group->height)
                                              : BrushCells(cursor, MainForm->ComboBox2->currentText().toInt());
    static constexpr uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    const VertexFormat format = MeshVertexFormat();
    // The corners come from VertexPoint and are used as world positions, so no further transform
    // may apply.
    device->SetWorldMatrix(IdentityMatrix4.m);
    device->SetDepthTest(false);
    device->SetDepthWrite(false);
    for (const GridCell& cell : cells)
    {
        // The corners run around the cell, which lets the indices split it along the diagonal from
        // 0 to 2. Cell 5,7 gives 5,7, then 6,7, then 6,8, then 5,8.
        const GridCell corners[4] = {{cell.column, cell.row},
                                     {cell.column + 1, cell.row},
                                     {cell.column + 1, cell.row + 1},
                                     {cell.column, cell.row + 1}};
        MeshVertex quad[4];
        for (int i = 0; i < 4; ++i)
        {
            const Vector3 corner = VertexPoint(corners[i].column, corners[i].row);
            quad[i].position[0] = corner.x;
            quad[i].position[1] = corner.y;
            quad[i].position[2] = corner.z;
            quad[i].normal[1] = 1.0f;
        }
        device->DrawIndexed(kTriangleList, quad, 4, &format, kIndices, 6, &brushMaterial);
    }
    device->SetDepthTest(true);
    device->SetDepthWrite(true);
}

void TViewForm::DrawPlacementPreview(int x, int y)
{
    const qVisual* selected = MainForm->selectedVisual;
    // The mesh is borrowed from the selected visual anew on every call and never freed here. With
    // nothing selected it becomes null and no preview is drawn.
    previewVisual.mesh = selected ? selected->mesh : nullptr;
    if (!previewVisual.mesh)
        return;
    Vector3 point;
    if (!PlacementPoint(x, y, nullptr, &point))
        return;
    previewVisual.position = point;
    previewVisual.orientation = IdentityMatrix3;
    previewVisual.scale = Vector3(1.0f, 1.0f, 1.0f);
    previewVisual.Update(frameTime);
    const bool wireframe = MainForm->ObjectWireframe1->isChecked();
    // The flag sits on the mesh, which the selected visual shares, so its old value is kept and
    // put back after rendering. Otherwise the bounds would stay on for other users of the mesh.
    const uint8_t showedBounds = previewVisual.mesh->showBounds;
    previewVisual.mesh->showBounds = 1;
    if (wireframe)
        device->SetFillMode(kFillWireframe);
    previewVisual.Render(device);
    if (wireframe)
        device->SetFillMode(kFillSolid);
    previewVisual.mesh->showBounds = showedBounds;
}

// Draws the brush and the status text only if the cursor's ray meets the terrain, but marks the
// selected vertices either way.
void TViewForm::DrawTerrainMarkers(int x, int y)
{
    TerrainRayHit hit;
    terrain->PickTerrain(x, y, &hit);
    if (PickFound(hit.distance))
    {
        // The brush marker disappears while either mouse button is held; the status text goes on
        // updating.
        if (!leftHeld && !rightHeld)
        {
            GridCell corner{};
            // The brush works on vertices, so the hit is moved to a cell corner first. The status
            // line below still reports the cell that was hit.
            SnapToCellCorner(hit, &corner.column, &corner.row);
            device->SetDepthTest(false);
            device->SetLighting(false);
            device->FlushScene();
            device->SetWorldMatrix(rootFrame->world.m);
            for (const GridCell& vertex : BrushCells(corner, MainForm->TerrainBrushBox->currentText().toInt()))
            {
                brushSprite->position = VertexPoint(vertex.column, vertex.row);
                brushSprite->Update(frameTime);
                brushSprite->Render(device);
            }
            // Flushing before lighting and the depth test return lets queued sprites be drawn with
            // both still off.
            device->FlushScene();
            device->SetLighting(true);
            device->SetDepthTest(true);
        }
        MainForm->StatusLine->showMessage(
            QString::asprintf("Height at cursor: %.2f Distance to cursor: %.2f Tile: %d,%d", hit.point.y, hit.distance,
                              hit.column, hit.row));
    }
    device->FlushScene();
    device->SetDepthTest(false);
    device->SetLighting(false);
    // One sprite is moved to each vertex of the linked list in turn and rendered there. An empty
    // list draws nothing.
    for (const VertexSelection* vertex = vertexSelection; vertex; vertex = vertex->next)
    {
        vertexSprite->position = VertexPoint(vertex->column, vertex->row);
        vertexSprite->Update(0.0f);
        vertexSprite->Render(device);
    }
    device->FlushScene();
    device->SetLighting(true);
    device->SetDepthTest(true);
}
