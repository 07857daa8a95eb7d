/*
 * Drives the editor's terrain tools through their buttons, slider and range dialog, then reads the
 * results from the live terrain. One test changes heights, tiles and water in turn, then saves the
 * map and opens it again to compare. The other flies between patches and checks that showing a
 * water level does not write it. The helpers work on the one open area held by the global forms,
 * so selection, camera and chosen tile carry over from step to step.
 */
#include "EditorDemoSession.h"

#include "editor/Fillrangeunit.h"
#include "editor/Mapunit.h"
#include "editor/VertexSelection.h"
#include "editor/Viewunit.h"

#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
//! The height and water tools of the Terrain page and Fill Height Range of the Tiles page,
//! through their buttons on the demo area.
class TerrainToolsTest : public EditorDemoTest
{
public:
    void TearDown() override
    {
        ViewForm->ClearVertexSelection();
        // The next test finds the demo area as it was.
        OpenDemoArea(true);
    }

    // Looked up on each call, so it also gives the right terrain after another map has been
    // opened.
    static qTerrain& Terrain() { return *ViewForm->terrain; }
    static void Select(std::vector<GridCell> cells)
    {
        // The click has to come before the toggling: toggling flips cells, so one still selected
        // from an earlier step would be switched off.
        MainForm->SpeedButton11->click();
        ToggleVertices(ViewForm->vertexSelection, cells);
    }
    static void FillRange(const std::string& low, const std::string& high)
    {
        // The handler is registered before the click because the dialog opens during it. The
        // strings are captured by value, so the handler does not depend on this function's
        // parameters.
        OnDialogs({[low, high](QDialog* range)
                   {
                       FillRangeForm->Edit1->setText(QString::fromStdString(low));
                       FillRangeForm->Edit2->setText(QString::fromStdString(high));
                       FillRangeForm->Button1->click();
                       (void)range;
                   }});
        MainForm->Button11->click();
    }
    static std::vector<uint16_t> ColourMap()
    {
        const qTerrain& terrain = Terrain();
        // Returns a copy, so a test can edit it into an expected result without touching the
        // terrain.
        return std::vector<uint16_t>(terrain.colorMap, terrain.colorMap + terrain.width * terrain.height);
    }
    //! Puts the camera high over the middle of patch (column, row) and lets it fly there.
    static void FlyOver(int32_t column, int32_t row)
    {
        Vector3 point;
        Terrain().GridToWorld(column * 16 + 8, row * 16 + 8, &point);
        // The camera is moved directly, but the form only reacts to the new position while frames
        // run, hence the wait.
        ViewForm->camera->position = point + Vector3(0.0f, 300.0f, 0.0f);
        WaitFrames(3);
    }
};

TEST_F(TerrainToolsTest, LevelSmoothFillAndWaterWorkThroughTheirButtonsAndAreSaved)
{
    OpenDemoArea(true);
    qTerrain& terrain = Terrain();

    terrain.SetHeight(3, 3, 50);
    terrain.SetHeight(4, 4, 90);
    Select({{3, 3}, {4, 4}});
    MainForm->SpeedButton9->click();
    EXPECT_EQ(terrain.GetHeight(3, 3), 50);
    // Both cells end at 50, so levelling does not use their mean, which would be 70.
    EXPECT_EQ(terrain.GetHeight(4, 4), 50);

    // (20, 20) between 10, 20, 30 and 41; (0, 40) on the left edge between three 8s.
    const int32_t around[][3] = {{20, 19, 10}, {20, 21, 20}, {19, 20, 30}, {21, 20, 41},
                                 {0, 39, 8},   {0, 41, 8},   {1, 40, 8}};
    for (const auto& [column, row, height] : around)
        terrain.SetHeight(column, row, static_cast<uint8_t>(height));
    Select({{20, 20}, {0, 40}});
    MainForm->SpeedButton10->click();
    // The four neighbours sum to 101, and 101 / 4 = 25.25 is stored as 25. The edge cell has only
    // three neighbours on the map and comes out as 5, not as their mean of 8.
    EXPECT_EQ(terrain.GetHeight(20, 20), 25);
    EXPECT_EQ(terrain.GetHeight(0, 40), 5);
    MainForm->SpeedButton11->click();

    // A height no cell has, given to three cells, is the only one Fill paints.
    int32_t unused = 0;
    // The search covers all three height bytes of each cell. It stops at 256 if every value is
    // taken, and the assertion then ends the test before that number is cast to a byte.
    for (; unused < 256; ++unused)
        if (std::find(terrain.heightMap, terrain.heightMap + terrain.width * terrain.height * 3, unused) ==
            terrain.heightMap + terrain.width * terrain.height * 3)
            break;
    ASSERT_LT(unused, 256);
    const int32_t marked[][2] = {{30, 30}, {31, 30}, {200, 100}};
    for (const auto& [column, row] : marked)
        terrain.SetHeight(column, row, static_cast<uint8_t>(unused));
    MainForm->selectedTile = 17;
    std::vector<uint16_t> expected = ColourMap();
    for (const auto& [column, row] : marked)
        expected[row * terrain.width + column] = 17;
    FillRange(std::to_string(unused), std::to_string(unused));
    EXPECT_EQ(ColourMap(), expected);
    // With the low bound above the high one the range is empty, so no tile may change.
    FillRange("100", "99");
    EXPECT_EQ(ColourMap(), expected);

    // The slider sets the patch under the camera; Set Water Globally every patch.
    MainForm->FlyRButton->click();
    FlyOver(2, 2);
    MainForm->TrackBar1->setValue(200);
    // The slider runs against the level: 256 - 200 = 56, and 230 below gives 26.
    EXPECT_EQ(terrain.GetWaterLevel(2 * 16, 2 * 16), 56);
    EXPECT_NE(terrain.GetWaterLevel(5 * 16, 5 * 16), 56);
    // This sets only the patch under the camera; the button then copies the level to the rest.
    MainForm->TrackBar1->setValue(230);
    MainForm->Button8->click();
    for (int32_t patch = 0; patch < terrain.patchesX * terrain.patchesZ; ++patch)
        ASSERT_EQ(terrain.waterMap[patch], 26) << patch;

    SaveMapAs("maps/tools.mpb");
    // The file name must be set before FileOpen, which takes it as the user's choice.
    chosenFile = "maps/tools.mpb";
    MainForm->FileOpen();
    ASSERT_EQ(shown, std::vector<std::string>{});
    // The terrain is fetched anew because opening a file may replace the object that the earlier
    // reference names.
    qTerrain& reopened = Terrain();
    EXPECT_EQ(reopened.GetHeight(3, 3), 50);
    EXPECT_EQ(reopened.GetHeight(4, 4), 50);
    EXPECT_EQ(reopened.GetHeight(20, 20), 25);
    EXPECT_EQ(reopened.GetHeight(0, 40), 5);
    EXPECT_EQ(ColourMap(), expected);
    EXPECT_EQ(reopened.GetWaterLevel(0, 0), 26);
    EXPECT_EQ(reopened.GetWaterLevel(255, 255), 26);
}

TEST_F(TerrainToolsTest, FlyingOverPatchesMovesTheSliderAndChangesNoLevel)
{
    OpenDemoArea(true);
    qTerrain& terrain = Terrain();
    // Patches per row, so across + 1 is the patch in column 1 of row 1.
    const int32_t across = terrain.width / 16;
    terrain.waterMap[across + 1] = 40;
    terrain.waterMap[across + 2] = 100;
    // A level a water picture may give, beyond what the slider shows.
    terrain.waterMap[across + 3] = 300;
    MainForm->FlyRButton->click();
    struct Case
    {
        int32_t column, row;
        int slider;
    };
    // Levels 40 and 100 show as 256 - 40 = 216 and 256 - 100 = 156. For 300 the result would be
    // -44, so the slider stops at 0. Writing that position back would turn 300 into 256, which the
    // checks below would catch. The last case returns to the first patch to show that its level
    // survived the trip.
    const Case cases[] = {{1, 1, 216}, {2, 1, 156}, {3, 1, 0}, {1, 1, 216}};
    for (const Case& test : cases)
    {
        FlyOver(test.column, test.row);
        EXPECT_EQ(MainForm->TrackBar1->value(), test.slider) << test.column << ", " << test.row;
        EXPECT_EQ(terrain.waterMap[across + 1], 40);
        EXPECT_EQ(terrain.waterMap[across + 2], 100);
        EXPECT_EQ(terrain.waterMap[across + 3], 300);
    }
}
} // namespace
