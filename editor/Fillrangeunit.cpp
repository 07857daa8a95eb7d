/*
 * Builds the dialog that asks for a lower and an upper height. It has no logic beyond its layout:
 * the arrows count within 0 to 255, and the two buttons end the dialog with Accepted or Rejected.
 * The numbers stay in the two edits, which start at 0 and 255, the whole range.
 */
#include "Fillrangeunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

TFillRangeForm* FillRangeForm = nullptr;

TFillRangeForm::TFillRangeForm() : QDialog(MainForm)
{
    setWindowTitle("Fill Height Range");
    auto* layout = new QVBoxLayout(this);
    // Keeps the window at the size its contents need, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* range = new QHBoxLayout();
    Label1 = new QLabel("Range:", this);
    Edit1 = new QLineEdit(this);
    UpDown1 = new SpinArrows(this);
    UpDown1->Attach(Edit1, 0, 255, 0);
    Label2 = new QLabel("to", this);
    Edit2 = new QLineEdit(this);
    UpDown2 = new SpinArrows(this);
    UpDown2->Attach(Edit2, 0, 255, 255);
    for (QWidget* control : std::initializer_list<QWidget*>{Label1, Edit1, UpDown1, Label2, Edit2, UpDown2})
        range->addWidget(control);
    layout->addLayout(range);
    auto* buttons = new QHBoxLayout();
    Button1 = ResultButton(this, "OK", Accepted, true);
    Button2 = ResultButton(this, "Cancel", Rejected);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
}
