#pragma once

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

    //! Redraws the overview picture from the terrain.
    void DrawOverview();
    //! Moves the camera's marker to the fractions of the picture, pointing along yaw.
    void MoveMarker(float fx, float fz, float yaw);
    void FormShow();
    void FormPaint();
    void FormResize();
    //! "Update".
    void Button10Click();
    void MapImageMouseUp(Qt::MouseButton button, int x, int y);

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
