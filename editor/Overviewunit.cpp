#include "Overviewunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>

TMapForm* MapForm = nullptr;

TMapForm::TMapForm()
{
    setWindowTitle("Overview Map");
    setMinimumSize(276, 304);
    Button10 = new QPushButton("Update", this);
    SetHint(Button10, "Updates the Height map display");
    Button10->move(3, 3);
    connect(Button10, &QPushButton::clicked, this, &TMapForm::Button10Click);
    MapImage = new PictureWidget(this);
    MapImage->setGeometry(3, 31, 270, 270);
    MapImage->setCursor(Qt::CrossCursor);
    MapImage->onMouseUp = [this](Qt::MouseButton button, int x, int y) { MapImageMouseUp(button, x, y); };
    PlaceArrow = new ShapeWidget(ShapeWidget::Kind::Circle, Qt::red, this);
    PlaceArrow->resize(8, 8);
    PlaceArrowTip = new ShapeWidget(ShapeWidget::Kind::Circle, Qt::red, this);
    PlaceArrowTip->resize(4, 4);
    // Child windows of the main window are shown from the start.
    MainForm->AddChildWindow(this)->show();
}

void TMapForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TMapForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    FormPaint();
}

void TMapForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// The overview map is not built yet.
void TMapForm::DrawOverview() {}
void TMapForm::MoveMarker(float, float, float) {}
void TMapForm::FormShow() {}
void TMapForm::FormPaint() {}
void TMapForm::FormResize() {}
void TMapForm::Button10Click() {}
void TMapForm::MapImageMouseUp(Qt::MouseButton, int, int) {}
