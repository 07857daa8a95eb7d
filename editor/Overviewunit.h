#pragma once

#include <QWidget>

//! The overview map: the whole area from above, with the camera's marker.
class TMapForm : public QWidget
{
public:
    TMapForm();

    //! Redraws the overview picture from the terrain.
    void DrawOverview();
};

extern TMapForm* MapForm;
