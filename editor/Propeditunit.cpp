#include "Propeditunit.h"

#include "Mapunit.h"

TPropEditForm* PropEditForm = nullptr;

TPropEditForm::TPropEditForm() : QDialog(MainForm)
{
    setWindowTitle("Edit Properties");
}
