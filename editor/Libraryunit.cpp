/*
 * Builds a small stay-on-top dialog parented to MainForm: a label, an editable combo box and an
 * Okay button created with the Accepted result, stacked top to bottom with the button at the
 * right.
 */
#include "Libraryunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TLibraryForm* LibraryForm = nullptr;

TLibraryForm::TLibraryForm() : QDialog(MainForm, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Library");
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel("Library", this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(220);
    Button1 = ResultButton(this, "Okay", Accepted, true);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
}
