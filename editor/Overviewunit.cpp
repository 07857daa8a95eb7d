#include "Overviewunit.h"

#include "FormControls.h"
#include "Mapunit.h"
#include "OverviewPicture.h"
#include "Viewunit.h"

#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>

#include <algorithm>

TMapForm* MapForm = nullptr;

namespace
{
// Where the picture stands in the window, and the margins it keeps to the window's edges.
constexpr int kPictureLeft = 3;
constexpr int kPictureTop = 31;
constexpr int kPictureSize = 270;
//! Room between the window and the tool panel, and above the status line.
constexpr int kPanelGap = 5;
constexpr int kStatusGap = 8;
} // namespace

TMapForm::TMapForm()
{
    setWindowTitle("Overview Map");
    setMinimumSize(kPictureLeft * 2 + kPictureSize, kPictureTop + kPictureSize + kPictureLeft);
    Button10 = new QPushButton("Update", this);
    SetHint(Button10, "Updates the Height map display");
    Button10->move(3, 3);
    connect(Button10, &QPushButton::clicked, this, &TMapForm::Button10Click);
    MapImage = new PictureWidget(this);
    MapImage->setGeometry(kPictureLeft, kPictureTop, kPictureSize, kPictureSize);
    MapImage->setCursor(Qt::CrossCursor);
    MapImage->onMouseUp = [this](Qt::MouseButton button, int x, int y) { MapImageMouseUp(button, x, y); };
    PlaceArrow = new ShapeWidget(ShapeWidget::Kind::Circle, Qt::red, this);
    PlaceArrow->resize(8, 8);
    PlaceArrowTip = new ShapeWidget(ShapeWidget::Kind::Circle, Qt::red, this);
    PlaceArrowTip->resize(4, 4);
    resize(minimumSize());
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

void TMapForm::DrawOverview()
{
    if (!ViewForm || !ViewForm->TerrainLoaded())
        return;
    const qTerrain& terrain = *ViewForm->terrain;
    const std::vector<uint8_t> pixels = DrawOverviewPixels(terrain);
    if (pixels.empty())
        return;
    picture =
        QImage(pixels.data(), terrain.width, terrain.height, terrain.width * kOverviewPixelBytes, QImage::Format_BGR888)
            .copy();
    MapImage->setPixmap(QPixmap::fromImage(picture));
}

void TMapForm::MoveMarker(float fx, float fz, float yaw)
{
    const QRect image = MapImage->geometry();
    const OverviewMarker marker =
        PlaceOverviewMarker(image.left(), image.top(), image.width(), image.height(), fx, fz, yaw);
    PlaceArrow->move(marker.arrowLeft, marker.arrowTop);
    PlaceArrowTip->move(marker.tipLeft, marker.tipTop);
}

void TMapForm::FormShow()
{
    DrawOverview();
}

void TMapForm::Button10Click()
{
    DrawOverview();
}

void TMapForm::FormPaint()
{
    if (placed)
        return;
    placed = true;
    // The window stands in the main window's client area; its place is worked out on the
    // screen, where the tool panel and the status line are wherever they are docked.
    QWidget* frame = parentWidget() ? parentWidget() : this;
    const int panelLeft = MainForm->Panel1->mapToGlobal(QPoint(0, 0)).x();
    const int bottom = MainForm->mapToGlobal(QPoint(0, MainForm->height())).y();
    const int statusHeight = MainForm->StatusLine ? MainForm->StatusLine->height() : 0;
    QPoint place(panelLeft - frame->width() - kPanelGap, bottom - statusHeight - frame->height() - kStatusGap);
    place = frame->parentWidget() ? frame->parentWidget()->mapFromGlobal(place) : place;
    // A main window too small for it keeps the window's edge in sight.
    frame->move(std::max(place.x(), 0), std::max(place.y(), 0));
}

void TMapForm::FormResize()
{
    MapImage->resize(std::max(width() - 2 * kPictureLeft, 1), std::max(height() - kPictureTop - kPictureLeft, 1));
    if (ViewForm)
        ViewForm->viewChanged = 1;
}

void TMapForm::MapImageMouseUp(Qt::MouseButton, int x, int y)
{
    if (!ViewForm || !ViewForm->TerrainLoaded())
        return;
    qCamera* camera = ViewForm->camera;
    camera->position =
        OverviewClickCamera(*ViewForm->terrain, camera->position, x, y, MapImage->width(), MapImage->height());
    ViewForm->viewChanged = 1;
}
