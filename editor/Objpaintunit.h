#pragma once

#include "ObjectPainter.h"

#include <QDialog>
#include <QPoint>

#include <cstdint>

class PictureWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class ShapeWidget;

//! The Object Painter: density painted over a picture of the map, where Object Paint then
//! places objects.
class TObjPaintForm : public QDialog
{
public:
    TObjPaintForm();

    void FormCreate();
    void FormShow();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Image1MouseMove(int x, int y);
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    void TrackBar1Change();
    void TrackBar2Change();

    //! Pen size, with its preview.
    QSlider* TrackBar1 = nullptr;
    ShapeWidget* Shape1 = nullptr;
    //! Density, with its colour preview and value.
    QSlider* TrackBar2 = nullptr;
    ShapeWidget* Shape2 = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* Panel1 = nullptr;
    PictureWidget* Image1 = nullptr;
    QCheckBox* WaterCheck = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    //! The background, the density layer and the picture Image1 shows.
    DensityPainting painting;
    //! 32 minus the pen bar's position: 0..31 pixels.
    int32_t penSize = 10;
    //! 255 + 155 minus the density bar's position, so the top of the bar is densest.
    int32_t paintDensity = 205;

protected:
    void showEvent(QShowEvent* event) override;

private:
    //! Puts the painting's picture into Image1.
    void ShowPicture();
    bool leftHeld = false;
    bool rightHeld = false;
    QPoint last;
};

extern TObjPaintForm* ObjPaintForm;
