#include "Newmapunit.h"

#include "Mapunit.h"

TNewMapForm* NewMapForm = nullptr;

TNewMapForm::TNewMapForm() : QDialog(MainForm)
{
    setWindowTitle("New Map");
}
