/*
 * Asks for the density, 1 to 100, and whether to place under water. The dialog only holds the
 * choices: OK and Cancel set its result, and the values are read from its public widgets.
 */
#include "Randplaceunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

TRandPlaceForm* RandPlaceForm = nullptr;

TRandPlaceForm::TRandPlaceForm() : QDialog(MainForm)
{
    setWindowTitle("Random Global Place");
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new QLabel("Density", this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(1, 100);
    TrackBar1->setValue(50);
    TrackBar1->setMinimumWidth(200);
    Label2 = new QLabel(this);
    CheckBox1 = new QCheckBox("Place Under Water", this);
    Button1 = ResultButton(this, "OK", Accepted, true);
    Button2 = ResultButton(this, "Cancel", Rejected);
    connect(TrackBar1, &QSlider::valueChanged, this, &TRandPlaceForm::TrackBar1Change);
    // The slider got its value before the signal was connected, so the label is filled by hand
    // here; without this it would stay blank until the slider first moves.
    TrackBar1Change();
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(TrackBar1, 0, 1);
    layout->addWidget(Label2, 0, 2);
    layout->addWidget(CheckBox1, 1, 0, 1, 3);
    layout->addWidget(Button1, 2, 1, Qt::AlignRight);
    layout->addWidget(Button2, 2, 2);
}

void TRandPlaceForm::TrackBar1Change()
{
    Label2->setNum(TrackBar1->value());
}
