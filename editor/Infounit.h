#pragma once

#include <QWidget>

//! The statistics panel beside the view: frame rate, polygons and object counts.
class TInfoForm : public QWidget
{
public:
    TInfoForm();
};

extern TInfoForm* InfoForm;
