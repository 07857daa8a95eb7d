#include "Libraryunit.h"

#include "Mapunit.h"

TLibraryForm* LibraryForm = nullptr;

TLibraryForm::TLibraryForm() : QDialog(MainForm)
{
    setWindowTitle("Library");
}
