/*
 * Asks for one line of text. Ask puts the caller's string in the edit, blocks in exec() and copies
 * the line back only after OK, so cancelling leaves the string untouched.
 */
#include "Addpropunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include "terrain/AreaEntry.h"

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
    // Whatever is typed goes into a document field of 255 bytes.
    Edit1->setMaxLength(kAreaTextSize - 1);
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
    // The dialog is reused, so focus could still be on the button that closed it last time.
    Edit1->setFocus();
}

bool TAddPropForm::Ask(const char* caption, std::string& text)
{
    setWindowTitle(caption);
    Edit1->setText(QString::fromStdString(text));
    const bool confirmed = exec() == Accepted;
    if (confirmed)
    {
        text = Edit1->text().toStdString();
        // The edit's limit counts UTF-16 units, but the field counts bytes: 254 letters "é" become
        // 508 bytes of UTF-8.
        if (text.size() >= kAreaTextSize)
            text.resize(kAreaTextSize - 1);
    }
    Edit1->clear();
    setWindowTitle("Property Edit");
    return confirmed;
}
