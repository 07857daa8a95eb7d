#pragma once

#include <QDialog>

//! The one-line prompt for property lines, names and folders.
class TAddPropForm : public QDialog
{
public:
    TAddPropForm();
};

extern TAddPropForm* AddPropForm;
