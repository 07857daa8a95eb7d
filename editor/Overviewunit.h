#pragma once

#include <QWidget>

//! The overview map: the whole area from above, with the camera's marker.
class TMapForm : public QWidget
{
public:
    TMapForm();

    //! Redraws the overview picture from the terrain.
    void DrawOverview();
    //! Moves the camera's marker to the fractions of the picture, pointing along yaw.
    void MoveMarker(float fx, float fz, float yaw);
};

extern TMapForm* MapForm;
