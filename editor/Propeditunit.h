#pragma once

#include <QDialog>

//! The property lines of the selected object type.
class TPropEditForm : public QDialog
{
public:
    TPropEditForm();
};

extern TPropEditForm* PropEditForm;
