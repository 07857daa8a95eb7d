#include "Fillrangeunit.h"

#include "Mapunit.h"

TFillRangeForm* FillRangeForm = nullptr;

TFillRangeForm::TFillRangeForm() : QDialog(MainForm)
{
    setWindowTitle("Fill Height Range");
}
