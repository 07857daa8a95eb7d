#include "Shadunit.h"

#include "Mapunit.h"

TShadForm* ShadForm = nullptr;

TShadForm::TShadForm() : QDialog(MainForm)
{
    setWindowTitle("Generate Shadows");
}
