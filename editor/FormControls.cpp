/*
 * Supplies small controls for building dialogs: result buttons, value panels, coloured shapes,
 * pictures and spin arrows. The widgets turn Qt events into optional callbacks that their owner
 * sets, and an empty callback is skipped. The mouse handlers accept their event, so it does not
 * travel on to the parent. SpinArrows also keeps a number in step with an attached edit.
 */
#include "FormControls.h"

#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

void SetHint(QWidget* control, const char* hint)
{
    control->setToolTip(hint);
    control->setStatusTip(hint);
}

QPushButton* ResultButton(QDialog* dialog, const char* caption, int result, bool isDefault)
{
    auto* button = new QPushButton(caption, dialog);
    button->setDefault(isDefault);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result]() { dialog->done(result); });
    return button;
}

QLabel* ValuePanel(QWidget* parent)
{
    auto* panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(120);
    return panel;
}

ShapeWidget::ShapeWidget(Kind kind, QColor colour, QWidget* parent) : QWidget(parent), kind(kind), colour(colour) {}

void ShapeWidget::SetColour(QColor newColour)
{
    colour = newColour;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(colour);
    // An outline one pixel wide reaches one pixel past the rectangle on the right and bottom, so a
    // 24 by 24 shape is drawn as 23 by 23 to fit.
    const QRect area = rect().adjusted(0, 0, -1, -1);
    if (kind == Kind::Circle)
        painter.drawEllipse(area);
    else
        painter.drawRect(area);
}

void ShapeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (onMouseUp)
        onMouseUp();
    event->accept();
}

PictureWidget::PictureWidget(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    if (onMouseDown)
        onMouseDown(event->button(), at.x(), at.y());
    event->accept();
}

// Qt sends moves only while a button is held, unless mouse tracking is turned on for the widget.
void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    if (onMouseMove)
        onMouseMove(at.x(), at.y());
    event->accept();
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(event->button(), at.x(), at.y());
    // Qt sends the release to the widget that was pressed even when the mouse has left it, so the
    // position decides whether this was a click.
    if (onClick && event->button() == Qt::LeftButton && rect().contains(at))
        onClick();
    event->accept();
}

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up, down})
    {
        arrow->setFixedSize(16, 11);
        layout->addWidget(arrow);
    }
    // Step comes first, so the callback finds the new position and text.
    connect(up, &QToolButton::clicked, this,
            [this]()
            {
                Step(1);
                if (onUpClick)
                    onUpClick();
            });
    connect(down, &QToolButton::clicked, this,
            [this]()
            {
                Step(-1);
                if (onDownClick)
                    onDownClick();
            });
}

void SpinArrows::Attach(QLineEdit* attached, int low, int high, int start)
{
    edit = attached;
    minimum = low;
    maximum = high;
    position = std::clamp(start, low, high);
    edit->setText(QString::number(position));
}

// With a range of 0 to 255, 300 typed and a click on down gives 299, held to 255. Text that is no
// number leaves the last position as the base.
void SpinArrows::Step(int delta)
{
    if (!edit)
        return;
    // The edit may have been typed into since the last click.
    bool number = false;
    int typed = edit->text().toInt(&number);
    if (number)
        position = typed;
    position = std::clamp(position + delta, minimum, maximum);
    edit->setText(QString::number(position));
}
