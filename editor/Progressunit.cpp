#include "Progressunit.h"

#include "Mapunit.h"

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm() : QDialog(MainForm)
{
    setWindowTitle("Progress");
}
