#include "Aboutunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : QDialog(MainForm)
{
    setWindowTitle("About");
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ProgramIcon = new QLabel(this);
    ProgramIcon->setFixedSize(46, 46);
    ProductName = new QLabel("Quelm", this);
    Version = new QLabel("Version 0.1", this);
    Copyright = new QLabel(this);
    OKButton = ResultButton(this, "OK", Accepted, true);
    layout->addWidget(ProgramIcon, 0, 0, 3, 1);
    layout->addWidget(ProductName, 0, 1);
    layout->addWidget(Version, 1, 1);
    layout->addWidget(Copyright, 2, 1);
    layout->addWidget(OKButton, 3, 0, 1, 2, Qt::AlignHCenter);
}
