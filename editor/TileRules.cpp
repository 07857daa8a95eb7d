/*
 * Works out and applies the map edits behind the tile, height and water tools, on the terrain and
 * group lists passed in. Tile painting goes through PaintCell, which can ask ChooseVariation for
 * the final tile and drops numbers the terrain lacks. LowerTileNumbers writes cells directly
 * instead, since a drawn variation would change the picture while renumbering. GenerateTransitions
 * gathers a cell's neighbours and lets TransitionSlotFor pick the slot. Edits are made in place,
 * so cells or vertices visited later can read values already changed.
 */
#include "TileRules.h"

#include "core/Random.h"
#include "terrain/qTerrain.h"

#include <algorithm>

namespace
{
//! The entry a draw of 0..99 picks in a ground slot.
int32_t GroundEntry(int32_t draw)
{
    if (draw < 50)
        return 0;
    if (draw < 80)
        return 1;
    // Five draws per entry: 80 to 84 give 2, 87 gives 2 + 7 / 5 = 3, and 99 gives 5.
    return 2 + (draw - 80) / 5;
}

//! Neighbour offsets in the order TransitionSlotFor indexes them.
constexpr int32_t kNeighbours[8][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
} // namespace

int32_t ChooseVariation(const TransitionGroupList& groups, int32_t tile)
{
    const TransitionGroup* group = groups.Find(tile);
    if (!group)
        return tile;
    int32_t slot = 0;
    // Has no upper bound: it ends because Find returned a group that holds the tile in one of its
    // slots.
    while (!group->SlotContains(slot, tile))
        ++slot;
    const auto& entries = group->tiles[slot];
    if (slot < 2)
    {
        // GroundEntry yields only 0 to 5, so with these six empty the loop below would not end.
        // The tile itself may sit in one of the later entries.
        if (std::all_of(entries.begin(), entries.begin() + 6, [](int32_t id) { return id == -1; }))
            return tile;
        int32_t entry;
        do
            entry = GroundEntry(Rand() % 100);
        while (entries[entry] == -1);
        return entries[entry];
    }
    int32_t entry;
    // Ends because the slot holds the tile itself, which PaintCell has already checked is not
    // negative and so is not an empty entry.
    do
        entry = Rand() % TransitionGroup::kEntries;
    while (entries[entry] == -1);
    return entries[entry];
}

void PaintCell(qTerrain& terrain, const TransitionGroupList& groups, bool variations, int32_t column, int32_t row,
               int32_t tile)
{
    if (tile < 0)
        return;
    const int32_t chosen = variations ? ChooseVariation(groups, tile) : tile;
    // Checked after the choice, because a variation comes from the group's entries and not from
    // the caller.
    if (chosen >= 0 && chosen < terrain.tileCount)
        terrain.SetTile(column, row, static_cast<uint16_t>(chosen));
}

// The first matching case wins, so the order of kCases matters: two adjoining edges, then one
// edge, then a lone corner. Left and Above together give slot 10 in the full form; were single
// edges tested first, they would give 8. Left and Right have no pair of their own and fall to the
// Left case, slot 8.
int32_t TransitionSlotFor(const TransitionGroup& group, const bool secondGround[8])
{
    enum
    {
        Left,
        Above,
        Right,
        Below,
        AboveLeft,
        AboveRight,
        BelowRight,
        BelowLeft
    };
    struct Case
    {
        int32_t first, second;
        int32_t fullSlot, threeTileSlot;
    };
    // A single neighbour is listed twice, so that one test of first and second serves pairs and
    // singles alike.
    static constexpr Case kCases[] = {
        {Left, Above, 10, 2},
        {Above, Right, 11, 2},
        {Right, Below, 13, 2},
        {Below, Left, 12, 2},
        {Left, Left, 8, 3},
        {Above, Above, 9, 3},
        {Right, Right, 6, 3},
        {Below, Below, 7, 3},
        {AboveLeft, AboveLeft, 5, 4},
        {AboveRight, AboveRight, 4, 4},
        {BelowRight, BelowRight, 2, 4},
        {BelowLeft, BelowLeft, 3, 4},
    };
    const bool full = group.FullForm();
    for (const Case& test : kCases)
        if (secondGround[test.first] && secondGround[test.second])
            return full ? test.fullSlot : test.threeTileSlot;
    return -1;
}

void GenerateTransitions(qTerrain& terrain, const TransitionGroupList& groups, bool variations)
{
    for (int32_t row = 0; row < terrain.height; ++row)
        for (int32_t column = 0; column < terrain.width; ++column)
        {
            // Read once per cell, so all groups test the tile it held before painting, and a later
            // group with the same base ground paints over an earlier one's result.
            const int32_t tile = terrain.GetTile(column, row);
            for (const TransitionGroup* group = groups.First(); group; group = group->next)
            {
                if (!group->SlotContains(0, tile))
                    continue;
                bool second[8];
                for (int32_t n = 0; n < 8; ++n)
                    second[n] =
                        group->SlotContains(1, terrain.GetTile(column + kNeighbours[n][0], row + kNeighbours[n][1]));
                const int32_t slot = TransitionSlotFor(*group, second);
                // Entry 0 stands for the slot; with variations on, ChooseVariation looks it up
                // again and draws among the entries. An empty entry 0 is -1, which PaintCell
                // ignores.
                if (slot >= 0)
                    PaintCell(terrain, groups, variations, column, row, group->tiles[slot][0]);
            }
        }
}

void ClearTransitions(qTerrain& terrain, const TransitionGroupList& groups, bool variations)
{
    for (int32_t row = 0; row < terrain.height; ++row)
        for (int32_t column = 0; column < terrain.width; ++column)
        {
            const int32_t tile = terrain.GetTile(column, row);
            for (const TransitionGroup* group = groups.First(); group; group = group->next)
            {
                // Starts at 2 because slots 0 and 1 hold the two grounds, which must stay on the
                // map.
                const int32_t end = group->TransitionSlotEnd();
                for (int32_t slot = 2; slot < end; ++slot)
                    if (group->SlotContains(slot, tile))
                        PaintCell(terrain, groups, variations, column, row, group->tiles[0][0]);
            }
        }
}

std::vector<int32_t> PickerTiles(int32_t tileCount, const TileGroupList& tileGroups,
                                 const TransitionGroupList& transitions, bool showTransitions)
{
    std::vector<int32_t> listed;
    for (int32_t tile = 0; tile < tileCount; ++tile)
    {
        const TileGroup* group = tileGroups.Find(tile);
        // A tile group is listed once, by its first id: a group of 8, 9, 10 and 11 shows up as 8
        // only.
        if (group && group->ids.front() != tile)
            continue;
        bool transition = false;
        // Stops at the first group that claims the tile, and is skipped altogether when
        // transitions are shown.
        for (const TransitionGroup* rule = transitions.First(); rule && !showTransitions && !transition;
             rule = rule->next)
            transition = rule->IsTransitionTile(tile);
        if (!transition)
            listed.push_back(tile);
    }
    return listed;
}

// The scroll position counts rows, and the division leaves a partly filled last row out of rows.
// The maximum makes room for it: 61 tiles with 6 rows shown give rows = 20 and a maximum of 15, so
// the last position shows rows 15 to 20, and tile index 60 is in row 20.
int32_t PickerScrollMaximum(int32_t listed, int32_t visibleRows)
{
    const int32_t rows = listed / 3;
    return rows > visibleRows - 2 ? rows - (visibleRows - 1) : 0;
}

void LowerTileNumbers(qTerrain& terrain, TransitionGroupList& transitions, TileGroupList& tileGroups, int32_t first,
                      int32_t count)
{
    // With first 10 and count 4, tile 14 becomes 10 and tile 9 stays. A surviving number does not
    // drop below first, so the limit at 0 matters only for numbers of deleted tiles. Empty entries
    // of -1 lie below first and are kept.
    auto lower = [&](int32_t& id)
    {
        if (id >= first)
            id = std::max(id - count, 0);
    };
    for (TransitionGroup* group = transitions.First(); group; group = group->next)
    {
        // Slot 0 and 1 always, then the transition slots in use.
        const int32_t end = group->TransitionSlotEnd();
        for (int32_t slot = 0; slot < end; ++slot)
            for (int32_t& id : group->tiles[slot])
                lower(id);
    }
    for (TileGroup* group = tileGroups.First(); group; group = group->next)
        for (int32_t& id : group->ids)
            lower(id);
    for (int32_t row = 0; row < terrain.height; ++row)
        for (int32_t column = 0; column < terrain.width; ++column)
        {
            int32_t tile = terrain.GetTile(column, row);
            if (tile < first)
                continue;
            lower(tile);
            terrain.SetTile(column, row, static_cast<uint16_t>(tile));
        }
}

void LevelVertices(qTerrain& terrain, const VertexSelection* selection)
{
    if (!selection)
        return;
    // Read before the loop, which writes the first vertex too. A negative height means that vertex
    // is off the map, and the cast below would turn it into a large one.
    const int32_t level = terrain.GetHeight(selection->column, selection->row);
    if (level < 0)
        return;
    for (const VertexSelection* vertex = selection; vertex; vertex = vertex->next)
        terrain.SetHeight(vertex->column, vertex->row, static_cast<uint8_t>(level));
}

// Writes as it goes, so a vertex next to one handled earlier averages in the new height and the
// order of the selection affects the result. Neighbours of 10, 20, 30 and 41 sum to 101 and give
// 25.
void SmoothVertices(qTerrain& terrain, const VertexSelection* selection)
{
    for (const VertexSelection* vertex = selection; vertex; vertex = vertex->next)
    {
        const int32_t c = vertex->column, r = vertex->row;
        const int32_t sum = terrain.GetHeight(c, r - 1) + terrain.GetHeight(c, r + 1) + terrain.GetHeight(c - 1, r) +
                            terrain.GetHeight(c + 1, r);
        terrain.SetHeight(c, r, static_cast<uint8_t>(std::clamp(sum / 4, 0, 255)));
    }
}

void FillHeightRange(qTerrain& terrain, const TransitionGroupList& groups, bool variations, int32_t low, int32_t high,
                     int32_t tile)
{
    if (tile < 0)
        return;
    for (int32_t row = 0; row < terrain.height; ++row)
        for (int32_t column = 0; column < terrain.width; ++column)
        {
            const int32_t height = terrain.GetHeight(column, row);
            // Both ends count, and a low above high matches no cell.
            if (low <= height && height <= high)
                PaintCell(terrain, groups, variations, column, row, tile);
        }
}

uint8_t WaterLevelOfSlider(int32_t position)
{
    // Position 0 gives 256, which the cast alone would wrap to 0; the clamp makes it 255. Position
    // 1 also gives 255, and 256 gives 0.
    return static_cast<uint8_t>(std::clamp(256 - position, 0, 255));
}

void SetWaterUnder(qTerrain& terrain, float x, float z, uint8_t level)
{
    int32_t column = 0, row = 0;
    terrain.WorldToGrid(x, z, &column, &row);
    terrain.SetWaterLevel(column, row, level);
}

void SetWaterEverywhere(qTerrain& terrain, uint8_t level)
{
    for (int32_t row = 0; row < terrain.height; ++row)
        for (int32_t column = 0; column < terrain.width; ++column)
            terrain.SetWaterLevel(column, row, level);
}
