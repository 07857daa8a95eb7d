#include "Trimobjectsunit.h"

#include "Mapunit.h"

TTrimObjectsForm* TrimObjectsForm = nullptr;

TTrimObjectsForm::TTrimObjectsForm() : QDialog(MainForm)
{
    setWindowTitle("Trim Objects");
}
