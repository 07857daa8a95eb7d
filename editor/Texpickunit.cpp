/*
 * Shows the loaded tiles as a scrolling grid and turns a click into a number the caller reads from
 * result. Each showing resets result and redraws the grid through FormShow; scrolling redraws it
 * through RefreshPicker. A click stores the answer before accept closes the dialog, so result is
 * ready when the caller gets control back.
 */
#include "Texpickunit.h"

#include "FormControls.h"
#include "Mapunit.h"
#include "TileImage.h"
#include "TileRules.h"
#include "Viewunit.h"

#include "terrain/qTerrain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>

TTexPickForm* TexPickForm = nullptr;

TTexPickForm::TTexPickForm() : QDialog(MainForm, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Please choose a texture");
    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* pictures = new QWidget(this);
    pictures->setFixedSize(250, 8 + 72 * 7);
    for (int i = 0; i < kPictures; ++i)
    {
        auto* picture = new PictureWidget(pictures);
        // Cells are 80 apart across and 72 down: picture 4 is column 1, row 1, and lies at x 90, y
        // 80.
        picture->setGeometry(10 + 80 * (i % 3), 8 + 72 * (i / 3), 64, 64);
        picture->onClick = [this, picture]() { TileImageClick(picture); };
        tileImages[i] = picture;
        tileLabels[i] = new QLabel(pictures);
        tileLabels[i]->move(picture->pos());
    }
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setRange(0, 0);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TTexPickForm::ScrollBar1Change);
    Image1 = new PictureWidget(this);
    Image1->setFixedSize(64, 64);
    Image1->setFrameStyle(QFrame::Box);
    Image1->setPixmap(QPixmap::fromImage(NoTextureImage()));
    Image1->onClick = [this]() { Image1Click(); };
    layout->addWidget(pictures);
    layout->addWidget(ScrollBar1);
    layout->addWidget(Image1, 0, Qt::AlignTop);
}

void TTexPickForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // they must not reset the choice or redraw the grid.
    if (!event->spontaneous())
        FormShow();
}

void TTexPickForm::FormShow()
{
    result = -1;
    RefreshPicker();
}

void TTexPickForm::RefreshPicker()
{
    for (int i = 0; i < kPictures; ++i)
    {
        tileImages[i]->hide();
        tileLabels[i]->hide();
    }
    if (!ViewForm->TerrainLoaded())
        return;
    // Transition tiles are always listed here: they are what the groups are made of.
    const std::vector<int32_t> listed =
        PickerTiles(ViewForm->terrain->tileCount, MainForm->tileGroups, MainForm->transitionGroups, true);
    // The scroll bar counts rows of three: at value 2 the grid starts with listed entry 6 and
    // shows entries up to 26.
    const int32_t first = ScrollBar1->value() * 3;
    for (int32_t n = first; n < static_cast<int32_t>(listed.size()) && n < first + kPictures; ++n)
    {
        PictureWidget* picture = tileImages[n - first];
        const int32_t tile = listed[static_cast<size_t>(n)];
        MainForm->DrawTileImage(picture, tile);
        // The tag carries the tile number to TileImageClick, since a picture's place in the grid
        // changes its tile with scrolling.
        picture->tag = tile;
        tileLabels[n - first]->setNum(tile);
        tileLabels[n - first]->adjustSize();
        tileLabels[n - first]->show();
        tileLabels[n - first]->raise();
    }
    // A lower maximum can pull the value down with it, and the signal for that would call
    // RefreshPicker from within itself.
    QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setMaximum(PickerScrollMaximum(static_cast<int32_t>(listed.size()), kPictures / 3));
}

void TTexPickForm::TileImageClick(PictureWidget* sender)
{
    // Tile 0 gives 1, which keeps it apart from the 0 of Image1Click.
    result = sender->tag + 1;
    accept();
}

void TTexPickForm::Image1Click()
{
    result = 0;
    accept();
}

void TTexPickForm::ScrollBar1Change()
{
    RefreshPicker();
}
