/*
 * Checks the rules that paint ground, transitions, heights and water on a small map, and the
 * window-independent logic for editing transition groups. In a transition group slot 0 holds the
 * base ground, slot 1 the second ground and the higher slots the tiles laid between them. The map
 * tests set cells directly, call one rule function and read the cells back, so the expected
 * numbers depend on the groups each test adds first. The last test drives TransitionEditing over a
 * plain list, where calls build on the state left by earlier ones.
 */
#include "editor/TileRules.h"
#include "editor/TransitionEditing.h"

#include "core/Random.h"
#include "patch/TerrainWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
//! A group whose slots are all empty, with the given first entries.
TransitionGroup::Slots FirstEntries(const std::vector<std::pair<int32_t, int32_t>>& slotTiles)
{
    TransitionGroup::Slots tiles;
    for (auto& slot : tiles)
        slot.fill(-1);
    for (auto [slot, tile] : slotTiles)
        tiles[slot][0] = tile;
    return tiles;
}

//! Base tile 1, second ground 2, transition slot s holding tile 10 + s; in the three-tile
//! form only slots 2 to 4.
TransitionGroup::Slots Blend(bool full)
{
    std::vector<std::pair<int32_t, int32_t>> entries = {{0, 1}, {1, 2}};
    // Runs to slot 13 in the full form and to slot 4 in the three-tile form. A painted tile thus
    // tells which slot it came from: 18 can only be slot 8.
    for (int32_t slot = 2; slot < (full ? 14 : 5); ++slot)
        entries.emplace_back(slot, 10 + slot);
    return FirstEntries(entries);
}

//! A 32 x 32 map of tile 0 at height 0 with tiles 0 to 29, cells 2 units wide.
class TileRulesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Numbers 0 to 29 exist, so 30 is the first without a picture; the PaintCell test relies
        // on that.
        for (int32_t n = 0; n < 30; ++n)
            world.AddTile(n);
        world.Build();
    }

    qTerrain& terrain() { return *world.terrain; }
    int32_t Tile(int32_t column, int32_t row) { return terrain().GetTile(column, row); }
    // The whole map row by row, so that a test can compare it before and after an operation.
    std::vector<int32_t> Tiles()
    {
        std::vector<int32_t> tiles;
        for (int32_t row = 0; row < 32; ++row)
            for (int32_t column = 0; column < 32; ++column)
                tiles.push_back(Tile(column, row));
        return tiles;
    }
    // Writes the cells straight into the terrain, with no group rule or random choice as in
    // PaintCell.
    void Fill(int32_t tile)
    {
        for (int32_t row = 0; row < 32; ++row)
            for (int32_t column = 0; column < 32; ++column)
                terrain().SetTile(column, row, static_cast<uint16_t>(tile));
    }

    TerrainWorld world{32, 32};
    TransitionGroupList groups;
};

TEST_F(TileRulesTest, GenerateTransitionsTakesTheFirstOfTwelveCasesInBothForms)
{
    // These names index kOffsets, so both must keep the same order: four sides first, then four
    // diagonals. L, A, R and B are left, above, right and below.
    enum
    {
        L,
        A,
        R,
        B,
        AL,
        AR,
        BR,
        BL
    };
    // Column offset, then row offset. Rows grow downwards, so above is row -1.
    constexpr int32_t kOffsets[8][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    struct Case
    {
        const char* what;
        std::vector<int> second;
        int32_t fullSlot, threeTileSlot;
    };
    // The table follows the order of the tests: pairs of adjoining sides, then single sides, then
    // diagonals. The painted tile is 10 + slot, so left and above gives 20 in the full form and 12
    // in the three-tile form. The three-tile form keeps one tile per kind: slot 2 for two sides, 3
    // for one side and 4 for a diagonal.
    const Case cases[] = {
        {"left and above", {L, A}, 10, 2},
        {"above and right", {A, R}, 11, 2},
        {"right and below", {R, B}, 13, 2},
        {"below and left", {B, L}, 12, 2},
        {"left", {L}, 8, 3},
        {"above", {A}, 9, 3},
        {"right", {R}, 6, 3},
        {"below", {B}, 7, 3},
        {"above-left only", {AL}, 5, 4},
        {"above-right only", {AR}, 4, 4},
        {"below-right only", {BR}, 2, 4},
        {"below-left only", {BL}, 3, 4},
        {"left, above and right: the first case", {L, A, R}, 10, 2},
        {"left and right: no pair, left first", {L, R}, 8, 3},
        {"a side beats a diagonal", {AL, B}, 7, 3},
        {"no second ground", {}, -1, -1},
    };
    for (bool full : {true, false})
        for (const Case& test : cases)
        {
            // Add appends, and painted transitions stay on the map, so group list and cells are
            // both reset before each case.
            groups.Clear();
            groups.Add(Blend(full), "1 to 2");
            Fill(0);
            // The one cell of base ground, well inside the map so that no border takes part.
            terrain().SetTile(8, 8, 1);
            for (int n : test.second)
                terrain().SetTile(8 + kOffsets[n][0], 8 + kOffsets[n][1], 2);
            GenerateTransitions(terrain(), groups, true);
            const int32_t slot = full ? test.fullSlot : test.threeTileSlot;
            // Slot -1 in the table means that no case applies and the cell keeps base tile 1.
            EXPECT_EQ(Tile(8, 8), slot < 0 ? 1 : 10 + slot) << test.what << (full ? " (full)" : " (three-tile)");
            // Transitions are laid on the base side; the second-ground cells must keep tile 2.
            for (int n : test.second)
                EXPECT_EQ(Tile(8 + kOffsets[n][0], 8 + kOffsets[n][1]), 2) << test.what;
        }
}

TEST_F(TileRulesTest, BorderCellsCountTheOutsideOnlyWithAnEmptySecondGroundEntry)
{
    TransitionGroup::Slots filled = Blend(true);
    // Fills all twenty entries of slot 1. While one of them is empty, a neighbour outside the map
    // counts as second ground; this variant leaves none empty.
    filled[1].fill(2);
    struct Case
    {
        const char* what;
        TransitionGroup::Slots tiles;
        int32_t column, row;
        int32_t tile;
    };
    // At (0, 5) the outside lies on the left, which is slot 8 and tile 18. At (0, 0) it lies left
    // and above, slot 10 and tile 20. At (7, 31) one side in the three-tile form is slot 3, tile
    // 13.
    const Case cases[] = {
        {"left edge, empty slot-1 entries: outside on the left", Blend(true), 0, 5, 18},
        {"top-left corner: left and above", Blend(true), 0, 0, 20},
        {"bottom edge, three-tile form: one side", Blend(false), 7, 31, 13},
        {"right edge with slot 1 full: nothing", filled, 31, 5, 1},
    };
    for (const Case& test : cases)
    {
        groups.Clear();
        groups.Add(test.tiles, "1 to 2");
        Fill(0);
        terrain().SetTile(test.column, test.row, 1);
        GenerateTransitions(terrain(), groups, false);
        EXPECT_EQ(Tile(test.column, test.row), test.tile) << test.what;
    }
}

TEST_F(TileRulesTest, LaterGroupsPaintAgainAndClearTransitionsUndoesThem)
{
    // A patch of second ground in base ground, with one cell of an unrelated tile.
    Fill(1);
    for (int32_t row = 10; row < 14; ++row)
        for (int32_t column = 10; column < 15; ++column)
            terrain().SetTile(column, row, 2);
    // Tile 25 is in no slot, so neither painting nor clearing may touch it.
    terrain().SetTile(20, 20, 25);
    // The base ground has the single tile 1, so clearing can give back exactly this picture of the
    // map.
    const std::vector<int32_t> before = Tiles();

    groups.Add(Blend(true), "1 to 2");
    GenerateTransitions(terrain(), groups, true);
    EXPECT_EQ(Tile(9, 9), 12);   // above-left of the patch: second ground only below-right
    EXPECT_EQ(Tile(9, 11), 16);  // left of the patch: second ground on its right
    EXPECT_EQ(Tile(15, 14), 15); // diagonally below-right of the patch's corner
    EXPECT_EQ(Tile(12, 9), 17);  // above the patch: second ground below
    EXPECT_EQ(Tile(12, 12), 2);
    EXPECT_EQ(Tile(20, 20), 25);
    ClearTransitions(terrain(), groups, true);
    EXPECT_EQ(Tiles(), before);

    // A three-tile group's scan stops at its empty slot 5: tile 25 in slot 6 is no
    // transition tile.
    TransitionGroup::Slots three = Blend(false);
    // The cell at (20, 20) holds tile 25. If the scan went past the gap, ClearTransitions would
    // turn that cell into base ground and the comparison with the earlier map would fail.
    three[6][0] = 25;
    groups.Clear();
    groups.Add(three, "1 to 2");
    // Second ground on one side is slot 3 here: the first group would lay 13, this one lays 4.
    // Getting 4 shows that the first group's tile does not keep this group from treating the cell
    // as base ground.
    groups.Add(FirstEntries({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}), "1 to 2");
    GenerateTransitions(terrain(), groups, true);
    EXPECT_EQ(Tile(9, 11), 4); // both act: the later group paints last
    ClearTransitions(terrain(), groups, true);
    EXPECT_EQ(Tiles(), before);
}

TEST_F(TileRulesTest, VariationsOfGroundFollowTheirWeightsWithAFixedSeed)
{
    // Slot 0 lists tiles 1 to 20 in entries 0 to 19.
    TransitionGroup::Slots tiles = Blend(true);
    for (int32_t entry = 0; entry < 20; ++entry)
        tiles[0][entry] = 1 + entry;
    groups.Add(tiles, "1 to 2");
    // A fixed seed makes the counts the same on each run, so the tolerance below cannot fail now
    // and then.
    SeedRand(20261217);
    std::array<int, 30> seen{};
    for (int32_t row = 0; row < 100; ++row)
        for (int32_t column = 0; column < 100; ++column)
        {
            // The 100 x 100 steps wrap round the 32 x 32 map. Cells are painted several times, but
            // each result is counted before the next paint.
            const int32_t at = column % 32, down = row % 32;
            PaintCell(terrain(), groups, true, at, down, 1);
            ++seen[Tile(at, down)];
        }
    // Percentages for entries 0 to 5, together 100. Of 10,000 paints, seen / 100.0 is a
    // percentage; for a share of 50 its standard deviation is 0.5 points, so a tolerance of 2
    // points is wide.
    const double expected[] = {50, 30, 5, 5, 5, 5};
    for (int entry = 0; entry < 6; ++entry)
        EXPECT_NEAR(seen[1 + entry] / 100.0, expected[entry], 2.0) << "entry " << entry;
    // The remaining entries are filled too, yet must not come up even once.
    for (int entry = 6; entry < 20; ++entry)
        EXPECT_EQ(seen[1 + entry], 0) << "entry " << entry;
}

TEST_F(TileRulesTest, PaintCellChoosesAmongFilledEntriesOrKeepsTheTile)
{
    TransitionGroup::Slots tiles = FirstEntries({{0, 1}, {1, 2}, {2, 12}, {3, 13}, {4, 14}});
    tiles[0][1] = 3;
    tiles[0][7] = 7; // found, but entries 6 to 19 of a ground slot are never chosen
    tiles[1].fill(-1);
    tiles[1][9] = 9; // a ground slot with entries 0 to 5 empty keeps the tile
    // An entry far past the first six, but in a transition slot: the case for tile 14 expects 16
    // to be chosen too, so the limit to entries 0 to 5 holds for the ground slots.
    tiles[4][13] = 16;
    groups.Add(tiles, "1 to 2");
    SeedRand(7);
    struct Case
    {
        const char* what;
        int32_t tile;
        bool variations;
        std::vector<int32_t> possible;
    };
    // The last column lists what the cell may hold after many paints. For tile 30 and for -1
    // nothing is painted, so the cell keeps the 0 it was given beforehand.
    const Case cases[] = {
        {"ground with two entries", 1, true, {1, 3}},
        {"ground found past entry 5", 7, true, {1, 3}},
        {"ground slot without entries 0 to 5", 9, true, {9}},
        {"transition slot with two entries", 14, true, {14, 16}},
        {"in no group", 20, true, {20}},
        {"variations off", 1, false, {1}},
        {"a tile with no picture", 30, true, {0}},
        {"no tile", -1, true, {0}},
    };
    for (const Case& test : cases)
    {
        std::vector<int32_t> got;
        // Repeated so that both tiles of a two-entry slot turn up; one paint could show just one
        // of them.
        for (int k = 0; k < 200; ++k)
        {
            // Back to 0 before each paint, or a refused paint would show the tile of the previous
            // round.
            terrain().SetTile(3, 3, 0);
            PaintCell(terrain(), groups, test.variations, 3, 3, test.tile);
            if (std::find(got.begin(), got.end(), Tile(3, 3)) == got.end())
                got.push_back(Tile(3, 3));
        }
        // The tiles are found in random order, while the expected lists are ascending.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, test.possible) << test.what;
    }
}

TEST_F(TileRulesTest, PickerHidesLaterGroupMembersAndTransitionTiles)
{
    TileGroupList tileGroups;
    tileGroups.Add(2, 2, {20, 21, 22, 23});
    tileGroups.Add(2, 1, {5, 6});
    TransitionGroup::Slots three = Blend(false); // slots 2 to 4: tiles 12 to 14
    three[6][0] = 25;                            // past the empty slot 5: not a transition tile
    groups.Add(three, "1 to 2");

    // Gone from the 30 tiles are 6 and 21 to 23, the later members of the tile groups, and the
    // transition tiles 12 to 14. That leaves 23; the second call brings the three transition tiles
    // back and lists 26.
    const std::vector<int32_t> hidden = PickerTiles(30, tileGroups, groups, false);
    EXPECT_EQ(hidden, (std::vector<int32_t>{0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 15,
                                            16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 29}));
    const std::vector<int32_t> shown = PickerTiles(30, tileGroups, groups, true);
    EXPECT_EQ(shown, (std::vector<int32_t>{0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13,
                                           14, 15, 16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 29}));

    struct Case
    {
        int32_t listed, rows, maximum;
    };
    // The results fit listed / 3 rounded down, less rows - 1, and not below 0. For 23 tiles in 6
    // rows, 23 / 3 gives 7, less 5 is 2; for 17 in 7 rows, 5 less 6 is held at 0.
    const Case cases[] = {{0, 6, 0},  {14, 6, 0}, {15, 6, 0}, {18, 6, 1}, {23, 6, 2},
                          {17, 7, 0}, {18, 7, 0}, {21, 7, 1}, {26, 7, 2}};
    for (const Case& test : cases)
        EXPECT_EQ(PickerScrollMaximum(test.listed, test.rows), test.maximum)
            << test.listed << " listed in " << test.rows << " rows";
}

TEST_F(TileRulesTest, DeletedTilesLowerHigherNumbersEverywhere)
{
    for (int32_t column = 0; column < 10; ++column)
        terrain().SetTile(column, 0, static_cast<uint16_t>(column));
    // Slot 3 is left empty on purpose, to put slot 4 behind a gap.
    TransitionGroup::Slots tiles = FirstEntries({{0, 5}, {1, 9}, {2, 7}, {4, 8}});
    tiles[0][1] = 4;
    groups.Add(tiles, "5 to 9");
    TileGroupList tileGroups;
    tileGroups.Add(2, 1, {6, 7});

    // Removes one number from 5 on: tiles 5 and above drop by one and lower ones stay. The deleted
    // tile's own cells therefore become 4, the same as the cells that held 4 already.
    LowerTileNumbers(terrain(), groups, tileGroups, 5, 1);
    std::vector<int32_t> row0;
    for (int32_t column = 0; column < 10; ++column)
        row0.push_back(Tile(column, 0));
    EXPECT_EQ(row0, (std::vector<int32_t>{0, 1, 2, 3, 4, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Tile(5, 5), 0);
    const TransitionGroup& group = *groups.First();
    EXPECT_EQ(group.tiles[0][0], 4);
    EXPECT_EQ(group.tiles[0][1], 4);
    EXPECT_EQ(group.tiles[1][0], 8);
    EXPECT_EQ(group.tiles[2][0], 6);
    EXPECT_EQ(group.tiles[4][0], 8); // past the empty slot 3: left as it was
    EXPECT_EQ(group.tiles[0][2], -1);
    EXPECT_EQ(tileGroups.First()->ids, (std::vector<int32_t>{5, 6}));

    // Tile 0 deleted: nothing goes below 0.
    LowerTileNumbers(terrain(), groups, tileGroups, 0, 2);
    // Here two numbers go, starting at 0: a cell with 3 becomes 1, a cell with 0 is held at 0
    // instead of -2, and the tile group's 5 and 6 become 3 and 4.
    EXPECT_EQ(Tile(0, 0), 0);
    EXPECT_EQ(Tile(3, 0), 1);
    EXPECT_EQ(tileGroups.First()->ids, (std::vector<int32_t>{3, 4}));
}

//! The selection of the vertices in order.
class Selection
{
public:
    Selection(std::initializer_list<GridCell> cells)
    {
        // Points at the link to fill next, so the vertices are appended and keep their given
        // order. LevelVertices and SmoothVertices both give results that depend on it.
        VertexSelection** tail = &list;
        for (GridCell cell : cells)
        {
            *tail = new VertexSelection{cell.column, cell.row, nullptr};
            tail = &(*tail)->next;
        }
    }
    // The object owns its nodes. In a call such as LevelVertices(ground, Selection{...}.list) the
    // temporary lives to the end of the full expression, so the list is still there while the
    // function runs.
    ~Selection() { FreeVertexSelection(list); }
    VertexSelection* list = nullptr;
};

TEST_F(TileRulesTest, LevelTakesTheFirstVertexAndSmoothIsSequential)
{
    qTerrain& ground = terrain();
    ground.SetHeight(3, 3, 50);
    ground.SetHeight(4, 4, 90);
    LevelVertices(ground, Selection{{3, 3}, {4, 4}}.list);
    EXPECT_EQ(ground.GetHeight(3, 3), 50);
    EXPECT_EQ(ground.GetHeight(4, 4), 50);
    // Raised again so that the same two vertices in the opposite order level to 90 instead of 50.
    ground.SetHeight(4, 4, 90);
    LevelVertices(ground, Selection{{4, 4}, {3, 3}}.list);
    EXPECT_EQ(ground.GetHeight(3, 3), 90);
    // A null list stands for an empty selection and changes nothing.
    LevelVertices(ground, nullptr);
    EXPECT_EQ(ground.GetHeight(4, 4), 90);

    // (5, 5) between 10 above, 20 below, 30 left and 41 right; (6, 5) then sees its new
    // height beside 75 on its right.
    ground.SetHeight(5, 4, 10);
    ground.SetHeight(5, 6, 20);
    ground.SetHeight(4, 5, 30);
    ground.SetHeight(6, 5, 41);
    ground.SetHeight(7, 5, 75);
    // The left edge: 8 above, below and right, -1 outside.
    ground.SetHeight(0, 9, 8);
    ground.SetHeight(0, 11, 8);
    ground.SetHeight(1, 10, 8);
    ground.SetHeight(0, 10, 200);
    // A vertex takes the mean of its four neighbours, rounded down, without its own height. (5,
    // 5): 10 + 20 + 30 + 41 = 101, which gives 25. (6, 5): 0 + 0 + 25 + 75 = 100, again 25; with
    // the old 0 on its left it would be 18. (0, 10): 8 + 8 + 8 - 1 = 23, which gives 5.
    SmoothVertices(ground, Selection{{5, 5}, {6, 5}, {0, 10}}.list);
    EXPECT_EQ(ground.GetHeight(5, 5), 25);
    EXPECT_EQ(ground.GetHeight(6, 5), 25);
    EXPECT_EQ(ground.GetHeight(0, 10), 5);
}

TEST_F(TileRulesTest, FillHeightRangePaintsCellsWithinBothEnds)
{
    qTerrain& ground = terrain();
    const int32_t heights[] = {49, 50, 60, 61, 255};
    // The other cells stay at height 0, so (20, 20) is painted just when the range includes 0.
    for (int32_t k = 0; k < 5; ++k)
        ground.SetHeight(k, 0, static_cast<uint8_t>(heights[k]));
    struct Case
    {
        int32_t low, high;
        std::vector<int32_t> row0; //!< first five cells
        int32_t elsewhere;
    };
    // Both ends count: 50 to 60 takes the cells at 50 and 60 and leaves 49 and 61. A low end above
    // the high end matches nothing.
    const Case cases[] = {
        {0, 255, {3, 3, 3, 3, 3}, 3},
        {100, 99, {0, 0, 0, 0, 0}, 0},
        {50, 60, {0, 3, 3, 0, 0}, 0},
        {255, 255, {0, 0, 0, 0, 3}, 0},
    };
    for (const Case& test : cases)
    {
        Fill(0);
        FillHeightRange(ground, groups, true, test.low, test.high, 3);
        std::vector<int32_t> row0;
        for (int32_t k = 0; k < 5; ++k)
            row0.push_back(Tile(k, 0));
        EXPECT_EQ(row0, test.row0) << test.low << ".." << test.high;
        EXPECT_EQ(Tile(20, 20), test.elsewhere) << test.low << ".." << test.high;
    }
    Fill(0);
    // With tile -1 there is nothing to paint, even though the range covers the whole map.
    FillHeightRange(ground, groups, true, 0, 255, -1);
    EXPECT_EQ(Tile(20, 20), 0);
}

TEST_F(TileRulesTest, WaterSliderLevelsUnderTheCameraAndEverywhere)
{
    struct Case
    {
        int32_t position;
        int level;
    };
    // The slider runs against the level: level = 256 - position, at most 255. So 216 gives 40, and
    // position 0 gives 255 rather than 256.
    const Case cases[] = {{254, 2}, {1, 255}, {0, 255}, {256, 0}, {216, 40}, {156, 100}};
    for (const Case& test : cases)
        EXPECT_EQ(WaterLevelOfSlider(test.position), test.level) << test.position;

    // Four patches; x = column * 2 - 31, z = 31 - row * 2 is the middle of a cell.
    qTerrain& ground = terrain();
    // The middle of cell (20, 3), x = 9 and z = 25. The level goes to the patch under that point;
    // the cells checked in other patches stay at 0.
    SetWaterUnder(ground, 20 * 2 - 31, 31 - 3 * 2, 77);
    // Cell middles run from -31 to 31, so x = 100 is off the map and the call must change nothing.
    SetWaterUnder(ground, 100, 0, 99);
    EXPECT_EQ(ground.GetWaterLevel(20, 3), 77);
    EXPECT_EQ(ground.GetWaterLevel(3, 3), 0);
    EXPECT_EQ(ground.GetWaterLevel(20, 20), 0);
    SetWaterEverywhere(ground, 7);
    for (auto [column, row] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
        EXPECT_EQ(ground.GetWaterLevel(column, row), 7);
}

TEST(TransitionEditingTest, NewCopyDeleteSpinsAndPicks)
{
    TransitionGroupList groups;
    // The editing object works on this very list, so the test can check its effects through groups
    // as well.
    TransitionEditing editing(groups);
    editing.Show();
    EXPECT_EQ(editing.Current(), nullptr);
    // Without a group nothing acts.
    editing.Copy();
    editing.Delete();
    editing.SpinUp(0);
    editing.Pick(0, 5);
    EXPECT_EQ(groups.Count(), 0);
    EXPECT_EQ(editing.TileAt(0), -1);
    EXPECT_EQ(editing.Entry(0), 0);

    editing.New();
    // Names are made from entry 0 of slots 0 and 1, so a new group, whose first entries are all 0,
    // is called 0 to 0.
    EXPECT_EQ(editing.RefreshNames(), std::vector<std::string>{"0 to 0"});
    ASSERT_NE(editing.Current(), nullptr);
    EXPECT_TRUE(editing.Current()->FullForm());
    for (int32_t slot = 0; slot < 14; ++slot)
    {
        EXPECT_EQ(editing.TileAt(slot), 0);
        EXPECT_EQ(editing.Current()->tiles[slot][1], -1);
    }

    // Spins stay within entries 0 to 19.
    editing.SpinDown(2);
    EXPECT_EQ(editing.Entry(2), 0);
    // More steps than there are entries, to run into the upper limit.
    for (int k = 0; k < 25; ++k)
        editing.SpinUp(2);
    EXPECT_EQ(editing.Entry(2), 19);
    editing.SpinDown(2);
    EXPECT_EQ(editing.Entry(2), 18);

    // Picks: -1 changes nothing, 0 empties any entry but entry 0, tile + 1 sets it.
    struct Case
    {
        int32_t slot, answer;
        int32_t tile;
    };
    // Picks act on the slot's current entry, which is 18 for slot 2 and 0 for slots 0 and 1.
    // Answer 0 therefore leaves slot 0 at tile 0, but empties entry 18 of slot 2 after answer 9
    // has put tile 8 there.
    const Case picks[] = {{0, 0, 0}, {0, 6, 5}, {0, -1, 5}, {2, 9, 8}, {2, 0, -1}, {1, 4, 3}};
    for (const Case& pick : picks)
    {
        editing.Pick(pick.slot, pick.answer);
        EXPECT_EQ(editing.TileAt(pick.slot), pick.tile) << pick.slot << " " << pick.answer;
    }
    // The picks for slot 2 went to entry 18, so its entry 0 still holds the 0 from New.
    EXPECT_EQ(editing.Current()->tiles[2][0], 0);

    // A copy of the same name is chosen by its position.
    editing.Copy();
    EXPECT_EQ(groups.Count(), 2);
    EXPECT_EQ(editing.CurrentIndex(), 1);
    EXPECT_EQ(editing.RefreshNames(), (std::vector<std::string>{"5 to 3", "5 to 3"}));
    editing.Choose(0);
    // Changes the original to tile 7. The copy must keep 3, which shows that the two groups share
    // no slots.
    editing.Pick(1, 8);
    editing.Choose(1);
    // Slot 2 stood at entry 18 before the copy was made; after the change of group it is back at
    // entry 0.
    EXPECT_EQ(editing.Entry(2), 0);
    EXPECT_EQ(editing.TileAt(1), 3);
    EXPECT_EQ(editing.RefreshNames(), (std::vector<std::string>{"5 to 7", "5 to 3"}));

    // Deleting the last makes the first current; deleting the first the next.
    editing.New();
    editing.Choose(1);
    editing.Delete();
    EXPECT_EQ(editing.RefreshNames(), (std::vector<std::string>{"5 to 7", "0 to 0"}));
    // Of three groups the middle one was deleted, and the group behind it moved into position 1.
    // Deleting that one, now the last, makes position 0 current.
    EXPECT_EQ(editing.CurrentIndex(), 1);
    editing.Delete();
    EXPECT_EQ(editing.CurrentIndex(), 0);
    editing.Delete();
    EXPECT_EQ(editing.Current(), nullptr);
    EXPECT_EQ(groups.Count(), 0);
}
} // namespace
