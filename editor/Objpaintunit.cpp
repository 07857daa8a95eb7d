/*
 * Lets the user paint and erase a density layer with the mouse over a picture of the map. Mouse
 * events from the picture widget become strokes in the painting, which is then drawn again into
 * the widget. The two sliders set the pen size and density that the next stroke uses. Opening the
 * dialog starts a new painting, and the finished layer stays in the form for the caller to read
 * after OK.
 */
#include "Objpaintunit.h"

#include "FormControls.h"
#include "Mapunit.h"
#include "Viewunit.h"

#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

TObjPaintForm* ObjPaintForm = nullptr;

TObjPaintForm::TObjPaintForm() : QDialog(MainForm)
{
    setWindowTitle("Object Painter");
    setMinimumSize(449, 347);
    auto* layout = new QGridLayout(this);

    auto* pen = new QGroupBox("Pen Size", this);
    auto* penLayout = new QVBoxLayout(pen);
    TrackBar1 = new QSlider(Qt::Vertical, pen);
    TrackBar1->setRange(1, 32);
    // Position 22 stands for a pen of 10 pixels. The signal is connected further down, so this
    // call doesn't reach TrackBar1Change before the other widgets exist.
    TrackBar1->setValue(22);
    Shape1 = new ShapeWidget(ShapeWidget::Kind::Circle, Qt::red, pen);
    Shape1->setFixedSize(32, 32);
    penLayout->addWidget(TrackBar1, 1, Qt::AlignHCenter);
    penLayout->addWidget(Shape1, 0, Qt::AlignHCenter);
    connect(TrackBar1, &QSlider::valueChanged, this, &TObjPaintForm::TrackBar1Change);

    auto* density = new QGroupBox("Density", this);
    auto* densityLayout = new QVBoxLayout(density);
    TrackBar2 = new QSlider(Qt::Vertical, density);
    // The same range as the paint values, since TrackBar2Change mirrors the position within it.
    TrackBar2->setRange(155, 255);
    TrackBar2->setValue(205);
    Shape2 = new ShapeWidget(ShapeWidget::Kind::Square, Qt::red, density);
    Shape2->setFixedSize(24, 24);
    Label1 = new QLabel(density);
    densityLayout->addWidget(TrackBar2, 1, Qt::AlignHCenter);
    densityLayout->addWidget(Shape2, 0, Qt::AlignHCenter);
    densityLayout->addWidget(Label1, 0, Qt::AlignHCenter);
    connect(TrackBar2, &QSlider::valueChanged, this, &TObjPaintForm::TrackBar2Change);

    Panel1 = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    Image1 = new PictureWidget(Panel1);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setMinimumSize(256, 256);
    Image1->onMouseDown = [this](Qt::MouseButton button, int x, int y) { Image1MouseDown(button, x, y); };
    Image1->onMouseMove = [this](int x, int y) { Image1MouseMove(x, y); };
    Image1->onMouseUp = [this](Qt::MouseButton button, int x, int y) { Image1MouseUp(button, x, y); };
    panelLayout->addWidget(Image1);

    WaterCheck = new QCheckBox("Place under water", this);
    auto* buttons = new QHBoxLayout();
    Button1 = ResultButton(this, "OK", Accepted, true);
    Button2 = ResultButton(this, "Cancel", Rejected);
    buttons->addWidget(WaterCheck);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    layout->addWidget(pen, 0, 0);
    layout->addWidget(density, 0, 1);
    layout->addWidget(Panel1, 0, 2);
    layout->setColumnStretch(2, 1);
    layout->addLayout(buttons, 1, 0, 1, 3);
    // Must come last: it runs both slider handlers, which use the preview shapes and the label.
    FormCreate();
}

void TObjPaintForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Starting over on those would wipe a painting in progress.
    if (!event->spontaneous())
        FormShow();
}

void TObjPaintForm::FormCreate()
{
    TrackBar1Change();
    TrackBar2Change();
}

void TObjPaintForm::FormShow()
{
    // Without a loaded terrain the background stays a null image, and without a camera the
    // position passed on is 0, 0.
    const qTerrain* terrain = ViewForm->terrain;
    const qCamera* camera = ViewForm->camera;
    QImage background;
    if (terrain && ViewForm->TerrainLoaded())
        background = PainterBackground(*terrain, camera ? camera->position.x : 0.0f,
                                       camera ? camera->position.z : 0.0f);
    painting.Start(background);
    // A button release may have been missed while the dialog was closed, so no stroke carries
    // over.
    leftHeld = rightHeld = false;
    ShowPicture();
    TrackBar1Change();
    TrackBar2Change();
}

void TObjPaintForm::ShowPicture()
{
    Image1->setPixmap(QPixmap::fromImage(painting.Picture()));
}

void TObjPaintForm::Image1MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button == Qt::LeftButton)
        leftHeld = true;
    else if (button == Qt::RightButton)
        rightHeld = true;
    else
        return;
    // Sets the start of the stroke to the press itself; otherwise the first segment would run from
    // where the previous stroke ended. The move handler then paints a single dot.
    last = PicturePoint(x, y, Image1->width(), Image1->height(), painting.Picture());
    Image1MouseMove(x, y);
}

void TObjPaintForm::Image1MouseMove(int x, int y)
{
    if (!leftHeld && !rightHeld)
        return;
    // Widget coordinates are converted to picture coordinates, as the widget may be larger than
    // the picture.
    const QPoint point = PicturePoint(x, y, Image1->width(), Image1->height(), painting.Picture());
    // With both buttons held, painting wins over erasing.
    if (leftHeld)
        painting.Paint(last, point, penSize, paintDensity);
    else
        painting.Erase(last, point, penSize);
    // The next segment starts here, so quick mouse moves still give a joined line.
    last = point;
    ShowPicture();
}

void TObjPaintForm::Image1MouseUp(Qt::MouseButton button, int, int)
{
    if (button == Qt::LeftButton)
        leftHeld = false;
    else if (button == Qt::RightButton)
        rightHeld = false;
}

void TObjPaintForm::TrackBar1Change()
{
    // Position 1 gives 31 and position 32 gives 0.
    penSize = 32 - TrackBar1->value();
    // The preview shows the pen at its size; a one-pixel pen still shows as a dot.
    const int side = std::max(penSize, 1);
    Shape1->setFixedSize(side, side);
}

void TObjPaintForm::TrackBar2Change()
{
    // Mirrors the position within 155..255: position 255 gives 155, position 155 gives 255, and
    // 205 stays 205. The result serves as the red of the paint.
    paintDensity = 255 + 155 - TrackBar2->value();
    Shape2->SetColour(QColor(paintDensity, 0, 0));
    // Shown as 0..100 in place of the raw red.
    Label1->setNum(paintDensity - 155);
}
