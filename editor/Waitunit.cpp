#include "Waitunit.h"

#include "Mapunit.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TWaitForm* WaitForm = nullptr;

TWaitForm::TWaitForm() : QDialog(MainForm, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    auto* layout = new QVBoxLayout(this);
    Text = new QLabel("Please Wait...", this);
    Text->setAlignment(Qt::AlignCenter);
    layout->addWidget(Text);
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
