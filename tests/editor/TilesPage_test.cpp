/*
 * Drives the editor's Tiles page through its own buttons and picture clicks and checks the forms,
 * the terrain and the files in the tile folder together. Tests set chosenFile and replaceAnswer
 * before a click to supply the file and the answer the editor asks for; messages then appear in
 * shown and questions in asked. Forms and the session folder are reached through globals and
 * statics, so a test that changes files puts them back or sets them up anew. TenTilesTest adds a
 * smaller tile folder of its own for deletions that renumber tiles.
 */
#include "EditorDemoSession.h"

#include "editor/Mapunit.h"
#include "editor/Texpickunit.h"
#include "editor/TileGroupFiles.h"
#include "editor/Transeditunit.h"
#include "editor/Viewunit.h"

#include "FormControls.h"
#include "Picture.h"
#include "platform/renderer/pixels/PictureFile.h"
#include "platform/renderer/pixels/PixelImage.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "tools/zip/ZipWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

//! The Tiles page on the demo area (tiles 0 to 23: one transition group over tiles 4 to
//! 15, and the 2 x 2 tile group 20 to 23) and on folders of tiles made for a test.
class TilesPageTest : public EditorDemoTest
{
public:
    // The page must be up before a test reads it: ShownTags asks isVisible, which Qt answers with
    // true only when the widget's parents are visible too.
    void SetUp() override
    {
        EditorDemoTest::SetUp();
        OpenDemoArea(true);
        MainForm->ToolButton6Click();
    }
    void TearDown() override
    {
        shown.clear();
        MainForm->AllTilesCheck->setChecked(false);
        // setChecked does not emit clicked(), so the click handler is called by hand to bring the
        // picker into line with the cleared box.
        MainForm->AllTilesCheckClick();
        // Opens the area again so that cells and groups changed in memory do not carry over into
        // the next test.
        OpenDemoArea(true);
    }

    // A tag is the tile number and not the place in the picker: with transitions hidden, the
    // picture at index 4 has tag 16.
    static std::vector<int> ShownTags()
    {
        std::vector<int> tags;
        for (PictureWidget* picture : MainForm->tileImages)
            if (picture->isVisible())
                tags.push_back(picture->tag);
        return tags;
    }
    //! The file's picture as the tile textures hold it (5:6:5).
    static PixelImage TilePictureFile(const std::string& name)
    {
        PixelImage picture;
        std::string error;
        // A failed load is reported but does not stop the test; ShowsFile has its own check for an
        // empty picture.
        EXPECT_TRUE(LoadPicture(EditorDemoSession::folder->path + "/" + name, picture, error)) << error;
        return picture;
    }
    //! Whether the picture's block at (x, y) shows the file's pixels.
    static bool ShowsFile(const QImage& image, int x, int y, const std::string& name)
    {
        const PixelImage file = TilePictureFile(name);
        // The shown picture has been through 5:6:5 colours, so the file's pixels are rounded the
        // same way before they are compared.
        for (int v = 0; v < file.Height(); ++v)
            for (int u = 0; u < file.Width(); ++u)
                if (image.pixel(x + u, y + v) != QuantizeColour(PixelLayout::R5G6B5, file.GetPixel(u, v)))
                    return false;
        // An empty picture has no pixels that could differ and would pass the loops, so it must
        // count as not shown.
        return !file.Empty();
    }
    static std::string Bytes(const std::string& name) { return Read(name); }
    static bool Exists(const std::string& name) { return fs::exists(EditorDemoSession::folder->path + "/" + name); }
    //! A 24-bit picture of the size whose pixel (x, y) is an exact colour of x and y.
    static std::string WritePicture(const std::string& name, int width, int height, uint32_t salt = 0)
    {
        // Red takes the upper five bits of x, green the upper six of y and blue the upper five of
        // the salt, so rounding to 5:6:5 cannot drop bits that matter. Two pictures with different
        // salts differ in each pixel's blue. The name is returned so that it can go straight into
        // chosenFile.
        Picture picture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.Set(x, y,
                            0xFF000000u | static_cast<uint32_t>(x & 0xF8) << 16 | static_cast<uint32_t>(y & 0xFC) << 8 |
                                (salt & 0xF8));
        std::string error;
        EXPECT_TRUE(picture.SaveTga(EditorDemoSession::folder->path + "/" + name, false, error)) << error;
        return name;
    }
};

TEST_F(TilesPageTest, ThePickerShowsTheTilePicturesAndHidesGroupMembersAndTransitions)
{
    // Of the 24 tiles, 4 to 15 belong to the transition group and 21 to 23 are later members of
    // the tile group. The nine that remain fill three rows, so there is nothing to scroll.
    EXPECT_EQ(ShownTags(), (std::vector<int>{0, 1, 2, 3, 16, 17, 18, 19, 20}));
    EXPECT_EQ(MainForm->ScrollBar1->maximum(), 0);
    const QImage grass = MainForm->tileImages[0]->pixmap().toImage();
    EXPECT_EQ(grass.size(), QSize(64, 64));
    EXPECT_TRUE(ShowsFile(grass, 0, 0, "EdData/Tiles/0.tga"));
    EXPECT_TRUE(ShowsFile(MainForm->tileImages[5]->pixmap().toImage(), 0, 0, "EdData/Tiles/17.tga"));
    // The tile group: one picture of its four tiles in their grid.
    const QImage paving = MainForm->tileImages[8]->pixmap().toImage();
    ASSERT_EQ(paving.size(), QSize(128, 128));
    EXPECT_TRUE(ShowsFile(paving, 0, 0, "EdData/Tiles/20.tga"));
    EXPECT_TRUE(ShowsFile(paving, 64, 0, "EdData/Tiles/21.tga"));
    EXPECT_TRUE(ShowsFile(paving, 0, 64, "EdData/Tiles/22.tga"));
    EXPECT_TRUE(ShowsFile(paving, 64, 64, "EdData/Tiles/23.tga"));
    // The picture has 128 x 128 pixels, but its widget stays as large as that of a single tile.
    EXPECT_EQ(MainForm->tileImages[8]->size(), QSize(64, 64));

    // Show Transitions lists tiles 4 to 15 too: 21 tiles, 7 rows, 2 to scroll.
    MainForm->AllTilesCheck->click();
    // Changing the list drops the selection and hides its marker.
    EXPECT_EQ(MainForm->selectedTile, -1);
    EXPECT_FALSE(MainForm->Shape1->isVisible());
    // Eighteen pictures are visible at once, so tiles 18 to 20 need scrolling.
    EXPECT_EQ(ShownTags(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(MainForm->ScrollBar1->maximum(), 2);
    EXPECT_TRUE(ShowsFile(MainForm->tileImages[9]->pixmap().toImage(), 0, 0, "EdData/Tiles/9.tga"));
    MainForm->ScrollBar1->setValue(2);
    // Two rows of three are skipped, so the first picture is tile 6. The fifteen tiles that remain
    // do not fill all the pictures, and the unused ones are hidden.
    EXPECT_EQ(ShownTags(), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(TilesPageTest, AClickSelectsTheTileAndMovesTheMarker)
{
    PictureWidget* sand = MainForm->tileImages[2];
    QTest::mouseClick(sand, Qt::LeftButton);
    EXPECT_EQ(MainForm->selectedTile, 2);
    EXPECT_TRUE(MainForm->Shape1->isVisible());
    // The marker starts two pixels to the left of and above the picture.
    EXPECT_EQ(MainForm->Shape1->pos(), sand->pos() - QPoint(2, 2));
    EXPECT_TRUE(MainForm->ComboBox2->isEnabled());
    // A tile group is laid whole: no brush size.
    PictureWidget* paving = MainForm->tileImages[8];
    QTest::mouseClick(paving, Qt::LeftButton);
    // A click on a group's picture selects its first tile, which is the number that stands for the
    // whole group.
    EXPECT_EQ(MainForm->selectedTile, 20);
    EXPECT_EQ(MainForm->Shape1->pos(), paving->pos() - QPoint(2, 2));
    EXPECT_FALSE(MainForm->ComboBox2->isEnabled());
    QTest::mouseClick(MainForm->tileImages[0], Qt::LeftButton);
    EXPECT_TRUE(MainForm->ComboBox2->isEnabled());
}

TEST_F(TilesPageTest, ImportCutsAPictureIntoANewTileGroupAndReImportReplacesItsTiles)
{
    // Kept to show that neither importing nor deleting the other group changes this file.
    const std::string oldGroupFile = Bytes("EdData/Tiles/20.tlg");
    // 256 x 192 pixels are 4 x 3 squares of 64, so twelve tiles are added and the count goes from
    // 24 to 36.
    chosenFile = WritePicture("import.tga", 256, 192);
    MainForm->Button12->click();
    ASSERT_EQ(shown, std::vector<std::string>{});
    EXPECT_EQ(ViewForm->terrain->tileCount, 36);
    for (int n = 24; n < 36; ++n)
        EXPECT_TRUE(Exists("EdData/Tiles/" + std::to_string(n) + ".tga")) << n;
    EXPECT_EQ(Bytes("EdData/Tiles/24.tlg"), "4\r\n3\r\n24 25 26 27 28 29 30 31 32 33 34 35 ");
    EXPECT_EQ(Bytes("EdData/Tiles/20.tlg"), oldGroupFile);
    ASSERT_NE(MainForm->tileGroups.First(), nullptr);
    // The new group sits at the head of the list.
    EXPECT_EQ(MainForm->tileGroups.First()->ids.front(), 24);
    // Tile 29 is the square at column 1, row 1 of the picture.
    const PixelImage tile29 = TilePictureFile("EdData/Tiles/29.tga");
    ASSERT_EQ(tile29.Width(), 64);
    // The square starts at (64, 64), so pixel (3, 5) was (67, 69) in the picture: 67 & 0xF8 is
    // 0x40 for red, 69 & 0xFC is 0x44 for green, and the salt of 0 leaves blue at 0.
    EXPECT_EQ(tile29.GetPixel(3, 5), 0xFF404400u); // x 67 and y 69 as the picture stores them
    // The picker lists the new group as one picture after the demo's.
    EXPECT_EQ(ShownTags(), (std::vector<int>{0, 1, 2, 3, 16, 17, 18, 19, 20, 24}));

    // Re-Import: refused for a single tile and for another size, then the same tiles anew.
    MainForm->selectedTile = 3;
    MainForm->Button19->click();
    // Tile 26 is inside the new group without being its first, and it still leads to the group.
    // The refusal that follows comes from the size: 128 x 192 against 256 x 192.
    MainForm->selectedTile = 26;
    chosenFile = WritePicture("small.tga", 128, 192);
    MainForm->Button19->click();
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Error: Tile not a group", "Error: New file not the same size as original"}));
    shown.clear();
    // The same size with full blue, so the pixel read below can only be right if the tile files
    // were written again.
    chosenFile = WritePicture("again.tga", 256, 192, 0xF8);
    MainForm->Button19->click();
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_EQ(TilePictureFile("EdData/Tiles/29.tga").GetPixel(3, 5), 0xFF4044F8u);
    // Count and group file are unchanged: the import went into the existing numbers instead of
    // adding new ones.
    EXPECT_EQ(ViewForm->terrain->tileCount, 36);
    EXPECT_EQ(Bytes("EdData/Tiles/24.tlg"), "4\r\n3\r\n24 25 26 27 28 29 30 31 32 33 34 35 ");

    // Deleting the group takes its twelve images and its file.
    replaceAnswer = true;
    MainForm->selectedTile = 24;
    MainForm->Button13->click();
    // One question covers the whole group, not one for each of its twelve tiles.
    EXPECT_EQ(asked,
              std::vector<std::string>{"This will delete the actual TGA file from the tile directory, continue?"});
    // Tiles 24 to 35 were the last twelve, so no other tile had to move and group 20 keeps its
    // file as it was.
    EXPECT_EQ(ViewForm->terrain->tileCount, 24);
    EXPECT_FALSE(Exists("EdData/Tiles/24.tga"));
    EXPECT_FALSE(Exists("EdData/Tiles/35.tga"));
    EXPECT_FALSE(Exists("EdData/Tiles/24.tlg"));
    EXPECT_EQ(Bytes("EdData/Tiles/20.tlg"), oldGroupFile);
}

TEST_F(TilesPageTest, ImportRefusesPicturesThatDoNotCutIntoTiles)
{
    struct Case
    {
        int width, height;
        const char* message;
    };
    // 100 is not a multiple of 64. 128 x 32 has a valid width but is less than one tile high, and
    // gets its own message.
    const Case cases[] = {
        {100, 64, "Error: Bitmap must be multiple of 64"},
        {128, 32, "Error: Bitmap must be 64 high or more"},
    };
    for (const Case& test : cases)
    {
        shown.clear();
        chosenFile = WritePicture("refused.tga", test.width, test.height);
        MainForm->Button12->click();
        EXPECT_EQ(shown, std::vector<std::string>{test.message});
        // A refused picture must leave the tile count and the folder as they were.
        EXPECT_EQ(ViewForm->terrain->tileCount, 24);
        EXPECT_FALSE(Exists("EdData/Tiles/24.tga"));
    }
}

//! A map in maps/ on a folder of ten tiles (copies of the demo's 0 to 9) with a transition
//! group of tiles 5, 9 and 7 and a tile group of 7 and 8; tile folder maps/Tiles10/.
class TenTilesTest : public TilesPageTest
{
public:
    void SetUp() override
    {
        TilesPageTest::SetUp();
        const std::string root = EditorDemoSession::folder->path + "/";
        fs::create_directories(root + "maps/Tiles10");
        // Copies all ten files each time and overwrites what is there, because a delete test
        // leaves the folder with files moved down and 9.tga gone.
        for (int n = 0; n < 10; ++n)
            fs::copy_file(root + "EdData/Tiles/" + std::to_string(n) + ".tga",
                          root + "maps/Tiles10/" + std::to_string(n) + ".tga", fs::copy_options::overwrite_existing);
        TransitionGroup::Slots rule;
        for (auto& slot : rule)
            slot.fill(-1);
        rule[0][0] = 5;
        rule[1][0] = 9;
        rule[2][0] = 7;
        rule[4][0] = 8; // past the empty slot 3: kept as it is
        TransitionGroupList transitions;
        transitions.Add(rule, "5 to 9");
        // Both group files must be in the folder before FileOpen, which reads them along with the
        // tiles.
        ASSERT_TRUE(WriteTileFile(root + "maps/Tiles10/trans.trg", TransitionFileText(transitions)));
        EditorDemoSession::folder->Write("maps/Tiles10/7.tlg", "2\r\n1\r\n7 8 ");

        // The tile folder is given relative to the map's folder, so a map in maps/ finds its tiles
        // in maps/Tiles10/.
        SetFixedText(ViewForm->mapDocument.tilesDir, "Tiles10/");
        SaveMapAs("maps/ten.mpb");
        chosenFile = "maps/ten.mpb";
        MainForm->FileOpen();
        // Stops here if the map did not open as planned, since the tests below count on ten tiles
        // and both groups.
        ASSERT_EQ(ViewForm->terrain->tileCount, 10);
        ASSERT_EQ(MainForm->transitionGroups.Count(), 1);
        ASSERT_NE(MainForm->tileGroups.First(), nullptr);
        // Set after opening, in the loaded terrain: the tile to be deleted, numbers above it and
        // one below it.
        const int32_t row0[] = {5, 6, 9, 4, 7};
        for (int32_t column = 0; column < 5; ++column)
            ViewForm->terrain->SetTile(column, 0, static_cast<uint16_t>(row0[column]));
        // Drops messages from saving and opening, so the tests see just their own.
        shown.clear();
    }
};

TEST_F(TenTilesTest, DeletingATileRenamesTheHigherOnesAndRenumbersFilesCellsAndGroups)
{
    // Contents of 6 to 9 before the delete; afterwards each must be found under the number one
    // lower.
    std::vector<std::string> higher;
    for (int n = 6; n < 10; ++n)
        higher.push_back(Bytes("maps/Tiles10/" + std::to_string(n) + ".tga"));
    replaceAnswer = true;
    MainForm->selectedTile = 5;
    MainForm->Button13->click();
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_EQ(ViewForm->terrain->tileCount, 9);
    for (int n = 5; n < 9; ++n)
        EXPECT_EQ(Bytes("maps/Tiles10/" + std::to_string(n) + ".tga"), higher[static_cast<size_t>(n - 5)]) << n;
    // The highest number is free once the files have moved down, and its file must not stay behind
    // as a tenth tile.
    EXPECT_FALSE(Exists("maps/Tiles10/9.tga"));
    std::vector<int32_t> row0;
    for (int32_t column = 0; column < 5; ++column)
        row0.push_back(ViewForm->terrain->GetTile(column, 0));
    // Row 0 was 5, 6, 9, 4, 7. The deleted 5 falls to 4, the numbers above it drop by one and 4
    // stays.
    EXPECT_EQ(row0, (std::vector<int32_t>{4, 5, 8, 4, 6}));

    // Both group files name the new numbers.
    EXPECT_FALSE(Exists("maps/Tiles10/7.tlg"));
    // A group file is named after its first tile, so renumbering changes the file name as well as
    // the text.
    EXPECT_EQ(Bytes("maps/Tiles10/6.tlg"), "2\r\n1\r\n6 7 ");
    TransitionGroupList read;
    // Nine tiles are loaded now, so 8 is the highest valid number. Had the 9 in slot 1 not been
    // lowered, the reader would leave the group out and the count would be 0.
    ReadTransitionText(Bytes("maps/Tiles10/trans.trg"), 9, "trans.trg", read, [](const std::string&) {});
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.First()->tiles[0][0], 4);
    EXPECT_EQ(read.First()->tiles[1][0], 8);
    EXPECT_EQ(read.First()->tiles[2][0], 6);
    EXPECT_EQ(read.First()->tiles[4][0], 8);
}

TEST_F(TenTilesTest, TilesInAnArchiveStopTheDeleteBeforeAnyChange)
{
    ZipWriter archive;
    const std::string picture = Bytes("maps/Tiles10/0.tga");
    // The archive supplies a tile 10 that is not a plain file. Deleting tile 5 would mean renaming
    // it to 9, which cannot be done inside an archive.
    archive.Add("10.tga", picture);
    ASSERT_TRUE(archive.Save(EditorDemoSession::folder->path + "/maps/Tiles10.za"));
    // Tile 6 would be the first to move, so its contents show whether any renaming had begun.
    const std::string six = Bytes("maps/Tiles10/6.tga");
    replaceAnswer = true;
    MainForm->selectedTile = 5;
    MainForm->Button13->click();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: Tiles10/10.tga lies in an archive and can't be deleted or "
                                              "renamed; no tile was deleted"});
    EXPECT_TRUE(Exists("maps/Tiles10/5.tga"));
    EXPECT_EQ(Bytes("maps/Tiles10/6.tga"), six);
    // The cell still holds 6: the numbers on the map were not lowered either.
    EXPECT_EQ(ViewForm->terrain->GetTile(1, 0), 6);
    // Removed so that later uses of this folder do not find tile 10 in it.
    fs::remove(EditorDemoSession::folder->path + "/maps/Tiles10.za");
}

TEST_F(TilesPageTest, EditTransitionGroupsWritesWhatTheWindowLeaves)
{
    // The test ends with an empty file in the shared folder, so the contents are kept to be
    // written back.
    const std::string original = Bytes("EdData/Tiles/trans.trg");
    // A three-tile group beside the demo's full one.
    TransitionGroup::Slots three;
    for (auto& slot : three)
        slot.fill(-1);
    three[0][0] = 17;
    three[1][0] = 18;
    three[2][0] = 19;
    three[3][0] = 16;
    three[4][0] = 3;
    // The window makes names from the slots, so its list shows 17 to 18 in place of this one.
    MainForm->transitionGroups.Add(three, "old name");

    int fullWidth = 0, threeWidth = 0;
    std::vector<QString> labels, spunThree, spunFull;
    // The handlers are queued before the click because the button opens a dialog that blocks until
    // it is closed. They run while it is open and store what they see in the captured locals,
    // which are checked afterwards.
    OnDialogs({[&](QDialog*)
               {
                   // The window opens on the demo's full group, so this is the width of the
                   // fourteen-slot form.
                   fullWidth = TransEdit->width();
                   EXPECT_EQ(TransEdit->TGroupComboBox->count(), 2);
                   EXPECT_EQ(TransEdit->TGroupComboBox->itemText(1), "17 to 18");
                   TransEdit->TGroupComboBox->setCurrentIndex(1);
                   // setCurrentIndex does not emit activated(), which Qt keeps for a choice by the
                   // user, so the handler is called directly.
                   TransEdit->TGroupComboBoxChange();
                   threeWidth = TransEdit->width();
                   for (int n = 0; n < 5; ++n)
                       labels.push_back(TransEdit->Label[n]->text());
                   // The three-tile form uses five pictures, so the sixth must be hidden.
                   EXPECT_FALSE(TransEdit->Image[5]->isVisibleTo(TransEdit));
                   // CSpinButton2 steps slot 3, which Image1 shows, in this form ...
                   TransEdit->CSpinButton[1]->onUpClick();
                   // The panel counts from 1: one step up from entry 0 shows 2. That entry is
                   // empty, so the label shows -1.
                   spunThree = {TransEdit->Panel[1]->text(), TransEdit->Label[0]->text()};
                   // Adds a full group as the third in the list and makes it current, which also
                   // changes the slots the controls stand for.
                   TransEdit->New14Button->click();
                   // ... and slot 10, which Image1 shows too, in the full form.
                   TransEdit->CSpinButton[1]->onUpClick();
                   spunFull = {TransEdit->Panel[1]->text(), TransEdit->Label[0]->text(),
                               QString::number(TransEdit->Editing().Entry(10))};
                   // Back to entry 0.
                   TransEdit->CSpinButton[1]->onDownClick();
                   // Image10 is slot 1: the picker's third picture is tile 2. A timer
                   // does not fire inside its own handler, so the picker gets its own.
                   OnDialogs({[](QDialog*) { QTest::mouseClick(TexPickForm->tileImages[2], Qt::LeftButton); }});
                   TransEdit->ImageClick(9);
                   // Copies the new group after its slot 1 has been set, so the fourth group must
                   // equal the third.
                   TransEdit->CopyButton->click();
                   TransEdit->OkayButt->click();
               }});
    MainForm->Button14->click();
    EXPECT_EQ(fullWidth, 772);
    EXPECT_EQ(threeWidth, 315);
    // Image1..Image5 show rule 3, 4, 1, 2 and 0.
    EXPECT_EQ(labels, (std::vector<QString>{"16", "3", "18", "19", "17"}));
    EXPECT_EQ(spunThree, (std::vector<QString>{"2", "-1"}));
    EXPECT_EQ(spunFull, (std::vector<QString>{"2", "-1", "1"}));
    // The picker answers with tile + 1, so tile 2 gives 3; TransitionEditing.Pick uses the same
    // form, with 0 for emptying an entry.
    EXPECT_EQ(TexPickForm->result, 3);

    // The demo's group, the three-tile group, the new one and its copy.
    ASSERT_EQ(MainForm->transitionGroups.Count(), 4);
    const std::string written = Bytes("EdData/Tiles/trans.trg");
    EXPECT_EQ(written, TransitionFileText(MainForm->transitionGroups));
    TransitionGroupList read;
    ReadTransitionText(written, 24, "trans.trg", read, [](const std::string&) {});
    ASSERT_EQ(read.Count(), 4);
    // Stepping through entries only changes what is shown; the group itself comes back from the
    // file unaltered.
    EXPECT_EQ(read.At(1)->tiles, three);
    EXPECT_EQ(read.At(2)->name, "0 to 2");
    EXPECT_EQ(read.At(2)->tiles[1][0], 2);
    // The pick went into entry 0, and entry 1 stays empty.
    EXPECT_EQ(read.At(2)->tiles[1][1], -1);
    EXPECT_EQ(read.At(3)->tiles, read.At(2)->tiles);

    // Deleting every group is written too: the groups do not come back.
    OnDialogs({[](QDialog*)
               {
                   // One click for each group; after a delete another group becomes current, so no
                   // choice is needed in between.
                   for (int k = 0; k < 4; ++k)
                       TransEdit->DelButton->click();
                   TransEdit->OkayButt->click();
               }});
    MainForm->Button14->click();
    EXPECT_EQ(MainForm->transitionGroups.Count(), 0);
    // An empty list is written as an empty file. Leaving the old text in place would bring the
    // groups back at the next load.
    EXPECT_EQ(Bytes("EdData/Tiles/trans.trg"), "");
    // Restored before TearDown opens the demo area again and reads this file.
    EditorDemoSession::folder->Write("EdData/Tiles/trans.trg", original);
}

TEST_F(TilesPageTest, AFailedReloadOfTheTilesIsShownAndTheEditorGoesOn)
{
    const std::string root = EditorDemoSession::folder->path + "/EdData/Tiles/";
    // Without tile 0 the reload must fail.
    fs::rename(root + "0.tga", root + "0.tga.away");
    MainForm->Button15->click();
    // Put back before the first assertion, so that a failing one cannot leave the shared folder
    // without the tile.
    fs::rename(root + "0.tga.away", root + "0.tga");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error Reloading Tiles: ", 0), 0u) << shown[0];
    EXPECT_FALSE(EditorDemoSession::editor->Terminated());
    // Lets the editor run on for two frames after the failed reload.
    WaitFrames(2);
    shown.clear();
    // With the file back, the same button must restore all 24 tiles and the picker.
    MainForm->Button15->click();
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_EQ(ViewForm->terrain->tileCount, 24);
    EXPECT_EQ(ShownTags(), (std::vector<int>{0, 1, 2, 3, 16, 17, 18, 19, 20}));
}
} // namespace
