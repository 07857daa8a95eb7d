#pragma once

#include "core/Matrix3.h"
#include "core/Vector3.h"

#include <cstdint>
#include <functional>
#include <vector>

// What the view's editing modes compute, apart from the view: rotations and scales from
// mouse drags, the cell-corner snap, the brushes, height drags and the random choices of
// placement.

//! A grid cell, or the height vertex at its far-left corner.
struct GridCell
{
    int32_t column;
    int32_t row;

    friend bool operator==(const GridCell&, const GridCell&) = default;
};

//! Whether a pick found a surface: picks report 0 when they tested nothing and 3.4e38 when
//! they hit nothing, and what lies under neither has no place to act on.
bool PickFound(float distance);

//! The rotation from angles (radians) about x, y and z that the object drags and placement
//! turn objects by.
Matrix3 AxisRotation(float ax, float ay, float az);

//! The angle a rotation drag of dx pixels gives: dx / 300 radians; with snap, whole
//! 45 degree steps, one for every 11.25 degrees of drag (truncated towards zero).
float DragAngle(int32_t dx, bool snap);

//! The scale change a scale drag of dy pixels upwards gives: dy / 300; with snap, whole
//! steps of 0.5 (truncated towards zero).
float DragScaleChange(int32_t dy, bool snap);

//! The scale an object grabbed at remembered takes after a drag of change: the sum while it
//! exceeds 0.001; false when the drag would go to 0.001 or below and the scale stays.
bool DraggedScale(float remembered, float change, float* scale);

//! Of the four corners of cell (column, row), the one nearest the point in 3D, with
//! vertexAt giving a corner's world point; the corners are tried at (c, r), (c + 1, r),
//! (c + 1, r + 1), (c, r + 1), and a tie keeps the earlier.
GridCell NearestCellCorner(int32_t column, int32_t row, const Vector3& point,
                           const std::function<Vector3(int32_t, int32_t)>& vertexAt);

//! Every cell within half the brush size (integer half) of the centre in both directions,
//! columns outer and rows inner.
std::vector<GridCell> BrushCells(GridCell centre, int32_t brushSize);

//! The width by height cells of a tile group laid from origin towards increasing column and
//! row, row by row.
std::vector<GridCell> GroupCells(GridCell origin, int32_t width, int32_t height);

//! The height byte a selected vertex takes when the mouse moves delta pixels down:
//! height - delta / 2 (truncated towards zero), or -1 when that leaves 0..255 and the
//! vertex stays.
int32_t DraggedHeight(int32_t height, int32_t delta);

//! A draw of the program's generator (0..32767) as a value in [0, 1):
//! (draw mod 32000) x 0.00003125.
float UnitDraw(int draw);

//! Random Grp Place: among the library entries (each given by its group) of the selected
//! type's group, the one at position draw mod their count; its index in the library, or -1
//! when the selected type names no entry.
int32_t RandomGroupEntry(const std::vector<int32_t>& entryGroups, int32_t selectedType, int draw);
