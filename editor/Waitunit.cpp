/*
 * Shows a small frameless window with a text and a turning ring of dots during a long command. The
 * command calls ShowWaiting, then Tick as it goes, then HideWaiting, while the window's show and
 * hide events start and stop the spinner. The spinner's timer needs a running event loop, so in a
 * blocking command it is Tick's direct repaints that move the ring.
 */
#include "Waitunit.h"

#include "Mapunit.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

TWaitForm* WaitForm = nullptr;

TWaitForm::TWaitForm() : QDialog(MainForm, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    auto* layout = new QHBoxLayout(this);
    Animate1 = new WaitSpinner(this);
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
    // A blocking command would leave a queued paint undelivered, so the window is painted here
    // directly.
    repaint();
    sinceTick.start();
}

void TWaitForm::HideWaiting()
{
    hide();
    Text->setText("Please Wait...");
}

void TWaitForm::Tick()
{
    if (sinceTick.isValid() && sinceTick.elapsed() < kTickMilliseconds)
        return;
    repaint();
    sinceTick.start();
}

void TWaitForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising, and must
    // not restart the spinner.
    if (!event->spontaneous())
        FormShow();
}

void TWaitForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TWaitForm::FormShow()
{
    Animate1->Start();
}

void TWaitForm::FormHide()
{
    Animate1->Stop();
}

WaitSpinner::WaitSpinner(QWidget* parent) : QWidget(parent)
{
    setFixedSize(16, 16);
}

void WaitSpinner::Start()
{
    running = true;
    clock.start();
    // A second Start resets the clock but keeps the running timer; 0 means there is none.
    if (timer == 0)
        timer = startTimer(kStepMilliseconds);
    update();
}

void WaitSpinner::Stop()
{
    running = false;
    if (timer != 0)
        killTimer(timer);
    timer = 0;
    update();
}

int WaitSpinner::Phase() const
{
    // One turn takes 800 ms: at 250 ms the phase is 2, at 850 ms it is 8 % 8 = 0.
    return running ? static_cast<int>(clock.elapsed() / kStepMilliseconds % kDots) : 0;
}

void WaitSpinner::timerEvent(QTimerEvent*)
{
    update();
}

void WaitSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) * 0.5 - 2.5;
    const int bright = Phase();
    for (int dot = 0; dot < kDots; ++dot)
    {
        const double angle = 2.0 * std::numbers::pi * dot / kDots;
        const QPointF at = centre + QPointF(std::sin(angle) * radius, -std::cos(angle) * radius);
        // The dots behind the bright one fade, so the ring seems to turn.
        const int behind = (bright - dot + kDots) % kDots;
        // At phase 2, dot 5 is (2 - 5 + 8) % 8 = 5 behind and gets 60 + 106 = 166.
        const int shade = running ? 60 + behind * 170 / kDots : 200;
        painter.setBrush(QColor(shade, shade, shade));
        painter.drawEllipse(at, 2.0, 2.0);
    }
}
