#include "Propeditunit.h"

#include "FormControls.h"
#include "Mapunit.h"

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

// The property editor is not built yet.
void TPropEditForm::FormShow() {}
void TPropEditForm::Button2Click() {}
void TPropEditForm::Button3Click() {}
void TPropEditForm::Button4Click() {}
