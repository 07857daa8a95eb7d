#pragma once

#include <QDialog>

//! The Fill Height Range dialog of the terrain tools.
class TFillRangeForm : public QDialog
{
public:
    TFillRangeForm();
};

extern TFillRangeForm* FillRangeForm;
