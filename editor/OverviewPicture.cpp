/*
 * Draws the map as a picture with one pixel per cell, turns clicks on it into world positions and
 * places the camera marker over it. For the picture, objects are first sorted into cells by
 * StructuresByCell, then each pixel takes the structure's colour, the water colour or the height
 * map sample, in that order of preference. Clicks go the other way: picture position to world
 * point, then to a camera height fitted to the ground there. World coordinates are centred on the
 * origin.
 */
#include "OverviewPicture.h"

#include "CameraControl.h"

#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr uint8_t kWater[kOverviewPixelBytes] = {255, 32, 32};
//! The click's picture position is taken 4 pixels in and stretched by this.
constexpr int kClickInset = 4;
constexpr float kClickStretch = 1.025f;
constexpr float kTipReach = 5.0f;
constexpr int kTipInset = 2;

//! Position in a map's row-major cell order, or -1 off the map.
int64_t CellOf(const qTerrain& terrain, float x, float z)
{
    int32_t column = 0, row = 0;
    terrain.WorldToGrid(x, z, &column, &row);
    if (!terrain.InsideMap(column, row))
        return -1;
    return static_cast<int64_t>(row) * terrain.width + column;
}
} // namespace

std::vector<const StructureProp*> StructuresByCell(const qTerrain& terrain, bool firstWins)
{
    // One slot per cell in row-major order, null where no structure stands. Widening before the
    // multiplication keeps a large map from overflowing 32 bits, but the sizes must not be
    // negative.
    std::vector<const StructureProp*> structures(static_cast<size_t>(terrain.width) * terrain.height, nullptr);
    for (const qTerrainObject* object = terrain.objects; object != nullptr; object = object->next)
    {
        if (object->instance == nullptr)
            continue;
        // The cast is unchecked, so it depends on the keyword STRUCTURE belonging to StructureProp
        // alone.
        const auto* structure = static_cast<const StructureProp*>(object->FindPropByKeyword("STRUCTURE"));
        if (structure == nullptr)
            continue;
        const int64_t cell = CellOf(terrain, object->instance->x, object->instance->z);
        if (cell < 0)
            continue;
        // A reference into the vector, so assigning to it fills the cell. With firstWins a filled
        // cell is kept; without it, later objects in the list replace earlier ones.
        const StructureProp*& held = structures[static_cast<size_t>(cell)];
        if (held == nullptr || !firstWins)
            held = structure;
    }
    return structures;
}

std::vector<uint8_t> DrawOverviewPixels(const qTerrain& terrain)
{
    // This must precede StructuresByCell, which sizes its vector from the same width and height.
    if (terrain.heightMap == nullptr || terrain.width <= 0 || terrain.height <= 0)
        return {};
    const size_t cells = static_cast<size_t>(terrain.width) * terrain.height;
    std::vector<uint8_t> pixels(cells * kOverviewPixelBytes);
    // Of two structures in a cell the later object wins, as the picture has always shown it.
    const std::vector<const StructureProp*> structures = StructuresByCell(terrain, false);

    for (int32_t row = 0; row < terrain.height; ++row)
        for (int32_t column = 0; column < terrain.width; ++column)
        {
            const size_t cell = static_cast<size_t>(row) * terrain.width + column;
            uint8_t* pixel = &pixels[cell * kOverviewPixelBytes];
            // The height map holds three bytes per cell; the first is compared with the water
            // level, and all three become the pixel on dry land.
            const uint8_t* sample = &terrain.heightMap[cell * 3];
            if (const StructureProp* structure = structures[cell])
            {
                pixel[0] = structure->red;
                pixel[1] = structure->green;
                pixel[2] = structure->blue;
            }
            else if (sample[0] < terrain.GetWaterLevel(column, row))
                std::memcpy(pixel, kWater, kOverviewPixelBytes);
            else
                std::memcpy(pixel, sample, kOverviewPixelBytes);
        }
    return pixels;
}

OverviewPoint OverviewClickPoint(int x, int y, int w, int h, int32_t width, int32_t height, float cellSize)
{
    const float sideX = static_cast<float>(width) * cellSize;
    const float sideZ = static_cast<float>(height) * cellSize;
    // A picture without area gives the map's centre and avoids dividing by zero.
    if (w <= 0 || h <= 0)
        return {0.0f, 0.0f};
    const float across = static_cast<float>(x - kClickInset) / static_cast<float>(w);
    const float down = static_cast<float>(y - kClickInset) / static_cast<float>(h);
    // On a side of 1000 and a picture 200 wide, x = 104 is halfway across: 0.5 x 1.025 x 1000 -
    // 500 = 12.5. Z is flipped, so the top of the picture is the largest z; the stretch lets y = 4
    // reach 525, past the edge at 500.
    return {sideX * (across * kClickStretch) - sideX / 2.0f, sideZ * ((1.0f - down) * kClickStretch) - sideZ / 2.0f};
}

Vector3 OverviewClickCamera(qTerrain& terrain, const Vector3& camera, int x, int y, int w, int h)
{
    const OverviewPoint point = OverviewClickPoint(x, y, w, h, terrain.width, terrain.height, terrain.cellSize);
    // The trace starts at the camera's present height above the clicked point, and JumpHeight then
    // combines that height with the ground found.
    Vector3 moved(point.x, camera.y, point.z);
    moved.y = JumpHeight(camera.y, terrain.TraceGround(moved, nullptr, nullptr));
    return moved;
}

OverviewMarker PlaceOverviewMarker(int left, int top, int w, int h, float fx, float fz, float yaw)
{
    OverviewMarker marker;
    // The fractions are of the picture's size: width 200, fx 0.25 and left 10 put the arrow at 60.
    marker.arrowLeft = left + static_cast<int>(std::trunc(static_cast<float>(w) * fx));
    marker.arrowTop = top + static_cast<int>(std::trunc(static_cast<float>(h) * fz));
    // The tip lies 5 pixels from a point 2 pixels inside the arrow's corner. At yaw 0 it is at
    // arrowLeft + 2 and arrowTop - 3, straight up; the cosine is negated because picture rows grow
    // downward.
    marker.tipLeft =
        static_cast<int>(std::trunc(std::sin(yaw) * kTipReach + static_cast<float>(marker.arrowLeft + kTipInset)));
    marker.tipTop =
        static_cast<int>(std::trunc(-std::cos(yaw) * kTipReach + static_cast<float>(marker.arrowTop + kTipInset)));
    return marker;
}
