#include "Addpropunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAddPropForm* AddPropForm = nullptr;

TAddPropForm::TAddPropForm() : QDialog(MainForm, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Property Edit");
    auto* layout = new QVBoxLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setMinimumWidth(300);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout();
    Button1 = ResultButton(this, "OK", Accepted, true);
    Button2 = ResultButton(this, "Cancel", Rejected);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
}

void TAddPropForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}
