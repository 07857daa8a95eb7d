#include "Waitunit.h"

#include "Mapunit.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

TWaitForm* WaitForm = nullptr;

TWaitForm::TWaitForm() : QDialog(MainForm, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    auto* layout = new QHBoxLayout(this);
    Animate1 = new QWidget(this);
    Animate1->setFixedSize(16, 16);
    Text = new QLabel("Please Wait...", this);
    Text->setAlignment(Qt::AlignCenter);
    layout->addWidget(Animate1);
    layout->addWidget(Text, 1);
    setFixedSize(200, 60);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TWaitForm::ShowWaiting(const char* text)
{
    Text->setText(text);
    show();
    repaint();
}

void TWaitForm::HideWaiting()
{
    hide();
    Text->setText("Please Wait...");
}

void TWaitForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TWaitForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

// The animation is not built yet.
void TWaitForm::FormShow() {}
void TWaitForm::FormHide() {}
