#include "Worldinfounit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TWorldInfoForm* WorldInfoForm = nullptr;

TWorldInfoForm::TWorldInfoForm() : QDialog(MainForm)
{
    setWindowTitle("World Information");
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const char* captions[] = {
        "Map Name:",       "Tile Directory:",  "Object Texture Dir:", "File Name:",        "Terrain Pixel Size:",
        "Feet Per Pixel:", "Real-world Size:", "Number of Tiles:",    "Number of Objects:"};
    QLabel** panels[] = {&Panel1, &Panel8, &Panel9, &Panel2, &Panel3, &Panel7, &Panel4, &Panel5, &Panel6};
    for (int i = 0; i < 9; ++i)
    {
        *panels[i] = ValuePanel(this);
        layout->addWidget(new QLabel(captions[i], this), i, 0);
        layout->addWidget(*panels[i], i, 1);
    }
    Button2 = new QPushButton("Change", this);
    Button3 = new QPushButton("Change", this);
    connect(Button2, &QPushButton::clicked, this, [this]() { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this]() { Button2Click(Button3); });
    layout->addWidget(Button2, 0, 2);
    layout->addWidget(Button3, 1, 2);
    Button1 = ResultButton(this, "OK", Accepted, true);
    layout->addWidget(Button1, 9, 1, Qt::AlignRight);
}

void TWorldInfoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// World Information is not built yet.
void TWorldInfoForm::FormShow() {}
void TWorldInfoForm::Button2Click(QPushButton*) {}
