#pragma once

#include <QDialog>

//! The amount of Trim Objects.
class TTrimObjectsForm : public QDialog
{
public:
    TTrimObjectsForm();
};

extern TTrimObjectsForm* TrimObjectsForm;
