#pragma once

#include <QImage>
#include <QWidget>

class PictureWidget;
class QPushButton;
class ShapeWidget;

//! The overview map: the whole area from above, with the camera's marker; a child window
//! of the main window that stays on top.
class TMapForm : public QWidget
{
public:
    TMapForm();

    //! Redraws the overview picture from the terrain: one pixel per grid sample, heights
    //! as greys, water blue, structures in their colour.
    void DrawOverview();
    //! Moves the camera's marker to the fractions of the picture, pointing along yaw.
    void MoveMarker(float fx, float fz, float yaw);
    void FormShow();
    //! The first paint places the window left of the main window's tool panel, above its
    //! status line.
    void FormPaint();
    //! The picture keeps to the window's size; the marker follows it.
    void FormResize();
    //! "Update".
    void Button10Click();
    //! Moves the camera to the point clicked.
    void MapImageMouseUp(Qt::MouseButton button, int x, int y);

    //! The picture as last drawn, 24 bits a pixel in blue, green, red order.
    QImage picture;
    //! Set by the first paint.
    bool placed = false;

    PictureWidget* MapImage = nullptr;
    //! The camera's position and heading.
    ShapeWidget* PlaceArrow = nullptr;
    ShapeWidget* PlaceArrowTip = nullptr;
    QPushButton* Button10 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

extern TMapForm* MapForm;
