/*
 * A dialog with a density slider, a label that follows it and an underwater check box; its widgets
 * are public so that callers can read the choices.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

//! The settings of Global Place.
class TRandPlaceForm : public QDialog
{
public:
    TRandPlaceForm();

    void TrackBar1Change();

    QLabel* Label1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    //! Shows the density.
    QLabel* Label2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

extern TRandPlaceForm* RandPlaceForm;
