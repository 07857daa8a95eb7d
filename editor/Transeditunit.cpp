/*
 * Shows one transition group at a time for editing, with a cell per slot that holds a picture, a
 * tile number and an entry number with spin arrows. The state lies in editing, set up with the
 * main form's transition groups; the handlers change it first and then redraw from it.
 * RefreshGroupList rebuilds the names in the combo box, and RefreshView lays out and fills the
 * cells. Handlers get fixed cell or button indexes, which ImageSlot and SpinSlot turn into slots
 * according to the form of the current group.
 */
#include "Transeditunit.h"

#include "FormControls.h"
#include "Mapunit.h"
#include "Texpickunit.h"
#include "TileImage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

TTransEdit* TransEdit = nullptr;

namespace
{
// Slots of Image1..Image14 in the full and the three-tile form (-1: hidden).
constexpr int32_t kFullImageSlots[TTransEdit::kCells] = {10, 11, 12, 13, 0, 2, 7, 3, 6, 1, 8, 4, 9, 5};
// Only the first five cells are used in this form; -1 both hides a cell and makes its handlers
// return early.
constexpr int32_t kThreeImageSlots[TTransEdit::kCells] = {3, 4, 1, 2, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Slots of CSpinButton1..CSpinButton14.
constexpr int32_t kFullSpinSlots[TTransEdit::kCells] = {0, 10, 12, 11, 13, 2, 6, 4, 7, 1, 9, 3, 8, 5};
// The slot tables and kSpinBesideImage must change together, since one pairing serves both forms.
// Image index 1 has spin index 3 beside it: both give slot 11 in the full form and slot 4 in the
// three-tile form.
constexpr int32_t kThreeSpinSlots[TTransEdit::kCells] = {0, 3, 1, 4, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// The spin buttons beside Image1..Image14: the one that steps the same slot.
constexpr int kSpinBesideImage[TTransEdit::kCells] = {1, 3, 2, 4, 0, 5, 8, 11, 6, 9, 12, 7, 10, 13};

constexpr int kCellWidth = 90;
// Room for the lowest part of a cell, the spin arrows, which end at 82 + 28 = 110.
constexpr int kCellHeight = 112;
} // namespace

// MainForm must exist already, as it is both the parent and the source of the groups.
TTransEdit::TTransEdit() : QDialog(MainForm, Qt::Dialog | Qt::WindowStaysOnTopHint), editing(MainForm->transitionGroups)
{
    setWindowTitle("TransEdit");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    TGroupComboBox = new QComboBox(this);
    New14Button = new QPushButton("New", this);
    DelButton = new QPushButton("Delete", this);
    CopyButton = new QPushButton("Copy", this);
    OkayButt = ResultButton(this, "Okay", Accepted, true);
    top->addWidget(TGroupComboBox, 1);
    for (QPushButton* button : {New14Button, DelButton, CopyButton, OkayButt})
        top->addWidget(button);
    // activated is sent only when the user picks an item, so filling the list from code does not
    // choose a group.
    connect(TGroupComboBox, &QComboBox::activated, this, &TTransEdit::TGroupComboBoxChange);
    connect(New14Button, &QPushButton::clicked, this, &TTransEdit::New14ButtonClick);
    connect(DelButton, &QPushButton::clicked, this, &TTransEdit::DelButtonClick);
    connect(CopyButton, &QPushButton::clicked, this, &TTransEdit::CopyButtonClick);
    layout->addLayout(top);

    cellArea = new QWidget(this);
    for (int n = 0; n < kCells; ++n)
    {
        cellBox[n] = new QWidget(cellArea);
        cellBox[n]->resize(kCellWidth, kCellHeight);
        Label[n] = new QLabel(cellBox[n]);
        Label[n]->setGeometry(0, 0, 64, 16);
        Image[n] = new PictureWidget(cellBox[n]);
        Image[n]->setGeometry(0, 16, 64, 64);
        // Captures the cell index and not the slot, because the slot depends on the group shown at
        // the time of the click.
        Image[n]->onClick = [this, n]() { ImageClick(n); };
        // The entry panel and spin buttons of the slot this cell shows sit under it.
        const int spin = kSpinBesideImage[n];
        // kSpinBesideImage holds each index from 0 to 13 once, so this loop creates every panel
        // and spin button exactly once, though out of order.
        Panel[spin] = ValuePanel(cellBox[n]);
        Panel[spin]->setGeometry(0, 84, 40, 24);
        CSpinButton[spin] = new SpinArrows(cellBox[n]);
        CSpinButton[spin]->setGeometry(44, 82, 24, 28);
        CSpinButton[spin]->onUpClick = [this, spin]() { CSpinButtonUpClick(spin); };
        CSpinButton[spin]->onDownClick = [this, spin]() { CSpinButtonDownClick(spin); };
    }
    layout->addWidget(cellArea);
    NoImage = new PictureWidget(this);
    NoImage->setPixmap(QPixmap::fromImage(NoTextureImage()));
    NoImage->hide();
    LayOutCells();
}

void TTransEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not start the editing over.
    if (!event->spontaneous())
        FormShow();
}

bool TTransEdit::FullFormShown() const
{
    // With no group to edit, the full form is laid out.
    return !editing.Current() || editing.Current()->FullForm();
}

int32_t TTransEdit::ImageSlot(int n) const
{
    return FullFormShown() ? kFullImageSlots[n] : kThreeImageSlots[n];
}

int32_t TTransEdit::SpinSlot(int n) const
{
    return FullFormShown() ? kFullSpinSlots[n] : kThreeSpinSlots[n];
}

// Must run again whenever the current group may have changed, since the form decides the places,
// the visible cells and the window width.
void TTransEdit::LayOutCells()
{
    const bool full = FullFormShown();
    for (int n = 0; n < kCells; ++n)
    {
        QPoint at;
        if (full)
        {
            // The base ground, the four corner cases in a row, then the eight neighbours
            // around the second ground.
            if (n < 4)
                at = QPoint(10 + kCellWidth * (n + 1), 10);
            else if (n == 4)
                at = QPoint(10, 10);
            else
                at = QPoint(480 + kCellWidth * ((n - 5) % 3), 10 + kCellHeight * ((n - 5) / 3));
        }
        else
        {
            // Indexed by cell, not by slot: cell 4, the base ground of slot 0, is the last entry
            // and goes to the top left.
            constexpr QPoint kThree[5] = {{10, 130}, {110, 130}, {110, 10}, {210, 10}, {10, 10}};
            if (n < 5)
                at = kThree[n];
        }
        // Cells 5 to 13 fill a 3 x 3 block in the full form. Cell 9, slot 1, is its centre: x =
        // 480 + 90 * 1 = 570, y = 10 + 112 * 1 = 122. Cells without a slot move to (0, 0) and are
        // hidden.
        cellBox[n]->move(at);
        cellBox[n]->setVisible(ImageSlot(n) >= 0);
    }
    const int width = full ? 772 : 315;
    const int height = full ? 10 + 3 * kCellHeight + 10 : 10 + 2 * kCellHeight + 20;
    cellArea->setFixedSize(width - 20, height);
    setFixedWidth(width);
}

void TTransEdit::FormShow()
{
    editing.Show();
    RefreshGroupList();
    RefreshView();
}

// The index is set after the items are in, because a combo box selects its first item by itself
// when it is filled from empty.
void TTransEdit::RefreshGroupList()
{
    QSignalBlocker quiet(TGroupComboBox);
    TGroupComboBox->clear();
    for (const std::string& name : editing.RefreshNames())
        TGroupComboBox->addItem(QString::fromStdString(name));
    // The current group is the one shown, even among groups of one name.
    TGroupComboBox->setCurrentIndex(editing.CurrentIndex());
}

void TTransEdit::RefreshView()
{
    // Comes first so that cells are placed and hidden for the same form that ImageSlot uses below.
    LayOutCells();
    const bool any = editing.Current() != nullptr;
    for (int n = 0; n < kCells; ++n)
    {
        const int32_t slot = ImageSlot(n);
        if (slot < 0)
            continue;
        const int32_t tile = editing.TileAt(slot);
        if (tile < 0)
            Image[n]->setPixmap(NoImage->pixmap());
        else
            MainForm->DrawTileImage(Image[n], tile);
        Label[n]->setText(any ? QString::number(tile) : QString());
        const int spin = kSpinBesideImage[n];
        // SpinSlot(spin) is the same slot as the picture's. Entries count from 0 but are shown
        // from 1, so entry 0 reads as 1.
        Panel[spin]->setText(any ? QString::number(editing.Entry(SpinSlot(spin)) + 1) : QString());
    }
}

void TTransEdit::New14ButtonClick()
{
    editing.New();
    RefreshGroupList();
    RefreshView();
}

void TTransEdit::DelButtonClick()
{
    if (!editing.Current())
        return;
    editing.Delete();
    RefreshGroupList();
    RefreshView();
}

void TTransEdit::CopyButtonClick()
{
    if (!editing.Current())
        return;
    editing.Copy();
    RefreshGroupList();
    RefreshView();
}

// The names stay as they are, so only the view is redrawn, including the layout, as the chosen
// group may have the other form.
void TTransEdit::TGroupComboBoxChange()
{
    editing.Choose(TGroupComboBox->currentIndex());
    RefreshView();
}

void TTransEdit::ImageClick(int n)
{
    const int32_t slot = ImageSlot(n);
    if (!editing.Current() || slot < 0)
        return;
    // Blocks until the picker closes; its return value is not looked at, and Pick gets whatever
    // result holds then.
    TexPickForm->exec();
    editing.Pick(slot, TexPickForm->result);
    RefreshGroupList();
    RefreshView();
}

void TTransEdit::CSpinButtonUpClick(int n)
{
    // n is a spin button index, so it goes through SpinSlot; ImageSlot would give another slot for
    // most of the cells.
    const int32_t slot = SpinSlot(n);
    if (slot < 0)
        return;
    editing.SpinUp(slot);
    RefreshView();
}

void TTransEdit::CSpinButtonDownClick(int n)
{
    const int32_t slot = SpinSlot(n);
    if (slot < 0)
        return;
    editing.SpinDown(slot);
    RefreshView();
}
