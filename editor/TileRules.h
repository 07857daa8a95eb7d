#pragma once

#include "TileGroup.h"
#include "TransitionGroup.h"
#include "VertexSelection.h"

#include <cstdint>
#include <vector>

class qTerrain;

// What the Tiles and Terrain pages do to the map, apart from their windows: tile variations
// and transitions, the tile picker's list, the renumbering after a tile is deleted, and the
// bulk height and water tools.

//! The tile a cell painted with tile takes. With variations, the first transition group
//! entry holding it decides, drawing from the program's generator: in slot 0 or 1, entry 0
//! half the time, entry 1 30 %, entries 2 to 5 5 % each (drawn again while empty; the tile
//! itself when all six are empty); in a transition slot, any non-empty entry of the 20.
int32_t ChooseVariation(const TransitionGroupList& groups, int32_t tile);

//! Sets the cell to tile, or to its variation; nothing for a tile the terrain has no
//! picture for, or outside the map.
void PaintCell(qTerrain& terrain, const TransitionGroupList& groups, bool variations, int32_t column, int32_t row,
               int32_t tile);

//! The transition slot of the group that a base cell with the given second-ground
//! neighbours takes, tested in a fixed order; -1 when no neighbour is second ground.
//! Neighbours are indexed 0 left, 1 above, 2 right, 3 below, 4 above-left, 5 above-right,
//! 6 below-right, 7 below-left.
int32_t TransitionSlotFor(const TransitionGroup& group, const bool secondGround[8]);

//! Paints every base cell of every group with the tile of the case its neighbours make
//! (outside the map reads -1, which an empty slot-1 entry matches).
void GenerateTransitions(qTerrain& terrain, const TransitionGroupList& groups, bool variations);
//! Paints every cell holding a transition tile with its group's first base tile.
void ClearTransitions(qTerrain& terrain, const TransitionGroupList& groups, bool variations);

//! The tiles the picker lists, in order: not the later members of a tile group, and with
//! showTransitions off not the transition tiles.
std::vector<int32_t> PickerTiles(int32_t tileCount, const TileGroupList& tileGroups,
                                 const TransitionGroupList& transitions, bool showTransitions);
//! The picker's scroll maximum for listed tiles in rows of 3, with visibleRows rows shown.
int32_t PickerScrollMaximum(int32_t listed, int32_t visibleRows);

//! After tiles first .. first + count - 1 were deleted: every tile number at or above
//! first in the transition groups (up to their last slot in use), the tile groups and the
//! map's cells is lowered by count, but not below 0.
void LowerTileNumbers(qTerrain& terrain, TransitionGroupList& transitions, TileGroupList& tileGroups, int32_t first,
                      int32_t count);

//! Every selected vertex takes the height of the first.
void LevelVertices(qTerrain& terrain, const VertexSelection* selection);
//! Each selected vertex in turn takes the truncated mean of its four edge neighbours (-1
//! outside the map).
void SmoothVertices(qTerrain& terrain, const VertexSelection* selection);
//! Paints the tile over every cell whose height lies in low..high.
void FillHeightRange(qTerrain& terrain, const TransitionGroupList& groups, bool variations, int32_t low, int32_t high,
                     int32_t tile);

//! The water level the water slider's position stands for: 256 - position, at most 255.
uint8_t WaterLevelOfSlider(int32_t position);
//! Sets the water level of the patch under the world point; nothing off the map.
void SetWaterUnder(qTerrain& terrain, float x, float z, uint8_t level);
//! Sets the water level of every patch.
void SetWaterEverywhere(qTerrain& terrain, uint8_t level);
