#pragma once

#include <QDialog>

//! The World Information dialog: the map's name, folders, size and counts.
class TWorldInfoForm : public QDialog
{
public:
    TWorldInfoForm();
};

extern TWorldInfoForm* WorldInfoForm;
