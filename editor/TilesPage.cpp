// The Tiles page: the tile picker, transitions, tile groups and the tile brush.
#include "Mapunit.h"

#include "Fillrangeunit.h"
#include "FormControls.h"
#include "TileGroup.h"
#include "TileImage.h"
#include "TileRules.h"
#include "Viewunit.h"

#include "terrain/qTerrain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

// The page is made without a parent, so whoever receives it must place or delete it. The widgets
// made here sit under it, directly or through Panel2 and the brush box, and are destroyed with it.
// The pictures start hidden and the scroll range empty; RefreshTilePicker fills both once a
// terrain is loaded.
QWidget* TMainForm::BuildTilesPage()
{
    auto* page = new QWidget();
    auto* layout = new QVBoxLayout(page);

    // The picker: 18 pictures in 3 columns and 6 rows beside its scroll bar.
    auto* picker = new QHBoxLayout();
    Panel2 = new QWidget(page);
    Panel2->setFixedSize(250, 440);
    for (int i = 0; i < kTilePictures; ++i)
    {
        auto* picture = new PictureWidget(Panel2);
        // Picture 7 is in column 1, row 2, so it goes to x = 90, y = 152.
        picture->setGeometry(10 + 80 * (i % 3), 8 + 72 * (i / 3), 64, 64);
        picture->hide();
        // The click passes the picture and not a tile number, because the tile it stands for
        // changes with scrolling; ImageClick reads it from the tag.
        picture->onClick = [this, picture]() { ImageClick(picture); };
        tileImages[i] = picture;
    }
    Shape1 = new ShapeWidget(ShapeWidget::Kind::Square, Qt::red, Panel2);
    // Two pixels wider than a picture on all sides, which matches the offset of (2, 2) used when
    // it is moved. Lowered behind the pictures, it shows as a frame around the selected one.
    Shape1->resize(68, 68);
    Shape1->lower();
    Shape1->hide();
    ScrollBar1 = new QScrollBar(Qt::Vertical, page);
    ScrollBar1->setRange(0, 0);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar1Change);
    picker->addWidget(Panel2);
    picker->addWidget(ScrollBar1);
    layout->addLayout(picker);

    AllTilesCheck = new QCheckBox("Show Transitions", page);
    SetHint(AllTilesCheck, "Show transition tiles in the tile picker window");
    VarCheck = new QCheckBox("Use Variations", page);
    SetHint(VarCheck, "Use tile variations while placing tiles");
    VarCheck->setChecked(true);
    // clicked is sent for the user's clicks but not for setChecked, so setting the box from code
    // does not reset the picker.
    connect(AllTilesCheck, &QCheckBox::clicked, this, &TMainForm::AllTilesCheckClick);
    layout->addWidget(AllTilesCheck);
    layout->addWidget(VarCheck);

    auto* buttons = new QGridLayout();
    Button6 = new QPushButton("Generate Transitions", page);
    SetHint(Button6, "Generate transitions from current tiles");
    Button7 = new QPushButton("Clear Transitions", page);
    SetHint(Button7, "Clear all transition tiles off the map");
    Button14 = new QPushButton("Edit Transition Groups", page);
    Button15 = new QPushButton("Reload Tiles", page);
    Button12 = new QPushButton("Import Tile Group", page);
    Button13 = new QPushButton("Delete Tile", page);
    Button19 = new QPushButton("Re-Import Tile Group", page);
    Button11 = new QPushButton("Fill Height Range", page);
    SetHint(Button11, "Fill a range of heights with the currently selected tile");
    QPushButton* all[] = {Button6, Button7, Button14, Button15, Button12, Button13, Button19, Button11};
    // Two buttons per row in the order of the array: index 5, Button13, goes to row 2, column 1.
    for (int i = 0; i < 8; ++i)
        buttons->addWidget(all[i], i / 2, i % 2);
    connect(Button6, &QPushButton::clicked, this, &TMainForm::GenerateTransitions);
    connect(Button7, &QPushButton::clicked, this, &TMainForm::ClearTransitions);
    connect(Button14, &QPushButton::clicked, this, &TMainForm::Button14Click);
    connect(Button15, &QPushButton::clicked, this, &TMainForm::Button15Click);
    connect(Button12, &QPushButton::clicked, this, &TMainForm::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TMainForm::Button13Click);
    connect(Button19, &QPushButton::clicked, this, &TMainForm::Button19Click);
    connect(Button11, &QPushButton::clicked, this, &TMainForm::Button11Click);
    layout->addLayout(buttons);

    auto* brush = new QGroupBox("Brush Size", page);
    auto* brushLayout = new QVBoxLayout(brush);
    ComboBox2 = new QComboBox(brush);
    ComboBox2->addItems({"1", "3", "5", "7", "9"});
    brushLayout->addWidget(ComboBox2);
    layout->addWidget(brush);
    layout->addStretch(1);
    return page;
}

TileGroup* TMainForm::FindTileGroup(int32_t tile) const
{
    return tileGroups.Find(tile);
}

// The terrain may be dereferenced only once TerrainLoaded says so. The variations box is read at
// each call, so a change applies from the next cell painted.
void TMainForm::PaintTile(int32_t column, int32_t row, int32_t tile)
{
    if (ViewForm->TerrainLoaded())
        PaintCell(*ViewForm->terrain, transitionGroups, VarCheck->isChecked(), column, row, tile);
}

// The leading :: is needed: inside the class the plain name finds this method, which hides the
// free function that does the work.
void TMainForm::GenerateTransitions()
{
    if (ViewForm->TerrainLoaded())
        ::GenerateTransitions(*ViewForm->terrain, transitionGroups, VarCheck->isChecked());
}

void TMainForm::ClearTransitions()
{
    if (ViewForm->TerrainLoaded())
        ::ClearTransitions(*ViewForm->terrain, transitionGroups, VarCheck->isChecked());
}

// The dialog is modal and runs first; without a terrain its answer is dropped. toInt gives 0 for
// text that is not a number, and FillHeightRange does nothing while selectedTile is -1.
void TMainForm::Button11Click()
{
    if (FillRangeForm->exec() != QDialog::Accepted || !ViewForm->TerrainLoaded())
        return;
    FillHeightRange(*ViewForm->terrain, transitionGroups, VarCheck->isChecked(), FillRangeForm->Edit1->text().toInt(),
                    FillRangeForm->Edit2->text().toInt(), selectedTile);
}

// Needs a loaded terrain, which it dereferences unchecked. Any member of a tile group draws the
// whole group. The picture is visible afterwards even if it was hidden before, and
// RefreshTilePicker relies on that.
void TMainForm::DrawTileImage(PictureWidget* picture, int32_t tile)
{
    picture->setPixmap(QPixmap::fromImage(TileImage(*ViewForm->terrain, tile, FindTileGroup(tile))));
    // Hidden and shown again to repaint.
    picture->hide();
    picture->show();
}

// Hides everything first and then shows again only what the list fills, so places past the end of
// the list stay empty, as does the whole picker without a terrain.
void TMainForm::RefreshTilePicker()
{
    for (PictureWidget* picture : tileImages)
        picture->hide();
    Shape1->hide();
    if (!ViewForm->TerrainLoaded())
        return;
    const std::vector<int32_t> listed =
        PickerTiles(ViewForm->terrain->tileCount, tileGroups, transitionGroups, AllTilesCheck->isChecked());
    {
        // Fewer tiles than before may pull the scroll position back.
        QSignalBlocker quiet(ScrollBar1);
        // Lowering the maximum can change the value, which would call ScrollBar1Change and
        // re-enter this method if signals were not blocked. firstVisibleTile is therefore taken
        // from the bar afterwards: a value pulled back from 15 to 10 makes it 30.
        ScrollBar1->setMaximum(PickerScrollMaximum(static_cast<int32_t>(listed.size()), kTilePictures / 3));
        firstVisibleTile = ScrollBar1->value() * 3;
    }
    // n counts places in the filtered list, not tile numbers; the two differ as soon as a group
    // member or a transition tile is left out.
    for (int32_t n = firstVisibleTile; n < static_cast<int32_t>(listed.size()) && n < firstVisibleTile + kTilePictures;
         ++n)
    {
        PictureWidget* picture = tileImages[n - firstVisibleTile];
        const int32_t tile = listed[static_cast<size_t>(n)];
        DrawTileImage(picture, tile);
        picture->tag = tile;
        const QSize shown = picture->pixmap().size();
        // Keeps the proportions at a width of 64: a group picture of 256 x 128 becomes 32 high. An
        // empty picture has width 0 and gets 64 instead of a division by zero.
        picture->resize(64, shown.width() > 0 ? 64 * shown.height() / shown.width() : 64);
        // The frame was hidden above, so it stays hidden while the selected tile is scrolled out
        // of view.
        if (tile == selectedTile)
        {
            Shape1->move(picture->pos() - QPoint(2, 2));
            Shape1->show();
        }
    }
}

void TMainForm::ImageClick(PictureWidget* sender)
{
    Shape1->move(sender->pos() - QPoint(2, 2));
    Shape1->show();
    selectedTile = sender->tag;
    const TileGroup* group = FindTileGroup(selectedTile);
    // The brush size can be chosen only for single tiles; it is disabled when the first id of a
    // tile group is selected.
    ComboBox2->setEnabled(!group || group->ids.front() != selectedTile);
}

void TMainForm::ScrollBar1Change()
{
    // The bar counts rows of three, so value 4 starts at list index 12.
    firstVisibleTile = ScrollBar1->value() * 3;
    RefreshTilePicker();
}

void TMainForm::AllTilesCheckClick()
{
    {
        // Without the blocker a move back to 0 would already refresh the picker through
        // ScrollBar1Change, before the selection below is cleared.
        QSignalBlocker quiet(ScrollBar1);
        ScrollBar1->setValue(0);
    }
    firstVisibleTile = 0;
    // The selected tile may no longer be listed, so the selection is dropped along with the frame.
    selectedTile = -1;
    Shape1->hide();
    RefreshTilePicker();
}
