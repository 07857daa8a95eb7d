/*
 * Builds the about box: a painted picture, three labels and an OK button in a grid. The picture is
 * drawn in code during construction, so it needs no image file.
 */
#include "Aboutunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace
{
//! The program's picture: a green valley under a blue sky with a white peak.
QPixmap ProgramPicture()
{
    QPixmap picture(46, 46);
    // A new pixmap has undefined contents, so the sky must cover it before anything else is
    // painted.
    picture.fill(QColor(96, 150, 220));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    QPainterPath far;
    far.moveTo(0, 34);
    far.lineTo(14, 14);
    far.lineTo(24, 26);
    far.lineTo(34, 10);
    far.lineTo(46, 30);
    far.lineTo(46, 46);
    far.lineTo(0, 46);
    painter.fillPath(far, QColor(110, 110, 120));
    // The cap shares the right peak at (34, 10). Its corner (29, 18) is the midpoint of the slope
    // that rises from (24, 26).
    QPainterPath snow;
    snow.moveTo(34, 10);
    snow.lineTo(29, 18);
    snow.lineTo(39, 18);
    painter.fillPath(snow, Qt::white);
    // Painted last so that it covers the foot of the mountains.
    QPainterPath valley;
    valley.moveTo(0, 36);
    valley.cubicTo(12, 30, 30, 42, 46, 34);
    valley.lineTo(46, 46);
    valley.lineTo(0, 46);
    painter.fillPath(valley, QColor(60, 130, 50));
    return picture;
}
} // namespace

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : QDialog(MainForm)
{
    setWindowTitle("About");
    auto* layout = new QGridLayout(this);
    // The dialog takes the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ProgramIcon = new QLabel(this);
    ProgramIcon->setFixedSize(46, 46);
    ProgramIcon->setPixmap(ProgramPicture());
    ProductName = new QLabel("Quelm", this);
    Version = new QLabel("Version 0.1", this);
    Copyright = new QLabel("World editor for Tesk areas", this);
    OKButton = ResultButton(this, "OK", Accepted, true);
    layout->addWidget(ProgramIcon, 0, 0, 3, 1);
    layout->addWidget(ProductName, 0, 1);
    layout->addWidget(Version, 1, 1);
    layout->addWidget(Copyright, 2, 1);
    layout->addWidget(OKButton, 3, 0, 1, 2, Qt::AlignHCenter);
}
