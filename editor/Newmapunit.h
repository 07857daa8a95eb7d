#pragma once

#include <QDialog>

//! The New Map dialog: size, feet per pixel, folders and sky pictures of a new map.
class TNewMapForm : public QDialog
{
public:
    TNewMapForm();
};

extern TNewMapForm* NewMapForm;
