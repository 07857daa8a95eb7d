#include "Savingunit.h"

#include "Mapunit.h"

TSavingForm* SavingForm = nullptr;

TSavingForm::TSavingForm() : QDialog(MainForm)
{
    setWindowTitle("Saving");
}
