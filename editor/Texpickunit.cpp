#include "Texpickunit.h"

#include "Mapunit.h"

TTexPickForm* TexPickForm = nullptr;

TTexPickForm::TTexPickForm() : QDialog(MainForm)
{
    setWindowTitle("Please choose a texture");
}
