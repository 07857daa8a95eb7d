#pragma once

#include <QDialog>

//! The density of Random Global Place.
class TRandPlaceForm : public QDialog
{
public:
    TRandPlaceForm();
};

extern TRandPlaceForm* RandPlaceForm;
