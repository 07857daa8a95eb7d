/*
 * Checks the arithmetic behind editing in the view, with no window, device or terrain involved.
 * Most tests run a table of inputs through one function and compare the answer with a written
 * result, printing the case's name or input when they differ. Two tests follow a sequence instead:
 * one replays button clicks on a fresh options object, the other toggles vertices in and out of
 * one linked list. The last test seeds the shared random generator, so its expected draw holds
 * only if nothing else draws in between.
 */
#include "editor/ObjectEditOptions.h"
#include "editor/VertexSelection.h"
#include "editor/ViewEditRules.h"

#include "core/Random.h"
#include "core/RayHit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

//! Vertices of a grid 10 apart, x growing with the column and z shrinking with the row,
//! all at height 0 but vertex (3, 3), which stands 6 high.
Vector3 GridVertex(int32_t column, int32_t row)
{
    // The one raised vertex makes distance in space differ from distance on the map: (3, 3) lies
    // at (30, 6, -30), so a point on the ground is at least 6 away from it.
    return Vector3(static_cast<float>(column) * 10.0f, column == 3 && row == 3 ? 6.0f : 0.0f,
                   static_cast<float>(-row) * 10.0f);
}

// Distance is measured in space, and a later corner wins only when strictly nearer. For (26, 0,
// -26) the squared distances are 72, 52, 68 and 52: the second beats the first, the fourth merely
// equals it, and without its height the third would win with 32.
TEST(ViewEditRulesTest, SnapTakesTheNearestCornerAndTiesKeepTheEarlier)
{
    struct Case
    {
        const char* name;
        Vector3 point;
        GridCell corner;
    };
    // Cell (2, 2) has the corners (20, -20), (30, -20), (30, -30) and (20, -30); (3, 3)
    // stands raised.
    const Case cases[] = {
        {"near the first corner", {21, 0, -22}, {2, 2}},
        {"near the second", {28, 0, -21}, {3, 2}},
        {"near the fourth", {22, 0, -29}, {2, 3}},
        {"the raised third loses; the second and fourth alike keep the second", {26, 0, -26}, {3, 2}},
        {"near the third in 3D", {29, 5, -29}, {3, 3}},
        {"the first and the second alike", {25, 0, -20}, {2, 2}},
        {"the middle: three alike keep the first", {25, 0, -25}, {2, 2}},
        {"the third and the fourth alike keep the third", {25, 3, -30}, {3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestCellCorner(2, 2, c.point, GridVertex), c.corner) << c.name;
}

TEST(ViewEditRulesTest, AxisRotationHasTheRowsOfItsAngles)
{
    struct Case
    {
        const char* name;
        float ax, ay, az;
        // Element k is row k / 3, column k % 3, the order in which m[k] reads the matrix.
        float rows[9];
    };
    // The last case fixes how the turns combine: the matrix is the z turn times the y turn times
    // the x turn. Row 2 shows it: (sin 45, -sin 30 * cos 45, cos 30 * cos 45) is (0.707107,
    // -0.353553, 0.612372).
    const Case cases[] = {
        {"about x", kPi / 2, 0, 0, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
        {"about y", 0, kPi / 2, 0, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
        {"about z", 0, 0, kPi / 2, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
        {"all three",
         kPi / 6,
         kPi / 4,
         kPi / 3,
         {0.353553f, 0.926777f, 0.126826f, -0.612372f, 0.126826f, 0.780330f, 0.707107f, -0.353553f, 0.612372f}},
    };
    for (const Case& c : cases)
    {
        const Matrix3 m = AxisRotation(c.ax, c.ay, c.az);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(m[k], c.rows[k], 1e-5f) << c.name << " element " << k;
        // A turn keeps lengths: its rows are unit vectors at right angles.
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
            {
                const float dot = m.at(a, 0) * m.at(b, 0) + m.at(a, 1) * m.at(b, 1) + m.at(a, 2) * m.at(b, 2);
                EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f) << c.name;
            }
    }
    // A heading turns the model's +z towards (sin a, 0, cos a).
    const Matrix3 heading = AxisRotation(0, 0.5f, 0);
    EXPECT_NEAR(heading.at(2, 0), std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(heading.at(2, 2), std::cos(0.5f), 1e-6f);
}

TEST(ViewEditRulesTest, DragsTurnAndScaleInSnappedSteps)
{
    struct AngleCase
    {
        int32_t dx;
        bool snap;
        float angle;
    };
    // A snapped angle is not the free one rounded to the nearest step: 100 pixels turn 1/3 radian
    // freely, about 19 degrees, yet one whole 45 degree step with snap. 20 pixels give no step,
    // 300 give five, and the sign follows the drag.
    for (const AngleCase& c :
         {AngleCase{100, false, 100.0f / 300.0f}, AngleCase{100, true, kPi / 4}, AngleCase{20, true, 0.0f},
          AngleCase{-100, true, -kPi / 4}, AngleCase{300, true, 5 * kPi / 4}})
        EXPECT_FLOAT_EQ(DragAngle(c.dx, c.snap), c.angle) << c.dx << " snap " << c.snap;

    struct ScaleCase
    {
        int32_t dy;
        bool snap;
        float change;
    };
    // 300 pixels change the scale by 1. Snap cuts towards zero to halves: 140 pixels are 0.467 and
    // give 0, and -160 are -0.533 and give -0.5, not -1.
    for (const ScaleCase& c : {ScaleCase{150, false, 0.5f}, ScaleCase{140, true, 0.0f}, ScaleCase{150, true, 0.5f},
                               ScaleCase{-160, true, -0.5f}, ScaleCase{-600, true, -2.0f}})
        EXPECT_FLOAT_EQ(DragScaleChange(c.dy, c.snap), c.change) << c.dy << " snap " << c.snap;

    float scale = 0.5f;
    EXPECT_TRUE(DraggedScale(0.5f, 0.25f, &scale));
    EXPECT_FLOAT_EQ(scale, 0.75f);
    // Down to 0 or to 0.001 the drag stops changing it.
    scale = 0.5f;
    EXPECT_FALSE(DraggedScale(0.5f, -0.5f, &scale));
    EXPECT_FALSE(DraggedScale(0.5f, -0.499f, &scale));
    // A refused drag must leave the output untouched, hence the exact comparison.
    EXPECT_EQ(scale, 0.5f);
    // 0.5 - 0.498 leaves 0.002, just above the limit, and is accepted.
    EXPECT_TRUE(DraggedScale(0.5f, -0.498f, &scale));
}

TEST(ViewEditRulesTest, ScalePercentagesStayWithinOneToFiveHundred)
{
    struct Case
    {
        const char* text;
        int32_t value;
        // The text to put in place of what was typed, or empty when the typed text may stay.
        const char* replacement;
    };
    // Text without a number counts as 1, and a number too long for 64 bits still ends at 500. A
    // leading blank or a trailing percent sign does not make the text be replaced, as long as its
    // number is in range.
    const Case cases[] = {
        {"0", 1, "1"},
        {"900", 500, "500"},
        {"-5", 1, "1"},
        {"", 1, "1"},
        {"abc", 1, "1"},
        {"1", 1, ""},
        {"500", 500, ""},
        {"501", 500, "500"},
        {"150%", 150, ""},
        {" 75", 75, ""},
        {"99999999999999999999", 500, "500"},
    };
    for (const Case& c : cases)
    {
        const ObjectEditOptions::Percent percent = ObjectEditOptions::ReadPercent(c.text);
        EXPECT_EQ(percent.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(percent.replacement, c.replacement) << '"' << c.text << '"';
    }
}

TEST(ViewEditRulesTest, AxisButtonsAreRememberedPerSubMode)
{
    // Up and Down name the state a button has after the click, not the mouse movement.
    enum Step
    {
        Place,
        Move,
        Rotate,
        Scale,
        XUp,
        XDown,
        YUp,
        YDown,
        ZUp,
        ZDown,
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        // What the buttons display now, then the states kept for movement and for rotation, which
        // may differ from the display.
        AxisStates shown, move, rotation;
        bool axesEnabled;
    };
    const AxisStates xz{true, false, true}, y{false, true, false};
    // Movement treats y and the pair x, z as exclusive, while rotation lets them combine. In the
    // case where each sub-mode keeps its own, ZUp leaves x alone for movement, Rotate brings up y,
    // XDown adds x to it, and the second Move shows x alone again.
    const Case cases[] = {
        {"at start", {}, xz, xz, y, false},
        {"movement brings its own back", {Move}, xz, xz, y, true},
        {"rotation brings its own back", {Rotate}, y, xz, y, true},
        {"moving along x alone", {Move, ZUp}, {true, false, false}, {true, false, false}, y, true},
        {"y in movement releases x and z", {Move, YDown}, y, y, y, true},
        {"y released again presses x and z", {Move, YDown, YUp}, xz, xz, y, true},
        {"x in movement releases y", {Move, YDown, XDown}, {true, false, false}, {true, false, false}, y, true},
        {"z in movement releases y", {Move, YDown, ZDown}, {false, false, true}, {false, false, true}, y, true},
        {"rotation remembers each alone",
         {Rotate, XDown, YUp, ZDown},
         {true, false, true},
         xz,
         {true, false, true},
         true},
        {"each sub-mode keeps its own",
         {Move, ZUp, Rotate, XDown, Move},
         {true, false, false},
         {true, false, false},
         {true, true, false},
         true},
        {"placing only shows the click", {Place, YDown}, {true, true, true}, xz, y, false},
        {"scaling disables the buttons", {Move, ZUp, Scale}, {true, false, false}, {true, false, false}, y, false},
    };
    for (const Case& c : cases)
    {
        // A new object for each case, as the remembered states would otherwise carry over into the
        // next one.
        ObjectEditOptions options;
        for (Step step : c.steps)
            switch (step)
            {
            case Place:
                options.ChooseSubMode(ObjectSubMode::Place);
                break;
            case Move:
                options.ChooseSubMode(ObjectSubMode::Move);
                break;
            case Rotate:
                options.ChooseSubMode(ObjectSubMode::Rotate);
                break;
            case Scale:
                options.ChooseSubMode(ObjectSubMode::Scale);
                break;
            case XUp:
            case XDown:
                options.ClickX(step == XDown);
                break;
            case YUp:
            case YDown:
                options.ClickY(step == YDown);
                break;
            case ZUp:
            case ZDown:
                options.ClickZ(step == ZDown);
                break;
            }
        EXPECT_EQ(options.Shown(), c.shown) << c.name;
        EXPECT_EQ(options.RememberedMove(), c.move) << c.name;
        EXPECT_EQ(options.RememberedRotation(), c.rotation) << c.name;
        EXPECT_EQ(options.AxesEnabled(), c.axesEnabled) << c.name;
        EXPECT_EQ(options.RandomChecksEnabled(), options.SubMode() == ObjectSubMode::Place) << c.name;
    }
}

TEST(ViewEditRulesTest, ABrushPressSelectsItsVerticesAndAShiftPressThereTogglesThemOff)
{
    // Cells come column by column with the row running fastest, centred on the given cell; the
    // selection list below keeps this order.
    const std::vector<GridCell> brush = BrushCells({5, 7}, 3);
    const std::vector<GridCell> expected = {{4, 6}, {4, 7}, {4, 8}, {5, 6}, {5, 7}, {5, 8}, {6, 6}, {6, 7}, {6, 8}};
    EXPECT_EQ(brush, expected);
    EXPECT_EQ(BrushCells({5, 7}, 1), (std::vector<GridCell>{{5, 7}}));
    // The count is not cut at the map's edge: a brush of 9 about cell (0, 0) still gives 9 * 9
    // cells.
    EXPECT_EQ(BrushCells({0, 0}, 9).size(), 81u);

    VertexSelection* list = nullptr;
    ToggleVertices(list, brush);
    std::vector<GridCell> selected;
    for (const VertexSelection* v = list; v; v = v->next)
        selected.push_back({v->column, v->row});
    EXPECT_EQ(selected, expected);

    // A press one vertex over with Shift: the overlap goes, the rest joins at the end.
    ToggleVertices(list, BrushCells({6, 7}, 3));
    selected.clear();
    for (const VertexSelection* v = list; v; v = v->next)
        selected.push_back({v->column, v->row});
    EXPECT_EQ(selected, (std::vector<GridCell>{{4, 6}, {4, 7}, {4, 8}, {7, 6}, {7, 7}, {7, 8}}));
    // The list holds columns 4 and 7 here. This press removes 7 and adds 5 and 6; the next one
    // covers 4 to 6 and removes the rest, and an emptied list must be null.
    ToggleVertices(list, BrushCells({6, 7}, 3));
    ToggleVertices(list, brush);
    EXPECT_EQ(list, nullptr);

    ToggleVertices(list, brush);
    // Freeing also resets the caller's pointer, so no dangling list is left behind.
    FreeVertexSelection(list);
    EXPECT_EQ(list, nullptr);
}

TEST(ViewEditRulesTest, TileGroupsAreLaidRowByRowFromTheCursor)
{
    // Here the column runs fastest, the other way round from BrushCells.
    EXPECT_EQ(GroupCells({10, 20}, 3, 2),
              (std::vector<GridCell>{{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}}));
    EXPECT_TRUE(GroupCells({0, 0}, 0, 4).empty());
}

TEST(ViewEditRulesTest, DraggedVerticesMoveHalfAStepAPixelWithinTheBytes)
{
    struct Case
    {
        int32_t height;
        int32_t delta;
        int32_t result;
    };
    // Half the drag is cut towards zero and subtracted: -7 becomes 3 steps up, and -1 none. The
    // result -1 marks a vertex already at 255 or 0 that the drag would push further, while a drag
    // of 0 returns the height itself.
    const Case cases[] = {
        {10, -7, 13}, {10, 7, 7}, {255, -7, -1}, {254, -2, 255}, {0, 3, -1}, {1, 3, 0}, {100, 0, 100}, {10, -1, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggedHeight(c.height, c.delta), c.result) << c.height << " by " << c.delta;
}

TEST(ViewEditRulesTest, PicksThatHitNothingGiveNoPlace)
{
    // A distance of 0 counts as a miss just like kNoHit, whereas a very distant hit is still a
    // place.
    EXPECT_FALSE(PickFound(0.0f));
    EXPECT_FALSE(PickFound(kNoHit));
    EXPECT_TRUE(PickFound(0.5f));
    EXPECT_TRUE(PickFound(1e30f));
}

TEST(ViewEditRulesTest, RandomGroupPlacePicksAmongTheSelectedTypesGroup)
{
    // Entries 0, 2 and 5 form group 0; 1 and 4 group 1; 3 group 2.
    const std::vector<int32_t> groups = {0, 1, 0, 2, 1, 0};
    struct Case
    {
        int32_t selected;
        int draw;
        int32_t entry;
    };
    // The draw modulo the group's size picks the member in list order: selecting 4 with draw 7
    // gives 7 % 2 = 1, the second of entries 1 and 4. A selection outside the list gives -1.
    const Case cases[] = {{2, 0, 0}, {2, 1, 2},     {0, 2, 5},  {5, 3, 0},
                          {4, 7, 4}, {3, 32767, 3}, {6, 0, -1}, {-1, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(RandomGroupEntry(groups, c.selected, c.draw), c.entry) << c.selected << " draw " << c.draw;

    // With the generator seeded, the draw it makes decides: seed 7 draws 19564 first.
    SeedRand(7);
    const int draw = Rand();
    EXPECT_EQ(draw, 19564);
    // 19564 % 3 is 1, the second member of group 0, which is entry 2.
    EXPECT_EQ(RandomGroupEntry(groups, 2, draw), 2);

    // The draw is taken modulo 32000 and divided by 32000, so the result starts again at 0 and
    // stays below 1.
    EXPECT_EQ(UnitDraw(0), 0.0f);
    EXPECT_EQ(UnitDraw(32000), 0.0f);
    EXPECT_FLOAT_EQ(UnitDraw(31999), 0.99996875f);
    EXPECT_FLOAT_EQ(UnitDraw(16000), 0.5f);
}
} // namespace
