#include "Randplaceunit.h"

#include "Mapunit.h"

TRandPlaceForm* RandPlaceForm = nullptr;

TRandPlaceForm::TRandPlaceForm() : QDialog(MainForm)
{
    setWindowTitle("Random Global Place");
}
