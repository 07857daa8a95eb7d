/*
 * Holds the arithmetic of the view's editing modes as free functions that keep no state. Drag
 * functions turn pixel distances into angles, scales and heights, the cell functions list or
 * choose grid cells, and the last two map a raw random draw to a value or a library entry. Cells
 * are not clipped to the map, so results may lie outside it.
 */
#include "ViewEditRules.h"

#include "core/RayHit.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
//! Pixels of drag per radian of turn and per unit of scale.
constexpr float kDragPixels = 300.0f;
constexpr float kSmallestScale = 0.001f;
} // namespace

bool PickFound(float distance)
{
    // Both comparisons are strict, so a distance of exactly 0 or kNoHit counts as nothing found.
    return distance > 0.0f && distance < kNoHit;
}

Matrix3 AxisRotation(float ax, float ay, float az)
{
    const float sx = std::sin(ax), cx = std::cos(ax);
    const float sy = std::sin(ay), cy = std::cos(ay);
    const float sz = std::sin(az), cz = std::cos(az);
    // Zero angles give the identity. A turn about y alone leaves the middle row at (0, 1, 0).
    Matrix3 m;
    m.at(0, 0) = cy * cz;
    m.at(0, 1) = sx * sy * cz + cx * sz;
    m.at(0, 2) = -cx * sy * cz + sx * sz;
    m.at(1, 0) = -cy * sz;
    m.at(1, 1) = -sx * sy * sz + cx * cz;
    m.at(1, 2) = cx * sy * sz + sx * cz;
    m.at(2, 0) = sy;
    m.at(2, 1) = -sx * cy;
    m.at(2, 2) = cx * cy;
    return m;
}

float DragAngle(int32_t dx, bool snap)
{
    float angle = static_cast<float>(dx) / kDragPixels;
    // The product angle * 16 / pi counts steps of 11.25 degrees. A drag of 60 pixels is 0.2
    // radians, which gives 1.02, cut to 1, so the result is pi / 4; 58 pixels gives 0.98 and no
    // turn.
    if (snap)
        angle = std::trunc(angle * 4.0f * 4.0f / kPi) * kPi / 4.0f;
    return angle;
}

float DragScaleChange(int32_t dy, bool snap)
{
    float change = static_cast<float>(dy) / kDragPixels;
    // 150 pixels gives 0.5, while 149 gives 0.
    if (snap)
        change = std::trunc(change * 2.0f) * 0.5f;
    return change;
}

bool DraggedScale(float remembered, float change, float* scale)
{
    // Written as a negated comparison so that a NaN sum is refused too; the output is then left
    // untouched.
    if (!(remembered + change > kSmallestScale))
        return false;
    *scale = remembered + change;
    return true;
}

GridCell NearestCellCorner(int32_t column, int32_t row, const Vector3& point,
                           const std::function<Vector3(int32_t, int32_t)>& vertexAt)
{
    const GridCell corners[4] = {{column, row}, {column + 1, row}, {column + 1, row + 1}, {column, row + 1}};
    auto squared = [&](GridCell corner)
    {
        // Squared distances order the corners as true distances would, without a square root.
        const Vector3 apart = vertexAt(corner.column, corner.row) - point;
        return Dot(apart, apart);
    };
    GridCell nearest = corners[0];
    float best = squared(corners[0]);
    for (int i = 1; i < 4; ++i)
    {
        const float distance = squared(corners[i]);
        if (distance < best)
        {
            best = distance;
            nearest = corners[i];
        }
    }
    return nearest;
}

std::vector<GridCell> BrushCells(GridCell centre, int32_t brushSize)
{
    // Sizes 2 and 3 both halve to 1 and give 3 by 3 cells; sizes 0 and 1 give the centre alone.
    const int32_t half = brushSize / 2;
    std::vector<GridCell> cells;
    for (int32_t column = centre.column - half; column <= centre.column + half; ++column)
        for (int32_t row = centre.row - half; row <= centre.row + half; ++row)
            cells.push_back({column, row});
    return cells;
}

std::vector<GridCell> GroupCells(GridCell origin, int32_t width, int32_t height)
{
    std::vector<GridCell> cells;
    // The row order matters to callers that pair cell i with the group's tile i.
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
            cells.push_back({origin.column + column, origin.row + row});
    return cells;
}

int32_t DraggedHeight(int32_t height, int32_t delta)
{
    // Height 100 becomes 98 for a delta of 5 and 102 for -5.
    const int32_t raised = height - delta / 2;
    return raised >= 0 && raised <= 255 ? raised : -1;
}

float UnitDraw(int draw)
{
    // Draws of 32000 and above wrap round to the start, so the result stays below 1; 16000 gives
    // 0.5.
    return static_cast<float>(draw % 32000) * 0.00003125f;
}

int32_t RandomGroupEntry(const std::vector<int32_t>& entryGroups, int32_t selectedType, int draw)
{
    if (selectedType < 0 || static_cast<size_t>(selectedType) >= entryGroups.size())
        return -1;
    const int32_t group = entryGroups[static_cast<size_t>(selectedType)];
    int32_t count = 0;
    for (int32_t entryGroup : entryGroups)
        count += entryGroup == group ? 1 : 0;
    // The selected entry belongs to its own group, so count is at least 1 and the remainder is
    // defined. With groups 3, 5, 3, selected type 2 and draw 7, count is 2, position is 1 and the
    // result is index 2.
    int32_t position = draw % count;
    // The position counts down only on entries of the group, because the second test runs only
    // after the first holds.
    for (size_t index = 0; index < entryGroups.size(); ++index)
        if (entryGroups[index] == group && position-- == 0)
            return static_cast<int32_t>(index);
    return -1;
}
