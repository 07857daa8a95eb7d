/*
 * Edits the property lines of MainForm's selected type. The list box is only a view: each button
 * reads the current row, changes the type through ObjectLibrary and then calls Refresh to fill the
 * list again, so row numbers and slot numbers are the same thing. AddPropForm asks for the text of
 * a line.
 */
#include "Propeditunit.h"

#include "Addpropunit.h"
#include "EditorMessageBox.h"
#include "FormControls.h"
#include "Mapunit.h"
#include "ObjectLibrary.h"
#include "Viewunit.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

TPropEditForm* PropEditForm = nullptr;

TPropEditForm::TPropEditForm() : QDialog(MainForm, Qt::Tool)
{
    setWindowTitle("Edit Properties");
    setFixedSize(300, 400);
    auto* layout = new QGridLayout(this);
    Label1 = new QLabel("Object Name:", this);
    ListBox1 = new QListWidget(this);
    Button2 = new QPushButton("Add", this);
    Button3 = new QPushButton("Remove", this);
    Button4 = new QPushButton("Edit", this);
    Button1 = ResultButton(this, "OK", Accepted, true);
    connect(Button2, &QPushButton::clicked, this, &TPropEditForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TPropEditForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TPropEditForm::Button4Click);
    layout->addWidget(Label1, 0, 0, 1, 3);
    layout->addWidget(ListBox1, 1, 0, 1, 3);
    layout->addWidget(Button2, 2, 0);
    layout->addWidget(Button3, 2, 1);
    layout->addWidget(Button4, 2, 2);
    layout->addWidget(Button1, 3, 2);
}

void TPropEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

namespace
{
ObjectLibrary Library()
{
    // The wrapper is built anew for each use, so it follows whatever mapDocument ViewForm holds at
    // that moment.
    return ObjectLibrary(ViewForm->mapDocument);
}
} // namespace

void TPropEditForm::Refresh(int row)
{
    ListBox1->clear();
    for (const std::string& line : Library().PropSlots(MainForm->selectedType))
        ListBox1->addItem(QString::fromStdString(line));
    // Clearing the list drops the selection, so it is set again here; a row of -1 selects nothing.
    ListBox1->setCurrentRow(row);
}

void TPropEditForm::FormShow()
{
    Refresh(0);
}

void TPropEditForm::Button2Click()
{
    std::string line;
    if (!AddPropForm->Ask("Property Edit", line))
        return;
    // An empty answer means the line was added; otherwise it is the text shown to the user.
    const std::string refused = Library().AddProp(MainForm->selectedType, line);
    if (!refused.empty())
        ShowMessageBox(this, refused, "Failed");
    // The row is read before Refresh runs, since clearing the list would lose it.
    Refresh(ListBox1->currentRow());
}

void TPropEditForm::Button4Click()
{
    const int slot = ListBox1->currentRow();
    // currentRow is -1 when nothing is selected, which would be a huge index once cast to size_t.
    if (slot < 0)
        return;
    // The slot's present text goes into the dialog as its starting value, and Ask hands back the
    // edited text in the same string.
    std::string line = Library().PropSlots(MainForm->selectedType)[static_cast<size_t>(slot)];
    if (AddPropForm->Ask("Property Edit", line))
        Library().EditProp(MainForm->selectedType, slot, line);
    Refresh(slot);
}

void TPropEditForm::Button3Click()
{
    const int slot = ListBox1->currentRow();
    Library().RemoveProp(MainForm->selectedType, slot);
    Refresh(slot);
}
