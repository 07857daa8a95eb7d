#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;

//! The statistics panel beside the view: frame rate, polygons and object counts.
class TInfoForm : public QWidget
{
public:
    TInfoForm();

    //! Shows one frame's figures; polygons from kPolygonWarning and 3D sounds from
    //! kSound3DWarning on show in red.
    void ShowStatistics(int32_t fps, uint32_t polygons, int32_t alphaTriangles, int32_t objectsDrawn,
                        int32_t objectsPlaced, int32_t sounds3D);

    QLabel* FPSLabel = nullptr;
    QLabel* PolyLabel = nullptr;
    QLabel* AlphaTriLabel = nullptr;
    QLabel* ObjLabel = nullptr;
    QLabel* TObjLabel = nullptr;
    QLabel* Sound3DLabel = nullptr;

    //! The first paint puts the panel at the left of the main window's client area, 5 pixels
    //! above the status line; later paints leave it where the user moved it.
    void FormPaint();
    //! Set by the first paint.
    bool positioned = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};

extern TInfoForm* InfoForm;
