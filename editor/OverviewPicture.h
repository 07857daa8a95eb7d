#pragma once

#include "core/Vector3.h"

#include <cstdint>
#include <vector>

class StructureProp;
class qTerrain;

//! What the overview map shows and how a click on it moves the camera, apart from its
//! widgets.

//! The STRUCTURE property of the objects in each cell of the map, row-major, null where
//! there is none; of two in a cell the first in the terrain's object list with firstWins,
//! else the last. An object's cell is the one under its x and z.
std::vector<const StructureProp*> StructuresByCell(const qTerrain& terrain, bool firstWins);

//! The overview picture of the terrain: one pixel per grid sample, width x height, three
//! bytes a pixel in blue, green, red order, row 0 the far edge (grid row 0). A cell with a
//! STRUCTURE object takes the property's bytes, its first number to blue, its second to
//! green, its third to red; of two in a cell the later one in the terrain's object list.
//! Else a sample whose height byte is below its patch's water level is water (blue 255,
//! green 32, red 32); else its three height-map bytes, a grey of its height. Empty without
//! a height map.
std::vector<uint8_t> DrawOverviewPixels(const qTerrain& terrain);

//! Bytes per pixel of the overview picture.
constexpr int kOverviewPixelBytes = 3;

//! Where a click at (x, y) of the picture shown w x h puts the camera on a map of width x
//! height samples cellSize apart: x and z only.
struct OverviewPoint
{
    float x;
    float z;
};
OverviewPoint OverviewClickPoint(int x, int y, int w, int h, int32_t width, int32_t height, float cellSize);

//! The camera after a click at (x, y) of the picture shown w x h: moved to the point, and
//! raised to 6 above the ground there when the ground is higher; off the map its height
//! stays.
Vector3 OverviewClickCamera(qTerrain& terrain, const Vector3& camera, int x, int y, int w, int h);

//! Where the two markers stand in the window: the camera's circle at the fractions fx, fz of
//! the picture at (left, top) shown w x h, the heading's circle 5 from it towards yaw.
struct OverviewMarker
{
    int arrowLeft;
    int arrowTop;
    int tipLeft;
    int tipTop;
};
OverviewMarker PlaceOverviewMarker(int left, int top, int w, int h, float fx, float fz, float yaw);
