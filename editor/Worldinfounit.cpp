#include "Worldinfounit.h"

#include "Mapunit.h"

TWorldInfoForm* WorldInfoForm = nullptr;

TWorldInfoForm::TWorldInfoForm() : QDialog(MainForm)
{
    setWindowTitle("World Information");
}
