#include "Transeditunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TTransEdit* TransEdit = nullptr;

TTransEdit::TTransEdit() : QDialog(MainForm, Qt::Dialog | Qt::WindowStaysOnTopHint)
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
    connect(TGroupComboBox, &QComboBox::activated, this, &TTransEdit::TGroupComboBoxChange);
    connect(New14Button, &QPushButton::clicked, this, &TTransEdit::New14ButtonClick);
    connect(DelButton, &QPushButton::clicked, this, &TTransEdit::DelButtonClick);
    connect(CopyButton, &QPushButton::clicked, this, &TTransEdit::CopyButtonClick);
    layout->addLayout(top);

    auto* cells = new QGridLayout();
    for (int n = 0; n < kCells; ++n)
    {
        auto* cell = new QGridLayout();
        Image[n] = new PictureWidget(this);
        Image[n]->setFixedSize(64, 64);
        Image[n]->onClick = [this, n]() { ImageClick(n); };
        Label[n] = new QLabel(this);
        Panel[n] = ValuePanel(this);
        Panel[n]->setMinimumWidth(32);
        CSpinButton[n] = new SpinArrows(this);
        CSpinButton[n]->onUpClick = [this, n]() { CSpinButtonUpClick(n); };
        CSpinButton[n]->onDownClick = [this, n]() { CSpinButtonDownClick(n); };
        cell->addWidget(Image[n], 0, 0, 2, 1);
        cell->addWidget(Label[n], 0, 1);
        cell->addWidget(Panel[n], 1, 1);
        cell->addWidget(CSpinButton[n], 1, 2);
        cells->addLayout(cell, n / 7, n % 7);
    }
    layout->addLayout(cells);
    NoImage = new PictureWidget(this);
    NoImage->hide();
}

void TTransEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The transition group window is not built yet.
void TTransEdit::FormShow() {}
void TTransEdit::RefreshGroupList() {}
void TTransEdit::RefreshView() {}
void TTransEdit::New14ButtonClick() {}
void TTransEdit::DelButtonClick() {}
void TTransEdit::CopyButtonClick() {}
void TTransEdit::TGroupComboBoxChange() {}
void TTransEdit::ImageClick(int) {}
void TTransEdit::CSpinButtonUpClick(int) {}
void TTransEdit::CSpinButtonDownClick(int) {}
