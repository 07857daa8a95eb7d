#include "Addpropunit.h"

#include "Mapunit.h"

TAddPropForm* AddPropForm = nullptr;

TAddPropForm::TAddPropForm() : QDialog(MainForm)
{
    setWindowTitle("Property Edit");
}
