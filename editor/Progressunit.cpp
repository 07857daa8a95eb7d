/*
 * Shows the progress of a long run: a text line, a bar from 0 to 100 and a Cancel button. Each
 * time the program shows the window the bar starts again at 0, and cancelling does no more than
 * hide it.
 */
#include "Progressunit.h"

#include "Mapunit.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm()
    : QDialog(MainForm, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    // The window flags give a title bar without a close button, but Escape still hides the window
    // through QDialog, with the same effect as Cancel.
    setWindowTitle("Progress");
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumWidth(300);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    Button1 = new QPushButton("Cancel", this);
    connect(Button1, &QPushButton::clicked, this, &TProgressForm::Button1Click);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
}

void TProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window, and must not reset the bar in mid-run.
    if (!event->spontaneous())
        FormShow();
}

void TProgressForm::FormShow()
{
    ProgressBar1->setValue(0);
}

void TProgressForm::Button1Click()
{
    // The generator reads the hidden window as its cue to stop.
    hide();
}
