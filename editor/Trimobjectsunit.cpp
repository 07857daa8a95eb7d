/*
 * Builds the small dialog that asks for the trim amount. It only lays out the widgets: the amount
 * stays as text in the edit field, starting at 2, and is not checked or converted here.
 */
#include "Trimobjectsunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TTrimObjectsForm* TrimObjectsForm = nullptr;

TTrimObjectsForm::TTrimObjectsForm() : QDialog(MainForm)
{
    setWindowTitle("Trim Objects");
    auto* layout = new QGridLayout(this);
    // Holds the dialog at its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new QLabel("Amount", this);
    TrimObjAmountEdit = new QLineEdit("2", this);
    SetHint(TrimObjAmountEdit, "The higher this number, the fewer objects will be trimmed.");
    Button1 = ResultButton(this, "OK", Accepted, true);
    Button2 = ResultButton(this, "Cancel", Rejected);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(TrimObjAmountEdit, 0, 1);
    layout->addWidget(Button1, 1, 0);
    layout->addWidget(Button2, 1, 1);
}
