#pragma once

#include <QDialog>

//! The Object Painter: paints objects onto the map from a picture.
class TObjPaintForm : public QDialog
{
public:
    TObjPaintForm();
};

extern TObjPaintForm* ObjPaintForm;
